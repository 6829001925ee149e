/*
 * Tests the GUI button and the toggle button on top of the shared widget fixture. The fixture
 * supplies entity definitions, sound files, a mouse, a sound player that counts plays, and a draw
 * log of the fake image types drawn. The button tests cover the size taken from the main image,
 * hit tests that exclude the edges, sounds that play once per entry, which images are drawn in
 * each state, and missing images and sounds. The toggle tests cover clicks that cycle and wrap,
 * clamping of the state, size and tooltip taken from the current state, disabling, and the cap on
 * state count.
 */
#include "gui/button.h"
#include "gui/element.h"
#include "gui/sprite.h"
#include "gui/toggle_button.h"
#include "support/widget_fixture.h"

namespace guitest {
namespace {

// Sound ids follow the order the button type loads them: content, click, down.
constexpr int32_t kEnterSound = 0;
constexpr int32_t kClickSound = 1;
constexpr int32_t kDownSound = 2;

class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        // The tests only count plays, so any file contents will do.
        files = {{"enter.wav", "x"}, {"click.wav", "x"}, {"down.wav", "x"}};
        // Full has all four images and all three sounds. Swap has no Down image and sets
        // HighlightAsFrame 0. The draw cases show that this makes the highlight replace the main
        // image instead of being drawn over it.
        definitions = {
            "class fakeimage\ntype Main\nwidth 40\nheight 20\n",
            "class fakeimage\ntype Down\nwidth 40\nheight 20\n",
            "class fakeimage\ntype High\nwidth 40\nheight 20\n",
            "class fakeimage\ntype Off\nwidth 40\nheight 20\n",
            "class button\ntype Full\nMainImageEnt fakeimage,Main\nDownImageEnt fakeimage,Down\n"
            "HighlightImageEnt fakeimage,High\nDisabledImageEnt fakeimage,Off\nContentSound enter.wav\n"
            "ClickSound click.wav\nDownSound down.wav\n",
            "class button\ntype Swap\nMainImageEnt fakeimage,Main\nHighlightImageEnt fakeimage,High\n"
            "HighlightAsFrame 0\n",
        };
        Start();
    }

    std::unique_ptr<VXEntity2DGUIButton> MakeButton(const std::string& typeName) {
        auto button = Make<VXEntity2DGUIButton>("button", typeName);
        if (button != nullptr) {
            // The button is placed at 100, 100 and updated once, so the rect test expects left
            // 100, right 140, top 100, bottom 120 for the 40 x 20 main image.
            button->SetPos({100, 100});
            button->Update(10.0f);
        }
        return button;
    }

    // One tick as a scene runs it.
    void Tick(VXEntity2DGUIButton& button) {
        // Update comes before Draw, as in a scene; the hover tests depend on this order.
        button.Update(10.0f);
        button.Draw();
    }
};

TEST_F(ButtonTest, TakesItsSizeFromTheMainImageAndAnswersForIt) {
    auto button = MakeButton("Full");
    ASSERT_NE(button, nullptr);
    VXRect rect;
    button->GetRect(&rect);
    EXPECT_EQ(rect, (VXRect{100, 140, 100, 120}));
    uint32_t width = 0;
    // Image width is a sprite property, which the button answers from its main image.
    EXPECT_TRUE(button->GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width));
    EXPECT_EQ(width, 40u);
    uint32_t stuck = 7;
    // Setting StuckDown makes IsPressed true with no mouse input.
    EXPECT_TRUE(button->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, 1));
    EXPECT_TRUE(button->GetUInt(VXEntity2DGUIButton::kPropertyStuckDown, &stuck));
    EXPECT_EQ(stuck, 1u);
    EXPECT_TRUE(button->IsPressed());
}

TEST_F(ButtonTest, EdgesNeitherHoverNorClick) {
    auto button = MakeButton("Full");
    ASSERT_NE(button, nullptr);
    // The four points lie on the left, right, top and bottom edges. None counts as inside for
    // hover, click or the enter sound.
    for (VXPoint edge : {VXPoint{100, 110}, VXPoint{140, 110}, VXPoint{120, 100}, VXPoint{120, 120}}) {
        MoveMouse(edge.x, edge.y);
        Tick(*button);
        EXPECT_FALSE(button->IsOver(edge));
        EXPECT_FALSE(button->Click(edge));
    }
    EXPECT_EQ(sound.Played(kEnterSound), 0);
    EXPECT_EQ(sound.Played(kClickSound), 0);

    // One pixel in from the corner is inside: the click succeeds and plays the click sound once,
    // not looping.
    EXPECT_TRUE(button->Click({101, 101}));
    EXPECT_EQ(sound.Played(kClickSound), 1);
    EXPECT_FALSE(sound.looping);
}

TEST_F(ButtonTest, EnterSoundPlaysOncePerEntry) {
    auto button = MakeButton("Full");
    ASSERT_NE(button, nullptr);
    MoveMouse(120, 110);
    for (int i = 0; i < 5; ++i) Tick(*button); // drawing clears hovered every tick
    // Five ticks with the cursor inside still give one play.
    EXPECT_EQ(sound.Played(kEnterSound), 1);

    // Leaving and coming back is a new entry, so the sound plays again. With no button held, the
    // down sound does not play.
    MoveMouse(10, 10);
    Tick(*button);
    MoveMouse(120, 110);
    Tick(*button);
    EXPECT_EQ(sound.Played(kEnterSound), 2);
    EXPECT_EQ(sound.Played(kDownSound), 0);
}

TEST_F(ButtonTest, DownSoundPlaysOncePerEntryWhileHeld) {
    auto button = MakeButton("Full");
    ASSERT_NE(button, nullptr);
    // The third argument holds the mouse button. The down sound then plays once per entry, like
    // the enter sound.
    MoveMouse(120, 110, true);
    for (int i = 0; i < 5; ++i) Tick(*button);
    EXPECT_EQ(sound.Played(kDownSound), 1);

    MoveMouse(10, 10, true);
    Tick(*button);
    MoveMouse(120, 110, true);
    Tick(*button);
    EXPECT_EQ(sound.Played(kDownSound), 2);
}

TEST_F(ButtonTest, DisabledShowsItsImageIgnoresClicksAndStillSoundsOnHover) {
    auto button = MakeButton("Full");
    ASSERT_NE(button, nullptr);
    // A disabled button draws only its Off image and refuses clicks silently, but entering it
    // still plays the enter sound.
    button->SetDisabled(true);
    MoveMouse(120, 110);
    button->Update(10.0f);
    // Clearing after Update leaves only what this Draw call draws.
    DrawLog().clear();
    button->Draw();
    EXPECT_EQ(DrawLog(), std::vector<std::string>{"Off"});
    EXPECT_FALSE(button->Click({120, 110}));
    EXPECT_EQ(sound.Played(kClickSound), 0);
    EXPECT_EQ(sound.Played(kEnterSound), 1);
}

// One draw case: the hover, held and stuck inputs, and the image types expected in the log, in
// drawing order.
struct DrawCase {
    const char* name;
    const char* typeName;
    bool hover;
    bool held;
    bool stuck;
    std::vector<std::string> drawn;
};

// Parameterised over ButtonTest, so each case gets the same fixture and definitions.
class ButtonDrawTest : public ButtonTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ButtonDrawTest, ChoosesImages) {
    const DrawCase& c = GetParam();
    auto button = MakeButton(c.typeName);
    ASSERT_NE(button, nullptr);
    button->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, c.stuck ? 1 : 0);
    // Held applies in both branches, so HeldElsewhere shows that a press outside the button does
    // not bring up the Down image.
    if (c.hover)
        MoveMouse(120, 110, c.held);
    else
        MoveMouse(10, 10, c.held);
    button->Update(10.0f);
    DrawLog().clear();
    EXPECT_TRUE(button->Draw());
    EXPECT_EQ(DrawLog(), c.drawn);
}

// For Full, Down replaces Main when held while hovered or when stuck, and High is drawn after it
// while hovered. For Swap, High is drawn alone while hovered, even when held with no Down image.
// Stuck and not hovered, Swap falls back to Main.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonDrawTest,
    ::testing::Values(DrawCase{"Idle", "Full", false, false, false, {"Main"}},
                      DrawCase{"StuckDown", "Full", false, false, true, {"Down"}},
                      DrawCase{"HeldElsewhere", "Full", false, true, false, {"Main"}},
                      DrawCase{"Hovered", "Full", true, false, false, {"Main", "High"}},
                      DrawCase{"Pressed", "Full", true, true, false, {"Down", "High"}},
                      DrawCase{"HoveredStuck", "Full", true, false, true, {"Down", "High"}},
                      DrawCase{"SwapHovered", "Swap", true, false, false, {"High"}},
                      DrawCase{"SwapPressedWithoutDownImage", "Swap", true, true, false, {"High"}},
                      DrawCase{"SwapStuckNotHovered", "Swap", false, false, true, {"Main"}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, HiddenButtonDrawsNothing) {
    auto button = MakeButton("Full");
    ASSERT_NE(button, nullptr);
    button->SetVisible(false);
    DrawLog().clear();
    // A hidden button draws nothing and Draw returns false.
    EXPECT_FALSE(button->Draw());
    EXPECT_TRUE(DrawLog().empty());
}

TEST_F(ButtonTest, MissingImagesAndSoundsAreSilentlyLeftOut) {
    // The main image names a fakeimage type that was never defined, and the click sound is not
    // among the fixture's files.
    VXEntityDefinition definition =
        DefinitionOf("class button\ntype Bare\nMainImageEnt fakeimage,Nowhere\nClickSound missing.wav\n");
    // The new type is added to the running registry after Start.
    ASSERT_NE(registry.DefineType(definition, false), nullptr);
    auto button = MakeButton("Bare");
    ASSERT_NE(button, nullptr);
    // Draw still returns true with no image to draw.
    EXPECT_TRUE(button->Draw());
    EXPECT_FALSE(button->Click({101, 101})); // no image: no area to hit
    uint32_t width = 5;
    // The failed read leaves the output untouched at 5.
    EXPECT_FALSE(button->GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width));
    EXPECT_EQ(width, 5u);
}

class ToggleTest : public WidgetTest {
protected:
    void SetUp() override {
        // Widths 30, 40 and 50 show which state's button the toggle sizes from. A and B carry
        // tooltips and C has none. None has zero states. Many asks for 12, but only states 1, 8
        // and 9 have references.
        definitions = {
            "class fakeimage\ntype W30\nwidth 30\nheight 10\n",
            "class fakeimage\ntype W40\nwidth 40\nheight 10\n",
            "class fakeimage\ntype W50\nwidth 50\nheight 10\n",
            "class button\ntype A\nMainImageEnt fakeimage,W30\ntooltip first\n",
            "class button\ntype B\nMainImageEnt fakeimage,W40\ntooltip second\n",
            "class button\ntype C\nMainImageEnt fakeimage,W50\n",
            "class togglebutton\ntype Three\nNumStates 3\nButton1Ent button,A\nButton2Ent button,B\n"
            "Button3Ent button,C\n",
            "class togglebutton\ntype None\nNumStates 0\nButton1Ent button,A\n",
            "class togglebutton\ntype Many\nNumStates 12\nButton1Ent button,A\nButton8Ent button,C\n"
            "Button9Ent button,B\n",
        };
        Start();
    }
    int32_t State(VXEntity2DGUIToggleButton& toggle) {
        // A failed read gives -1 and also fails the EXPECT inside.
        int32_t state = -1;
        EXPECT_TRUE(toggle.GetInt(VXEntity2DGUIToggleButton::kPropertyState, &state));
        return state;
    }
};

TEST_F(ToggleTest, ClicksCycleThroughTheStatesAndWrap) {
    auto toggle = Make<VXEntity2DGUIToggleButton>("togglebutton", "Three");
    ASSERT_NE(toggle, nullptr);
    toggle->SetPos({200, 50});
    // Starting from state 0, each click inside advances the state, and after the last state (2) it
    // wraps to 0.
    for (int32_t expected : {1, 2, 0}) {
        toggle->Update(10.0f);
        EXPECT_TRUE(toggle->Click({205, 55}));
        EXPECT_EQ(State(*toggle), expected);
    }
    toggle->Update(10.0f);
    // The rect's left edge is x 200, so this click misses and the state stays at 0.
    EXPECT_FALSE(toggle->Click({200, 55})); // on the edge
    EXPECT_EQ(State(*toggle), 0);
}

TEST_F(ToggleTest, SettingTheStateClampsToTheLastState) {
    auto toggle = Make<VXEntity2DGUIToggleButton>("togglebutton", "Three");
    ASSERT_NE(toggle, nullptr);
    // 7 clamps to the last state, 2, and -5 clamps to 0.
    for (auto [value, expected] : {std::pair{7, 2}, std::pair{1, 1}, std::pair{-5, 0}}) {
        EXPECT_TRUE(toggle->SetInt(VXEntity2DGUIToggleButton::kPropertyState, value));
        EXPECT_EQ(State(*toggle), expected) << value;
    }
}

TEST_F(ToggleTest, TakesSizeAndTooltipOfTheCurrentStateAndForwardsSizesToStateZero) {
    auto toggle = Make<VXEntity2DGUIToggleButton>("togglebutton", "Three");
    ASSERT_NE(toggle, nullptr);
    // State 1 is button B: the rect width is 40 and the tooltip is second. The image width is 30,
    // which is button A's, so sprite size properties go to state zero's button.
    toggle->SetInt(VXEntity2DGUIToggleButton::kPropertyState, 1);
    toggle->Update(10.0f);
    VXRect rect;
    toggle->GetRect(&rect);
    EXPECT_EQ(rect.Width(), 40);
    std::string tooltip;
    EXPECT_TRUE(toggle->GetString(VXEntity2DGUIElement::kPropertyTooltip, &tooltip));
    EXPECT_EQ(tooltip, "second");
    uint32_t width = 0;
    EXPECT_TRUE(toggle->GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width));
    EXPECT_EQ(width, 30u);
    EXPECT_EQ(toggle->GetButton(1)->GetHoverTime(), 0.0f);
}

TEST_F(ToggleTest, DisablingReachesEveryStateButton) {
    auto toggle = Make<VXEntity2DGUIToggleButton>("togglebutton", "Three");
    ASSERT_NE(toggle, nullptr);
    // Disabling the toggle disables all three state buttons, and a click is refused.
    toggle->SetDisabled(true);
    for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(toggle->GetButton(i)->IsDisabled()) << i;
    toggle->Update(10.0f);
    EXPECT_FALSE(toggle->Click({5, 5}));
}

TEST_F(ToggleTest, ZeroStatesNeverDrawOrClickAndCountsAreCapped) {
    auto none = Make<VXEntity2DGUIToggleButton>("togglebutton", "None");
    ASSERT_NE(none, nullptr);
    none->Update(10.0f);
    EXPECT_FALSE(none->Draw());
    EXPECT_FALSE(none->Click({5, 5}));
    // With no states, any value set reads back as 0.
    EXPECT_TRUE(none->SetInt(VXEntity2DGUIToggleButton::kPropertyState, 3));
    EXPECT_EQ(State(*none), 0);

    auto many = Make<VXEntity2DGUIToggleButton>("togglebutton", "Many");
    ASSERT_NE(many, nullptr);
    // The 12 asked for is capped at 8. State 20 therefore clamps to 7, which holds Button8Ent
    // because the one-based keys map to zero-based states.
    EXPECT_EQ(many->GetStateCount(), 8);
    many->SetInt(VXEntity2DGUIToggleButton::kPropertyState, 20);
    EXPECT_EQ(State(*many), 7);
    EXPECT_NE(many->GetButton(7), nullptr);
    EXPECT_EQ(many->GetButton(1), nullptr); // no reference: an empty state
    // State 1 has no button, so while it is current the toggle neither draws nor takes clicks.
    many->SetInt(VXEntity2DGUIToggleButton::kPropertyState, 1);
    many->Update(10.0f);
    EXPECT_FALSE(many->Draw());
    EXPECT_FALSE(many->Click({5, 5}));
}

} // namespace
} // namespace guitest
