// The real tessarine executable in hostile surroundings: missing or unusable data, settings and scores
// folders that cannot be written, a full disk, damaged settings, no display, no sound. Each case says so
// on stderr and either ends with its exit code or plays on, losing nothing.
//
// Tests run as root, which ignores file permissions, so an unwritable or unreadable folder is made by a
// file standing in its place; a full disk is a file size limit of 0 with SIGXFSZ ignored; a display that
// cannot be opened is an X display nobody serves; no sound is an audio driver SDL does not have.

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using support::TempFolder;

namespace {

const std::string kBinary = TESSARINE_BINARY_DIR "/tessarine";
const std::string kGameFolder = "Harrowfen/Tessarine/";

class HostileEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << kBinary << " is not built";
        folder.Write("quit.txt", "at 300 quit\n");
    }

    // Runs the executable with the arguments, the environment changed by variables ("NAME=value", an
    // empty value unsets it) and, when noRoomLeft, a file size limit of 0 with SIGXFSZ ignored, as on a
    // full disk; wrapper (a program and its arguments, such as a timeout) runs it when given. Its exit code,
    // or -1 when it did not exit normally; what it wrote to stderr is in said (read through a pipe, which
    // the limit does not touch).
    int Run(const std::vector<std::string>& variables, const std::vector<std::string>& arguments,
            bool noRoomLeft = false, const std::vector<std::string>& wrapper = {}) {
        std::vector<std::string> command = wrapper;
        command.push_back(kBinary);
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            for (const std::string& variable : variables) {
                const size_t equals = variable.find('=');
                const std::string name = variable.substr(0, equals);
                const std::string value = variable.substr(equals + 1);
                if (value.empty()) {
                    unsetenv(name.c_str());
                } else {
                    setenv(name.c_str(), value.c_str(), 1);
                }
            }
            if (noRoomLeft) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit none{0, 0};
                setrlimit(RLIMIT_FSIZE, &none);
            }
            dup2(pipeEnds[1], 2);
            close(pipeEnds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        said.clear();
        char chunk[4096];
        ssize_t got = 0;
        while ((got = read(pipeEnds[0], chunk, sizeof chunk)) > 0)
            said.append(chunk, static_cast<size_t>(got));
        close(pipeEnds[0]);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // A headless run of the quitting script with its settings, log and scores below settingsDir.
    int RunHeadless(const std::string& settingsDir, const std::vector<std::string>& more = {},
                    bool noRoomLeft = false) {
        std::vector<std::string> arguments = {
            "--headless",         "--script",       folder.Path("quit.txt"), "--screenshots",
            folder.Path("shots"), "--settings-dir", folder.Path(settingsDir)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run({}, arguments, noRoomLeft);
    }

    // A run on the SDL back end with the user's folders below home, ended by SIGTERM (SDL turns it into
    // a quit) after a few seconds.
    int RunWindowed(std::vector<std::string> variables) {
        variables.insert(variables.end(),
                         {"HOME=" + folder.Path("home"), "XDG_CONFIG_HOME=" + folder.Path("home/config"),
                          "XDG_DATA_HOME=" + folder.Path("home/data")});
        return Run(variables, {"--windowed"}, false, {"timeout", "--preserve-status", "-s", "TERM", "4"});
    }

    bool Says(const std::string& part) const { return said.find(part) != std::string::npos; }

    TempFolder folder;
    std::string said;
};

// Without usable data the run ends at once with status 1, naming the folder.
TEST_F(HostileEnvironment, DataThatCannotBeUsedEndsTheRunWithStatusOne) {
    folder.Write("not-a-folder", "data");
    const struct {
        const char* name;
        std::string dataDir;
    } cases[] = {
        {"no data folder", folder.Path("nowhere")},
        {"a file in the data folder's place", folder.Path("not-a-folder")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunHeadless("settings", {"--data-dir", c.dataDir}), 1);
        EXPECT_TRUE(Says("cannot start: the data folder " + c.dataDir)) << said;
        EXPECT_NE(folder.Read("settings/" + kGameFolder + "log.txt").find(c.dataDir), std::string::npos);
    }
}

// Settings and scores that cannot be written: the game plays, ends with 0, and says once for each file
// that it was not saved, with the reason.
TEST_F(HostileEnvironment, UnwritableFoldersAreToldOnceAndTheGamePlaysOn) {
    folder.Write("blocked/Harrowfen", "a file where the folder should be");
    EXPECT_EQ(RunHeadless("blocked"), 0) << said;
    const std::string settingsPath = folder.Path("blocked/" + kGameFolder + "settings.ini");
    const std::string scoresPath = folder.Path("blocked/" + kGameFolder + "Scores.mq");
    for (const std::string& line : {"Settings cannot be saved to " + settingsPath + ": Not a directory",
                                    "High scores cannot be saved to " + scoresPath + ": Not a directory"}) {
        EXPECT_TRUE(Says(line)) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "once: " << said;
    }
    EXPECT_EQ(folder.Read("blocked/Harrowfen"), "a file where the folder should be");
}

TEST_F(HostileEnvironment, FullDiskIsToldAndKeepsThePreviousFiles) {
    ASSERT_EQ(RunHeadless("full"), 0) << said;
    const std::string settingsPath = "full/" + kGameFolder + "settings.ini";
    const std::string scoresPath = "full/" + kGameFolder + "Scores.mq";
    // Other line ends, so the save at exit has new bytes to write even though no value changes.
    std::string stored;
    for (char c : folder.Read(settingsPath)) stored += c == '\n' ? std::string("\r\n") : std::string(1, c);
    folder.Write(settingsPath, stored);
    const std::string scores = folder.Read(scoresPath);
    ASSERT_FALSE(scores.empty());

    EXPECT_EQ(RunHeadless("full", {}, true), 0) << said;
    EXPECT_TRUE(Says("Settings cannot be saved to " + folder.Path(settingsPath) + ": File too large"))
        << said;
    EXPECT_TRUE(Says("High scores cannot be saved to " + folder.Path(scoresPath) + ": File too large"))
        << said;
    EXPECT_EQ(folder.Read(settingsPath), stored);
    EXPECT_EQ(folder.Read(scoresPath), scores);
}

// A damaged settings file is kept aside; a good backup gives its values (and is kept as it is), without
// one the defaults hold.
TEST_F(HostileEnvironment, DamagedSettingsAreKeptAsideAndTheBackupUsed) {
    ASSERT_EQ(RunHeadless("good"), 0) << said;
    const std::string good = folder.Read("good/" + kGameFolder + "settings.ini");
    const size_t name = good.find("\"Last Highscore Name\"=\"\"");
    ASSERT_NE(name, std::string::npos) << good;
    std::string named = good;
    named.replace(name, 24, "\"Last Highscore Name\"=\"Zed\"");
    const std::string garbage = "\x01\x02 not settings at all";
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
        const std::string dir = withBackup ? "with/" + kGameFolder : "without/" + kGameFolder;
        folder.Write(dir + "settings.ini", garbage);
        if (withBackup) folder.Write(dir + "settings.ini.bak", named);
        EXPECT_EQ(RunHeadless(withBackup ? "with" : "without"), 0) << said;
        EXPECT_TRUE(Says("settings.ini\" is damaged; it is kept as")) << said;
        EXPECT_TRUE(Says(withBackup ? "using the backup" : "the defaults are used")) << said;
        EXPECT_NE(folder.Read(dir + "log.txt").find("is damaged"), std::string::npos);
        EXPECT_EQ(folder.Read(dir + "settings.ini.damaged"), garbage);
        const std::string saved = folder.Read(dir + "settings.ini");
        EXPECT_EQ(saved.find("\"Last Highscore Name\"=\"Zed\"") != std::string::npos, withBackup) << saved;
        if (withBackup) {
            EXPECT_EQ(folder.Read(dir + "settings.ini.bak"), named);
        }
    }
}

// No display: the window cannot open, the run ends with status 1 and says why.
TEST_F(HostileEnvironment, NoDisplayEndsTheRunWithStatusOne) {
    EXPECT_EQ(
        RunWindowed({"DISPLAY=:97", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}), 1)
        << said;
    EXPECT_TRUE(Says("window")) << said;
    EXPECT_NE(folder.Read("home/data/" + kGameFolder + "log.txt").find("window"), std::string::npos);
}

// No sound device: the game runs silent and says so in one line; the settings are saved at the end.
TEST_F(HostileEnvironment, NoAudioDevicePlaysSilentWithOneLine) {
    EXPECT_EQ(RunWindowed({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=nothing-here"}), 0) << said;
    EXPECT_TRUE(Says("No sound: ")) << said;
    EXPECT_EQ(said.find("No sound"), said.rfind("No sound")) << said;
    EXPECT_TRUE(folder.Exists("home/config/" + kGameFolder + "settings.ini"));
}

// The config folder blocked while the data folder is fine: the log, which lives there, says so too.
TEST_F(HostileEnvironment, UnwritableConfigFolderIsInTheLog) {
    folder.Write("home/config/Harrowfen", "in the way");
    EXPECT_EQ(RunWindowed({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}), 0) << said;
    EXPECT_TRUE(Says("Settings cannot be saved to ")) << said;
    EXPECT_NE(folder.Read("home/data/" + kGameFolder + "log.txt").find("Settings cannot be saved to "),
              std::string::npos);
}

} // namespace
