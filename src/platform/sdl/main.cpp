// The tessarine program: reads the command line, finds the data and makes it the working directory (so
// the file system's roots "Resources/" and "" mean what the game expects), then runs the frame on SDL, or
// with --headless on the headless back end driven by an input script (SDL video and audio stay untouched).

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "app/mq_game.h"
#include "base/log.h"
#include "base/random.h"
#include "engine/file_settings_manager.h"
#include "engine/frame.h"
#include "game/web_page.h"
#include "platform/headless/headless_back_end.h"
#include "platform/headless/script.h"
#include "platform/sdl/desktop_opener.h"
#include "platform/sdl/sdl_back_end.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h> // mkdtemp

namespace {

constexpr uint32_t kHeadlessSeed = 1;

struct Options {
    std::optional<bool> fullScreen; // unset: the game's own setting
    std::string dataDir;            // empty: the environment or the default places
    int32_t windowWidth = 0;        // --window-size, for testing scaling; 0: the screen size
    int32_t windowHeight = 0;
    bool headless = false;
    std::string scriptPath;    // --script, headless only
    std::string screenshotDir; // --screenshots; empty: the current folder
    std::string settingsDir;   // --settings-dir; empty: a fresh temporary folder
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
                 "  --headless        run without window or sound on a virtual clock, driven by a script\n"
                 "  --script FILE     the input script of a headless run (required with --headless)\n"
                 "  --screenshots DIR where a headless run writes its screenshots (default: current folder)\n"
                 "  --settings-dir DIR  where a headless run keeps settings and log (default: a fresh\n"
                 "                    temporary folder)\n"
                 "  --version         print the version and exit\n"
                 "  --help            print this help and exit\n"
                 "\n"
                 "Settings: %s%ssettings.ini\n"
                 "Log:      %s%slog.txt\n"
                 "Scores:   %s%sScores.mq\n"
                 "\n"
                 "Script lines: 'at MS COMMAND' or 'after MS COMMAND', '#' comments. Commands: mouse X Y,\n"
                 "click|down|up left|right|middle, key|keydown|keyup NAME, char C, text WORD,\n"
                 "screenshot NAME.bmp, activate, deactivate, quit.\n",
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

// "--name VALUE" or "--name=VALUE"; true when arg is that option with a non-empty value.
bool TakeValue(const std::string& name, int argc, char** argv, int* i, std::string* value) {
    const std::string arg = argv[*i];
    if (arg == name && *i + 1 < argc && argv[*i + 1][0] != '\0') {
        *value = argv[++*i];
        return true;
    }
    if (arg.rfind(name + "=", 0) == 0 && arg.size() > name.size() + 1) {
        *value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// 0: run; otherwise the exit code plus one (so --help gives 1 -> exit 0).
int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options->headless = true;
        } else if (TakeValue("--script", argc, argv, &i, &options->scriptPath) ||
                   TakeValue("--screenshots", argc, argv, &i, &options->screenshotDir) ||
                   TakeValue("--settings-dir", argc, argv, &i, &options->settingsDir)) {
            // the value is stored by TakeValue
        } else if (arg == "--windowed") {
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
    const bool headlessOnly =
        !options->scriptPath.empty() || !options->screenshotDir.empty() || !options->settingsDir.empty();
    if (headlessOnly && !options->headless) {
        std::fprintf(stderr, "tessarine: --script, --screenshots and --settings-dir need --headless\n");
        return 3;
    }
    if (options->headless && options->scriptPath.empty()) {
        std::fprintf(stderr, "tessarine: --headless needs --script FILE\n");
        return 3;
    }
    return 0;
}

bool HasGameData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::exists(folder / "Tessarine.vxa", error) ||
           std::filesystem::is_directory(folder / "Resources", error);
}

// --data-dir, then TESSARINE_DATA, then the executable's folder, share/tessarine beside it (a build tree)
// or ../share/tessarine (an installed tree). The data folder should hold only data: the loading thread
// searches all of it for definitions. Every folder looked at is added to searched.
std::filesystem::path FindDataFolder(const Options& options, std::vector<std::string>& searched) {
    auto chosen = [&searched](std::filesystem::path folder) {
        searched.push_back(folder.string());
        return folder;
    };
    if (!options.dataDir.empty()) return chosen(std::filesystem::absolute(options.dataDir));
    if (const char* env = std::getenv("TESSARINE_DATA"); env != nullptr && env[0] != '\0')
        return chosen(std::filesystem::absolute(env));
    std::filesystem::path executable;
    if (char* base = SDL_GetBasePath()) {
        executable = base;
        SDL_free(base);
    }
    if (executable.empty()) return chosen(std::filesystem::current_path());
    const std::filesystem::path candidates[] = {executable, executable / "share" / "tessarine",
                                                executable / ".." / "share" / "tessarine"};
    for (const std::filesystem::path& candidate : candidates) {
        searched.push_back(candidate.lexically_normal().string());
        if (HasGameData(candidate)) return candidate.lexically_normal();
    }
    return executable;
}

// How a run ended, for main to report.
struct RunOutcome {
    bool failed = false;      // the window could not be opened or the data could not be read
    std::string startupError; // why the game could not start; empty when it started
    std::string windowReason; // what SDL said when the window could not be opened
};

// The game, with --fullscreen/--windowed applying to this run only.
VXGameFactory MakeGameFactory(const Options& options, const std::vector<std::string>& searched,
                              RunOutcome& outcome) {
    return [&options, &searched, &outcome]() -> std::unique_ptr<VXGame> {
        struct Game : MQGame {
            Game(std::optional<bool> fullScreen, RunOutcome& outcome, bool headless)
                : MQGame(fullScreen), outcome(outcome), headless(headless) {
                // The same script must draw the same pictures: no seed from the wall clock.
                if (headless) VXGetRandom().Seed(kHeadlessSeed);
            }
            bool Init() override {
                const bool started = MQGame::Init();
                // Taken at once, before later SDL calls replace it.
                if (!headless && HasWindowFailed()) outcome.windowReason = SDL_GetError();
                return started;
            }
            void ProcessEvents(VXEventQueue& queue) override {
                // The virtual clock must not run ahead while loading takes real time; so a headless tick
                // waits for the loading, and what follows comes at the same virtual time in every run.
                if (headless) WaitForLoading();
                MQGame::ProcessEvents(queue);
            }
            void Shutdown() override {
                outcome.failed = HasFailed();
                outcome.startupError = GetStartupError();
                MQGame::Shutdown();
            }
            RunOutcome& outcome;
            bool headless;
        };
        auto game = std::make_unique<Game>(options.fullScreen, outcome, options.headless);
        game->SetSearchedFolders(searched);
        return game;
    };
}

// A game that could not start says why on stderr and, where there is a display, in a message box.
void ReportStartupError(const RunOutcome& outcome, bool useDisplay) {
    if (outcome.startupError.empty()) return;
    std::fprintf(stderr, "tessarine: %s", outcome.startupError.c_str());
    if (!outcome.windowReason.empty())
        std::fprintf(stderr, "tessarine: SDL: %s\n", outcome.windowReason.c_str());
    if (useDisplay)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tessarine", outcome.startupError.c_str(), nullptr);
}

// What a headless run needs from the command line, with every path made absolute before the working
// directory changes to the data folder.
struct HeadlessSetup {
    VXHeadlessOptions options;
    bool madeSettingsDir = false; // a temporary folder was made for settings and log
};

// 0 when ready; otherwise the exit code (2: the script is unusable, 1: a folder cannot be made).
int PrepareHeadless(const Options& options, HeadlessSetup* setup) {
    VXScriptError error;
    if (!VXLoadScript(options.scriptPath, &setup->options.script, &error)) {
        std::fprintf(stderr, "tessarine: %s\n", VXFormatScriptError(options.scriptPath, error).c_str());
        return 2;
    }
    std::error_code fsError;
    const std::filesystem::path screenshots =
        std::filesystem::absolute(options.screenshotDir.empty() ? "." : options.screenshotDir, fsError);
    if (!fsError) std::filesystem::create_directories(screenshots, fsError);
    if (fsError) {
        std::fprintf(stderr, "tessarine: cannot use the screenshots folder '%s': %s\n",
                     options.screenshotDir.c_str(), fsError.message().c_str());
        return 1;
    }
    setup->options.screenshotDir = screenshots.lexically_normal().string();

    std::filesystem::path settings;
    if (!options.settingsDir.empty()) {
        settings = std::filesystem::absolute(options.settingsDir, fsError);
        if (!fsError) std::filesystem::create_directories(settings, fsError);
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path(fsError) / "tessarine-headless-XXXXXX").string();
        if (!fsError && mkdtemp(pattern.data()) != nullptr) {
            settings = pattern;
            setup->madeSettingsDir = true;
        } else if (!fsError) {
            fsError = std::error_code(errno, std::generic_category());
        }
    }
    if (fsError) {
        std::fprintf(stderr, "tessarine: cannot use a settings folder: %s\n", fsError.message().c_str());
        return 1;
    }
    setup->options.settingsDir = settings.lexically_normal().string();
    return 0;
}

int RunHeadless(const Options& options, const std::vector<std::string>& searched, HeadlessSetup setup) {
    const bool madeSettingsDir = setup.madeSettingsDir;
    VXHeadlessBackEnd backEnd(std::move(setup.options));
    RunOutcome outcome;
    const int exitCode = VXRunFrame(backEnd, MakeGameFactory(options, searched, outcome));
    ReportStartupError(outcome, false);
    const VXHeadlessReport& report = backEnd.GetReport();
    for (const std::string& message : report.errors) std::fprintf(stderr, "tessarine: %s\n", message.c_str());
    if (madeSettingsDir) {
        // A folder the run left empty is not worth keeping (remove refuses a folder with files in it).
        std::error_code removeError;
        if (!std::filesystem::remove(backEnd.GetSettingsDir(), removeError)) {
            std::fprintf(stderr, "tessarine: settings and log are in %s\n", backEnd.GetSettingsDir().c_str());
        }
    }
    if (outcome.failed || !report.errors.empty()) return 1;
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, &options);
    if (parsed != 0) return parsed - 1;

    HeadlessSetup headless;
    if (options.headless) {
        if (const int prepared = PrepareHeadless(options, &headless); prepared != 0) return prepared;
    }

    std::vector<std::string> searched;
    const std::filesystem::path dataFolder = FindDataFolder(options, searched);
    std::error_code error;
    std::filesystem::current_path(dataFolder, error);
    if (error) {
        RunOutcome outcome;
        outcome.startupError = "Tessarine cannot start: the data folder " + dataFolder.string() +
                               " cannot be used (" + error.message() + ").\n";
        // The frame has not named the log folder yet; the message belongs in the log all the same.
        const std::string logBase = options.headless ? headless.options.settingsDir : VXDefaultDataBase();
        VXScopedLogFolder logFolder(VXMakeDataFolder(logBase, kVXCompanyName, kVXProductName, ""));
        Log(outcome.startupError);
        ReportStartupError(outcome, !options.headless);
        return 1;
    }

    if (const char* size = std::getenv("TESSARINE_WINDOW_SIZE");
        size != nullptr && options.windowWidth == 0) {
        ParseSize(size, &options.windowWidth, &options.windowHeight);
    }

    if (options.headless) return RunHeadless(options, searched, std::move(headless));

    SDL_SetMainReady();
    VXSetWebPageOpener(VXOpenWithDesktop);
    VXSDLBackEnd backEnd;
    backEnd.SetWindowSize(options.windowWidth, options.windowHeight);
    RunOutcome outcome;
    const int exitCode = VXRunFrame(backEnd, MakeGameFactory(options, searched, outcome));
    ReportStartupError(outcome, true);
    SDL_Quit();
    return outcome.failed ? 1 : exitCode;
}
