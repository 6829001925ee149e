/*
 * Tests how MQGame starts and stops, using in-memory screen, sound, settings and files that the
 * fixture installs as globals. Each test builds a MemoryGame, which gives its loading thread files
 * from a list instead of the disk, and installs it as the global game. It then calls Init, waits
 * for loading and calls Shutdown, in that order. The checks read the memory screen, the sound
 * manager, the stored settings, the log file and the high-score file. The fixture resets the
 * global options and high-score state both when it is built and when it is destroyed, so no test
 * sees what another left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/mq_game.h"
#include "base/globals.h"
#include "base/log.h"
#include "engine/event.h"
#include "engine/input.h"
#include "entity/registry.h"
#include "files/file_system.h"
#include "game/options.h"
#include "gui/scene.h"
#include "platform/headless/memory_screen.h"
#include "platform/headless/memory_settings_manager.h"
#include "platform/headless/memory_sound_manager.h"
#include "scores/high_score_state.h"
#include "support/entity_fixture.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A one-line definition whose class is MQLoadingScene; the first test expects the scene shown
// during loading to carry that class name.
const char* const kLoadingScene = "class MQLoadingScene\ntype MQLoadingScene\n";

// Loads from memory instead of the working directory.
class MemoryGame : public MQGame {
public:
    MemoryGame(std::optional<bool> fullScreen, Files files) : MQGame(fullScreen), files(std::move(files)) {}

protected:
    // The override makes the loading thread read the files this game was given, not the working
    // directory.
    std::unique_ptr<VXFileManager> CreateLoadingFileManager() override {
        return std::make_unique<MemoryFileManager>(files);
    }

private:
    Files files;
};

class StartUpTest : public ::testing::Test {
protected:
    // settings is built from folder.Path(), which works because folder is declared before settings
    // and members are built in declaration order. The stored Full Screen 0 and Music On 0 are what
    // the first test's windowed screen and disabled sound rely on.
    StartUpTest() : settings("Harrowfen", "Tessarine", folder.Path()) {
        MQGetOptions() = MQOptions();
        ClearHighScoreState();
        // The global file system holds only the loading scene; the other definitions come through
        // the game's own loading manager.
        fileSystem.AddManager(std::make_unique<MemoryFileManager>(Files{{"LoadingScene.ent", kLoadingScene}}),
                              "");
        settings.Open();
        settings.SetInt("Full Screen", 0);
        settings.SetInt("Music On", 0);
    }
    ~StartUpTest() override {
        MQGetOptions() = MQOptions();
        ClearHighScoreState();
    }

    static void ClearHighScoreState() {
        VXGetHighScoreList().Clear();
        MQGetLastHighScoreName().clear();
    }

    // Reads the whole log file; a log that cannot be opened reads as an empty string.
    static std::string ReadLogFile() {
        std::ifstream in(VXLogFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // value starts at -1, so a key that GetInt does not fill reads back as -1. Open is called
    // before each read, as the constructor calls it before writing.
    int32_t Stored(const std::string& key) {
        int32_t value = -1;
        settings.Open();
        settings.GetInt(key, &value);
        return value;
    }

    TempFolder folder;
    VXMemorySettingsManager settings;
    VXMemoryScreen2D screen;
    VXMemorySoundManager sound;
    VXFileSystem fileSystem;
    // Each guard installs a global and is destroyed before the objects declared above it, so no
    // global outlives what it points to. installSettings must come before logFolder, which asks
    // settings for its folder.
    VXScopedFileSystem installFileSystem{&fileSystem};
    VXScopedGlobal<VXSettingsManager> installSettings{&settings};
    VXScopedLogFolder logFolder{settings.GetUserDataFolder("")};
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    VXScopedGlobal<VXSoundManager> installSound{&sound};
    // Three definition files; at two loading steps each they give the expected total of 6.
    const Files loadingFiles{{"LoadingScene.ent", kLoadingScene},
                             {"gui\\a.ent", "class 2DGUIElement\ntype a\n"},
                             {"b.ent", "class 2DScene\ntype b\n"}};
};

TEST_F(StartUpTest, InitShowsTheLoadingSceneWhileTheThreadLoadsEverything) {
    MemoryGame game(std::nullopt, loadingFiles);
    VXScopedGlobal<VXGame> installGame(&game);
    ASSERT_TRUE(game.Init());
    EXPECT_FALSE(game.HasFailed());
    EXPECT_TRUE(screen.IsCreated());
    EXPECT_EQ(screen.GetTitle(), "Tessarine");
    EXPECT_FALSE(screen.IsFullScreen()); // from the stored options
    EXPECT_TRUE(screen.IsCursorHidden());
    EXPECT_FALSE(sound.IsSoundEnabled());
    EXPECT_EQ(game.GetMusicTable().count(1), 1u);
    ASSERT_NE(game.GetScene(), nullptr);
    EXPECT_EQ(game.GetScene()->GetType()->GetClassName(), "MQLoadingScene");
    // While loading runs, the global type registry is the game's own.
    EXPECT_EQ(VXGetTypeRegistry(), game.GetRegistry());

    game.WaitForLoading();
    EXPECT_TRUE(game.loadingStarted);
    EXPECT_TRUE(game.loadingDone);
    EXPECT_EQ(game.loadingTotal, 6); // two steps per definition file
    EXPECT_NE(game.GetRegistry()->FindType("2DGUIElement", "a"), nullptr);
    EXPECT_NE(game.GetRegistry()->FindType("2DScene", "b"), nullptr);
    // A second start does nothing.
    game.StartLoadingThread();

    // Shutdown clears both registries, shows the cursor again and stores the options; Full Screen
    // keeps the 0 set by the fixture.
    game.Shutdown();
    EXPECT_EQ(game.GetRegistry(), nullptr);
    EXPECT_EQ(VXGetTypeRegistry(), nullptr);
    EXPECT_FALSE(screen.IsCursorHidden());
    EXPECT_EQ(Stored("Full Screen"), 0);
    EXPECT_EQ(Stored("Detail"), 2);
}

// The option always tells the truth about the window (the web button reads it); the stored choice
// changes only through F7.
TEST_F(StartUpTest, FullScreenOptionFollowsTheWindowWhileOnlyF7ChangesTheStoredChoice) {
    // The command line sets the window but never the stored value; only F7 changes that. For
    // example, case three starts windowed from false despite stored 1, F7 makes it full screen,
    // and 1 is still stored. Case four starts from stored 0, and F7 both fills the screen and
    // stores 1.
    const struct {
        std::optional<bool> commandLine;
        int32_t stored;
        bool pressF7;
        bool fullScreenAfter;
        int32_t storedAfter;
    } cases[] = {
        {true, 0, false, true, 0},
        {false, 1, false, false, 1},
        {false, 1, true, true, 1},
        {std::nullopt, 0, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", F7 " << c.pressF7);
        // The previous game changed the global options, so each case starts from defaults.
        MQGetOptions() = MQOptions();
        settings.SetInt("Full Screen", c.stored);
        MemoryGame game(c.commandLine, loadingFiles);
        VXScopedGlobal<VXGame> installGame(&game);
        game.Init();
        game.WaitForLoading();
        if (c.pressF7) {
            VXEventQueue queue;
            queue.Push(VXEvent{VXEVENT_KEY_DOWN, VXKEY_F7});
            game.ProcessEvents(queue);
        }
        EXPECT_EQ(screen.IsFullScreen(), c.fullScreenAfter);
        EXPECT_EQ(MQGetOptions().fullScreen, c.fullScreenAfter ? 1 : 0);
        game.Shutdown();
        EXPECT_EQ(Stored("Full Screen"), c.storedAfter);
    }
}

// Without its data the game opens no window: it says what it looked for, where, and ends the run.
TEST_F(StartUpTest, UnreadableDataEndsTheRunWithAMessageNamingTheArchiveAndFolders) {
    // An empty list means no archive at all; bytes under the archive's name mean a file is there
    // but cannot be read.
    const struct {
        Files files;
        const char* says;
    } cases[] = {
        {{}, "There is no Tessarine.vxa in "},
        {{{"Tessarine.vxa", "not an archive at all"}}, "Tessarine.vxa cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // For this case the data file system replaces the fixture's, and the scoped install
        // restores it at the end of the iteration.
        VXFileSystem data;
        data.AddManager(std::make_unique<MemoryFileManager>(c.files), "");
        VXScopedFileSystem installData(&data);
        MemoryGame game(false, c.files);
        VXScopedGlobal<VXGame> installGame(&game);
        // The message lists these folders one per line, each indented by two spaces.
        game.SetSearchedFolders({"/opt/tessarine", "/usr/share/tessarine"});
        EXPECT_FALSE(game.Init());
        EXPECT_TRUE(game.HasFailed());
        EXPECT_TRUE(game.quitRequested) << "the main loop ends at once";
        EXPECT_FALSE(screen.IsCreated()) << "no window that waits for nothing";
        EXPECT_EQ(game.GetScene(), nullptr);
        const std::string& message = game.GetStartupError();
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find("  /opt/tessarine\n  /usr/share/tessarine\n"), std::string::npos) << message;
        EXPECT_NE(ReadLogFile().find(message), std::string::npos);
        game.Shutdown();
    }
}

// The table comes back in the next run, and the name typed last with it; a start that fails never loaded
// the table, so its shutdown leaves the file as it was.
TEST_F(StartUpTest, HighScoresSurviveARunWhileAFailedStartLeavesTheirFileAlone) {
    // The score file lives in the shared data folder, inside the fixture's temporary folder.
    const std::string path = settings.GetSharedDataFolder("") + "Scores.mq";
    EXPECT_EQ(MQGetHighScoreFilePath(), path);
    {
        MemoryGame game(std::nullopt, loadingFiles);
        VXScopedGlobal<VXGame> installGame(&game);
        ASSERT_TRUE(game.Init());
        game.WaitForLoading();
        VXGetHighScoreList().Insert(MQHighScore(640, 7, 1, 1, "Kim"), true);
        MQGetLastHighScoreName() = "Kim";
        game.Shutdown();
    }
    // Only memory is cleared, so the second run can get the entry back only from the file written
    // by the first Shutdown.
    ClearHighScoreState();
    {
        MemoryGame game(std::nullopt, loadingFiles);
        VXScopedGlobal<VXGame> installGame(&game);
        ASSERT_TRUE(game.Init());
        // This is checked before WaitForLoading, so Init itself loads the name and the table, not
        // the loading thread.
        EXPECT_EQ(MQGetLastHighScoreName(), "Kim");
        const auto* entry = dynamic_cast<const MQHighScore*>(VXGetHighScoreList().GetEntry(0));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, "Kim");
        EXPECT_EQ(entry->score, 640u);
        EXPECT_EQ(entry->level, 7);
        // The entry went in as new, yet reads back as not new.
        EXPECT_FALSE(entry->isNew);
        game.WaitForLoading();
        game.Shutdown();
    }
    // A snapshot of the file after a good run, used to compare with the file after the failed
    // start.
    std::ifstream in(path, std::ios::binary);
    const std::string saved(std::istreambuf_iterator<char>(in), {});

    ClearHighScoreState();
    // An empty file system has no archive, so Init fails before it loads any scores.
    VXFileSystem noData;
    VXScopedFileSystem installNoData(&noData);
    MemoryGame failed(false, {});
    VXScopedGlobal<VXGame> installGame(&failed);
    EXPECT_FALSE(failed.Init());
    failed.Shutdown();
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), saved);
}

} // namespace
