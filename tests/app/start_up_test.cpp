#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/mq_game.h"
#include "base/globals.h"
#include "base/log.h"
#include "engine/event.h"
#include "entity/registry.h"
#include "files/file_system.h"
#include "game/options.h"
#include "gui/scene.h"
#include "platform/headless/memory_screen.h"
#include "platform/headless/memory_settings_manager.h"
#include "platform/headless/memory_sound_manager.h"
#include "support/entity_fixture.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

const char* const kLoadingScene = "class MQLoadingScene\ntype MQLoadingScene\n";

// Loads from memory instead of the working directory.
class MemoryGame : public MQGame {
public:
    MemoryGame(std::optional<bool> fullScreen, Files files) : MQGame(fullScreen), files(std::move(files)) {}

protected:
    std::unique_ptr<VXFileManager> CreateLoadingFileManager() override {
        return std::make_unique<MemoryFileManager>(files);
    }

private:
    Files files;
};

class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() : settings("Harrowfen", "Tessarine", folder.Path()) {
        MQGetOptions() = MQOptions();
        fileSystem.AddManager(std::make_unique<MemoryFileManager>(Files{{"LoadingScene.ent", kLoadingScene}}),
                              "");
        settings.Open();
        settings.SetInt("Full Screen", 0);
        settings.SetInt("Music On", 0);
    }
    ~StartUpTest() override { MQGetOptions() = MQOptions(); }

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
    VXScopedFileSystem installFileSystem{&fileSystem};
    VXScopedGlobal<VXSettingsManager> installSettings{&settings};
    VXScopedLogFolder logFolder{settings.GetUserDataFolder("")};
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    VXScopedGlobal<VXSoundManager> installSound{&sound};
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
    EXPECT_EQ(VXGetTypeRegistry(), game.GetRegistry());

    game.WaitForLoading();
    EXPECT_TRUE(game.loadingStarted);
    EXPECT_TRUE(game.loadingDone);
    EXPECT_EQ(game.loadingTotal, 6); // two steps per definition file
    EXPECT_NE(game.GetRegistry()->FindType("2DGUIElement", "a"), nullptr);
    EXPECT_NE(game.GetRegistry()->FindType("2DScene", "b"), nullptr);
    // A second start does nothing.
    game.StartLoadingThread();

    game.Shutdown();
    EXPECT_EQ(game.GetRegistry(), nullptr);
    EXPECT_EQ(VXGetTypeRegistry(), nullptr);
    EXPECT_FALSE(screen.IsCursorHidden());
    EXPECT_EQ(Stored("Full Screen"), 0);
    EXPECT_EQ(Stored("Detail"), 2);
}

TEST_F(StartUpTest, CommandLineFullScreenHoldsForThisRunOnly) {
    MemoryGame game(true, loadingFiles);
    VXScopedGlobal<VXGame> installGame(&game);
    game.Init();
    EXPECT_TRUE(screen.IsFullScreen());
    game.Shutdown(); // joins the thread if it is still loading
    EXPECT_TRUE(game.loadingDone);
    EXPECT_EQ(Stored("Full Screen"), 0);
}

TEST_F(StartUpTest, MissingLoadingSceneLeavesNoSceneButTicksStillPresent) {
    VXFileSystem empty;
    VXScopedFileSystem installEmpty(&empty);
    MemoryGame game(false, {});
    VXScopedGlobal<VXGame> installGame(&game);
    game.Init();
    EXPECT_EQ(game.GetScene(), nullptr);
    VXEventQueue queue;
    queue.Push(VXEvent{1, 100});
    game.ProcessEvents(queue);
    EXPECT_EQ(screen.GetPresentCount(), 1u);
    game.Shutdown();
}

} // namespace
