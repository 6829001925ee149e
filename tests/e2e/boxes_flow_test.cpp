// The options, hint and warning boxes in the real game, headless with the real archive: options changed at
// the menu are still there when the game starts again over the same settings; the options opened during a
// game offer to end it or go back to the same board; the first hint comes with the first game until the
// player asks for no more; and a level that can no longer be won warns, after which play goes on with the
// same board. Pictures of the three boxes are kept for people to look at.

#include "support/e2e_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/options.h"
#include "gui/dialog_scene.h"
#include "gui/toggle_button.h"
#include "play/board.h"
#include "scenes/hint_box.h"
#include "scenes/options_scene.h"
#include "scenes/warning_box.h"
#include "support/board_rows.h"

namespace {

using Options = MQEntityOptionsSceneType;

std::string BoardText(const MQBoard& board) {
    std::string text;
    for (int32_t row = 0; row < kMQBoardRows; ++row)
        for (int32_t col = 0; col < kMQBoardCols; ++col)
            text += static_cast<char>('0' + board.KindAt(row, col));
    return text;
}

// The scene's open dialog with the id, once the scene is still; null otherwise.
VXEntityDialogBox* OpenDialog(MQGame& game, int32_t id) {
    MQEntityGameScene* scene = PlayScene(game);
    if (scene == nullptr || scene->GetDialogCount() == 0) return nullptr;
    VXEntityDialogBox* box = scene->GetDialog(0);
    return box->GetDialogId() == id ? box : nullptr;
}

template <typename Inner> Inner* InnerScene(VXEntityDialogBox* box) {
    auto* dialogScene = dynamic_cast<VXEntityDialogScene*>(box);
    return dialogScene != nullptr ? dynamic_cast<Inner*>(dialogScene->GetScene()) : nullptr;
}

VXEntity2DGUIElement* OptionsElement(MQGame& game, const char* name) {
    auto* options = InnerScene<MQEntityOptionsScene>(OpenDialog(game, MQDLG_Options));
    return options != nullptr ? static_cast<Options*>(options->GetType())->GetElement(name) : nullptr;
}

Step InMenu() {
    return [](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        return scene != nullptr && scene->GetState() == MQGameState::Menu && !scene->IsModal();
    };
}

Step ClickScene(MQGameElement which) {
    return [which](MQGame& game, VXEventQueue& queue) {
        Click(queue, *PlayScene(game)->Element(which));
        return true;
    };
}

Step ClickInOptions(const char* name) {
    return [name](MQGame& game, VXEventQueue& queue) {
        VXEntity2DGUIElement* element = OptionsElement(game, name);
        if (element == nullptr) return false;
        Click(queue, *element);
        return true;
    };
}

Step Playing() {
    return [](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        return scene != nullptr && scene->IsWaitingForPlayer() && !scene->IsModal();
    };
}

// Notes the board and the state of the play scene.
Step NoteBoard(std::string& board, MQGameState& state) {
    return [&board, &state](MQGame& game, VXEventQueue&) {
        board = BoardText(PlayScene(game)->GetRules().GetBoard());
        state = PlayScene(game)->GetState();
        return true;
    };
}

using BoxesRun = ScriptedRunTest;

TEST_F(BoxesRun, OptionsChangedAtTheMenuAreKeptForTheNextStart) {
    int32_t soundAfterClick = -1;
    int32_t detailAfterClick = -1;
    bool closeShown = false;
    bool gameButtonsShown = true;
    std::vector<Step> steps{
        InMenu(),
        ClickScene(MQGE_OptionsBtn),
        [&](MQGame& game, VXEventQueue&) {
            if (OptionsElement(game, Options::kCloseButton) == nullptr) return false;
            closeShown = OptionsElement(game, Options::kCloseButton)->IsVisible();
            gameButtonsShown = OptionsElement(game, Options::kEndGameButton)->IsVisible() ||
                               OptionsElement(game, Options::kReturnGameButton)->IsVisible();
            return true;
        },
        ClickInOptions(Options::kSoundButton),
        Wait(5),
        ClickInOptions(Options::kDetailButton), // high wraps round to low
        Wait(20),
        Do([] { Screenshot("options_menu.bmp"); }),
        Do([&] {
            soundAfterClick = MQGetOptions().soundOn;
            detailAfterClick = MQGetOptions().detail;
        }),
        ClickInOptions(Options::kCloseButton),
        InMenu(),
    };
    ASSERT_TRUE(RunScript(steps, settingsDir.Path()));
    EXPECT_TRUE(closeShown);
    EXPECT_FALSE(gameButtonsShown);
    EXPECT_EQ(soundAfterClick, 0);
    EXPECT_EQ(detailAfterClick, 0);

    // The next start reads them back, and the box shows them.
    MQGetOptions() = MQOptions();
    int32_t soundToggle = -1;
    int32_t detailToggle = -1;
    std::vector<Step> again{
        InMenu(),
        ClickScene(MQGE_OptionsBtn),
        [&](MQGame& game, VXEventQueue&) {
            VXEntity2DGUIElement* sound = OptionsElement(game, Options::kSoundButton);
            if (sound == nullptr) return false;
            sound->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &soundToggle);
            OptionsElement(game, Options::kDetailButton)
                ->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &detailToggle);
            return true;
        },
    };
    ASSERT_TRUE(RunScript(again, settingsDir.Path()));
    EXPECT_EQ(MQGetOptions().soundOn, 0);
    EXPECT_EQ(MQGetOptions().detail, 0);
    EXPECT_EQ(soundToggle, 0);
    EXPECT_EQ(detailToggle, 0);
}

TEST_F(BoxesRun, OptionsDuringAGameOfferTheGameButtonsAndReturnToTheSameBoard) {
    std::string before, after;
    bool gameButtonsShown = false;
    bool closeShown = true;
    MQGameState stateAfter = MQGameState::Menu;
    std::vector<Step> steps{
        InMenu(),
        Do([] { MQGetOptions().showHints = 0; }),
        ClickScene(MQGE_StartModeBtn),
        Playing(),
        [&](MQGame& game, VXEventQueue& queue) {
            before = BoardText(PlayScene(game)->GetRules().GetBoard());
            Keys(queue, "\x1b"); // Escape opens the options as the button does
            return true;
        },
        [&](MQGame& game, VXEventQueue&) {
            if (OptionsElement(game, Options::kCloseButton) == nullptr) return false;
            closeShown = OptionsElement(game, Options::kCloseButton)->IsVisible();
            gameButtonsShown = OptionsElement(game, Options::kEndGameButton)->IsVisible() &&
                               OptionsElement(game, Options::kReturnGameButton)->IsVisible();
            return true;
        },
        Wait(20),
        Do([] { Screenshot("options_game.bmp"); }),
        ClickInOptions(Options::kReturnGameButton),
        Playing(),
        NoteBoard(after, stateAfter),
    };
    ASSERT_TRUE(RunScript(steps, settingsDir.Path()));
    EXPECT_TRUE(gameButtonsShown);
    EXPECT_FALSE(closeShown);
    EXPECT_EQ(after, before);
    EXPECT_EQ(stateAfter, MQGameState::Playing);
}

// Starts a game and notes whether the first hint opened within its first second.
std::vector<Step> GameWatchingForHint(bool& hintShown) {
    return {
        InMenu(),
        ClickScene(MQGE_StartModeBtn),
        [&hintShown, ticks = 0](MQGame& game, VXEventQueue&) mutable {
            MQEntityGameScene* scene = PlayScene(game);
            if (scene == nullptr || scene->GetState() != MQGameState::Playing) return false;
            hintShown = OpenDialog(game, MQDLG_Hint) != nullptr;
            return hintShown || ++ticks >= 100;
        },
    };
}

// Clicks a part of the open hint box once it is there.
Step ClickInHint(VXEntity2DGUIElement* (MQEntityHintBox::*part)() const) {
    return [part](MQGame& game, VXEventQueue& queue) {
        auto* hint = dynamic_cast<MQEntityHintBox*>(OpenDialog(game, MQDLG_Hint));
        if (hint == nullptr) return false;
        Click(queue, *(hint->*part)());
        return true;
    };
}

// Once the game plays on, ends it as the end-game question does.
std::vector<Step> PlayOnThenBackToMenu() {
    return {Playing(), [](MQGame& game, VXEventQueue&) {
                PlayScene(game)->ResetToMenu();
                return true;
            }};
}

TEST_F(BoxesRun, TheFirstHintComesWithEachGameUntilThePlayerAsksForNoMore) {
    bool firstGame = false, secondGame = false, afterDontShow = true;
    std::vector<Step> steps = GameWatchingForHint(firstGame);
    steps.push_back(Wait(20));
    steps.push_back(Do([] { Screenshot("hint_first_game.bmp"); }));
    // Closed without the toggle: the next game brings it again.
    steps.push_back(ClickInHint(&MQEntityHintBox::GetCloseButton));
    for (Step& step : PlayOnThenBackToMenu()) steps.push_back(step);
    for (Step& step : GameWatchingForHint(secondGame)) steps.push_back(step);
    // This time the player asks for no more hints.
    steps.push_back(ClickInHint(&MQEntityHintBox::GetDontShowButton));
    steps.push_back(ClickInHint(&MQEntityHintBox::GetCloseButton));
    for (Step& step : PlayOnThenBackToMenu()) steps.push_back(step);
    for (Step& step : GameWatchingForHint(afterDontShow)) steps.push_back(step);
    ASSERT_TRUE(RunScript(steps, settingsDir.Path()));
    EXPECT_TRUE(firstGame);
    EXPECT_TRUE(secondGame);
    EXPECT_FALSE(afterDontShow);
    EXPECT_EQ(MQGetOptions().showHints, 0);
}

TEST_F(BoxesRun, AHopelessLevelWarnsAndReturnGoesBackToTheSameBoard) {
    std::string before, after;
    bool warned = false;
    MQGameState stateAfter = MQGameState::Menu;
    std::vector<Step> steps{
        InMenu(),
        Do([] { MQGetOptions().showHints = 0; }),
        ClickScene(MQGE_StartModeBtn),
        Playing(),
        [&](MQGame& game, VXEventQueue&) {
            // Four lone stones on the floor: a group stays possible, the level's goal does not.
            std::vector<std::string> rows(kMQBoardRows, "");
            rows[11] = ".1...2...3...4";
            rows[12] = kFloorRow;
            MQBoard& board = PlayScene(game)->GetRules().GetBoard();
            board = BoardOf(rows);
            before = BoardText(board);
            return true;
        },
        [&](MQGame& game, VXEventQueue&) {
            auto* warning = InnerScene<MQEntityWarningBox>(OpenDialog(game, MQDLG_Warning));
            warned = warning != nullptr;
            return warned;
        },
        Wait(20),
        Do([] { Screenshot("warning_box.bmp"); }),
        [](MQGame& game, VXEventQueue& queue) {
            auto* warning = InnerScene<MQEntityWarningBox>(OpenDialog(game, MQDLG_Warning));
            Click(queue, *static_cast<MQEntityWarningBoxType*>(warning->GetType())
                              ->GetElement(MQEntityWarningBoxType::kReturnGameButton));
            return true;
        },
        Playing(),
        NoteBoard(after, stateAfter),
    };
    ASSERT_TRUE(RunScript(steps, settingsDir.Path()));
    EXPECT_TRUE(warned);
    EXPECT_EQ(after, before);
    EXPECT_EQ(stateAfter, MQGameState::Playing);
}

} // namespace
