// Start-up of the real game with the whole archive, in process: the frame builds every manager, the game
// mounts the archive, shows the loading scene and loads every definition and type on its thread; the run
// ends at the first tick that sees loading done. Ticks come every 10 ms of real time, as in the game.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h> // getpid

#include "app/mq_game.h"
#include "engine/frame.h"
#include "engine/main_loop.h"
#include "game/options.h"
#include "platform/headless/headless_back_end.h"

namespace {

const std::string kDataDir = TESSARINE_BINARY_DIR "/share/tessarine/";

// Waits in real time and keeps the virtual clock level with it.
class RealTimePump : public VXMessagePump {
public:
    explicit RealTimePump(VXVirtualClock& clock) : clock(clock) {}
    bool IsMessagePending() override { return false; }
    bool DispatchPending(int32_t*) override { return true; }
    void WaitForMessage(uint32_t milliseconds) override { SleepMilliseconds(milliseconds); }
    void SleepMilliseconds(uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        clock.Advance(milliseconds);
    }

private:
    VXVirtualClock& clock;
};

class BenchBackEnd : public VXHeadlessBackEnd {
public:
    explicit BenchBackEnd(const std::string& settingsDir) : VXHeadlessBackEnd(Options(settingsDir)) {}
    std::unique_ptr<VXMessagePump> CreateMessagePump(VXGame&, VXScreen2D&, VXEventQueue&) override {
        return std::make_unique<RealTimePump>(GetVirtualClock());
    }

private:
    static VXHeadlessOptions Options(const std::string& settingsDir) {
        VXHeadlessOptions options;
        options.settingsDir = settingsDir; // settings and log stay out of the user's folders
        return options;
    }
};

class UntilLoaded : public MQGame {
public:
    UntilLoaded() : MQGame(false) {}
    void ProcessEvents(VXEventQueue& queue) override {
        MQGame::ProcessEvents(queue);
        if (loadingDone) quitRequested = true;
    }
};

void BM_StartUpUntilLoaded(benchmark::State& state) {
    if (!std::filesystem::exists(kDataDir + "Tessarine.vxa")) {
        state.SkipWithError("the archive is not built");
        return;
    }
    const std::filesystem::path settingsDir =
        std::filesystem::temp_directory_path() / ("tessarine_startup_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(settingsDir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kDataDir);
    for (auto _ : state) {
        MQGetOptions() = MQOptions();
        BenchBackEnd backEnd(settingsDir.string());
        VXRunFrame(backEnd, [] { return std::make_unique<UntilLoaded>(); });
    }
    std::filesystem::current_path(previous);
    std::error_code error;
    std::filesystem::remove_all(settingsDir, error);
}
BENCHMARK(BM_StartUpUntilLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
