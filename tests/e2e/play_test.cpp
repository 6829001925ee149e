// The real game played headless with the real archive, through the mouse only: a Puzzle game started
// from the menu and its first level won by the automatic player, an Action game left alone until its
// bottom row crumbles, and a game that cannot go on ending in the game-over box and the pending score.
// Pictures of the menu, a held stone, a cut and the game-over box are kept for people to look at.

#include "support/e2e_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/mq_game.h"
#include "base/random.h"
#include "engine/event.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "game/options.h"
#include "gui/dialog_box.h"
#include "gui/message_box.h"
#include "gui/scene.h"
#include "platform/headless/headless_back_end.h"
#include "play/auto_player.h"
#include "play/game_scene.h"
#include "scores/high_score_state.h"

namespace {

constexpr int32_t kMaxTicks = 60000; // ten virtual minutes; a run that gets nowhere gives up
constexpr int32_t kKeyEnter = 13;

// What a step sees after each tick. scene is null outside the play scene.
struct Tick {
    MQGame& game;
    VXEventQueue& queue;
    MQEntityGameScene* scene;
};
// A step runs once per tick until it answers true; it may put further steps in front of itself.
using Step = std::function<bool(Tick&)>;

class Player {
public:
    // Steps to run after the current one.
    void Then(Step step) { steps.push_back(std::move(step)); }
    // Steps to run before the current one, in the given order.
    void First(std::vector<Step> inserted) {
        steps.insert(current, std::make_move_iterator(inserted.begin()),
                     std::make_move_iterator(inserted.end()));
    }
    // Runs every tick alongside the steps.
    void Watch(std::function<void(Tick&)> watcher) { watchers.push_back(std::move(watcher)); }
    void Stop() { stopped = true; }

    // One tick; false when the run should end.
    bool Run(Tick& tick) {
        if (tick.scene != nullptr) playMs += tick.game.GetTickTime();
        for (auto& watcher : watchers) watcher(tick);
        if (stopped || steps.empty()) return false;
        current = steps.begin();
        const bool done = (*current)(tick);
        // Steps inserted by the step sit before it; the iterator still points at it.
        if (done) steps.erase(current);
        current = steps.begin();
        return !stopped && !steps.empty();
    }

    float playMs = 0.0f; // virtual time spent in the play scene

private:
    std::list<Step> steps;
    std::list<Step>::iterator current = steps.begin();
    std::vector<std::function<void(Tick&)>> watchers;
    bool stopped = false;
};

class PlayedGame : public MQGame {
public:
    // A fixed seed instead of the clock's, so every run plays the same game and draws the same pictures.
    explicit PlayedGame(Player& player) : MQGame(false), player(player) { VXGetRandom().Seed(1); }
    void ProcessEvents(VXEventQueue& queue) override {
        MQGame::ProcessEvents(queue);
        ++ticks;
        Tick tick{*this, queue, dynamic_cast<MQEntityGameScene*>(GetScene())};
        if (!player.Run(tick) || ticks >= kMaxTicks) quitRequested = true;
    }

private:
    Player& player;
    int32_t ticks = 0;
};

void Screenshot(const std::string& name) {
    std::filesystem::create_directories(kE2EScreenshotDir);
    static_cast<VXMemoryScreen2D*>(VXGetScreen())->SaveScreenshot(kE2EScreenshotDir + name);
}

// ---- steps ----

Step WaitFor(std::function<bool(MQEntityGameScene&)> ready) {
    return [ready = std::move(ready)](Tick& tick) {
        return tick.scene != nullptr && !tick.game.IsTransitionRunning() && ready(*tick.scene);
    };
}
Step WaitTicks(int32_t count) {
    return [count](Tick&) mutable { return --count <= 0; };
}
Step MoveTo(VXPoint point) {
    return [point](Tick& tick) {
        tick.queue.Push(VXMouseMoveEvent(point.x, point.y));
        return true;
    };
}
Step Press(VXMouseButton button) {
    return [button](Tick& tick) {
        tick.queue.Push(VXMouseButtonEvent(button, true));
        tick.queue.Push(VXMouseButtonEvent(button, false));
        return true;
    };
}
Step Key(int32_t key) {
    return [key](Tick& tick) {
        tick.queue.Push(VXEvent{VXEVENT_KEY_DOWN, key});
        tick.queue.Push(VXEvent{VXEVENT_KEY_UP, key});
        return true;
    };
}
Step Do(std::function<void(MQEntityGameScene&)> action) {
    return [action = std::move(action)](Tick& tick) {
        if (tick.scene == nullptr) return false;
        action(*tick.scene);
        return true;
    };
}
// A menu button is pressed where its picture is: the middle of the element's rectangle.
Step ClickElement(MQGameElement which) {
    return [which](Tick& tick) {
        if (tick.scene == nullptr) return false;
        VXEntity2DGUIElement* element = tick.scene->Element(which);
        if (element == nullptr) {
            ADD_FAILURE() << "the scene has no element " << MQEntityGameSceneType::kElementNames[which];
            return true;
        }
        VXRect rect;
        element->GetRect(&rect);
        const VXPoint middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        tick.queue.Push(VXMouseMoveEvent(middle.x, middle.y));
        tick.queue.Push(VXMouseButtonEvent(VXMouseButton::Left, true));
        tick.queue.Push(VXMouseButtonEvent(VXMouseButton::Left, false));
        return true;
    };
}

// Hints and the goal warning would open boxes in the middle of play; the runs here do without them.
Step QuietOptions() {
    return [](Tick&) {
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        return true;
    };
}

bool InMenu(const MQEntityGameScene& scene) {
    return scene.GetState() == MQGameState::Menu && !scene.IsModal();
}

// From the menu: the mode button, the difficulty toggle until it shows the difficulty, then Start.
void StartFromMenu(Player& player, MQGameElement modeButton, MQDifficulty difficulty, bool menuPicture) {
    player.Then(QuietOptions());
    player.Then(WaitFor(InMenu));
    if (menuPicture) {
        player.Then(WaitTicks(30));
        player.Then([](Tick&) {
            Screenshot("play_menu.bmp");
            return true;
        });
    }
    player.Then(ClickElement(modeButton));
    player.Then(WaitTicks(2));
    for (int32_t click = 0; click < 4; ++click) {
        player.Then([&player, difficulty](Tick& tick) {
            if (tick.scene != nullptr && tick.scene->GetDifficulty() != difficulty)
                player.First({ClickElement(MQGE_MediumBtn), WaitTicks(2)});
            return true;
        });
    }
    player.Then(ClickElement(MQGE_StartModeBtn));
    player.Then(WaitFor([](MQEntityGameScene& scene) { return scene.IsWaitingForPlayer(); }));
}

// Board cell (row, col) to screen: a point well inside the triangle.
VXPoint InsideCell(int32_t col, int32_t row) {
    const int32_t left = MQEntityGameScene::kPlayAreaX + 16 * col;
    const int32_t top = MQEntityGameScene::kPlayAreaY + 28 * row;
    return MQIsUpCell(row, col) ? VXPoint{left + 16, top + 19} : VXPoint{left + 16, top + 9};
}
// Where the mouse holds a stone so that it drops with its up half on (row, col): the stone hangs
// centred on the mouse, so that is the middle of the two cells.
VXPoint HeldStoneAt(int32_t col, int32_t row) {
    return {MQEntityGameScene::kPlayAreaX + 16 * col + 16, MQEntityGameScene::kPlayAreaY + 28 * row + 28};
}

// Nothing moves and nothing waits: the next move may be made.
bool Settled(const MQEntityGameScene& scene) {
    const MQPlayRules& rules = scene.GetRules();
    return scene.IsWaitingForPlayer() && !scene.IsModal() && rules.GetHeld() == nullptr &&
           rules.GetFalling().empty() && rules.GetCutQueue().empty() && rules.GetReformQueue().empty() &&
           rules.GetGrowing().empty();
}

bool Holding(const MQEntityGameScene& scene) {
    return scene.GetRules().GetHeld() != nullptr;
}

std::array<int32_t, kMQBoardRows * kMQBoardCols> Kinds(const MQBoard& board) {
    std::array<int32_t, kMQBoardRows * kMQBoardCols> kinds{};
    for (int32_t row = 0; row < kMQBoardRows; ++row)
        for (int32_t col = 0; col < kMQBoardCols; ++col)
            kinds[row * kMQBoardCols + col] = board.KindAt(row, col);
    return kinds;
}

// What the automatic player did over a level.
struct AutoPlayRecord {
    int32_t moves = 0;
    int32_t liftsMissed = 0; // a press on a stone that did not lift it
    int32_t dropsMissed = 0; // a press on a drop cell that did not drop the stone
    int32_t unsettled = 0;   // a group left uncut or a stone left in the air after a move
    bool stuck = false;      // no move found
    bool gameOver = false;
    uint32_t goal = 0;
    uint32_t cutBeforeWin = 0;
    bool heldPicture = false;
};

// One move of the automatic player, made with the mouse: to the stone, lift, flip, to the drop cell, drop.
std::vector<Step> MouseMove(Player& player, const MQMove& move, AutoPlayRecord& record) {
    std::vector<Step> steps;
    steps.push_back(MoveTo(InsideCell(move.liftCol, move.liftRow)));
    steps.push_back(Press(VXMouseButton::Left));
    steps.push_back([&player, &record](Tick& tick) {
        if (Holding(*tick.scene)) return true;
        ++record.liftsMissed;
        player.Stop();
        return true;
    });
    // Lifting may let stones above fall; the drop waits until the board is quiet again.
    steps.push_back(WaitFor([](MQEntityGameScene& scene) {
        const MQPlayRules& rules = scene.GetRules();
        return scene.IsWaitingForPlayer() && rules.GetFalling().empty() && rules.GetCutQueue().empty() &&
               rules.GetGrowing().empty();
    }));
    if (move.flip) {
        steps.push_back(Press(VXMouseButton::Right));
        steps.push_back(WaitFor([](MQEntityGameScene& scene) { return !scene.GetEffects().IsFlipping(); }));
    }
    steps.push_back(MoveTo(HeldStoneAt(move.dropCol, move.dropRow)));
    const bool carried = move.liftCol != move.dropCol || move.liftRow != move.dropRow;
    steps.push_back([&record, carried](Tick& tick) {
        if (!record.heldPicture && carried && Holding(*tick.scene)) {
            record.heldPicture = true;
            Screenshot("play_held_stone.bmp");
        }
        return true;
    });
    steps.push_back(Press(VXMouseButton::Left));
    steps.push_back([&player, &record](Tick& tick) {
        if (!Holding(*tick.scene)) return true;
        ++record.dropsMissed;
        player.Stop();
        return true;
    });
    steps.push_back(
        WaitFor([](MQEntityGameScene& scene) { return Settled(scene) || scene.GetLevelIndex() > 0; }));
    steps.push_back([&record](Tick& tick) {
        if (tick.scene->GetLevelIndex() == 0 && !MQIsStable(tick.scene->GetRules().GetBoard()))
            ++record.unsettled;
        return true;
    });
    return steps;
}

// Plays the first level with the automatic player until the next level starts.
Step AutoPlayFirstLevel(Player& player, AutoPlayRecord& record) {
    return [&player, &record](Tick& tick) {
        MQEntityGameScene* scene = tick.scene;
        if (scene == nullptr) return false;
        if (scene->GetLevelIndex() > 0) return true;
        if (scene->GetState() == MQGameState::GameOver) {
            record.gameOver = true;
            return true;
        }
        record.goal = scene->GetRules().GetTally().goal;
        record.cutBeforeWin = scene->GetRules().GetTally().cut;
        if (!Settled(*scene)) return false;
        MQMove move;
        if (!MQFindMove(scene->GetRules().GetBoard(), move) || record.moves >= 200) {
            record.stuck = true;
            return true;
        }
        ++record.moves;
        player.First(MouseMove(player, move, record));
        return false;
    };
}

class PlayRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kE2EArchive)) << kE2EArchive << " is not built";
        MQGetOptions() = MQOptions();
        MQGetPendingHighScore().reset();
    }
    void TearDown() override {
        MQGetOptions() = MQOptions();
        MQGetPendingHighScore().reset();
    }
    void Run() {
        DataFolderAsWorkingDirectory inDataFolder;
        E2EBackEnd backEnd(settingsDir.Path());
        VXRunFrame(backEnd,
                   [this]() -> std::unique_ptr<VXGame> { return std::make_unique<PlayedGame>(player); });
    }

    TempFolder settingsDir;
    Player player;
};

TEST_F(PlayRun, PuzzleGameFromTheMenuWinsTheFirstLevelWithTheMouseAndStartsTheSecond) {
    AutoPlayRecord record;
    bool cutPicture = false;
    size_t jewelsSeen = 0;
    int32_t levelAfter = -1;
    uint32_t goalAfter = 0;
    uint32_t cutAfter = 99;
    uint32_t scoreAfter = 0;
    std::array<int32_t, kMQBoardRows * kMQBoardCols> boardAfter{};
    std::array<int32_t, kMQBoardRows * kMQBoardCols> secondBoard{};
    MQDifficulty difficulty = MQDifficulty::Random;
    MQPlayMode mode = MQPlayMode::Action;

    StartFromMenu(player, MQGE_PuzzleBtn, MQDifficulty::Easy, true);
    player.Then(Do([&](MQEntityGameScene& scene) {
        difficulty = scene.GetDifficulty();
        mode = scene.GetMode();
    }));
    // A few ticks into the first cut the jewels are on their way to the abacus.
    int32_t ticksSinceFirstJewel = -1;
    player.Watch([&](Tick& tick) {
        if (tick.scene == nullptr) return;
        const std::vector<MQJewel>& jewels = tick.scene->GetEffects().jewels;
        jewelsSeen = std::max(jewelsSeen, jewels.size());
        if (ticksSinceFirstJewel < 0 && !jewels.empty()) ticksSinceFirstJewel = 0;
        if (ticksSinceFirstJewel >= 0 && ++ticksSinceFirstJewel == 25 && !cutPicture) {
            cutPicture = true;
            Screenshot("play_cut.bmp");
        }
    });
    player.Then(AutoPlayFirstLevel(player, record));
    player.Then(Do([&](MQEntityGameScene& scene) {
        levelAfter = scene.GetLevelIndex();
        goalAfter = scene.GetRules().GetTally().goal;
        cutAfter = scene.GetRules().GetTally().cut;
        scoreAfter = scene.GetRules().GetTally().score;
        boardAfter = Kinds(scene.GetRules().GetBoard());
        if (scene.GetBoards().size() > 1) {
            MQBoard second = scene.GetBoards()[1];
            MQFixBottomRow(second);
            secondBoard = Kinds(second);
        }
    }));
    Run();

    EXPECT_EQ(mode, MQPlayMode::Puzzle);
    EXPECT_EQ(difficulty, MQDifficulty::Easy);
    EXPECT_EQ(record.liftsMissed, 0);
    EXPECT_EQ(record.dropsMissed, 0);
    EXPECT_FALSE(record.stuck);
    EXPECT_FALSE(record.gameOver);
    // Every move's cascade ran to its end: no group left to cut, no stone left in the air.
    EXPECT_EQ(record.unsettled, 0);
    EXPECT_GT(record.moves, 0);
    EXPECT_GT(record.goal, 0u);
    EXPECT_GE(record.cutBeforeWin, record.goal); // the level ended because its goal was reached
    EXPECT_GE(jewelsSeen, 4u);                   // a cut throws one jewel per triangle
    EXPECT_TRUE(record.heldPicture);

    // The second level has started on its own board, with its own goal and nothing cut yet.
    EXPECT_EQ(levelAfter, 1);
    EXPECT_EQ(cutAfter, 0u);
    EXPECT_GT(goalAfter, 0u);
    EXPECT_GT(scoreAfter, 0u);
    EXPECT_EQ(boardAfter, secondBoard);
}

TEST_F(PlayRun, ActionBottomRowCrumblesOnItsTimerAndTheStonesAboveLandInTheLava) {
    std::vector<int32_t> occupiedAtStart; // bottom columns with a triangle at the first tick of play
    float timerLength = 0.0f;
    float playStartMs = -1.0f;
    float crumbledAtMs = -1.0f;
    bool allCrumbled = false;
    size_t dustAtCrumble = 0;
    bool stonesFell = false;
    bool sparksAfter = false;
    bool landedInLava = false;
    float lastTimerBefore = -1.0f;

    StartFromMenu(player, MQGE_ActionBtn, MQDifficulty::Easy, false);
    player.Then(Do([&](MQEntityGameScene& scene) {
        playStartMs = player.playMs;
        timerLength = scene.GetRules().GetBottomTimerLength();
        for (int32_t col = 0; col < kMQBoardCols; ++col)
            if (scene.GetRules().GetBoard().KindAt(kMQBoardRows - 1, col) > 0) occupiedAtStart.push_back(col);
    }));
    player.Then([&](Tick& tick) {
        MQEntityGameScene* scene = tick.scene;
        if (scene == nullptr || occupiedAtStart.empty()) return true;
        const MQBoard& board = scene->GetRules().GetBoard();
        const MQBoardCell* watched = board.At(kMQBoardRows - 1, occupiedAtStart.front());
        if (crumbledAtMs < 0.0f) {
            if (watched->kind > 0) {
                lastTimerBefore = watched->timer;
                return false;
            }
            crumbledAtMs = player.playMs - playStartMs;
            dustAtCrumble = scene->GetEffects().dust.size();
            allCrumbled = true;
            for (int32_t col : occupiedAtStart) allCrumbled &= board.KindAt(kMQBoardRows - 1, col) == 0;
            return false;
        }
        stonesFell |= !scene->GetRules().GetFalling().empty();
        if (stonesFell) sparksAfter |= !scene->GetEffects().sparks.empty();
        // A stone that lands in the lava becomes a new bottom triangle with a fresh timer.
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            const MQBoardCell* cell = board.At(kMQBoardRows - 1, col);
            if (cell->kind > 0 && cell->timer > timerLength - 2000.0f) landedInLava = true;
        }
        return landedInLava || player.playMs - playStartMs > crumbledAtMs + 15000.0f;
    });
    Run();

    ASSERT_FALSE(occupiedAtStart.empty()) << "the first board has no bottom row";
    EXPECT_FLOAT_EQ(timerLength, 20000.0f); // the first level's timer
    ASSERT_GT(crumbledAtMs, 0.0f) << "the bottom row never crumbled";
    EXPECT_GT(crumbledAtMs, 19500.0f);
    EXPECT_LT(crumbledAtMs, 21000.0f);
    EXPECT_GT(lastTimerBefore, 0.0f);
    EXPECT_LT(lastTimerBefore, 100.0f);
    EXPECT_TRUE(allCrumbled);
    EXPECT_GT(dustAtCrumble, 0u);
    EXPECT_TRUE(stonesFell);
    EXPECT_TRUE(sparksAfter);
    EXPECT_TRUE(landedInLava);
}

TEST_F(PlayRun, GameThatCannotGoOnEndsInTheGameOverBoxWithThePendingScore) {
    AutoPlayRecord record;
    uint32_t scoreAtEnd = 0;
    std::string boxText;
    int32_t boxId = -1;
    std::optional<MQHighScore> pending;
    std::string congratulation;
    bool reachedHighScores = false;
    bool backInMenu = false;
    bool highScoresDefined = false;

    StartFromMenu(player, MQGE_PuzzleBtn, MQDifficulty::Easy, false);
    // One move that scores, so the pending score is not just 0.
    player.Then([this, &record](Tick& tick) {
        if (tick.scene == nullptr || !Settled(*tick.scene)) return false;
        if (tick.scene->GetRules().GetTally().score > 0) return true;
        MQMove move;
        if (!MQFindMove(tick.scene->GetRules().GetBoard(), move) || record.moves >= 20) return true;
        ++record.moves;
        player.First(MouseMove(player, move, record));
        return false;
    });
    // The wall is left with its fixed bottom only: no group of four can be made any more.
    player.Then(Do([](MQEntityGameScene& scene) {
        MQBoard& board = scene.GetRules().GetBoard();
        for (int32_t row = 0; row < kMQBoardRows; ++row)
            for (int32_t col = 0; col < kMQBoardCols; ++col)
                if (board.KindAt(row, col) != 7) board.SetKind(row, col, 0);
    }));
    player.Then(WaitFor([](MQEntityGameScene& scene) {
        return scene.GetState() == MQGameState::GameOver && scene.GetDialogCount() > 0;
    }));
    player.Then(WaitTicks(20));
    player.Then([&](Tick& tick) {
        MQEntityGameScene* scene = tick.scene;
        scoreAtEnd = scene->GetRules().GetTally().score;
        if (MQGetPendingHighScore() != nullptr) pending = *MQGetPendingHighScore();
        congratulation = MQGetCongratulationLines()[0];
        if (auto* box = dynamic_cast<VXEntityMessageBox*>(scene->GetDialog(0))) {
            boxText = box->GetText();
            boxId = box->GetDialogId();
        }
        Screenshot("play_game_over.bmp");
        return true;
    });
    player.Then(Key(kKeyEnter));
    // Closing the box goes on to the high scores, or back to the menu while that scene is not defined.
    player.Then([&, waited = 0](Tick& tick) mutable {
        highScoresDefined = VXGetTypeRegistry()->FindType("MQHighScoresScene", "highscores") != nullptr;
        auto* scene = tick.game.GetScene();
        reachedHighScores = scene != nullptr && scene->GetType()->GetClassName() == "MQHighScoresScene";
        backInMenu = tick.scene != nullptr && tick.scene->GetState() == MQGameState::Menu &&
                     tick.scene->GetLevelIndex() == 0 && tick.scene->GetRules().GetTally().score == 0;
        return reachedHighScores || backInMenu || ++waited > 2000;
    });
    Run();

    ASSERT_GT(scoreAtEnd, 0u);
    EXPECT_EQ(boxId, MQDLG_GameOver);
    EXPECT_EQ(boxText, "Game Over!\r\nThere are not enough triangles\r\nremaining to complete the level.");
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->score, scoreAtEnd);
    EXPECT_EQ(pending->level, 1);
    EXPECT_EQ(pending->difficulty, static_cast<int32_t>(MQDifficulty::Easy));
    EXPECT_EQ(pending->mode, static_cast<int32_t>(MQPlayMode::Puzzle));
    EXPECT_EQ(congratulation, "Congratulations! You scored " + std::to_string(scoreAtEnd) + " points!");
    if (highScoresDefined) {
        EXPECT_TRUE(reachedHighScores);
    } else {
        EXPECT_TRUE(backInMenu);
    }
}

} // namespace
