/*
 * Tests the high-scores scene through a registry-defined type that has a probe arrow, a probe Done
 * button, and plain text cells for the name, score and level of every row. The fixture world
 * supplies the registry, the recording game and Define. The table and the pending score are set
 * before each scene is made. Updating the scene fills the rows and places the arrow. Typing into
 * the name box and closing it with Enter changes the pending row, and Escape or a click on Done
 * saves the table and asks for the game scene.
 */
#include "scenes/high_scores_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/text.h"
#include "scenes/high_scores_layout.h"
#include "scores/high_score_state.h"
#include "support/high_score_scene_fixture.h"
#include "support/temp_settings.h"

namespace {

using Layout = MQHighScoresLayout;

class HighScoresSceneTest : public support::HighScoreSceneWorld {
protected:
    // Registers the scene prototype and defines the input box and input scene before the scene
    // type, which then gets Name, Score and Level text cells for each row from 1 to kRows.
    HighScoresSceneTest() {
        registry.RegisterPrototype(&scenePrototype, "MQHighScoresScene");
        Define(kInputBox);
        Define(kInputScene);
        std::string text =
            "class MQHighScoresScene\ntype highscores\nTransType 2\nArrowEnt probe,Ok\nDoneEnt probe,Ok\n";
        for (int32_t row = 1; row <= Layout::kRows; ++row) {
            const std::string n = std::to_string(row);
            text +=
                "Name" + n + "Ent text,Plain\nScore" + n + "Ent text,Plain\nLevel" + n + "Ent text,Plain\n";
        }
        Define(text);
    }

    // Creates the scene through the registry under class code SCNE, so its type's elements come
    // from the definition built in the constructor.
    std::unique_ptr<MQEntityHighScoresScene> MakeScene() {
        return support::CreateAs<MQEntityHighScoresScene>(registry, "MQHighScoresScene", "highscores",
                                                          "SCNE");
    }
    static VXEntity2DGUIElement* Element(MQEntityHighScoresScene& scene, const std::string& name) {
        // Elements are looked up by name on the scene's type, cast to VXEntityHighScoreSceneType.
        return static_cast<VXEntityHighScoreSceneType*>(scene.GetType())->GetElement(name);
    }
    static std::string Text(MQEntityHighScoresScene& scene, const std::string& name) {
        auto* text = static_cast<VXEntity2DGUIText*>(Element(scene, name));
        return text != nullptr ? text->GetText() : "<none>";
    }
    static VXPoint Where(VXEntity2DGUIElement* element) {
        VXPoint at;
        element->GetPos(&at);
        return at;
    }

    support::TempSettings settings;
    VXPrototypeOf<MQEntityHighScoresSceneType> scenePrototype;
};

TEST_F(HighScoresSceneTest, RowsShowTheTableAndTheArrowMarksTheNewEntry) {
    // A pending 500 falls between 600 and 400, so it takes the fifth row and pushes 400 down to
    // the sixth.
    support::FillTable({900, 800, 700, 600, 400});
    MQGetPendingHighScore() = std::make_unique<MQHighScore>(500, 12, 2, 1, "Ann");
    auto scene = MakeScene();
    scene->Update(10.0f);

    EXPECT_EQ(Text(*scene, "Name1"), "P900");
    EXPECT_EQ(Text(*scene, "Level1"), "900 - Easy");
    EXPECT_EQ(Text(*scene, "Score1"), "1 - Puzzle");
    EXPECT_EQ(Text(*scene, "Name5"), "Ann");
    EXPECT_EQ(Text(*scene, "Level5"), "500 - Hard");
    EXPECT_EQ(Text(*scene, "Score5"), "12 - Action");
    EXPECT_EQ(Text(*scene, "Name6"), "P400");
    for (const char* column : {"Name7", "Level7", "Score7", "Name10"})
        EXPECT_EQ(Text(*scene, column), "") << column;
    const VXPoint arrow = Where(Element(*scene, "Arrow"));
    EXPECT_EQ(arrow.x, Layout::kArrowX);
    // RowY takes a zero-based row, so the fifth row is RowY(4); the first two rows sit 15 apart.
    EXPECT_EQ(arrow.y, Layout::RowY(4));
    EXPECT_EQ(Layout::RowY(0), 227);
    EXPECT_EQ(Layout::RowY(1), 242);

    // The typed name shows in the row as soon as the box closes.
    for (char key : std::string("\bBo")) scene->OnKeyDown(key);
    // Key 13 closes the name box, and the next update writes the typed name into the row.
    scene->OnKeyDown(13);
    scene->Update(10.0f);
    EXPECT_EQ(Text(*scene, "Name5"), "Bo");
}

TEST_F(HighScoresSceneTest, WithoutANewEntryTheArrowStaysOffTheScreen) {
    // A full table of ten, all above the pending 5, leaves no row for it. No name box opens and
    // the arrow goes to kArrowAway.
    support::FillTable({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    support::SetPending(5, "Ann");
    auto scene = MakeScene();
    scene->Update(10.0f);
    EXPECT_EQ(scene->GetDialogCount(), 0);
    const VXPoint arrow = Where(Element(*scene, "Arrow"));
    EXPECT_EQ(arrow.x, MQEntityHighScoresScene::kArrowAway.x);
    EXPECT_EQ(arrow.y, MQEntityHighScoresScene::kArrowAway.y);
    EXPECT_EQ(Text(*scene, "Name10"), "P10");
}

TEST_F(HighScoresSceneTest, RowTextsNameDifficultyAndMode) {
    const struct {
        int32_t difficulty, mode;
        const char* score;
        const char* level;
    } kCases[] = {
        {0, 0, "3456 - Easy", "12 - Puzzle"}, {1, 1, "3456 - Medium", "12 - Action"},
        {2, 0, "3456 - Hard", "12 - Puzzle"}, {3, 0, "3456 - Perfect", "12 - Puzzle"},
        {7, 2, "3456", "12 - Puzzle"}, // only mode 1 is Action; an unknown difficulty shows the score alone
    };
    // Each case builds an entry with score 3456 and level 12 and checks both formatted texts.
    for (const auto& c : kCases) {
        const MQHighScore entry(3456, 12, c.difficulty, c.mode, "Ann");
        EXPECT_EQ(MQEntityHighScoresScene::ScoreAndDifficulty(entry), c.score);
        EXPECT_EQ(MQEntityHighScoresScene::LevelAndMode(entry), c.level);
    }
}

TEST_F(HighScoresSceneTest, StartsTheMenuMusicAndMarksTheGameCode) {
    auto scene = MakeScene();
    // Creating the scene alone starts one music request, whose pair is checked as given.
    ASSERT_EQ(game.music.size(), 1u);
    EXPECT_EQ(game.music[0].first, 1);
    EXPECT_FLOAT_EQ(game.music[0].second, 2000.0f);
    EXPECT_EQ(MQGetHighScoreGameCode(), "1");
}

TEST_F(HighScoresSceneTest, EscapeOrDoneSavesTheTableAndGoesBackToTheMenu) {
    // Runs the same flow twice, once with Escape and once with Done. State and the saved file are
    // reset each time, so the load below sees only this run's save.
    for (bool byDone : {false, true}) {
        support::ResetHighScoreState();
        std::filesystem::remove(MQGetHighScoreFilePath());
        game.requested.clear();
        support::SetPending(600, "Ann");
        auto scene = MakeScene();
        scene->Update(10.0f);
        // Enter closes the name box with the name left as shown.
        scene->OnKeyDown(13); // the name as shown
        if (byDone) {
            VXEntity2DGUIElement* done = Element(*scene, "Done");
            // Gives the button a known rectangle, 245,410 and 150 x 30, so 300,420 lies inside it
            // and 10,10 does not.
            done->SetRect(245, 410, 150, 30);
            EXPECT_FALSE(scene->OnMouseUp({10, 10}, 1)); // beside the button
            EXPECT_TRUE(game.requested.empty());
            EXPECT_TRUE(scene->OnMouseUp({300, 420}, 1));
        } else {
            EXPECT_TRUE(scene->OnKeyDown(27));
        }
        ASSERT_EQ(game.requested.size(), 1u) << (byDone ? "Done" : "Escape");
        EXPECT_EQ(game.requested[0], "MQGameScene,MQGameScene");
        // The transition is 2, the TransType from the definition.
        EXPECT_EQ(game.transitions[0], 2);

        // Clearing the list before loading proves the entry came back from the saved file.
        VXGetHighScoreList().Clear();
        ASSERT_TRUE(MQLoadHighScores());
        ASSERT_EQ(VXGetHighScoreList().GetCount(), 1u);
        EXPECT_EQ(VXGetHighScoreList().GetEntry(0)->name, "Ann");
        EXPECT_EQ(VXGetHighScoreList().GetEntry(0)->score, 600u);
    }
}

} // namespace
