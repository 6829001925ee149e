// The hint, warning and options boxes as the archive defines them, opened over a scene and answered with
// real clicks on their buttons and toggles: what each writes into the options, what it saves, and the
// result it closes with.

#include "support/e2e_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "game/options.h"
#include "game/web_page.h"
#include "gui/dialog_scene.h"
#include "gui/message_box.h"
#include "gui/toggle_button.h"
#include "scenes/hint_box.h"
#include "scenes/options_scene.h"
#include "scenes/warning_box.h"
#include "support/definition_of.h"
#include "support/recording_game.h"

namespace {

// The id every box is opened under.
constexpr int32_t kBoxId = 42;

// Hosts the hint, warning and options boxes in a plain 2D scene that is built from a one-line
// definition. It installs a recording game and an event queue as globals, and it collects each
// result a box closes with.
class BoxesTest : public ArchiveWorld {
protected:
    void SetUp() override {
        ArchiveWorld::SetUp();
        // Resets the options before loading, so no test sees values left by an earlier one.
        MQGetOptions() = MQOptions();
        ASSERT_TRUE(registry.LoadAllDefinitionFiles());
        // Any scene can hold the boxes.
        VXEntityDefinition definition = support::DefinitionOf("class 2DScene\ntype parent\n");
        ASSERT_NE(registry.DefineType(definition, false), nullptr);
        parent =
            VXEntityCast<VXEntity2DScene>(registry.CreateEntity("2DScene", "parent", VXClassCode("SCNE")));
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        // The scene is released before the archive world is torn down, and the options and web
        // page opener go back to their defaults.
        parent.reset();
        MQGetOptions() = MQOptions();
        VXSetWebPageOpener(nullptr);
        ArchiveWorld::TearDown();
    }

    // Opens the box as the play scene does: modal, its result noted when it closes.
    VXEntityDialogBox* Open(const std::string& className, const std::string& typeName) {
        auto box =
            VXEntityCast<VXEntityDialogBox>(registry.CreateEntity(className, typeName, VXClassCode("DLGB")));
        if (box == nullptr) return nullptr;
        box->SetPos({61, 80});
        VXEntityDialogBox* opened = box.get();
        // OnClose receives this fixture as its data pointer, so every closing box appends its
        // result to results.
        parent->AddDialog(kBoxId, std::move(box), &BoxesTest::OnClose, this, true);
        Tick(); // the box places and sizes its parts
        return opened;
    }
    static bool OnClose(void* data, VXEntityDialogBox* box) {
        static_cast<BoxesTest*>(data)->results.push_back(box->GetResult());
        return true;
    }
    void Tick() { parent->Update(10.0f); }
    // Presses and releases at the element's centre, so a rect of 100..200 by 50..70 is clicked at
    // (150, 60). The tick that follows lets the box act on the click. A null element fails the
    // assertion, which returns from ClickOn only.
    void ClickOn(VXEntity2DGUIElement* element) {
        ASSERT_NE(element, nullptr);
        VXRect rect;
        element->GetRect(&rect);
        const VXPoint at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        parent->OnMouseDown(at, 1);
        parent->OnMouseUp(at, 1);
        Tick();
    }
    void Key(int32_t key) {
        parent->OnKeyDown(key);
        Tick();
    }
    // Returns -1 when the toggle is null or its state property is not read.
    static int32_t StateOf(VXEntity2DGUIElement* toggle) {
        int32_t state = -1;
        if (toggle != nullptr) toggle->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &state);
        return state;
    }

    // Counts the saves the boxes ask for in game.saves.
    support::RecordingGame game;
    VXEventQueue queue;
    // Declared after game and queue, so the objects exist before they are installed as globals for
    // the fixture's lifetime.
    VXScopedGlobal<VXGame> installGame{&game};
    VXScopedGlobal<VXEventQueue> installQueue{&queue};
    std::unique_ptr<VXEntity2DScene> parent;
    std::vector<int32_t> results;
};

TEST_F(BoxesTest, HintBoxSwitchesHintsOffOnlyWhenClosedWithTheToggleDown) {
    enum class Finish { Button, Enter, Escape };
    const struct {
        const char* name;
        bool pressToggle;
        Finish finish;
        int32_t showHints;
        int32_t result;
    } kCases[] = {
        {"toggle then OK", true, Finish::Button, 0, 1},
        {"toggle then Enter", true, Finish::Enter, 0, 1},
        {"toggle then Escape", true, Finish::Escape, 1, 0},
        {"OK alone", false, Finish::Button, 1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The earlier case may have turned hints off, so each case starts with them on and with no
        // results.
        MQGetOptions().showHints = 1;
        results.clear();
        const int32_t savesBefore = game.saves;
        // Every case needs a fresh box, because the one before closed with its own result.
        auto* box = dynamic_cast<MQEntityHintBox*>(Open("HintBoxMQ", "hint1"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetScene(), nullptr) << "the hint's text";
        if (c.pressToggle) ClickOn(box->GetDontShowButton());
        EXPECT_TRUE(results.empty()) << "the toggle does not close the box";
        if (c.finish == Finish::Button) ClickOn(box->GetCloseButton());
        if (c.finish == Finish::Enter) Key(kVXKeyEnter);
        if (c.finish == Finish::Escape) Key(kVXKeyEscape);
        // Exactly one result per case: OK and Enter give 1, Escape gives 0.
        EXPECT_EQ(results, std::vector<int32_t>{c.result});
        EXPECT_EQ(MQGetOptions().showHints, c.showHints);
        // Escape keeps showHints unchanged and saves nothing; either other way out saves.
        EXPECT_EQ(game.saves > savesBefore, c.finish != Finish::Escape);
    }
}

TEST_F(BoxesTest, EveryHintFitsItsBoxWithTheButtonAndToggleAlongTheBottom) {
    // Each of the six hint types is opened in turn and checked for layout.
    for (int32_t hint = 1; hint <= 6; ++hint) {
        SCOPED_TRACE(hint);
        auto* box = dynamic_cast<MQEntityHintBox*>(Open("HintBoxMQ", "hint" + std::to_string(hint)));
        ASSERT_NE(box, nullptr);
        VXRect outer, close, toggle, label;
        box->GetRect(&outer);
        box->GetCloseButton()->GetRect(&close);
        box->GetDontShowButton()->GetRect(&toggle);
        box->GetDontShowText()->GetRect(&label);
        // Inside the box, clear of its rim; the toggle at the left, its label beside it, the button right.
        EXPECT_GT(toggle.left, outer.left);
        EXPECT_LT(close.right, outer.right);
        EXPECT_LT(close.bottom, outer.bottom);
        EXPECT_LT(toggle.bottom, outer.bottom);
        // The label sits exactly 5 pixels right of the toggle.
        EXPECT_EQ(label.left, toggle.right + 5);
        EXPECT_LT(label.right, close.left);
        // Closing before the next hint keeps one dialog open at a time.
        parent->CloseAllDialogs(0);
        Tick();
    }
}

TEST_F(BoxesTest, WarningBoxAnswersWithItsButtonsAndTheToggleFlipsShowWarning) {
    auto* box = dynamic_cast<VXEntityDialogScene*>(Open("VXDialogScene", "warningbox"));
    ASSERT_NE(box, nullptr);
    auto* type = static_cast<MQEntityWarningBoxType*>(box->GetScene()->GetType());
    VXEntity2DGUIElement* dontShow = type->GetElement(MQEntityWarningBoxType::kDontShowButton);
    // Each click of the toggle flips showWarning and saves, so the two clicks give 2 saves.
    ClickOn(dontShow);
    EXPECT_EQ(MQGetOptions().showWarning, 0);
    ClickOn(dontShow);
    EXPECT_EQ(MQGetOptions().showWarning, 1);
    EXPECT_EQ(game.saves, 2);
    Key(kVXKeyEnter);
    Key('x');
    EXPECT_TRUE(results.empty()) << "only Escape of the keys answers";

    const struct {
        const char* name;
        const char* button; // null: Escape
        int32_t result;
    } kCases[] = {{"return", MQEntityWarningBoxType::kReturnGameButton, MQEntityWarningBox::kResultReturn},
                  {"end game", MQEntityWarningBoxType::kEndGameButton, MQEntityWarningBox::kResultEndGame},
                  {"escape", nullptr, MQEntityWarningBox::kResultReturn}};
    // The looped cases each open a new box, so the first one is closed here.
    parent->CloseAllDialogs(0);
    Tick();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        results.clear();
        box = dynamic_cast<VXEntityDialogScene*>(Open("VXDialogScene", "warningbox"));
        if (c.button != nullptr) {
            // The buttons are looked up through the type taken from the first box.
            ClickOn(type->GetElement(c.button));
        } else {
            // Escape answers the same as the return button.
            Key(kVXKeyEscape);
        }
        EXPECT_EQ(results, std::vector<int32_t>{c.result});
    }
}

class OptionsBoxTest : public BoxesTest {
protected:
    // Sets the in-game flag, then refreshes the scene so that the shown buttons match it. It
    // returns null when the box or its inner options scene cannot be made.
    MQEntityOptionsScene* OpenOptions(bool inGame) {
        auto* box = dynamic_cast<VXEntityDialogScene*>(Open("VXDialogScene", "optionsbox"));
        auto* options = box != nullptr ? dynamic_cast<MQEntityOptionsScene*>(box->GetScene()) : nullptr;
        if (options == nullptr) return nullptr;
        options->SetInGame(inGame);
        options->Refresh();
        Tick();
        return options;
    }
    // Finds elements through the registered OptionsScene type, not through the open box.
    VXEntity2DGUIElement* Element(const char* name) {
        auto* type =
            static_cast<MQEntityOptionsSceneType*>(registry.FindType("MQOptionsScene", "OptionsScene"));
        return type != nullptr ? type->GetElement(name) : nullptr;
    }
    using Type = MQEntityOptionsSceneType;
};

TEST_F(OptionsBoxTest, ShowsTheClosingButtonsOfTheMenuOrOfAGame) {
    for (const bool inGame : {false, true}) {
        SCOPED_TRACE(inGame);
        ASSERT_NE(OpenOptions(inGame), nullptr);
        // The menu shows only Close, while a game shows End and Return instead; the web button is
        // shown in both cases.
        EXPECT_EQ(Element(Type::kCloseButton)->IsVisible(), !inGame);
        EXPECT_EQ(Element(Type::kEndGameButton)->IsVisible(), inGame);
        EXPECT_EQ(Element(Type::kReturnGameButton)->IsVisible(), inGame);
        EXPECT_TRUE(Element(Type::kWebButton)->IsVisible());
        parent->CloseAllDialogs(0);
        Tick();
    }
}

TEST_F(OptionsBoxTest, TogglesShowTheOptionsAndEachClickWritesAndSavesItsOption) {
    MQOptions& options = MQGetOptions();
    options.soundOn = 1;
    options.fullScreen = 0;
    options.showHints = 0;
    options.showWarning = 1;
    // Starts detail at low, so the click below moves it one step up.
    options.SetDetail(0);
    ASSERT_NE(OpenOptions(false), nullptr);
    EXPECT_EQ(StateOf(Element(Type::kSoundButton)), 1);
    EXPECT_EQ(StateOf(Element(Type::kFullScreenButton)), 0);
    EXPECT_EQ(StateOf(Element(Type::kHintsButton)), 0);
    EXPECT_EQ(StateOf(Element(Type::kWarningButton)), 1);
    EXPECT_EQ(StateOf(Element(Type::kDetailButton)), 0);

    // Medium detail also sets the five sampling values listed below.
    ClickOn(Element(Type::kDetailButton)); // low to medium
    EXPECT_EQ(options.detail, 1);
    EXPECT_EQ(
        (std::vector<int32_t>{options.erosionSampling, options.formationSampling, options.firePoolOctaves,
                              options.lavaRingPoints, options.lavaSamplingMode}),
        (std::vector<int32_t>{2, 1, 2, 100, 1}));
    ClickOn(Element(Type::kSoundButton));
    EXPECT_EQ(options.soundOn, 0);
    EXPECT_FALSE(sound.IsSoundEnabled());
    ClickOn(Element(Type::kHintsButton));
    EXPECT_EQ(options.showHints, 1);
    ClickOn(Element(Type::kWarningButton));
    EXPECT_EQ(options.showWarning, 0);
    // The four clicks made so far (detail, sound, hints, warning) each save once.
    EXPECT_EQ(game.saves, 4);

    // Full screen: the option and an F7 for the game's next tick; the screen itself does not change here.
    const bool wasFullScreen = screen.IsFullScreen();
    ClickOn(Element(Type::kFullScreenButton));
    EXPECT_EQ(options.fullScreen, 1);
    EXPECT_EQ(screen.IsFullScreen(), wasFullScreen);
    // Full screen only queues one F7 key-down for the game to act on.
    ASSERT_EQ(queue.Size(), 1u);
    const VXEvent f7 = queue.Pop();
    EXPECT_EQ(f7.type, VXEVENT_KEY_DOWN);
    EXPECT_EQ(f7.param, VXKEY_F7);
    // None of the toggles closed the box.
    EXPECT_TRUE(results.empty());
}

TEST_F(OptionsBoxTest, ClosesWithTheResultOfEachWayOut) {
    const struct {
        const char* name;
        bool inGame;
        const char* button; // null: the key
        int32_t key;
        int32_t result;
    } kCases[] = {
        {"close", false, Type::kCloseButton, 0, 0},
        {"return to game", true, Type::kReturnGameButton, 0, 0},
        {"end game", true, Type::kEndGameButton, 0, 1},
        {"enter", true, nullptr, kVXKeyEnter, 0},
        {"escape", false, nullptr, kVXKeyEscape, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        results.clear();
        ASSERT_NE(OpenOptions(c.inGame), nullptr);
        if (c.button != nullptr) {
            ClickOn(Element(c.button));
        } else {
            Key(c.key);
        }
        EXPECT_EQ(results, std::vector<int32_t>{c.result});
        // The extra tick lets the closed box leave before the next case opens one.
        Tick();
    }
}

TEST_F(OptionsBoxTest, AWebPageThatCannotBeOpenedGivesWayToTheBoxWithItsAddress) {
    int32_t asked = 0;
    // Counts the calls and sets a reason when it refuses, so the failure path can be checked.
    VXSetWebPageOpener([&asked](const std::string&, std::string& why) {
        ++asked;
        why = "no browser here";
        return false;
    });
    ASSERT_NE(OpenOptions(false), nullptr);
    ClickOn(Element(Type::kWebButton));
    Tick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(results, std::vector<int32_t>{0}) << "the options box closed";
    // The options box closed with 0 and the message box is the only dialog left.
    ASSERT_EQ(parent->GetDialogCount(), 1);
    auto* message = dynamic_cast<VXEntityMessageBox*>(parent->GetDialog(0));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText(), VXWebPageFailureText(kVXMakerWebPage));
}

} // namespace
