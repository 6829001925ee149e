#pragma once
// A small world for the play scene: a registry with the classes the scene uses, definitions written by
// the test, sounds served from memory to a recording sound manager, a recording game, and a scene whose
// inner steps the tests may call.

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
#include "gui/message_box.h"
#include "gui/scene.h"
#include "play/abacus.h"
#include "play/game_scene.h"
#include "play/menu_door.h"
#include "resources/resource_cache.h"
#include "sound/sound_manager.h"
#include "support/entity_fixture.h"

namespace playscene {

// Counts PlayVoice calls per sound; every sound file loads.
class RecordingSoundManager : public VXNullSoundManager {
public:
    bool Create() override { return true; }
    bool LoadSound(VXFile*, int32_t* soundId) override {
        *soundId = nextSound++;
        return true;
    }
    bool FreeSound(int32_t) override { return true; }
    bool CreateVoice(int32_t soundId, int32_t* voiceId, bool) override {
        *voiceId = nextVoice++;
        voiceSound[*voiceId] = soundId;
        return true;
    }
    bool PlayVoice(int32_t voiceId) override {
        ++played[voiceSound[voiceId]];
        return true;
    }
    int32_t Played(int32_t soundId) const {
        auto it = played.find(soundId);
        return it == played.end() ? 0 : it->second;
    }

    std::map<int32_t, int32_t> voiceSound;
    std::map<int32_t, int32_t> played;

private:
    int32_t nextSound = 0;
    int32_t nextVoice = 0;
};

// Records what the scene asks of the game.
class RecordingGame : public VXGame {
public:
    bool Init() override { return true; }
    void ProcessEvents(VXEventQueue&) override {}
    void RequestScene(const std::string& className, const std::string& typeName, int32_t) override {
        requested.push_back(className + "," + typeName);
    }
    void PlayMusic(int32_t id, float fadeInMs) override { music.push_back({id, fadeInMs}); }
    void StopMusic(float fadeOutMs) override { stops.push_back(fadeOutMs); }

    std::vector<std::string> requested;
    std::vector<std::pair<int32_t, float>> music;
    std::vector<float> stops;
};

// An element that takes a click inside its rectangle, standing in for the menu's buttons.
class ClickableElement : public VXEntity2DGUIElement {
public:
    using VXEntity2DGUIElement::VXEntity2DGUIElement;
    bool Click(const VXPoint& point) override { return IsOver(point); }
    bool IsOver(const VXPoint& point) override {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};
using ClickableType = VXEntityTypeOf<ClickableElement, VXEntity2DGUIElementType>;
using ClickablePrototype = VXPrototypeOf<ClickableType>;

// The scene with its inner steps opened up for the tests.
class TestScene : public MQEntityGameScene {
public:
    using MQEntityGameScene::FallCheck;
    using MQEntityGameScene::GroupCheck;
    using MQEntityGameScene::MQEntityGameScene;
    using MQEntityGameScene::StartFromMenu;
};

using TestSceneType = VXEntityTypeOf<TestScene, MQEntityGameSceneType>;
using TestScenePrototype = VXPrototypeOf<TestSceneType>;

// A board from rows of characters: '.' empty, '1'-'7' kinds; missing rows and columns are empty.
inline MQBoard BoardOf(const std::vector<std::string>& rows) {
    MQBoard board;
    for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(kMQBoardRows); ++r) {
        for (size_t c = 0; c < rows[r].size() && c < static_cast<size_t>(kMQBoardCols); ++c) {
            const char ch = rows[r][c];
            if (ch >= '1' && ch <= '7')
                board.SetKind(static_cast<int32_t>(r), static_cast<int32_t>(c), ch - '0');
        }
    }
    return board;
}

// The sounds the scene definition names, each its own file.
inline std::string SoundKeys() {
    std::string text;
    for (const char* name : MQEntityGameSceneType::kSoundNames)
        text += std::string(name) + " sounds\\" + name + ".wav\n";
    return text;
}

class PlaySceneTest : public ::testing::Test {
protected:
    // Extra scene keys and definitions given before Start().
    std::string sceneKeys;
    std::vector<std::string> definitions;
    std::vector<std::pair<std::string, std::string>> files;

    void SetUp() override {
        savedOptions = MQGetOptions();
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        MQGetOptions().detail = 0;
        MQGetPendingHighScore() = {};
        VXMouse() = {};
    }

    void TearDown() override {
        scene.reset();
        registry.Clear();
        MQGetOptions() = savedOptions;
        VXMouse() = {};
    }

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
        scene.reset(static_cast<TestScene*>(entity.release()));
        ASSERT_NE(scene, nullptr);
    }

    // Gives the scene these boards in place of the boards file.
    void UseBoards(std::vector<MQBoard> boards) {
        scene->boards = std::move(boards);
        scene->playOrder.clear();
        for (size_t i = 0; i < scene->boards.size(); ++i) scene->playOrder.push_back(static_cast<int32_t>(i));
    }

    // Starts level `index` of the given boards directly, skipping the menu.
    void Play(std::vector<MQBoard> boards, int32_t mode = 0, int32_t index = 0) {
        UseBoards(std::move(boards));
        scene->SetMode(mode);
        scene->levelIndex = index;
        scene->StartLevel();
        ASSERT_EQ(scene->state, MQSTATE_Playing);
    }

    void Tick(float ms = 10.0f, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) scene->Update(ms);
    }

    // Puts the mouse where the cursor lands on (col, row) and lets the scene see it.
    void AimAt(int32_t col, int32_t row) {
        int32_t x = MQEntityGameScene::kPlayAreaX + 16 * col + 16;
        int32_t y = MQEntityGameScene::kPlayAreaY + kMQCellHeight * row + 10;
        if (scene->holding) y += 14; // the held stone hangs centred on the mouse
        VXMouse().x = x;
        VXMouse().y = y;
        Tick();
        ASSERT_EQ(scene->cursor.col, col);
        ASSERT_EQ(scene->cursor.row, row);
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

    TestScenePrototype scenePrototype;
    VXPrototypeOf<VXEntity2DSceneType> plainScenePrototype;
    VXPrototypeOf<VXEntity2DGUIElementType> elementPrototype;
    ClickablePrototype clickablePrototype;
    VXPrototypeOf<MQEntityAbacusType> abacusPrototype;
    VXPrototypeOf<MQEntityMenuDoorType> doorPrototype;
    VXPrototypeOf<VXEntityMessageBoxType> messageBoxPrototype;
    std::unique_ptr<TestScene> scene;
};

} // namespace playscene
