// The frame budget: whole ticks (events, update, draw, present into the memory screen) of the busiest
// play states, on the real archive in process, at each detail level. One run of the game loads once, then
// plays a Puzzle cut of many jewels with the lava pool, the level's end and the next one's start (erosion
// and formation), and an Action cut with the fire pool, at detail low, medium and high. The game runs on
// the virtual clock; each tick is timed with the steady clock around the game's tick alone.
//
// usage: frame_budget_bench [--ticks N]   (N ticks are measured per play state; 300 by default)
// Prints per state and detail the median and 99th percentile of a tick in microseconds and the median
// as a share of the 10 ms tick; beside them the same for the main thread's CPU time, which a busy shared
// machine does not inflate. At high detail a tick should take at most 1 ms at the median and 3 ms at
// the 99th percentile; the exit code is 1 when it does not, 2 when the run itself failed.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <time.h>   // clock_gettime
#include <unistd.h> // getpid

#include "app/mq_game.h"
#include "base/random.h"
#include "engine/event.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "game/options.h"
#include "play/game_scene.h"
#include "support/virtual_pump.h"

namespace {

const std::string kDataDir = TESSARINE_BINARY_DIR "/share/tessarine/";
constexpr int32_t kMaxTicks = 200000;         // a run that gets stuck ends
constexpr int32_t kLevelEndMaxTicks = 3000;   // the level end and the next level's start, at most 30 s
constexpr double kTickMicroseconds = 10000.0; // the game ticks every 10 ms
constexpr double kHighMedianGoal = 1000.0;
constexpr double kHighP99Goal = 3000.0;
const char* const kDetailNames[] = {"low", "medium", "high"};

struct Measurement {
    std::string state;
    int32_t detail = 0;
    std::vector<double> micros;    // steady clock, one entry per tick
    std::vector<double> cpuMicros; // the main thread's CPU time: the same ticks without other processes
    bool capped = false;           // the state had not ended when the tick limit came
};

using Step = std::function<bool(MQGame&, VXEventQueue&)>;

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// What the run does and what it measured. A step is called once per tick until it answers true.
struct Run {
    std::vector<Step> steps;
    std::deque<Measurement> results; // stable addresses for `recording`
    Measurement* recording = nullptr;
    std::string failure;
};

class BenchGame : public MQGame {
public:
    // A fixed seed: every run plays and draws the same game.
    explicit BenchGame(Run& run) : MQGame(false), run(run) { VXGetRandom().Seed(1); }
    void ProcessEvents(VXEventQueue& queue) override {
        const double cpuBegin = ThreadCpuMicroseconds();
        const auto begin = std::chrono::steady_clock::now();
        MQGame::ProcessEvents(queue);
        const auto end = std::chrono::steady_clock::now();
        if (run.recording != nullptr) {
            run.recording->micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            run.recording->cpuMicros.push_back(ThreadCpuMicroseconds() - cpuBegin);
        }
        if (next < run.steps.size() && run.steps[next](*this, queue)) ++next;
        if (next == run.steps.size()) quitRequested = true;
        if (++ticks >= kMaxTicks) {
            run.failure = "the run got stuck at step " + std::to_string(next);
            quitRequested = true;
        }
    }

private:
    Run& run;
    size_t next = 0;
    int32_t ticks = 0;
};

// ---- steps ----

MQEntityGameScene* PlayScene(MQGame& game) {
    return game.IsTransitionRunning() ? nullptr : dynamic_cast<MQEntityGameScene*>(game.GetScene());
}

Step When(std::function<bool(MQEntityGameScene&)> ready) {
    return [ready = std::move(ready)](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        return scene != nullptr && ready(*scene);
    };
}

Step Do(std::function<void(MQEntityGameScene&, VXEventQueue&)> action) {
    return [action = std::move(action)](MQGame& game, VXEventQueue& queue) {
        MQEntityGameScene* scene = PlayScene(game);
        if (scene == nullptr) return false;
        action(*scene, queue);
        return true;
    };
}

void Click(VXEventQueue& queue, VXEntity2DGUIElement& element) {
    VXRect rect;
    element.GetRect(&rect);
    queue.Push(VXMouseMoveEvent((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    queue.Push(VXMouseButtonEvent(VXMouseButton::Left, true));
    queue.Push(VXMouseButtonEvent(VXMouseButton::Left, false));
}

// Runs `begin` on the scene, then times every tick until `done` (when given) or the tick limit.
Step Measure(Run& run, std::string state, int32_t detail, std::function<void(MQEntityGameScene&)> begin,
             std::function<bool(MQEntityGameScene&)> done, int32_t maxTicks) {
    return [&run, state = std::move(state), detail, begin = std::move(begin), done = std::move(done),
            maxTicks, measured = static_cast<Measurement*>(nullptr)](MQGame& game, VXEventQueue&) mutable {
        MQEntityGameScene* scene = dynamic_cast<MQEntityGameScene*>(game.GetScene());
        if (measured == nullptr) {
            if (PlayScene(game) == nullptr) return false;
            begin(*scene);
            measured = &run.results.emplace_back(Measurement{state, detail, {}, {}, false});
            run.recording = measured;
            return false;
        }
        const bool ended = done && scene != nullptr && !game.IsTransitionRunning() && done(*scene);
        if (!ended && static_cast<int32_t>(measured->micros.size()) < maxTicks) return false;
        measured->capped = done && !ended;
        run.recording = nullptr;
        return true;
    };
}

bool InMenu(const MQEntityGameScene& scene) {
    return scene.GetState() == MQGameState::Menu && !scene.IsModal();
}

// From the menu into the first level of a game in that mode, at that detail.
void StartGame(Run& run, MQPlayMode mode, int32_t detail) {
    run.steps.push_back(When(InMenu));
    run.steps.push_back(Do([mode, detail](MQEntityGameScene& scene, VXEventQueue& queue) {
        MQGetOptions().showHints = 0; // a box in the middle of play would stop it
        MQGetOptions().showWarning = 0;
        MQGetOptions().SetDetail(detail);
        scene.SetMode(mode);
        if (VXEntity2DGUIElement* start = scene.Element(MQGE_StartModeBtn)) Click(queue, *start);
    }));
    run.steps.push_back(When([](MQEntityGameScene& scene) { return scene.IsWaitingForPlayer(); }));
}

// Rows 4-10 of one colour: a group of 147 triangles, cut at once. Four lone stones stay on a floor with
// gaps below it, so a group remains possible and the game goes on.
void CutManyJewels(MQEntityGameScene& scene) {
    static const char* const kLoneStones = ".1...1...1...1";
    static const char* const kFloor = "717.717.717.717";
    MQPlayRules& rules = scene.GetRules();
    rules.GetTally().goal = 100000; // the cut must not end the level
    MQBoard& board = rules.GetBoard();
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            int32_t kind = row >= 4 && row <= 10 ? 2 : 0;
            const char* pattern = row == 11 ? kLoneStones : row == 12 ? kFloor : nullptr;
            if (pattern != nullptr && static_cast<size_t>(col) < std::strlen(pattern) && pattern[col] != '.')
                kind = pattern[col] - '0';
            board.SetKind(row, col, kind);
        }
    }
    rules.BoardChanged();
}

void AddDetail(Run& run, int32_t detail, int32_t playTicks) {
    StartGame(run, MQPlayMode::Puzzle, detail);
    run.steps.push_back(Measure(run, "puzzle cut, lava pool", detail, CutManyJewels, nullptr, playTicks));
    // The level ends from a quiet board, so its ticks are the erosion's and the formation's, not the cut's.
    run.steps.push_back(When([](MQEntityGameScene& scene) {
        const MQPlayEffects& effects = scene.GetEffects();
        return scene.IsWaitingForPlayer() && effects.jewels.empty() && effects.shards.empty();
    }));
    run.steps.push_back(Measure(
        run, "level end and start", detail,
        [](MQEntityGameScene& scene) {
            MQPlayTally& tally = scene.GetRules().GetTally();
            tally.cut = tally.goal;
        },
        [](MQEntityGameScene& scene) { return scene.GetLevelIndex() > 0 && scene.IsWaitingForPlayer(); },
        kLevelEndMaxTicks));
    run.steps.push_back(Do([](MQEntityGameScene& scene, VXEventQueue&) { scene.ResetToMenu(); }));
    StartGame(run, MQPlayMode::Action, detail);
    run.steps.push_back(Measure(run, "action cut, fire pool", detail, CutManyJewels, nullptr, playTicks));
    run.steps.push_back(Do([](MQEntityGameScene& scene, VXEventQueue&) { scene.ResetToMenu(); }));
}

// ---- statistics ----

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// Nearest rank: the smallest value with at least 99% of the values at or below it.
double Percentile99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

} // namespace

int main(int argc, char** argv) {
    int32_t playTicks = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) {
            playTicks = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--ticks N]\n", argv[0]);
            return 2;
        }
    }
    if (!std::filesystem::exists(kDataDir + "Tessarine.vxa")) {
        std::fprintf(stderr, "%sTessarine.vxa is not built\n", kDataDir.c_str());
        return 2;
    }

    Run run;
    for (int32_t detail = 0; detail < 3; ++detail) AddDetail(run, detail, playTicks);

    const std::filesystem::path settingsDir =
        std::filesystem::temp_directory_path() / ("tessarine_frame_budget_" + std::to_string(::getpid()));
    std::filesystem::create_directories(settingsDir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kDataDir);
    MQGetOptions() = MQOptions();
    {
        E2EBackEnd backEnd(settingsDir.string());
        VXRunFrame(backEnd, [&run] { return std::make_unique<BenchGame>(run); });
    }
    std::filesystem::current_path(previous);
    std::error_code removeError;
    std::filesystem::remove_all(settingsDir, removeError);

    if (!run.failure.empty() || run.results.empty()) {
        std::fprintf(stderr, "frame_budget_bench: %s\n",
                     run.failure.empty() ? "nothing was measured" : run.failure.c_str());
        return 2;
    }
    bool met = true;
    std::printf("%-24s %-7s %6s %10s %10s %8s %10s %10s\n", "state", "detail", "ticks", "median us", "p99 us",
                "of 10ms", "cpu median", "cpu p99");
    for (const Measurement& m : run.results) {
        if (m.micros.empty()) continue;
        const double median = Median(m.micros);
        const double p99 = Percentile99(m.micros);
        const bool high = m.detail == 2;
        const bool within = median <= kHighMedianGoal && p99 <= kHighP99Goal;
        if (high) met &= within;
        std::printf("%-24s %-7s %6zu %10.1f %10.1f %7.1f%% %10.1f %10.1f%s%s\n", m.state.c_str(),
                    kDetailNames[m.detail], m.micros.size(), median, p99, 100.0 * median / kTickMicroseconds,
                    Median(m.cpuMicros), Percentile99(m.cpuMicros),
                    high ? (within ? "  ok" : "  over budget") : "", m.capped ? "  (tick limit)" : "");
    }
    std::printf("goal at high detail: median <= %.0f us, p99 <= %.0f us: %s\n", kHighMedianGoal, kHighP99Goal,
                met ? "met" : "missed");
    return met ? 0 : 1;
}
