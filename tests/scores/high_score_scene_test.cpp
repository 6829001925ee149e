/*
 * Checks the high score scene shown after a game and the input scene that edits a new entry's name
 * inside a dialog box. HighScoreSceneWorld provides the registry and the shared high score state,
 * and each test defines the types it needs, fills the table and pending score through support
 * helpers, and builds the scene with MakeScene. Creating the scene takes the pending score into
 * the table, the first Update opens the name dialog when the score made the table, and Enter or a
 * click ends the entry. The name is then written to the entry and to the last-name store.
 */
#include "scores/high_score_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/dialog_scene.h"
#include "gui/text.h"
#include "scores/high_score_input_scene.h"
#include "scores/high_score_state.h"
#include "support/high_score_scene_fixture.h"

namespace {

// The key code sent through OnKeyDown to confirm a name, like any typed character.
constexpr int32_t kEnter = 13;

class HighScoreSceneTest : public support::HighScoreSceneWorld {
protected:
    // The "scores" type puts text elements at Congrats and Congrats2, the second with Welcome's
    // default "The ten best", and a probe at Hourglass; the input box and input scene types come
    // from the fixture.
    HighScoreSceneTest() {
        registry.RegisterPrototype(&scenePrototype, "VXHighScoreScene");
        Define(kInputBox);
        Define(kInputScene);
        Define("class text\ntype Welcome\nDefaultText The ten best\n");
        Define("class VXHighScoreScene\ntype scores\nCongratsEnt text,Plain\nCongrats2Ent text,Welcome\n"
               "HourglassEnt probe,Ok\n");
    }

    std::unique_ptr<VXEntityHighScoreScene> MakeScene() {
        return support::CreateAs<VXEntityHighScoreScene>(registry, "VXHighScoreScene", "scores", "SCNE");
    }
    // The name dialog is a dialog scene hosting the input scene; returns null when no dialog is
    // open.
    static VXEntityHighScoreInputScene* InputOf(VXEntityHighScoreScene& scene) {
        auto* box = static_cast<VXEntityDialogScene*>(scene.GetDialog(0));
        return box != nullptr ? static_cast<VXEntityHighScoreInputScene*>(box->GetScene()) : nullptr;
    }
    // Each character passes through unsigned char, so bytes above 127 do not become negative key
    // codes.
    static void Type(VXEntity2DScene& scene, const std::string& keys) {
        for (char key : keys) scene.OnKeyDown(static_cast<unsigned char>(key));
    }

    VXPrototypeOf<VXEntityHighScoreSceneType> scenePrototype;
};

TEST_F(HighScoreSceneTest, ScoreThatMakesTheTableAsksForANameOnTheFirstUpdateAndStoresTheTypedOne) {
    // With 900, 700 and 500 stored, 600 ranks third, giving new index 2.
    support::FillTable({900, 700, 500});
    support::SetPending(600, "Ann");
    MQGetLastHighScoreName() = "Ann";
    auto scene = MakeScene();

    EXPECT_EQ(MQGetPendingHighScore(), nullptr); // taken by the scene
    EXPECT_EQ(scene->GetNewIndex(), 2);
    ASSERT_EQ(scene->GetNewEntry(), VXGetHighScoreList().GetEntry(2));
    EXPECT_TRUE(scene->GetNewEntry()->isNew);
    // The name box is opened by the first Update, not by construction.
    EXPECT_EQ(scene->GetDialogCount(), 0);

    scene->Update(10.0f);
    ASSERT_EQ(scene->GetDialogCount(), 1);
    VXEntityDialogBox* box = scene->GetDialog(0);
    EXPECT_EQ(box->GetDialogId(), VXEntityHighScoreScene::kNameEntryDialog);
    EXPECT_TRUE(scene->IsModal());
    VXRect rect;
    box->GetRect(&rect);
    // Centred on the screen: left 170 and top 180 for a 300 by 120 box on 640 by 480.
    EXPECT_EQ(rect.left, (640 - 300) / 2);
    EXPECT_EQ(rect.top, (480 - 120) / 2);
    VXEntityHighScoreInputScene* input = InputOf(*scene);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetName(), "Ann");

    // The first key replaces the shown name.
    Type(*scene, "A");
    EXPECT_EQ(input->GetName(), "A");
    scene->OnKeyDown(kEnter);
    scene->Update(10.0f);

    // After Enter and an update the box is gone, the typed name is stored in the entry, the entry
    // is no longer new, and the name becomes the last one used.
    EXPECT_EQ(scene->GetDialogCount(), 0);
    EXPECT_EQ(VXGetHighScoreList().GetEntry(2)->name, "A");
    EXPECT_FALSE(VXGetHighScoreList().GetEntry(2)->isNew);
    EXPECT_EQ(MQGetLastHighScoreName(), "A");
    EXPECT_FALSE(scene->IsInputMode());
    EXPECT_EQ(scene->GetNewIndex(), 2); // the row stays marked
}

TEST_F(HighScoreSceneTest, NameConfirmedAsShownOrEmpty) {
    // In the two cases that end with an empty name the stored name is "HRW"; one backspace erases
    // the whole shown "Ann" because the first key replaces the shown name.
    const struct {
        std::string shown;
        std::string keys;
        std::string stored;
    } kCases[] = {
        {"Ann", "", "Ann"},   // confirmed untouched
        {"", "", "HRW"},      // nothing to offer and nothing typed
        {"Ann", "\b", "HRW"}, // the shown name erased
        {"Ann", "Bo\b", "B"}, // typed, then corrected
    };
    for (const auto& c : kCases) {
        // State is reset for each case, so the table starts empty and 600 lands at index 0; the
        // name is checked right after Enter with no further Update.
        support::ResetHighScoreState();
        support::SetPending(600, c.shown);
        auto scene = MakeScene();
        scene->Update(10.0f);
        Type(*scene, c.keys);
        scene->OnKeyDown(kEnter);
        EXPECT_EQ(VXGetHighScoreList().GetEntry(0)->name, c.stored)
            << "shown '" << c.shown << "' keys '" << c.keys << "'";
        EXPECT_EQ(MQGetLastHighScoreName(), c.stored);
    }
}

// 9 misses a full table whose tenth is 10: the pending score is still taken, but no entry and no
// dialog appear.
TEST_F(HighScoreSceneTest, ScoreTooLowForAFullTableAsksForNothingAndLeavesTheTable) {
    support::FillTable({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    support::SetPending(9, "Ann");
    auto scene = MakeScene();
    scene->Update(10.0f);
    scene->Update(10.0f);

    EXPECT_EQ(MQGetPendingHighScore(), nullptr);
    EXPECT_EQ(scene->GetNewIndex(), -1);
    EXPECT_EQ(scene->GetNewEntry(), nullptr);
    EXPECT_EQ(scene->GetDialogCount(), 0);
    EXPECT_EQ(VXGetHighScoreList().GetCount(), 10u);
    EXPECT_EQ(VXGetHighScoreList().GetEntry(9)->score, 10u);
    // A click or Enter names nothing.
    scene->OnKeyDown(kEnter);
    EXPECT_TRUE(MQGetLastHighScoreName().empty());
}

TEST_F(HighScoreSceneTest, WithoutANameEntryBoxTheEntryKeepsItsNameUntilAClick) {
    support::SetPending(600, "Ann");
    auto scene = std::unique_ptr<VXEntityHighScoreScene>();
    // After the clear only a bare "scores" type exists, so no name box can open; the entry stays
    // new and the scene stays in input mode.
    registry.Clear();
    registry.RegisterPrototype(&scenePrototype, "VXHighScoreScene");
    Define("class VXHighScoreScene\ntype scores\n");
    scene = MakeScene();
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetDialogCount(), 0);
    EXPECT_TRUE(scene->GetNewEntry()->isNew);
    EXPECT_TRUE(scene->IsInputMode());

    EXPECT_FALSE(scene->OnMouseUp({5, 5}, 1)); // the click stays the game scene's
    // The click still ends input mode, clears the new mark and records the pending name as the
    // last one.
    EXPECT_FALSE(scene->IsInputMode());
    EXPECT_FALSE(scene->GetNewEntry()->isNew);
    EXPECT_EQ(MQGetLastHighScoreName(), "Ann");
}

TEST_F(HighScoreSceneTest, ShowsTheCongratulationsOnceAndHidesTheHourglass) {
    // The ended game's lines move into the two text elements and are cleared from the store, so
    // they show only once.
    MQGetCongratulationLines() = {"Congratulations! You scored 600 points!", "second"};
    auto scene = MakeScene();
    auto* type = static_cast<VXEntityHighScoreSceneType*>(scene->GetType());
    // Elements are reached through the scene type, so these pointers are still used after the
    // scene is reset to read what the next scene shows.
    auto* first = static_cast<VXEntity2DGUIText*>(type->GetElement("Congrats"));
    auto* second = static_cast<VXEntity2DGUIText*>(type->GetElement("Congrats2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetText(), "Congratulations! You scored 600 points!");
    EXPECT_EQ(second->GetText(), "second");
    EXPECT_EQ(MQGetCongratulationLines()[0], "");
    EXPECT_EQ(MQGetCongratulationLines()[1], "");
    EXPECT_FALSE(type->GetElement("Hourglass")->IsVisible());

    // A later visit without a game just ended shows the default texts, not the old lines.
    scene.reset();
    scene = MakeScene();
    // With the lines now empty, the first text is empty and the second falls back to Welcome's
    // default.
    EXPECT_EQ(first->GetText(), "");
    EXPECT_EQ(second->GetText(), "The ten best");
}

// ---- the name editor ----

class HighScoreInputSceneTest : public support::HighScoreSceneWorld {
protected:
    // Builds a stand-alone "scoreinputbox" dialog and reaches its inner input scene and that
    // scene's NameEntry text; keys sent to the box reach the name.
    HighScoreInputSceneTest() {
        Define(kInputBox);
        Define(kInputScene);
        box = support::CreateAs<VXEntityDialogScene>(registry, "VXDialogScene", "scoreinputbox", "DLGS");
        input = static_cast<VXEntityHighScoreInputScene*>(box->GetScene());
        entry = static_cast<VXEntity2DGUIText*>(
            static_cast<VXEntityHighScoreInputSceneType*>(input->GetType())->GetElement("NameEntry"));
    }
    void Type(const std::string& keys) {
        for (char key : keys) box->OnKeyDown(static_cast<unsigned char>(key));
    }

    std::unique_ptr<VXEntityDialogScene> box;
    VXEntityHighScoreInputScene* input = nullptr;
    VXEntity2DGUIText* entry = nullptr;
};

TEST_F(HighScoreInputSceneTest, AnswersItsCodeAndShowsThePromptUntilANameIsGiven) {
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(input->GetType()->IsA(VXClassCode("HSIS")));
    EXPECT_TRUE(input->GetType()->IsA(VXClassCode("SCNE")));
    EXPECT_EQ(entry->GetText(), "Enter your name here ...");
    EXPECT_TRUE(entry->IsEditing());
    EXPECT_EQ(input->GetName(), ""); // the prompt is never taken for a name
    input->SetName("Ann");
    EXPECT_EQ(entry->GetText(), "Ann");
    // After SetName the prompt flag is still set, the state in which, as the scene test shows, the
    // first typed key replaces the shown text.
    EXPECT_TRUE(input->IsShowingPrompt());
}

TEST_F(HighScoreInputSceneTest, NamesStopAtThirtyTwoCharactersAndTakeOnlyPrintableKeys) {
    // Forty keys give 32 characters; keys past the limit are dropped.
    Type(std::string(40, 'x'));
    EXPECT_EQ(input->GetName(), std::string(32, 'x'));
    input->SetName("Ann");
    // Escape (27), delete (127) and codes past the printable range are refused: OnKeyDown returns
    // false, and the name and prompt flag stay as they were.
    for (int32_t key : {27, 127, 200, 300}) EXPECT_FALSE(box->OnKeyDown(key)) << key;
    EXPECT_EQ(input->GetName(), "Ann");
    EXPECT_TRUE(input->IsShowingPrompt());
}

TEST_F(HighScoreInputSceneTest, CursorKeysEditTheShownNameInsteadOfReplacingIt) {
    input->SetName("Ann");
    // Home moves the cursor to the start, so the next key inserts before "Ann" instead of
    // replacing it.
    box->OnKeyDown(VXEntity2DGUIText::kKeyHome);
    Type("J");
    EXPECT_EQ(input->GetName(), "JAnn");
}

TEST_F(HighScoreInputSceneTest, EnterAndOkCloseTheBoxWithResultZero) {
    // A bare scene with no type hosts each dialog, as the high score scene hosts the name box.
    VXEntity2DScene host(nullptr);
    for (bool byClick : {false, true}) {
        auto dialog =
            support::CreateAs<VXEntityDialogScene>(registry, "VXDialogScene", "scoreinputbox", "DLGS");
        auto* inside = static_cast<VXEntityHighScoreInputScene*>(dialog->GetScene());
        VXEntity2DGUIElement* ok =
            static_cast<VXEntityHighScoreInputSceneType*>(inside->GetType())->GetElement("OKButton");
        ASSERT_NE(ok, nullptr);
        // Preset to 7 so a result of 0 can only come from the box closing through Enter or OK.
        dialog->SetResult(7);
        // Kept before the move so the box can still be driven once the host owns it.
        VXEntityDialogBox* raw = dialog.get();
        int32_t result = -1;
        // The callback copies the closing box's result into the int passed as data.
        host.AddDialog(
            2, std::move(dialog),
            [](void* data, VXEntityDialogBox* closing) {
                *static_cast<int32_t*>(data) = closing->GetResult();
                return true;
            },
            &result, true);
        if (byClick) {
            VXRect rect;
            ok->GetRect(&rect);
            // Gives the OK button a known 20 by 10 size at its own position, so a click 5,5 inside
            // its corner lands on it.
            ok->SetRect(rect.left, rect.top, 20, 10);
            raw->OnMouseUp({rect.left + 5, rect.top + 5}, 1);
        } else {
            raw->OnKeyDown(kEnter);
        }
        EXPECT_EQ(host.GetDialogCount(), 0) << (byClick ? "OK" : "Enter");
        EXPECT_EQ(result, 0);
        host.Update(0.0f);
    }
}

} // namespace
