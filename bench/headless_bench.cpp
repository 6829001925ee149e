// How fast the headless mode runs the real game: sixty virtual seconds (loading, the menu opening, the
// menu at rest) on the virtual clock, in real milliseconds. The end-to-end tests and the soak runs depend
// on this staying far below the virtual time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h> // getpid

#include "app/mq_game.h"
#include "engine/frame.h"
#include "game/options.h"
#include "platform/headless/headless_back_end.h"
#include "platform/headless/script.h"

namespace {

const std::string kDataDir = TESSARINE_BINARY_DIR "/share/tessarine/";

void BM_SixtyVirtualSecondsOfTheMenu(benchmark::State& state) {
    if (!std::filesystem::exists(kDataDir + "Tessarine.vxa")) {
        state.SkipWithError("the archive is not built");
        return;
    }
    VXHeadlessOptions options;
    VXScriptError error;
    if (!VXParseScript("at 60000 quit\n", &options.script, &error)) {
        state.SkipWithError("the script does not parse");
        return;
    }
    const std::filesystem::path settingsDir =
        std::filesystem::temp_directory_path() / ("tessarine_headless_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(settingsDir);
    options.settingsDir = settingsDir.string(); // settings and log stay out of the user's folders
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kDataDir);
    for (auto _ : state) {
        MQGetOptions() = MQOptions();
        VXHeadlessBackEnd backEnd(options);
        VXRunFrame(backEnd, [] { return std::make_unique<MQGame>(false); });
    }
    std::filesystem::current_path(previous);
    std::error_code removeError;
    std::filesystem::remove_all(settingsDir, removeError);
}
BENCHMARK(BM_SixtyVirtualSecondsOfTheMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
