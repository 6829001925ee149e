/*
 * Tests a 2D scene. The scene type reads and clamps its element list, and the scene draws elements
 * in stable priority order with its top layer between priorities 499 and 500. It routes key and
 * mouse events to dialog boxes, closes them through callbacks, and shows tooltips, notices and a
 * cursor. The fixture defines five probe types a to e, which appear under their own names in
 * DrawLog when drawn, plus a tooltip text type and two message box types. Dialog tests cast boxes
 * to TestMessageBox to read the text, buttons and keys each one got.
 */
#include "support/gui_core_fixture.h"
#include "support/recording_game.h"

#include "engine/game.h"

#include <deque>

namespace {

class SceneTest : public GuiCoreTest {
protected:
    // "messagebox" is the type a scene uses when no MessageBoxEnt key is given (see
    // BoxReferencesDefaultWhenAbsent), and "other" is a second type for explicit boxes.
    SceneTest() {
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            Define(std::string("class probe\ntype ") + name + "\nName " + name + "\n");
        }
        Define("class tiptext\ntype tip\n");
        Define("class VXMessageBox\ntype messagebox\nWidth 100\nHeight 40\n");
        Define("class VXMessageBox\ntype other\nWidth 100\nHeight 40\n");
    }

    // A bare dialog box of the test message box class, not centred.
    std::unique_ptr<VXEntityDialogBox> MakeBox(const std::string& typeName = "other") {
        return Create<VXEntityDialogBox>("VXMessageBox", typeName, "DLGB");
    }
};

TEST_F(SceneTest, ElementCountIsClampedToItsRange) {
    struct Case {
        const char* count;
        size_t expected;
    };
    int32_t index = 0;
    // 100 is held at 64, −3 at 0, and 2 stays 2. With 70 elements listed, the count alone decides
    // the size.
    for (const Case& c : {Case{"100", 64}, Case{"-3", 0}, Case{"2", 2}}) {
        std::string text =
            "class 2DScene\ntype count" + std::to_string(++index) + "\nNumGUIElements " + c.count + "\n";
        for (int n = 1; n <= 70; ++n) text += "GUIElement" + std::to_string(n) + "Ent probe,a\n";
        auto* type = static_cast<VXEntity2DSceneType*>(Define(text));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetElements().size(), c.expected) << c.count;
    }
}

TEST_F(SceneTest, DrawsByPriorityStablyAndSplitsAt500) {
    class TopScene : public VXEntity2DScene {
    public:
        using VXEntity2DScene::VXEntity2DScene;
        // Logging "top" shows where the scene's top layer is drawn among the elements.
        void DrawTop() override {
            DrawLog().push_back("top");
            VXEntity2DScene::DrawTop();
        }
    };
    auto* type = static_cast<VXEntity2DSceneType*>(Define("class 2DScene\ntype test\nNumGUIElements 6\n"
                                                          "GUIElement1Ent probe,a\nGUIElement1Priority 500\n"
                                                          "GUIElement2Ent probe,b\nGUIElement2Priority 10\n"
                                                          "GUIElement3Ent probe,c\nGUIElement3Priority 499\n"
                                                          "GUIElement4Ent probe,d\nGUIElement4Priority 10\n"
                                                          "GUIElement5Ent probe,e\nGUIElement5Priority 2000\n"
                                                          "GUIElement6Ent probe,missing\n"
                                                          "GUIElement4Pos 7, 9\n"));
    ASSERT_NE(type, nullptr);
    TopScene scene(type);
    // e asked for priority 2000 but ends as the last element with 999.
    EXPECT_EQ(type->GetElements().back().priority, 999);
    VXPoint placed;
    // Something sorts ahead of b, so b is at index 1 and d at index 2. b has no Pos key, so it
    // stays at x 0.
    type->GetElements()[1].entity->GetPos(&placed);
    EXPECT_EQ(placed.x, 0);
    type->GetElements()[2].entity->GetPos(&placed); // "d": priority 10, listed after "b"
    EXPECT_EQ(placed.x, 7);
    EXPECT_EQ(placed.y, 9);
    scene.Update(10.0f);
    scene.Draw();
    // b and d share priority 10 and keep their listed order. The top layer falls between c (499)
    // and a (500). The element whose type is missing draws nothing.
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"b", "d", "c", "top", "a", "e"}));

    // Hidden elements are skipped; a suspended scene draws nothing.
    DrawLog().clear();
    // Index 1 is b.
    type->GetElements()[1].entity->SetVisible(false);
    scene.SetSuspended(true);
    scene.Draw();
    EXPECT_TRUE(DrawLog().empty());
    scene.SetSuspended(false);
    scene.Draw();
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"d", "c", "top", "a", "e"}));
}

TEST_F(SceneTest, ModalDialogTakesEveryEventAlone) {
    auto scene = MakeScene("class 2DScene\ntype test\n");
    ASSERT_NE(scene, nullptr);
    // ShowMessageBox gives the box id 7 and buttons 6, and the scene becomes modal.
    scene->ShowMessageBox("Sure?", 7, 6);
    auto second = MakeBox();
    auto* secondRaw = static_cast<TestMessageBox*>(second.get());
    scene->AddDialog(8, std::move(second), nullptr, nullptr, false);
    ASSERT_EQ(scene->GetDialogCount(), 2);
    auto* first = static_cast<TestMessageBox*>(scene->GetDialog(0));
    EXPECT_EQ(first->text, "Sure?");
    EXPECT_EQ(first->buttons, 6);
    EXPECT_EQ(first->GetDialogId(), 7);
    VXRect rect;
    first->GetRect(&rect); // 5 characters: 40 x 40, centred
    // The width follows the text (5 characters make 40), not the type's 100. It is centred on 640
    // x 480: (640 − 40) / 2 = 300 and (480 − 40) / 2 = 220.
    EXPECT_EQ(rect, (VXRect{300, 340, 220, 260}));

    // The oldest dialog gets the key; the handler answers true although the box did not take the press.
    EXPECT_TRUE(scene->OnKeyDown(65));
    // The mouse press is also taken while the scene is modal.
    EXPECT_TRUE(scene->OnMouseDown({0, 0}, 1));
    EXPECT_EQ(first->keys, (std::vector<int32_t>{65}));
    EXPECT_TRUE(secondRaw->keys.empty());

    // Enter closes it through the default callback; the next update deletes it.
    const int32_t before = LiveBoxes();
    EXPECT_TRUE(scene->OnKeyDown(13));
    EXPECT_EQ(scene->GetDialogCount(), 1);
    EXPECT_TRUE(scene->IsModal()); // stays until no dialog is left
    // The closed box leaves the list at once, but it is deleted only on the next Update.
    EXPECT_EQ(LiveBoxes(), before);
    scene->Update(10.0f);
    EXPECT_EQ(LiveBoxes(), before - 1);
    // The second dialog keeps the scene modal, so key up is still answered.
    EXPECT_TRUE(scene->OnKeyUp(66));
    secondRaw->Close(0);
    EXPECT_FALSE(scene->IsModal());
}

TEST_F(SceneTest, WithoutModalDialogsEventsAreOfferedUntilTaken) {
    auto scene = MakeScene("class 2DScene\ntype test\n");
    auto first = MakeBox();
    auto second = MakeBox();
    auto* firstRaw = static_cast<TestMessageBox*>(first.get());
    auto* secondRaw = static_cast<TestMessageBox*>(second.get());
    scene->AddDialog(1, std::move(first), nullptr, nullptr, false);
    scene->AddDialog(2, std::move(second), nullptr, nullptr, false);
    // No dialog is modal, so each event is offered to the dialogs in order until one takes it.
    EXPECT_FALSE(scene->OnKeyUp(66)); // nobody takes key up
    EXPECT_TRUE(scene->OnKeyDown(66));
    EXPECT_EQ(firstRaw->keys, (std::vector<int32_t>{66}));
    EXPECT_TRUE(secondRaw->keys.empty());
    // The first closes itself on Enter; the event stops there.
    EXPECT_TRUE(scene->OnKeyDown(13));
    EXPECT_EQ(scene->GetDialogCount(), 1);
    EXPECT_TRUE(secondRaw->keys.empty());
    EXPECT_FALSE(scene->OnMouseDown({0, 0}, 1)); // a press outside every box
}

TEST_F(SceneTest, CallbackDecidesWhetherADialogCloses) {
    struct Record {
        bool allow = false;
        int32_t calls = 0;
        int32_t lastId = -1;
        int32_t lastResult = -1;
    } record;
    // The callback records every call and lets the dialog close only when allow is set.
    auto callback = [](void* data, VXEntityDialogBox* dialog) {
        auto* r = static_cast<Record*>(data);
        ++r->calls;
        r->lastId = dialog->GetDialogId();
        r->lastResult = dialog->GetResult();
        return r->allow;
    };
    auto scene = MakeScene("class 2DScene\ntype test\n");
    scene->ShowMessageBox("Quit?", 3, 1, callback, &record);
    VXEntityDialogBox* box = scene->GetDialog(0);
    // The refused close still calls the callback with the id and result, but the dialog stays and
    // so does modality.
    box->Close(4);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.lastId, 3);
    EXPECT_EQ(record.lastResult, 4);
    EXPECT_EQ(scene->GetDialogCount(), 1);
    EXPECT_TRUE(scene->IsModal());

    record.allow = true;
    // Closing everything passes result 2 to the callback, which now allows it.
    scene->CloseAllDialogs(2);
    EXPECT_EQ(record.lastResult, 2);
    EXPECT_EQ(scene->GetDialogCount(), 0);
    EXPECT_FALSE(scene->IsModal());
    scene->CloseDialog(box); // already closed: nothing
    // The call count stays 2, so the already-closed box did not reach the callback again.
    EXPECT_EQ(record.calls, 2);
}

TEST_F(SceneTest, DefaultCallbackAsksTheScene) {
    class RefusingScene : public VXEntity2DScene {
    public:
        using VXEntity2DScene::VXEntity2DScene;
        // This override refuses any close whose result is 0.
        bool OnDialogClose(VXEntityDialogBox* dialog) override {
            seen.push_back(dialog->GetResult());
            return dialog->GetResult() != 0;
        }
        std::vector<int32_t> seen;
    };
    auto* type = Define("class 2DScene\ntype test\n");
    RefusingScene scene(type);
    int32_t unrelated = 0;
    // Data without a callback must not be mistaken for the scene.
    scene.ShowMessageBox("Hi", 1, 1, nullptr, &unrelated);
    // With no callback, closing asks the scene's OnDialogClose, so result 0 is refused and result
    // 1 is allowed.
    scene.GetDialog(0)->Close(0);
    EXPECT_EQ(scene.GetDialogCount(), 1);
    scene.GetDialog(0)->Close(1);
    EXPECT_EQ(scene.GetDialogCount(), 0);
    EXPECT_EQ(scene.seen, (std::vector<int32_t>{0, 1}));
}

TEST_F(SceneTest, BoxReferencesDefaultWhenAbsent) {
    const struct {
        const char* keys;
        VXEntityRef messageBox, inputBox;
    } kCases[] = {
        {"", {"VXMessageBox", "messagebox"}, {"VXInputBox", "inputbox"}},
        {"MessageBoxEnt VXMessageBox,other\n", {"VXMessageBox", "other"}, {"VXInputBox", "inputbox"}},
    };
    int32_t made = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.keys);
        const std::string name = "boxes" + std::to_string(made++);
        const auto* type =
            dynamic_cast<VXEntity2DSceneType*>(Define("class 2DScene\ntype " + name + "\n" + c.keys));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetMessageBoxRef().className, c.messageBox.className);
        EXPECT_EQ(type->GetMessageBoxRef().typeName, c.messageBox.typeName);
        EXPECT_EQ(type->GetInputBoxRef().className, c.inputBox.className);
        EXPECT_EQ(type->GetInputBoxRef().typeName, c.inputBox.typeName);
    }
}

TEST_F(SceneTest, MissingMessageBoxTypeRaisesNothing) {
    // The scene names a message box type that was never defined.
    auto scene = MakeScene("class 2DScene\ntype test\nMessageBoxEnt VXMessageBox,nothere\n");
    scene->ShowMessageBox("Hi", 1, 1);
    scene->ShowInputBox("Name", "", 10, 2); // no input box class at all
    // Neither box was made, so no dialog was added and the scene did not become modal.
    EXPECT_EQ(scene->GetDialogCount(), 0);
    EXPECT_FALSE(scene->IsModal());
}

TEST_F(SceneTest, TimedMessageBoxClosesWith99) {
    auto scene = MakeScene("class 2DScene\ntype test\n");
    int32_t result = -1;
    auto callback = [](void* data, VXEntityDialogBox* dialog) {
        *static_cast<int32_t*>(data) = dialog->GetResult();
        return true;
    };
    // A 25 ms timer with 10 ms updates is still open after 20 ms and closes during the third
    // update.
    scene->ShowTimedMessageBox("Wait", 25.0f, 1, 0, callback, &result);
    scene->Update(10.0f);
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetDialogCount(), 1);
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetDialogCount(), 0);
    // The timer's close hands 99 to the callback as the result.
    EXPECT_EQ(result, 99);
}

TEST_F(SceneTest, TooltipFadesInHoldsAndFadesOut) {
    auto scene =
        MakeScene("class 2DScene\ntype test\nToolTipTextEnt tiptext,tip\nToolTipBGCol 10,20,30,255\n");
    VXEntity2DGUIElement owner(nullptr);
    scene->ShowTooltip(&owner, 100, 100, "Tip");
    const VXTooltip* tip = scene->GetCurrentTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->alpha, 0.0f);
    // "Tip" is 24 x 10, and with 2 pixels of padding on each side the box is 28 x 14.
    EXPECT_EQ(tip->rect, (VXRect{100, 128, 100, 114}));
    // Requests every tick keep it at 305 ms and let alpha rise 1 per ms.
    for (int tick = 0; tick < 30; ++tick) {
        scene->ShowTooltip(&owner, 100, 100, "Tip");
        scene->Update(10.0f);
    }
    // Alpha rises 10 per 10 ms update and is capped at 255. Each request puts the time back to 305
    // ms, so 295 ms remain after the last update.
    EXPECT_EQ(scene->GetCurrentTooltip()->alpha, 255.0f);
    EXPECT_EQ(scene->GetCurrentTooltip()->remainingMs, 295.0f);
    // Without requests: full for 50 ms, then alpha follows the remaining time down, then it is gone.
    for (int tick = 0; tick < 4; ++tick) scene->Update(10.0f);
    // After 40 ms without requests, 255 ms remain and alpha stays full. One more update leaves
    // 245, and alpha follows it down.
    EXPECT_EQ(scene->GetCurrentTooltip()->alpha, 255.0f);
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetCurrentTooltip()->alpha, 245.0f);
    DrawLog().clear();
    scene->Draw();
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"tip:Tip"}));
    for (int tick = 0; tick < 24; ++tick) scene->Update(10.0f);
    // 24 more updates leave 5 ms. The next update takes the tooltip away.
    EXPECT_EQ(scene->GetCurrentTooltip()->alpha, 5.0f);
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetCurrentTooltip(), nullptr);
}

TEST_F(SceneTest, TooltipOfAnotherElementReplacesTheCurrentOne) {
    auto scene = MakeScene("class 2DScene\ntype test\nToolTipTextEnt tiptext,tip\n");
    VXEntity2DGUIElement first(nullptr);
    VXEntity2DGUIElement second(nullptr);
    scene->ShowTooltip(&first, 10, 10, "One");
    scene->ShowTooltip(&second, 10, 10, "Two");
    // The replaced tooltip is kept as the previous one.
    EXPECT_EQ(scene->GetCurrentTooltip()->text, "Two");
    ASSERT_NE(scene->GetPreviousTooltip(), nullptr);
    EXPECT_EQ(scene->GetPreviousTooltip()->text, "One");
    // Changed text of the same element is measured again.
    scene->ShowTooltip(&second, 10, 10, "Longer");
    // "Longer" is measured afresh: 6 characters make 48, plus 4 of padding.
    EXPECT_EQ(scene->GetCurrentTooltip()->rect.right, 10 + 48 + 4);
}

TEST_F(SceneTest, TooltipIsWholeOnScreenAndClearOfItsElement) {
    auto scene = MakeScene("class 2DScene\ntype test\nToolTipTextEnt tiptext,tip\n");
    struct Case {
        const char* name;
        VXPoint asked;
        VXRect owner; // empty: no element to keep clear of
        VXRect box;
    };
    // "Tooltip" is 56 x 10, so its box is 60 x 14.
    const Case cases[] = {
        {"inside", {300, 200}, {}, {300, 360, 200, 214}},
        {"past the right edge", {620, 200}, {}, {580, 640, 200, 214}},
        {"past the bottom edge", {300, 475}, {}, {300, 360, 466, 480}},
        {"past the top left corner", {-20, -5}, {}, {0, 60, 0, 14}},
        {"below a bottom-right button", {628, 483}, {466, 616, 444, 474}, {580, 640, 426, 440}},
        {"asked above, touching its button", {162, 128}, {100, 210, 140, 170}, {162, 222, 122, 136}},
        {"asked below, over its button", {112, 150}, {100, 210, 140, 170}, {112, 172, 174, 188}},
        {"high in a tall element", {112, 110}, {100, 300, 100, 300}, {112, 172, 82, 96}},
        {"no room above a top button", {12, -10}, {0, 100, 0, 30}, {12, 72, 34, 48}},
        {"element as tall as the screen", {100, 100}, {0, 640, 0, 480}, {100, 160, 100, 114}},
    };
    // A new owner each time, alive to the end: the same owner with the same text keeps its place.
    std::deque<VXEntity2DGUIElement> owners;
    for (const Case& c : cases) {
        // emplace_back on a deque never moves earlier elements, so each owner keeps the address
        // passed to ShowTooltip.
        VXEntity2DGUIElement& owner = owners.emplace_back(nullptr);
        // An empty case rectangle gives an element of zero size.
        owner.SetRect(c.owner.left, c.owner.top, c.owner.Width(), c.owner.Height());
        scene->ShowTooltip(&owner, c.asked.x, c.asked.y, "Tooltip");
        EXPECT_EQ(scene->GetCurrentTooltip()->rect, c.box) << c.name;
        VXPoint textPos;
        // The shared text element is placed 2 pixels inside the box.
        scene->GetSceneType()->GetTooltipText()->GetPos(&textPos);
        EXPECT_EQ(textPos.x, c.box.left + 2) << c.name;
        EXPECT_EQ(textPos.y, c.box.top + 2) << c.name;
    }
}

// A notice (the sound key's answer) sits centred at the top for a moment; it shares the tooltip's text
// element without taking the tooltip's words.
TEST_F(SceneTest, NoticeShowsCentredAtTheTopForAMomentBesideTheTooltip) {
    auto scene = MakeScene("class 2DScene\ntype test\nToolTipTextEnt tiptext,tip\n");
    VXEntity2DGUIElement owner(nullptr);
    scene->ShowTooltip(&owner, 100, 100, "Tip");
    scene->ShowNotice("Sound off");
    const VXTooltip* notice = scene->GetNotice();
    ASSERT_NE(notice, nullptr);
    // "Sound off" is 72 wide. The 76-wide box is centred: (640 − 76) / 2 = 282.
    EXPECT_EQ(notice->rect, (VXRect{282, 358, 12, 26})); // 72 x 10 text centred on 640
    EXPECT_EQ(notice->alpha, 255.0f) << "shown at once, not faded in";
    DrawLog().clear();
    scene->Draw();
    scene->Draw();
    // Each Draw shows the tooltip first and the notice after it.
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"tip:Tip", "tip:Sound off", "tip:Tip", "tip:Sound off"}));
    // A second press replaces the first notice.
    scene->ShowNotice("Sound on");
    EXPECT_EQ(scene->GetNotice()->text, "Sound on");
    // The notice is still there after 1490 ms and gone by 1510 ms.
    for (int tick = 0; tick < 149; ++tick) scene->Update(10.0f);
    ASSERT_NE(scene->GetNotice(), nullptr);
    scene->Update(20.0f);
    EXPECT_EQ(scene->GetNotice(), nullptr);
}

TEST_F(SceneTest, NoTooltipTextMeansNoTooltips) {
    auto scene = MakeScene("class 2DScene\ntype test\n");
    VXEntity2DGUIElement owner(nullptr);
    scene->ShowTooltip(&owner, 10, 10, "Tip");
    // Without a ToolTipTextEnt, tooltip requests are ignored.
    EXPECT_EQ(scene->GetCurrentTooltip(), nullptr);
}

TEST_F(SceneTest, CursorFollowsTheMouseAndCountsIdleTime) {
    auto scene = MakeScene("class 2DScene\ntype test\nCursorEnt probe,a\nCursorEntPos 5, 5\n");
    // SetCursorVisible reports true here because the scene has a cursor entity.
    EXPECT_TRUE(scene->SetCursorVisible(true));
    VXMouse().x = 30;
    VXMouse().y = 40;
    scene->Update(10.0f);
    // The update that finds the mouse at a new place resets idle time. The next two add 10 each.
    EXPECT_EQ(scene->GetCursorIdleTime(), 0.0f);
    scene->Update(10.0f);
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetCursorIdleTime(), 20.0f);
    VXMouse().x = 31;
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetCursorIdleTime(), 0.0f);
    DrawLog().clear();
    scene->Draw();
    // The cursor is drawn after everything else.
    EXPECT_EQ(DrawLog().back(), "a");

    Define("class 2DScene\ntype bare\n");
    auto bare = Create<VXEntity2DScene>("2DScene", "bare", "SCNE");
    // A scene without CursorEnt refuses both cursor calls.
    EXPECT_FALSE(bare->SetCursorVisible(true));
    EXPECT_FALSE(bare->SetCursorFrame(1));
}

} // namespace

namespace {

TEST_F(SceneTest, HoveringMoreThanHalfASecondAsksTheCurrentSceneForATooltip) {
    Define("class 2DGUIElement\ntype tipped\ntooltip Hint\ntooltippos 12, 24\n");
    Define("class 2DScene\ntype hover\nToolTipTextEnt tiptext,tip\n");
    support::RecordingGame game;
    // The game is installed for this scope, so the element reaches the scene through the game's
    // current scene.
    VXScopedGlobal<VXGame> installGame(&game);
    game.SetScene(registry.CreateEntity("2DScene", "hover", VXClassCode("SCNE")));
    VXEntity2DScene* scene = VXEntity2DScene::FromEntity(game.GetCurrentScene());
    ASSERT_NE(scene, nullptr);
    auto element = Create<VXEntity2DGUIElement>("2DGUIElement", "tipped", "GUIE");
    element->SetRect(100, 100, 50, 50);
    VXMouse().x = 120;
    VXMouse().y = 130;
    // 50 updates of 10 ms with the mouse inside the element's 100 to 150 rectangle add up to
    // exactly 500 ms.
    for (int tick = 0; tick < 50; ++tick) element->Update(10.0f);
    EXPECT_EQ(scene->GetCurrentTooltip(), nullptr); // exactly 500 ms: not yet
    element->Update(10.0f);
    ASSERT_NE(scene->GetCurrentTooltip(), nullptr);
    EXPECT_EQ(scene->GetCurrentTooltip()->text, "Hint");
    // The tooltip sits at the mouse plus tooltippos: 120 + 12 = 132 and 130 + 24 = 154.
    EXPECT_EQ(scene->GetCurrentTooltip()->rect.left, 132);
    EXPECT_EQ(scene->GetCurrentTooltip()->rect.top, 154);
    // The scene is cleared before the local game is destroyed.
    game.SetScene(nullptr);
}

} // namespace
