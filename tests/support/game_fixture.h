#pragma once
// Doubles for the game tests: a screen and a sound manager that count what the game asks of them, a
// scene class that paints a picture whose pixels name their line and logs the input it receives, and a
// fixture that installs all of them around an MQGame with its own registry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mq_game.h"
#include "base/globals.h"
#include "base/log.h"
#include "engine/event.h"
#include "entity/registry.h"
#include "game/options.h"
#include "gui/scene.h"
#include "platform/headless/memory_screen.h"
#include "platform/headless/memory_settings_manager.h"
#include "platform/headless/memory_sound_manager.h"
#include "scores/high_score_state.h"
#include "support/entity_fixture.h"

// Pixels of a test picture: the scene's tag ORed with the row (Axis 0) or column (Axis 1) index.
constexpr uint16_t kOldTag = 0x4000;
constexpr uint16_t kNewTag = 0x2000;

class CountingScreen : public VXMemoryScreen2D {
public:
    bool Present() override {
        ++presentCalls;
        lastPresentedRegion = GetDirtyRegion();
        return VXMemoryScreen2D::Present();
    }
    uint16_t Pixel(int32_t x, int32_t y) const { return GetSurfacePixels()[y * GetWidth() + x]; }

    int32_t presentCalls = 0;
    VXDirtyRegion lastPresentedRegion;
};

class CountingSound : public VXMemorySoundManager {
public:
    bool Update(float elapsed) override {
        ++updates;
        return VXMemorySoundManager::Update(elapsed);
    }
    int32_t updates = 0;
};

// What every test scene did, in order.
struct SceneRecord {
    std::vector<std::string> input; // "down1", "up2", "key272", "keyup65", ...
    int32_t updates = 0;
    int32_t draws = 0;
};
inline SceneRecord& Record() {
    static SceneRecord record;
    return record;
}

class PictureScene;

class PictureSceneType : public VXEntityTypeOf<PictureScene, VXEntity2DSceneType> {
public:
    explicit PictureSceneType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
        if (definition.FindKey("Tag")) definition.ReadInts(&tag, 1);
        if (definition.FindKey("Axis")) definition.ReadInts(&axis, 1);
    }
    int32_t tag = 0;  // 0: draws nothing
    int32_t axis = 0; // 0: pixels carry their row, 1: their column
};

class PictureScene : public VXEntity2DScene {
public:
    explicit PictureScene(VXEntityBaseType* type) : VXEntity2DScene(type) {}
    bool Update(float elapsedMs) override {
        ++Record().updates;
        return VXEntity2DScene::Update(elapsedMs);
    }
    bool Draw() override {
        ++Record().draws;
        auto* pictureType = static_cast<PictureSceneType*>(type);
        VXScreen2D* screen = VXGetScreen();
        VXLockInfo info;
        if (pictureType->tag == 0 || screen == nullptr || !screen->Lock(&info)) return true;
        for (uint32_t y = 0; y < info.height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(info.bits + y * info.pitch);
            for (uint32_t x = 0; x < info.width; ++x) {
                row[x] = static_cast<uint16_t>(pictureType->tag | (pictureType->axis == 0 ? y : x));
            }
        }
        screen->Unlock();
        return true;
    }
    bool OnMouseDown(const VXPoint& point, int32_t button) override {
        Record().input.push_back("down" + std::to_string(button));
        return VXEntity2DScene::OnMouseDown(point, button);
    }
    bool OnMouseUp(const VXPoint& point, int32_t button) override {
        Record().input.push_back("up" + std::to_string(button));
        return VXEntity2DScene::OnMouseUp(point, button);
    }
    bool OnKeyDown(int32_t key) override {
        Record().input.push_back("key" + std::to_string(key));
        return VXEntity2DScene::OnKeyDown(key);
    }
    bool OnKeyUp(int32_t key) override {
        Record().input.push_back("keyup" + std::to_string(key));
        return VXEntity2DScene::OnKeyUp(key);
    }
};

using PictureScenePrototype = VXPrototypeOf<PictureSceneType>;

// An MQGame with its registry made and the picture scenes defined: "old" and "new" (rows), "oldcols"
// and "newcols" (columns) and "blank" (paints nothing). No window until OpenScreen.
class GameTest : public ::testing::Test {
protected:
    GameTest() : settings("Harrowfen", "Tessarine", folder.Path()) {
        Record() = SceneRecord();
        VXMouse() = VXMouseState();
        MQGetOptions() = MQOptions();
        MQGetLastHighScoreName().clear();
        MQGetModeSwitchFlag() = false;
        game.CreateRegistry();
        game.GetRegistry()->RegisterPrototype(&picturePrototype, "Picture");
        Define("class Picture\ntype old\nTag 16384\n");
        Define("class Picture\ntype new\nTag 8192\n");
        Define("class Picture\ntype oldcols\nTag 16384\nAxis 1\n");
        Define("class Picture\ntype newcols\nTag 8192\nAxis 1\n");
        Define("class Picture\ntype blank\n");
    }
    ~GameTest() override {
        VXMouse() = VXMouseState();
        MQGetOptions() = MQOptions();
        MQGetModeSwitchFlag() = false;
    }

    void Define(const std::string& text) {
        VXEntityDefinition definition = DefinitionOf(text);
        ASSERT_NE(game.GetRegistry()->DefineType(definition, false), nullptr) << text;
    }
    void OpenScreen(bool fullScreen) {
        VXScreenSettings screenSettings;
        screenSettings.fullScreen = fullScreen;
        ASSERT_TRUE(screen.Create(&screenSettings, "Tessarine"));
    }
    void Push(int32_t type, int32_t param = 0) { queue.Push(VXEvent{type, param}); }
    // One tick of ms milliseconds after the events pushed so far.
    void Tick(float ms) {
        Push(VXEVENT_TICK, static_cast<int32_t>(ms * 10.0f));
        game.ProcessEvents(queue);
    }
    // Switches to a picture scene and runs its transition to the end.
    void ShowScene(const std::string& typeName) {
        game.RequestScene("Picture", typeName, 0);
        Tick(10);
        Tick(10);
        Tick(10);
        Tick(1000);
        ASSERT_FALSE(game.IsTransitionRunning());
        Record() = SceneRecord();
    }

    TempFolder folder;
    VXMemorySettingsManager settings;
    CountingScreen screen;
    CountingSound sound;
    VXScopedGlobal<VXSettingsManager> installSettings{&settings};
    VXScopedLogFolder logFolder{settings.GetUserDataFolder("")};
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    VXScopedGlobal<VXSoundManager> installSound{&sound};
    PictureScenePrototype picturePrototype;
    MQGame game;
    VXScopedGlobal<VXGame> installGame{&game};
    VXEventQueue queue;
};
