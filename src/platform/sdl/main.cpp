// The tessarine program: reads the command line, finds the data and makes it the working directory (so
// the file system's roots "Resources/" and "" mean what the game expects), then runs the frame on SDL.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "app/file_settings_manager.h"
#include "app/frame.h"
#include "platform/sdl/sdl_back_end.h"
#include "platform/sdl/test_pattern_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

struct Options {
    std::optional<bool> fullScreen; // unset: the game's own setting
    std::string dataDir;            // empty: the environment or the default places
    int32_t windowWidth = 0;        // --window-size, for testing scaling; 0: the screen size
    int32_t windowHeight = 0;
};

void PrintUsage(std::FILE* out) {
    const std::string data = VXDefaultDataBase();
    const std::string config = VXDefaultConfigBase();
    const std::string folder = std::string(kVXCompanyName) + "/" + kVXProductName + "/";
    std::fprintf(out,
                 "Usage: tessarine [OPTION]...\n"
                 "A puzzle game of jewel triangles.\n"
                 "\n"
                 "  --windowed        start in a window\n"
                 "  --fullscreen      start full screen (F7 or Alt+Enter switches)\n"
                 "  --data-dir DIR    read the game data from DIR (also TESSARINE_DATA)\n"
                 "  --version         print the version and exit\n"
                 "  --help            print this help and exit\n"
                 "\n"
                 "Settings: %s%ssettings.ini\n"
                 "Log:      %s%slog.txt\n"
                 "Scores:   %s%sScores.mq\n",
                 config.empty() ? "" : (config + "/").c_str(), folder.c_str(),
                 data.empty() ? "" : (data + "/").c_str(), folder.c_str(),
                 data.empty() ? "" : (data + "/").c_str(), folder.c_str());
}

bool ParseSize(const char* text, int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    *width = w;
    *height = h;
    return true;
}

// 0: run; otherwise the exit code plus one (so --help gives 1 -> exit 0).
int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--windowed") {
            options->fullScreen = false;
        } else if (arg == "--fullscreen") {
            options->fullScreen = true;
        } else if (arg == "--data-dir" && i + 1 < argc) {
            options->dataDir = argv[++i];
        } else if (arg.rfind("--data-dir=", 0) == 0 && arg.size() > 11) {
            options->dataDir = arg.substr(11);
        } else if (arg == "--window-size" && i + 1 < argc &&
                   ParseSize(argv[i + 1], &options->windowWidth, &options->windowHeight)) {
            ++i; // not in the help: a starting size for checking how the picture scales
        } else if (arg == "--version") {
            std::printf("Tessarine %s\n", TESSARINE_VERSION);
            return 1;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 1;
        } else {
            std::fprintf(stderr, "tessarine: unknown option '%s'\n", arg.c_str());
            PrintUsage(stderr);
            return 3;
        }
    }
    return 0;
}

bool HasGameData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::exists(folder / "Tessarine.vxa", error) ||
           std::filesystem::is_directory(folder / "Resources", error);
}

// --data-dir, then TESSARINE_DATA, then the executable's folder, or ../share/tessarine of an installed tree.
std::filesystem::path FindDataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* env = std::getenv("TESSARINE_DATA"); env != nullptr && env[0] != '\0') return env;
    std::filesystem::path executable;
    if (char* base = SDL_GetBasePath()) {
        executable = base;
        SDL_free(base);
    }
    if (executable.empty()) return std::filesystem::current_path();
    const std::filesystem::path installed = executable / ".." / "share" / "tessarine";
    if (!HasGameData(executable) && HasGameData(installed)) return installed.lexically_normal();
    return executable;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, &options);
    if (parsed != 0) return parsed - 1;

    const std::filesystem::path dataFolder = FindDataFolder(options);
    std::error_code error;
    std::filesystem::current_path(dataFolder, error);
    if (error) {
        std::fprintf(stderr, "tessarine: cannot use the data folder '%s': %s\n", dataFolder.string().c_str(),
                     error.message().c_str());
        return 1;
    }

    if (const char* size = std::getenv("TESSARINE_WINDOW_SIZE");
        size != nullptr && options.windowWidth == 0) {
        ParseSize(size, &options.windowWidth, &options.windowHeight);
    }

    SDL_SetMainReady();
    VXSDLBackEnd backEnd;
    backEnd.SetWindowSize(options.windowWidth, options.windowHeight);
    bool failed = false;
    const int exitCode = VXRunFrame(backEnd, [&]() -> std::unique_ptr<VXGame> {
        // Until the game application exists the frame shows the test pattern.
        struct Game : VXTestPatternGame {
            Game(bool fullScreen, bool& failedFlag) : VXTestPatternGame(fullScreen), failedFlag(failedFlag) {}
            void Shutdown() override {
                failedFlag = HasFailed();
                VXTestPatternGame::Shutdown();
            }
            bool& failedFlag;
        };
        return std::make_unique<Game>(options.fullScreen.value_or(false), failed);
    });
    SDL_Quit();
    return failed ? 1 : exitCode;
}
