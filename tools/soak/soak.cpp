// The soak run: the automatic player plays many games of the real game in process, on the headless back
// end and the virtual clock, in every mode and difficulty, through the same mouse events a player makes.
// Every tick it checks what must always hold: kinds in range, no new half stone while the board is still,
// the held stone whole, the score never falling within a game, the level's count and goal never going back.
// After each game it reads what the game appended to the log; any line is a failure. A game ends at game
// over, when it has passed the level cap, or at the tick cap (counted apart).
//
// usage: tessarine_soak [--games N] [--levels L] [--ticks T] [--seed S]
//   N games per mode and difficulty (100), L levels at most per game (3), T ticks at most per game (60000,
//   ten virtual minutes). Exit code 0 when nothing failed, 1 on any failure, 2 when the run could not start.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h> // getpid

#include "app/mq_game.h"
#include "base/log.h"
#include "base/random.h"
#include "engine/event.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "game/options.h"
#include "play/auto_player.h"
#include "play/game_scene.h"
#include "support/virtual_pump.h"

namespace {

const std::string kDataDir = TESSARINE_BINARY_DIR "/share/tessarine/";
constexpr size_t kMaxFailures = 50;   // the first ones say enough
constexpr int32_t kStuckTicks = 6000; // a minute of the virtual clock in the menu or off the play scene

struct Case {
    MQPlayMode mode;
    MQDifficulty difficulty;
    const char* name;
};

constexpr Case kCases[] = {
    {MQPlayMode::Puzzle, MQDifficulty::Easy, "puzzle easy"},
    {MQPlayMode::Puzzle, MQDifficulty::Medium, "puzzle medium"},
    {MQPlayMode::Puzzle, MQDifficulty::Hard, "puzzle hard"},
    {MQPlayMode::Puzzle, MQDifficulty::Random, "puzzle random"},
    {MQPlayMode::Action, MQDifficulty::Easy, "action easy"},
    {MQPlayMode::Action, MQDifficulty::Medium, "action medium"},
    {MQPlayMode::Action, MQDifficulty::Hard, "action hard"},
};

struct Settings {
    int32_t games = 100;
    int32_t levels = 3;
    int32_t ticks = 60000;
    uint32_t seed = 1;
};

struct CaseTotals {
    int32_t games = 0;
    int32_t gameOvers = 0;
    int32_t levelCapped = 0;
    int32_t tickCapped = 0;
    int64_t moves = 0;
    int64_t levelsPassed = 0;
};

// ---- what must always hold ----

bool Occupied(const MQBoard& board, int32_t row, int32_t col) {
    return board.KindAt(row, col) != kMQKindEmpty;
}

// The first broken rule of a board at rest, empty when it is sound: kinds in range, crumble timers only on
// occupied cells and never negative.
std::string BoardFault(const MQBoard& board) {
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            const int32_t kind = board.KindAt(row, col);
            const std::string where = " at row " + std::to_string(row) + " col " + std::to_string(col);
            if (kind < kMQKindEmpty || kind > kMQKindFixed) return "kind " + std::to_string(kind) + where;
            const MQBoardCell& cell = *board.At(row, col);
            if (!(cell.timer >= 0.0f) || (cell.timer != 0.0f && kind == kMQKindEmpty))
                return "crumble timer " + std::to_string(cell.timer) + " on kind " + std::to_string(kind) +
                       where;
        }
    }
    return {};
}

// Up triangles without the down one below, or the other way round. Boards may be designed with them; play
// only ever takes them away (a cut half regrows from its partner, a lone one stays cut), never makes one.
int32_t HalfStones(const MQBoard& board) {
    int32_t halves = 0;
    for (int32_t row = 0; row + 1 < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            if (MQIsUpCell(row, col) && Occupied(board, row, col) != Occupied(board, row + 1, col)) ++halves;
        }
    }
    return halves;
}

// The held stone: two coloured halves in the stone's mask.
std::string HeldFault(const MQPiece& held) {
    int32_t halves = 0;
    for (uint32_t my = 0; my < held.Height(); ++my) {
        for (uint32_t mx = 0; mx < held.Width(); ++mx) {
            const int32_t kind = held.Entry(my, mx).kind;
            if (kind == 0) continue;
            if (kind < 1 || kind > 6) return "held kind " + std::to_string(kind);
            ++halves;
        }
    }
    return halves == 2 ? std::string() : "held stone of " + std::to_string(halves) + " triangles";
}

std::string ReadFrom(const std::string& path, std::uintmax_t offset) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(offset));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// ---- the player ----

// Where the pointer must be for the scene's cursor to sit on the stone whose top is (col, row): the middle
// of that cell, shifted back by what the scene adds for a held stone (game_scene.cpp, UpdateCursor).
VXPoint PointerFor(int32_t col, int32_t row, const MQPiece* held) {
    int32_t x = 16 * col + 16;
    int32_t y = kMQCellHeight * row + kMQCellHeight / 2;
    if (held != nullptr) {
        x -= 16 + held->offsetX;
        y -= 14 + held->offsetY;
    }
    return {MQEntityGameScene::kPlayAreaX + x, MQEntityGameScene::kPlayAreaY + y};
}

void Press(VXEventQueue& queue, VXMouseButton button) {
    queue.Push(VXMouseButtonEvent(button, true));
    queue.Push(VXMouseButtonEvent(button, false));
}

class Soak {
public:
    explicit Soak(const Settings& settings) : settings(settings) {}

    // One tick, after the game's own; false once every game is played.
    bool Tick(MQGame& game, VXEventQueue& queue) {
        ++totalTicks;
        if (caseIndex >= std::size(kCases)) return false;
        if (game.IsTransitionRunning()) return true;
        auto* scene = dynamic_cast<MQEntityGameScene*>(game.GetScene());
        if (scene == nullptr) {
            // Only the loading scene comes before the play scene; the soak never leaves it.
            if (game.loadingDone && ++offSceneTicks > kStuckTicks) Stop("the play scene is gone");
            return !Finished();
        }
        offSceneTicks = 0;
        // Between games nothing waits on the player for long: the menu comes and the game starts.
        if (phase != Phase::Playing && ++betweenGamesTicks > kStuckTicks)
            Stop(phase == Phase::ToMenu ? "the menu never came" : "the game never started");
        switch (phase) {
        case Phase::ToMenu:
            StartWhenInMenu(*scene, queue);
            break;
        case Phase::Starting:
            if (scene->IsWaitingForPlayer()) BeginGame(*scene);
            break;
        case Phase::Playing:
            PlayTick(*scene, queue);
            break;
        }
        if (failures.size() >= kMaxFailures) caseIndex = std::size(kCases);
        return !Finished();
    }

    void Report(double wallSeconds) const {
        std::printf("%-14s %6s %9s %8s %8s %8s %9s\n", "case", "games", "game over", "levels", "capped",
                    "timeout", "moves");
        int64_t games = 0, moves = 0;
        for (size_t i = 0; i < std::size(kCases); ++i) {
            const CaseTotals& t = totals[i];
            std::printf("%-14s %6d %9d %8lld %8d %8d %9lld\n", kCases[i].name, t.games, t.gameOvers,
                        static_cast<long long>(t.levelsPassed), t.levelCapped, t.tickCapped,
                        static_cast<long long>(t.moves));
            games += t.games;
            moves += t.moves;
        }
        std::printf(
            "games %lld, moves %lld, ticks %lld (%.1f virtual hours), wall time %.1f s, failures %zu\n",
            static_cast<long long>(games), static_cast<long long>(moves), static_cast<long long>(totalTicks),
            static_cast<double>(totalTicks) / 360000.0, wallSeconds, failures.size());
        for (const std::string& failure : failures) std::printf("FAIL %s\n", failure.c_str());
    }

    bool Finished() const { return caseIndex >= std::size(kCases); }
    bool Failed() const { return !failures.empty(); }

private:
    enum class Phase { ToMenu, Starting, Playing };
    // Steps of one move, each taking a tick so the scene's cursor follows the pointer in between.
    enum class Move { Plan, Lift, Lifted, Flipped, Drop, Dropped };

    void Fail(const std::string& what) {
        if (failures.size() >= kMaxFailures) return;
        failures.push_back(std::string(kCases[std::min(caseIndex, std::size(kCases) - 1)].name) + " game " +
                           std::to_string(gameInCase + 1) + " tick " + std::to_string(gameTicks) + ": " +
                           what);
    }

    void Stop(const std::string& why) {
        Fail(why);
        caseIndex = std::size(kCases);
    }

    void StartWhenInMenu(MQEntityGameScene& scene, VXEventQueue& queue) {
        if (scene.GetState() != MQGameState::Menu || scene.IsModal()) return;
        const Case& current = kCases[caseIndex];
        // A box in the middle of play would stop the player.
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        MQGetOptions().SetDetail(0); // the least drawing per tick: the soak is about the rules and the flow
        scene.SetMode(current.mode);
        scene.SetDifficulty(current.difficulty);
        VXEntity2DGUIElement* start = scene.Element(MQGE_StartModeBtn);
        if (start == nullptr) return Stop("no start button");
        VXRect rect;
        start->GetRect(&rect);
        queue.Push(VXMouseMoveEvent((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        Press(queue, VXMouseButton::Left);
        if (VXLogFilePath().empty()) Fail("the game keeps no log");
        gameTicks = 0;
        phase = Phase::Starting;
    }

    void BeginGame(MQEntityGameScene& scene) {
        if (scene.GetMode() != kCases[caseIndex].mode ||
            scene.GetDifficulty() != kCases[caseIndex].difficulty)
            Fail("the game started in another mode or difficulty");
        lastScore = 0;
        level = scene.GetLevelIndex();
        firstLevel = level;
        lastCut = 0;
        goal = scene.GetRules().GetTally().goal;
        halfStones = -1;
        move = Move::Plan;
        phase = Phase::Playing;
        betweenGamesTicks = 0;
    }

    void EndGame(MQEntityGameScene& scene, int32_t CaseTotals::*outcome) {
        CaseTotals& t = totals[caseIndex];
        ++t.games;
        ++(t.*outcome);
        t.levelsPassed += level - firstLevel;
        const std::string appended = ReadFrom(VXLogFilePath(), logOffset);
        if (!appended.empty()) Fail("the log gained: " + appended.substr(0, 400));
        logOffset = FileSize(VXLogFilePath());
        scene.ResetToMenu();
        phase = Phase::ToMenu;
        if (++gameInCase >= settings.games) {
            gameInCase = 0;
            ++caseIndex;
        }
    }

    void CheckTally(const MQEntityGameScene& scene) {
        const MQPlayTally& tally = scene.GetRules().GetTally();
        if (tally.score < lastScore)
            Fail("the score fell from " + std::to_string(lastScore) + " to " + std::to_string(tally.score));
        lastScore = tally.score;
        if (scene.GetLevelIndex() != level) {
            if (scene.GetLevelIndex() != level + 1)
                Fail("the level jumped to " + std::to_string(scene.GetLevelIndex()));
            level = scene.GetLevelIndex();
            lastCut = tally.cut;
            goal = tally.goal;
            halfStones = -1;
            return;
        }
        if (tally.cut < lastCut) Fail("the level's cut count went back");
        if (tally.goal != goal && scene.GetState() == MQGameState::Playing)
            Fail("the goal changed mid-level");
        lastCut = tally.cut;
    }

    void CheckBoard(const MQEntityGameScene& scene) {
        const MQPlayRules& rules = scene.GetRules();
        if (const MQPiece* held = rules.GetHeld()) {
            if (std::string fault = HeldFault(*held); !fault.empty()) Fail(fault);
        }
        // Cut halves are missing until they regrow and stones are off the board while they fall; once the
        // goal is reached, what is still cut stays cut.
        const bool atRest = scene.GetState() == MQGameState::Playing && !rules.GoalReached() &&
                            rules.GetPhase() == MQPlayPhase::Waiting && rules.GetFalling().empty() &&
                            rules.GetCutQueue().empty() && rules.GetReformQueue().empty();
        if (!atRest) return;
        std::string fault = BoardFault(rules.GetBoard());
        if (!fault.empty() && fault != lastBoardFault) Fail(fault);
        lastBoardFault = std::move(fault);
        const int32_t halves = HalfStones(rules.GetBoard());
        if (halfStones >= 0 && halves > halfStones)
            Fail("half stones grew from " + std::to_string(halfStones) + " to " + std::to_string(halves));
        halfStones = halves;
    }

    void PlayTick(MQEntityGameScene& scene, VXEventQueue& queue) {
        ++gameTicks;
        CheckTally(scene);
        CheckBoard(scene);
        const MQGameState state = scene.GetState();
        if (state == MQGameState::GameOver) return EndGame(scene, &CaseTotals::gameOvers);
        if (level - firstLevel >= settings.levels) return EndGame(scene, &CaseTotals::levelCapped);
        if (gameTicks >= settings.ticks) return EndGame(scene, &CaseTotals::tickCapped);
        if (state == MQGameState::Finished) return EndGame(scene, &CaseTotals::levelCapped);
        if (state == MQGameState::NextLevel) {
            Press(queue, VXMouseButton::Left);
            return;
        }
        if (scene.IsModal() || !scene.IsWaitingForPlayer()) return;
        PlayerStep(scene, queue);
    }

    // The move the automatic player chose, made through the mouse. A move the board no longer allows when
    // its step comes (a crumble, a stone that fell elsewhere) is planned again, and a drop that does not
    // fit goes to the first place that takes the stone.
    void PlayerStep(MQEntityGameScene& scene, VXEventQueue& queue) {
        const MQPlayRules& rules = scene.GetRules();
        const MQBoard& board = rules.GetBoard();
        const MQPiece* held = rules.GetHeld();
        switch (move) {
        case Move::Plan:
            if (held != nullptr) {
                move = Move::Drop;
                break;
            }
            if (!MQFindMove(board, planned)) return; // Action mode's floor may still change things
            queue.Push(VXMouseMoveEvent(PointerFor(planned.liftCol, planned.liftRow, nullptr).x,
                                        PointerFor(planned.liftCol, planned.liftRow, nullptr).y));
            move = Move::Lift;
            break;
        case Move::Lift: {
            const MQPiece& cursor = scene.GetCursor();
            if (cursor.col != planned.liftCol || cursor.row != planned.liftRow) {
                Fail("the cursor is at " + std::to_string(cursor.col) + "," + std::to_string(cursor.row) +
                     " for a lift at " + std::to_string(planned.liftCol) + "," +
                     std::to_string(planned.liftRow));
                move = Move::Plan;
                return;
            }
            if (!board.CanPlaceAt(cursor.col, cursor.row, cursor, MQPLACE_LIFT)) {
                move = Move::Plan;
                return;
            }
            Press(queue, VXMouseButton::Left);
            move = Move::Lifted;
            break;
        }
        case Move::Lifted:
            if (held == nullptr) {
                Fail("a possible lift lifted nothing");
                move = Move::Plan;
                return;
            }
            ++totals[caseIndex].moves;
            if (planned.flip) Press(queue, VXMouseButton::Right);
            move = Move::Flipped;
            break;
        case Move::Flipped:
        case Move::Drop: {
            if (held == nullptr) {
                move = Move::Plan;
                return;
            }
            int32_t col = planned.dropCol, row = planned.dropRow;
            if (move == Move::Drop || !board.CanPlaceAt(col, row, *held, MQPLACE_DROP)) {
                if (!FirstDropPlace(board, *held, col, row)) return; // wait for the board to change
            }
            planned.dropCol = col;
            planned.dropRow = row;
            const VXPoint pointer = PointerFor(col, row, held);
            queue.Push(VXMouseMoveEvent(pointer.x, pointer.y));
            move = Move::Dropped;
            break;
        }
        case Move::Dropped: {
            if (held == nullptr) {
                move = Move::Plan;
                return;
            }
            const MQPiece& cursor = scene.GetCursor();
            if (cursor.col != planned.dropCol || cursor.row != planned.dropRow) {
                Fail("the cursor is at " + std::to_string(cursor.col) + "," + std::to_string(cursor.row) +
                     " for a drop at " + std::to_string(planned.dropCol) + "," +
                     std::to_string(planned.dropRow));
            }
            Press(queue, VXMouseButton::Left);
            move = Move::Plan;
            break;
        }
        }
    }

    static bool FirstDropPlace(const MQBoard& board, const MQPiece& held, int32_t& col, int32_t& row) {
        for (row = 0; row < kMQBoardRows - 1; ++row) {
            for (col = 0; col < kMQBoardCols; ++col) {
                if (MQIsUpCell(row, col) && board.CanPlaceAt(col, row, held, MQPLACE_DROP)) return true;
            }
        }
        return false;
    }

    const Settings& settings;
    size_t caseIndex = 0;
    int32_t gameInCase = 0;
    CaseTotals totals[std::size(kCases)];
    std::vector<std::string> failures;
    Phase phase = Phase::ToMenu;
    Move move = Move::Plan;
    MQMove planned;
    int64_t totalTicks = 0;
    int32_t gameTicks = 0;
    int32_t offSceneTicks = 0;
    int32_t betweenGamesTicks = 0; // since the last game began
    uint32_t lastScore = 0;
    int32_t level = 0;
    int32_t firstLevel = 0;
    uint32_t lastCut = 0;
    uint32_t goal = 0;
    std::string lastBoardFault;   // reported once, not on every tick it lasts
    int32_t halfStones = -1;      // at the last rest of this level; -1 before the first
    std::uintmax_t logOffset = 0; // what the log held when the game began; start-up counts with the first
};

class SoakGame : public MQGame {
public:
    SoakGame(Soak& soak, uint32_t seed) : MQGame(false), soak(soak) { VXGetRandom().Seed(seed); }
    void ProcessEvents(VXEventQueue& queue) override {
        MQGame::ProcessEvents(queue);
        if (!soak.Tick(*this, queue)) quitRequested = true;
    }

private:
    Soak& soak;
};

bool ParseInt(const char* text, int32_t& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100000000) return false;
    out = static_cast<int32_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        int32_t seed = 0;
        const bool hasValue = i + 1 < argc;
        bool ok = hasValue;
        if (ok && std::strcmp(argv[i], "--games") == 0) {
            ok = ParseInt(argv[++i], settings.games);
        } else if (ok && std::strcmp(argv[i], "--levels") == 0) {
            ok = ParseInt(argv[++i], settings.levels);
        } else if (ok && std::strcmp(argv[i], "--ticks") == 0) {
            ok = ParseInt(argv[++i], settings.ticks);
        } else if (ok && std::strcmp(argv[i], "--seed") == 0) {
            ok = ParseInt(argv[++i], seed);
            settings.seed = static_cast<uint32_t>(seed);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "usage: %s [--games N] [--levels L] [--ticks T] [--seed S]\n", argv[0]);
            return 2;
        }
    }
    if (!std::filesystem::exists(kDataDir + "Tessarine.vxa")) {
        std::fprintf(stderr, "%sTessarine.vxa is not built\n", kDataDir.c_str());
        return 2;
    }

    const std::filesystem::path settingsDir =
        std::filesystem::temp_directory_path() / ("tessarine_soak_" + std::to_string(::getpid()));
    std::filesystem::create_directories(settingsDir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kDataDir);
    MQGetOptions() = MQOptions();

    Soak soak(settings);
    const auto begin = std::chrono::steady_clock::now();
    {
        E2EBackEnd backEnd(settingsDir.string());
        VXRunFrame(backEnd, [&] { return std::make_unique<SoakGame>(soak, settings.seed); });
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::filesystem::current_path(previous);
    std::error_code removeError;
    std::filesystem::remove_all(settingsDir, removeError);

    soak.Report(wallSeconds);
    if (!soak.Finished() && !soak.Failed()) {
        std::printf("FAIL the game stopped before every game was played\n");
        return 1;
    }
    return soak.Failed() ? 1 : 0;
}
