#pragma once
// A small world for the play scene: a registry with the classes the scene uses, definitions written by
// the test, sounds served from memory to a recording sound manager, a recording game, and the scene.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "engine/game.h"
#include "entity/registry.h"
#include "files/file_system.h"
#include "game/options.h"
#include "gui/button.h"
#include "gui/message_box.h"
#include "gui/scene.h"
#include "play/abacus.h"
#include "play/game_scene.h"
#include "play/menu_door.h"
#include "play/play_rules.h"
#include "resources/resource_cache.h"
#include "scores/high_score_state.h"
#include "sound/sound_manager.h"
#include "support/board_rows.h"
#include "support/entity_fixture.h"
#include "support/recording_game.h"
#include "support/recording_sound.h"

namespace playscene {

// Counts PlayVoice calls per sound; every sound file loads.
using support::RecordingGame;
using support::RecordingSoundManager;

// An element that takes a click inside its rectangle, standing in for the menu's buttons.
class ClickableElement : public VXEntity2DGUIElement {
public:
    using VXEntity2DGUIElement::VXEntity2DGUIElement;
    bool Click(const VXPoint& point) override { return IsOver(point); }
    bool IsOver(const VXPoint& point) override {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    // Keeps the held-down property as a button does, so tests can see which mode button is down.
    bool SetUInt(int32_t id, uint32_t value) override {
        if (id != VXEntity2DGUIButton::kPropertyStuckDown) return VXEntity2DGUIElement::SetUInt(id, value);
        stuckDown = value;
        return true;
    }
    bool GetUInt(int32_t id, uint32_t* out) override {
        if (id != VXEntity2DGUIButton::kPropertyStuckDown) return VXEntity2DGUIElement::GetUInt(id, out);
        *out = stuckDown;
        return true;
    }
    uint32_t stuckDown = 0;
};
using ClickableType = VXEntityTypeOf<ClickableElement, VXEntity2DGUIElementType>;
using ClickablePrototype = VXPrototypeOf<ClickableType>;

// The sounds the scene definition names, each its own file.
inline std::string SoundKeys() {
    std::string text;
    for (const char* name : MQEntityGameSceneType::kSoundNames)
        text += std::string(name) + " sounds\\" + name + ".wav\n";
    return text;
}

// The world itself, for tests that need one per case; PlaySceneTest below is one per test.
class PlaySceneWorld {
public:
    // Extra scene keys and definitions given before Start().
    std::string sceneKeys;
    std::vector<std::string> definitions;
    std::vector<std::pair<std::string, std::string>> files;

    PlaySceneWorld() {
        savedOptions = MQGetOptions();
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        MQGetOptions().detail = 0;
        MQGetPendingHighScore().reset();
        MQGetCongratulationLines() = {};
        MQGetLastHighScoreName().clear();
        VXMouse() = {};
    }

    ~PlaySceneWorld() {
        scene.reset();
        registry.Clear();
        MQGetOptions() = savedOptions;
        MQGetPendingHighScore().reset();
        MQGetLastHighScoreName().clear();
        VXMouse() = {};
    }
    PlaySceneWorld(const PlaySceneWorld&) = delete;
    PlaySceneWorld& operator=(const PlaySceneWorld&) = delete;

    void Start() {
        registry.RegisterPrototype(&scenePrototype, "MQGameScene");
        registry.RegisterPrototype(&plainScenePrototype, "MQHighScoresScene");
        registry.RegisterPrototype(&elementPrototype, "2DGUIElement");
        registry.RegisterPrototype(&clickablePrototype, "Clickable");
        registry.RegisterPrototype(&abacusPrototype, "MQAbacus");
        registry.RegisterPrototype(&doorPrototype, "MQMenuDoor");
        registry.RegisterPrototype(&messageBoxPrototype, "VXMessageBox");
        for (const char* name : MQEntityGameSceneType::kSoundNames)
            files.push_back({std::string("sounds\\") + name + ".wav", "RIFF"});
        fileSystem.AddManager(std::make_unique<MemoryFileManager>(files), "");
        definitions.push_back("class MQGameScene\ntype MQGameScene\n" + SoundKeys() + sceneKeys);
        definitions.push_back("class 2DGUIElement\ntype plain\n");
        definitions.push_back("class Clickable\ntype button\n");
        for (const std::string& text : definitions) {
            VXEntityDefinition definition = DefinitionOf(text);
            ASSERT_NE(registry.DefineType(definition, false), nullptr) << text;
        }
        auto entity = registry.CreateEntity("MQGameScene", "MQGameScene", VXClassCode("SCNE"));
        scene.reset(static_cast<MQEntityGameScene*>(entity.release()));
        ASSERT_NE(scene, nullptr);
    }

    // Starts level `index` of the given boards directly, skipping the menu.
    void Play(std::vector<MQBoard> boards, MQPlayMode mode = MQPlayMode::Puzzle, int32_t index = 0) {
        scene->SetBoards(std::move(boards));
        scene->SetMode(mode);
        scene->StartLevel(index);
        ASSERT_EQ(scene->GetState(), MQGameState::Playing);
    }

    MQPlayRules& Rules() { return scene->GetRules(); }
    MQPlayTally& Tally() { return scene->GetRules().GetTally(); }

    void Tick(float ms = 10.0f, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) scene->Update(ms);
    }

    // Puts the mouse where the cursor lands on (col, row) and lets the scene see it.
    void AimAt(int32_t col, int32_t row) {
        int32_t x = MQEntityGameScene::kPlayAreaX + 16 * col + 16;
        int32_t y = MQEntityGameScene::kPlayAreaY + kMQCellHeight * row + 10;
        if (Rules().GetHeld() != nullptr) y += 14; // the held stone hangs centred on the mouse
        VXMouse().x = x;
        VXMouse().y = y;
        Tick();
        ASSERT_EQ(scene->GetCursor().col, col);
        ASSERT_EQ(scene->GetCursor().row, row);
    }

    void Click(int32_t button = 1) { scene->OnMouseDown({VXMouse().x, VXMouse().y}, button); }

    int32_t Played(MQGameSound which) const {
        VXSoundEntry* entry = scene->GetGameType()->GetSound(which);
        return entry == nullptr ? -1 : sound.Played(entry->soundId);
    }

    VXEntityDialogBox* TopDialog() const {
        return scene->GetDialogCount() > 0 ? scene->GetDialog(scene->GetDialogCount() - 1) : nullptr;
    }

    MQOptions savedOptions;
    RecordingSoundManager sound;
    RecordingGame game;
    VXResourceCache cache;
    VXEntityTypeRegistry registry;
    VXFileSystem fileSystem;
    VXScopedGlobal<VXSoundManager> soundInstalled{&sound};
    VXScopedGlobal<VXGame> gameInstalled{&game};
    VXScopedGlobal<VXEntityTypeRegistry> registryInstalled{&registry};
    VXScopedFileSystem fileSystemInstalled{&fileSystem};
    VXScopedGlobal<VXResourceCache> cacheInstalled{&cache};

    VXPrototypeOf<MQEntityGameSceneType> scenePrototype;
    VXPrototypeOf<VXEntity2DSceneType> plainScenePrototype;
    VXPrototypeOf<VXEntity2DGUIElementType> elementPrototype;
    ClickablePrototype clickablePrototype;
    VXPrototypeOf<MQEntityAbacusType> abacusPrototype;
    VXPrototypeOf<MQEntityMenuDoorType> doorPrototype;
    VXPrototypeOf<VXEntityMessageBoxType> messageBoxPrototype;
    std::unique_ptr<MQEntityGameScene> scene;
};

class PlaySceneTest : public ::testing::Test, public PlaySceneWorld {};

} // namespace playscene
