/*
 * Checks how the loading scene moves its progress bar toward the game's loading target and when it
 * asks the game to switch scenes. The fixture installs a memory screen, a recording game and a
 * type registry as globals. It then defines a scene type whose two GUI elements are both BarProbe
 * entities and builds the scene from that definition. Each test sets the game's count, total and
 * done flag, drives Update with fixed time steps, and reads the scene's shown fraction and speed,
 * the probe's recorded fraction and the game's requested scenes.
 */
#include "scenes/loading_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/event.h"
#include "engine/game.h"
#include "entity/registry.h"
#include "gui/element.h"
#include "gui/progress_bar.h"
#include "platform/headless/memory_screen.h"
#include "support/entity_fixture.h"
#include "support/recording_game.h"

namespace {

// Stands in for the progress bar: keeps the fraction it is given.
class BarProbe : public VXEntity2DGUIElement {
public:
    explicit BarProbe(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}
    // Only the fraction property is captured here; any other id is handled as by any GUI element,
    // so position and other settings from the definition still reach the probe.
    bool SetFloat(int32_t id, float value) override {
        if (id != VXEntity2DGUIProgressBar::kPropertyFraction)
            return VXEntity2DGUIElement::SetFloat(id, value);
        fraction = value;
        ++sets;
        return true;
    }
    // Starts at -1 so a probe that never got a fraction is told apart from one set to 0, and sets
    // counts the calls so a test can prove an element was never fed the fraction.
    float fraction = -1.0f;
    int32_t sets = 0;
};

using BarProbeType = VXEntityTypeOf<BarProbe, VXEntity2DGUIElementType>;

using BarProbePrototype = VXPrototypeOf<BarProbeType>;

class LoadingSceneTest : public ::testing::Test {
protected:
    // Prototypes are registered first under the class names that the definitions name, then the
    // three types are defined, and the scene is created last from the finished type.
    LoadingSceneTest() {
        VXScreenSettings settings;
        screen.Create(&settings, "test");
        registry.RegisterPrototype(&scenePrototype, "MQLoadingScene");
        registry.RegisterPrototype(&barPrototype, "probe");
        // The bar is listed last but sorts first, so it must be found again after sorting.
        for (const char* text : {"class probe\ntype other\n", "class probe\ntype bar\n",
                                 "class MQLoadingScene\ntype MQLoadingScene\nNumGUIElements 1\n"
                                 "GUIElement1Ent probe,other\nGUIElement1Priority 50\n"
                                 "ProgressBarEnt probe,bar\nProgressBarEntPos 120,400\n"
                                 "ProgressBarEntPriority 10\n"}) {
            // Each text is one definition: class names a registered prototype and type names the
            // new type, and the scene refers to its elements as class,type pairs.
            VXEntityDefinition definition = DefinitionOf(text);
            registry.DefineType(definition, false);
        }
        scene = VXEntityCast<MQEntityLoadingScene>(
            registry.CreateEntity("MQLoadingScene", "MQLoadingScene", VXClassCode("SCNE")));
    }
    // The scene is released in the destructor body, before any member is destroyed, so it goes
    // while the registry, game and screen it was made with are still installed.
    ~LoadingSceneTest() override { scene.reset(); }

    // Finds the scene type's element record by type name ("bar" or "other") and returns null when
    // none matches; the cast holds only because both element types here are probe types.
    BarProbe* Element(const std::string& typeName) {
        for (VXSceneElement& record : scene->GetSceneType()->GetElements()) {
            if (record.reference.typeName == typeName) return static_cast<BarProbe*>(record.entity.get());
        }
        return nullptr;
    }
    // Sets the three game fields that TargetOf reads.
    void SetProgress(int32_t count, int32_t total, bool done) {
        game.loadingCount = count;
        game.loadingTotal = total;
        game.loadingDone = done;
    }

    ScopedLog log;
    VXMemoryScreen2D screen;
    // Each VXScopedGlobal is declared after the object it installs, so it is constructed after it
    // and destroyed before it.
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    support::RecordingGame game;
    VXScopedGlobal<VXGame> installGame{&game};
    VXPrototypeOf<MQEntityLoadingSceneType> scenePrototype;
    BarProbePrototype barPrototype;
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> installRegistry{&registry};
    std::unique_ptr<MQEntityLoadingScene> scene;
};

TEST_F(LoadingSceneTest, NothingCountedFillsAtAGrowingSpeedAndWaitsForDone) {
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(Element("bar"), nullptr);
    // Position 120,400 comes from ProgressBarEntPos, showing the bar's settings reached the
    // element found again after sorting.
    VXPoint position;
    Element("bar")->GetPos(&position);
    EXPECT_EQ(position.x, 120);
    EXPECT_EQ(position.y, 400);
    SetProgress(0, 0, false);
    // With no total the target is 1, so the bar runs freely; this model mirrors each Update(100):
    // speed grows by 0.5 percent, then shown grows by speed times 100/1000, so the first step
    // gives speed 0.05025 and shown 0.005025.
    double speed = 0.05;
    double shown = 0.0;
    int32_t updates = 0;
    // The 10000 cap only ends the loop if shown never reaches 1.
    while (shown < 1.0 && updates < 10000) {
        scene->Update(100.0f);
        ++updates;
        speed *= 1.005;
        shown += 0.1 * speed;
        ASSERT_NEAR(scene->GetSpeed(), speed, speed * 1e-4) << updates;
        ASSERT_NEAR(scene->GetShown(), shown, 1e-3) << updates;
    }
    EXPECT_GE(scene->GetShown(), 1.0f);
    // The probe holds the last fraction the scene pushed, which equals the shown value.
    EXPECT_FLOAT_EQ(Element("bar")->fraction, scene->GetShown());
    EXPECT_EQ(Element("other")->sets, 0);
    EXPECT_TRUE(game.requested.empty()); // full, but loading is not done

    // With the bar already full, one short update after loading is done requests the game scene
    // with transition 0.
    game.loadingDone = true;
    scene->Update(10.0f);
    EXPECT_EQ(game.requested, (std::vector<std::string>{"MQGameScene,MQGameScene"}));
    EXPECT_EQ(game.transitions, (std::vector<int32_t>{0}));
}

TEST_F(LoadingSceneTest, DoneDoesNotSwitchBeforeTheBarIsFull) {
    // One 1000-unit update at the starting speed adds only about 0.05, so the bar is far from full
    // and no switch is requested.
    SetProgress(3, 10, true); // done wins over the count
    scene->Update(1000.0f);
    EXPECT_LT(scene->GetShown(), 1.0f);
    EXPECT_TRUE(game.requested.empty());
}

TEST_F(LoadingSceneTest, BarWaitsAtTheTargetUntilItRises) {
    // The loop bound keeps a bar that never reaches the 0.5 target from running forever.
    SetProgress(5, 10, false);
    for (int i = 0; i < 200 && scene->GetShown() < 0.5f; ++i) scene->Update(100.0f);
    const float reached = scene->GetShown();
    ASSERT_GE(reached, 0.5f);
    const float speed = scene->GetSpeed();
    SetProgress(5, 10, false);
    // The equal case is only checked when shown landed exactly on the target.
    if (reached == 0.5f) {
        scene->Update(100.0f);
        EXPECT_EQ(scene->GetSpeed(), speed); // equal: nothing changes
    }
    // Twenty more updates at the same target move nothing; raising the target to 0.8 lets the bar
    // move again.
    for (int i = 0; i < 20; ++i) scene->Update(100.0f);
    EXPECT_EQ(scene->GetShown(), reached);

    SetProgress(8, 10, false);
    scene->Update(100.0f);
    EXPECT_GT(scene->GetShown(), reached);
}

TEST_F(LoadingSceneTest, BarAheadOfTheTargetHoldsWhileItsSpeedDecays) {
    // Steps of 1 let speed grow over 200 updates while shown rises only about 0.02, so the bar
    // stays well below the 0.9 target.
    SetProgress(9, 10, false);
    for (int i = 0; i < 200; ++i) scene->Update(1.0f); // speed grows to about 0.136
    const float grown = scene->GetSpeed();
    ASSERT_GT(grown, 0.12f);
    const float shown = scene->GetShown();

    // A target of 0 puts the bar ahead of it: shown holds and each update multiplies speed by
    // 0.98.
    SetProgress(0, 10, false);
    scene->Update(100.0f);
    EXPECT_FLOAT_EQ(scene->GetSpeed(), grown * 0.98f);
    for (int i = 0; i < 100; ++i) scene->Update(100.0f);
    // 0.136 times 0.98 to the 100th would be about 0.018, so the exact 0.08 shows the decay stops
    // at that floor.
    EXPECT_FLOAT_EQ(scene->GetSpeed(), 0.08f);
    EXPECT_EQ(scene->GetShown(), shown);
    EXPECT_FLOAT_EQ(Element("bar")->fraction, shown);
}

// TargetOf gives count over total, or 1 when total is 0 or loading is done: 3 of 12 gives 0.25,
// and the same count with done set gives 1.
TEST(LoadingSceneTargetTest, TargetFromTheGame) {
    support::RecordingGame game;
    struct Case {
        int32_t count, total;
        bool done;
        float target;
    };
    for (const Case& test : {Case{0, 0, false, 1.0f}, Case{3, 12, false, 0.25f}, Case{3, 12, true, 1.0f}}) {
        game.loadingCount = test.count;
        game.loadingTotal = test.total;
        game.loadingDone = test.done;
        EXPECT_FLOAT_EQ(MQEntityLoadingScene::TargetOf(game), test.target);
    }
}

} // namespace
