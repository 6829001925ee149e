#pragma once
// A world for the high score scenes: a screen, a recording game, the table and the other high score
// state emptied around each test, and a registry holding the dialog scene, the name-entry scene and a
// clickable probe element, into which a test defines its scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/dialog_scene.h"
#include "gui/element.h"
#include "gui/text.h"
#include "platform/headless/memory_screen.h"
#include "scores/high_score_input_scene.h"
#include "scores/high_score_state.h"
#include "support/definition_of.h"
#include "support/recording_game.h"
#include "support/scoped_log.h"

namespace support {

// An element that answers clicks inside the rectangle a test gives it.
class ClickProbe : public VXEntity2DGUIElement {
public:
    explicit ClickProbe(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}
    bool Click(const VXPoint& point) override {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

inline void ResetHighScoreState() {
    VXGetHighScoreList().Clear();
    MQGetPendingHighScore().reset();
    MQGetLastHighScoreName().clear();
    MQGetCongratulationLines() = {};
    MQGetHighScoreGameCode() = "0";
}

// A table of the given scores, best first, named "P<score>", level 1, Easy, Puzzle.
inline void FillTable(std::initializer_list<uint32_t> scores) {
    for (uint32_t score : scores)
        VXGetHighScoreList().Insert(MQHighScore(score, 1, 0, 0, "P" + std::to_string(score)), false);
}

inline void SetPending(uint32_t score, const std::string& name) {
    MQGetPendingHighScore() = std::make_unique<MQHighScore>(score, 3, 1, 0, name);
}

class HighScoreSceneWorld : public ::testing::Test {
protected:
    // The name-entry box and its inside; the scene's own definition is the test's.
    static constexpr const char* kInputBox =
        "class VXDialogScene\ntype scoreinputbox\nWidth 300\nHeight 120\n"
        "SceneEnt VXHighScoreInputScene,ScoreInput\n";
    static constexpr const char* kInputScene = "class VXHighScoreInputScene\ntype ScoreInput\n"
                                               "NameEntryEnt text,Plain\nOKButtonEnt probe,Ok\n";

    HighScoreSceneWorld() {
        VXScreenSettings settings;
        screen.Create(&settings, "test");
        registry.RegisterPrototype(&textPrototype, "text");
        registry.RegisterPrototype(&probePrototype, "probe");
        registry.RegisterPrototype(&dialogScenePrototype, "VXDialogScene");
        registry.RegisterPrototype(&inputScenePrototype, "VXHighScoreInputScene");
        Define("class text\ntype Plain\n");
        Define("class probe\ntype Ok\n");
        ResetHighScoreState();
    }
    ~HighScoreSceneWorld() override { ResetHighScoreState(); }

    void Define(const std::string& text) { ASSERT_NE(DefineFrom(registry, text), nullptr) << text; }

    ScopedLog log;
    VXMemoryScreen2D screen;
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    RecordingGame game;
    VXScopedGlobal<VXGame> installGame{&game};
    VXPrototypeOf<VXEntity2DGUITextType> textPrototype;
    VXPrototypeOf<VXEntityTypeOf<ClickProbe, VXEntity2DGUIElementType>> probePrototype;
    VXPrototypeOf<VXEntityDialogSceneType> dialogScenePrototype;
    VXPrototypeOf<VXEntityHighScoreInputSceneType> inputScenePrototype;
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> installRegistry{&registry};
};

} // namespace support
