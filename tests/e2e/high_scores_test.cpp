// The high scores flow of the real game, headless with the real archive: a game that ends with a score
// asks for a name and shows it marked in the table; the game started again over the same settings folder
// shows the same table from Scores.mq through the menu's High Scores button, and a result too low for the
// then full table goes to the table without asking for a name. Pictures of the name entry and the table
// are kept for people to look at.

#include "support/e2e_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/mq_game.h"
#include "engine/event.h"
#include "engine/input.h"
#include "game/options.h"
#include "gui/dialog_scene.h"
#include "gui/text.h"
#include "play/game_scene.h"
#include "scenes/high_scores_layout.h"
#include "scenes/high_scores_scene.h"
#include "scores/high_score_input_scene.h"
#include "scores/high_score_state.h"

namespace {

MQEntityHighScoresScene* HighScores(MQGame& game) {
    return game.IsTransitionRunning() ? nullptr : dynamic_cast<MQEntityHighScoresScene*>(game.GetScene());
}

// From the menu: a Puzzle game whose first level ends at once with the given score (standing in for the
// points of a game played; the play tests score real cuts), and the game-over box answered.
void PlayGameEndingWith(std::vector<Step>& steps, uint32_t score) {
    steps.push_back(InMenuClick(MQGE_StartModeBtn));
    steps.push_back([score](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        if (scene == nullptr || !scene->IsWaitingForPlayer()) return false;
        scene->GetRules().GetTally().score = score;
        // Only the fixed bottom is left: no group of four can be made any more.
        MQBoard& board = scene->GetRules().GetBoard();
        for (int32_t row = 0; row < kMQBoardRows; ++row)
            for (int32_t col = 0; col < kMQBoardCols; ++col)
                if (board.KindAt(row, col) != 7) board.SetKind(row, col, 0);
        return true;
    });
    steps.push_back([](MQGame& game, VXEventQueue& queue) {
        MQEntityGameScene* scene = PlayScene(game);
        if (scene == nullptr || scene->GetState() != MQGameState::GameOver || scene->GetDialogCount() == 0)
            return false;
        Keys(queue, "\r");
        return true;
    });
}

// What the table scene shows.
struct Seen {
    bool reached = false;
    bool askedForName = false;
    int32_t newIndex = -2;
    std::vector<std::string> names; // the Name1..Name10 texts
    VXPoint arrow{0, 0};
};

Step Look(Seen& seen) {
    return [&seen](MQGame& game, VXEventQueue&) {
        MQEntityHighScoresScene* scene = HighScores(game);
        if (scene == nullptr) return false;
        seen.reached = true;
        seen.newIndex = scene->GetNewIndex();
        auto* type = static_cast<VXEntityHighScoreSceneType*>(scene->GetType());
        seen.names.clear();
        for (int32_t row = 1; row <= MQHighScoresLayout::kRows; ++row) {
            auto* text = static_cast<VXEntity2DGUIText*>(type->GetElement("Name" + std::to_string(row)));
            seen.names.push_back(text != nullptr ? text->GetText() : "<none>");
        }
        if (VXEntity2DGUIElement* arrow = type->GetElement("Arrow")) arrow->GetPos(&seen.arrow);
        return true;
    };
}

// Waits in the table scene for a while, noting whether a name-entry box opened.
Step WatchForNameEntry(Seen& seen, int32_t ticks) {
    return [&seen, ticks](MQGame& game, VXEventQueue&) mutable {
        MQEntityHighScoresScene* scene = HighScores(game);
        if (scene == nullptr) return false;
        seen.askedForName |= scene->GetDialogCount() > 0;
        return --ticks <= 0;
    };
}

Step BackInMenu() {
    return [](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        return scene != nullptr && scene->GetState() == MQGameState::Menu;
    };
}

class HighScoresRun : public ScriptedRunTest {
protected:
    void TearDown() override {
        ScriptedRunTest::TearDown();
        VXGetHighScoreList().Clear();
        MQGetLastHighScoreName().clear();
    }
    void Run(std::vector<Step>& steps) { EXPECT_TRUE(RunScript(steps, settingsDir.Path())); }
};

TEST_F(HighScoresRun, NameTypedAfterAGameIsMarkedKeptInScoresMqAndALowResultAsksForNoName) {
    // First run: a game ends with 4321 points; the name is typed into the box.
    Seen afterName;
    std::string shownInBox;
    {
        std::vector<Step> steps;
        PlayGameEndingWith(steps, 4321);
        steps.push_back([](MQGame& game, VXEventQueue& queue) {
            MQEntityHighScoresScene* scene = HighScores(game);
            if (scene == nullptr || scene->GetDialogCount() == 0) return false;
            Keys(queue, "Tessa Rine");
            return true;
        });
        steps.push_back(Wait(40));
        steps.push_back([&shownInBox](MQGame& game, VXEventQueue&) {
            auto* box = static_cast<VXEntityDialogScene*>(HighScores(game)->GetDialog(0));
            shownInBox = static_cast<VXEntityHighScoreInputScene*>(box->GetScene())->GetName();
            Screenshot("highscores_name_entry.bmp");
            return true;
        });
        steps.push_back([](MQGame&, VXEventQueue& queue) {
            Keys(queue, "\r");
            return true;
        });
        steps.push_back(Wait(40));
        steps.push_back(Look(afterName));
        steps.push_back(Do([] { Screenshot("highscores_table.bmp"); }));
        steps.push_back([](MQGame&, VXEventQueue& queue) {
            Keys(queue, "\x1b");
            return true;
        });
        steps.push_back(BackInMenu());
        Run(steps);
    }
    ASSERT_TRUE(afterName.reached);
    EXPECT_EQ(shownInBox, "Tessa Rine");
    EXPECT_EQ(afterName.newIndex, 0);
    EXPECT_EQ(afterName.names[0], "Tessa Rine");
    EXPECT_EQ(afterName.names[1], "");
    EXPECT_EQ(afterName.arrow.x, MQHighScoresLayout::kArrowX);
    EXPECT_EQ(afterName.arrow.y, MQHighScoresLayout::RowY(0));

    // Second run over the same settings folder: the menu's button shows the stored table; then nine better
    // results fill it, and a game ending with 5 points goes to the table without a name entry.
    VXGetHighScoreList().Clear();
    Seen fromFile, lowResult;
    {
        std::vector<Step> steps;
        steps.push_back(InMenuClick(MQGE_HighScoresBtn));
        steps.push_back(Look(fromFile));
        steps.push_back(Wait(60));
        steps.push_back(Do([] { Screenshot("highscores_from_file.bmp"); }));
        steps.push_back([](MQGame&, VXEventQueue& queue) {
            Keys(queue, "\x1b");
            return true;
        });
        steps.push_back(BackInMenu());
        steps.push_back(Do([] {
            for (uint32_t n = 1; n <= 9; ++n)
                VXGetHighScoreList().Insert(
                    MQHighScore(5000 + 100 * n, n, 0, 0, "Rival " + std::to_string(n)), false);
        }));
        PlayGameEndingWith(steps, 5);
        steps.push_back(WatchForNameEntry(lowResult, 100));
        steps.push_back(Look(lowResult));
        Run(steps);
    }
    ASSERT_TRUE(fromFile.reached);
    EXPECT_EQ(fromFile.newIndex, -1);
    EXPECT_EQ(fromFile.names[0], "Tessa Rine");
    EXPECT_EQ(fromFile.arrow.x, MQEntityHighScoresScene::kArrowAway.x);

    ASSERT_TRUE(lowResult.reached);
    EXPECT_FALSE(lowResult.askedForName);
    EXPECT_EQ(lowResult.newIndex, -1);
    EXPECT_EQ(lowResult.names[0], "Rival 9");
    EXPECT_EQ(lowResult.names[9], "Tessa Rine");
}

} // namespace
