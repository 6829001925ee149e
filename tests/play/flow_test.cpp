/*
 * Drives the play scene through its menu, game, pause, game-over, warning and level-choice flows
 * on a headless fixture, checking states, elements, dialogs, sound and what the fixture's game
 * records. Helpers build boards and a whole boards file whose body total reaches kMQBoardsBodySum,
 * so the scene can load it without an error box. FlowTest defines the menu door, abacus and four
 * mode buttons. Each of its tests calls StartWithHighScores before ticking or pressing.
 * LevelButtonTest adds ten level buttons and starts at once. Tests set Tally() fields directly to
 * make a level complete, or to keep it from completing, on the next Tick.
 */
#include <algorithm>

#include "engine/event.h"
#include "files/buffer.h"
#include "game/web_page.h"
#include "gui/dialog_box.h"
#include "gui/element.h"
#include "platform/headless/memory_screen.h"
#include "play/board_file.h"
#include "support/play_scene_fixture.h"
#include "support/scoped_log.h"

namespace playscene {
namespace {

// Index i names the button for set i; LevelButtonTest gives each its own Clickable type and places
// it at x = 20 * i.
const char* const kLevelButtons[] = {"Level1Btn",  "Level10Btn", "Level20Btn", "Level30Btn", "Level40Btn",
                                     "Level50Btn", "Level60Btn", "Level70Btn", "Level80Btn", "Level90Btn"};

// Three triangles of each colour: no group of four can ever be made.
MQBoard HopelessBoard() {
    // Thirteen rows, all empty but the two bottom ones filled below.
    std::vector<std::string> rows(13, "");
    rows[11] = ".1.2.3.4.5.6";
    rows[12] = ".2.3.4.5.6.1";
    return BoardOf(rows);
}

// Whole files written in the boards format, padded with filler boards to the required byte total.
std::string BoardsFile(std::vector<MQBoard> boards) {
    // Running total of the given boards; filler boards are added until it reaches
    // kMQBoardsBodySum.
    uint32_t sum = 0;
    for (const MQBoard& board : boards) sum += BoardBodySum(board);
    // The loop counts each filler as costing kHeader plus the sum of its cell kinds, and
    // kMostKinds is the most one board's cells can hold at six each.
    constexpr uint32_t kHeader = kMQBoardRows + kMQBoardCols;
    constexpr uint32_t kMostKinds = 6 * kMQBoardCells;
    while (sum < kMQBoardsBodySum) {
        const uint32_t needed = kMQBoardsBodySum - sum;
        // Takes as much as one board can hold, leaving the rest for later fillers.
        uint32_t left = std::min(needed - kHeader, kMostKinds);
        // Never leave less than one more board's header to fill.
        if (needed - kHeader - left > 0 && needed - kHeader - left <= kHeader) left -= kHeader + 1;
        MQBoard filler;
        for (int32_t cell = 0; cell < kMQBoardCells && left > 0; ++cell) {
            // Each cell takes up to 6 of what is left, so a left of 14 fills three cells with 6, 6
            // and 2.
            const uint32_t kind = std::min<uint32_t>(left, 6);
            // Cells are filled in row order: with cell = kMQBoardCols + 2 the kind goes to row 1,
            // column 2.
            filler.SetKind(cell / kMQBoardCols, cell % kMQBoardCols, static_cast<int32_t>(kind));
            left -= kind;
        }
        // Adds the filler's real body sum, so the loop ends on what BoardBodySum reports rather
        // than on left.
        sum += BoardBodySum(filler);
        boards.push_back(filler);
    }
    VXBuffer buffer;
    EXPECT_TRUE(WriteBoards(buffer, boards));
    // Copies only the bytes written so far, as reported by Tell, to be used as the file's content.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.Tell());
}

class FlowTest : public PlaySceneTest {
protected:
    void SetUp() override {
        // Assigns rather than appends, replacing the fixture's definitions; the message box class
        // lets the scene open dialogs.
        definitions = {"class MQMenuDoor\ntype door\n", "class MQAbacus\ntype abacus\n",
                       "class VXMessageBox\ntype messagebox\n"};
        // A readable boards file, so no error box holds up the flow; tests then choose their boards.
        files.push_back({"Boards\\BoardsFree.mq", BoardsFile({QuietBoard()})});
        // Also assigned whole; the four buttons stand apart at x 500 and y 400, 300, 200 and 100,
        // so a press 5 pixels inside one of them hits only that one.
        sceneKeys = "MenuBackgroundEnt MQMenuDoor,door\nAbacusEnt MQAbacus,abacus\n"
                    "StartModeBtnEnt Clickable,button\nStartModeBtnEntPos 500,400\n"
                    "EndGameBtnEnt Clickable,button\nEndGameBtnEntPos 500,300\n"
                    "ActionBtnEnt Clickable,button\nActionBtnEntPos 500,200\n"
                    "PuzzleBtnEnt Clickable,button\nPuzzleBtnEntPos 500,100\n";
    }

    void StartWithHighScores(bool highScoresDefined) {
        // Must come before Start, so that finishing or losing a game requests the high scores
        // scene rather than going back to the menu.
        if (highScoresDefined) definitions.push_back("class MQHighScoresScene\ntype highscores\n");
        Start();
        // Gives the buttons a size, so the point PressAt picks lies inside them.
        for (MQGameElement which : {MQGE_StartModeBtn, MQGE_EndGameBtn, MQGE_ActionBtn, MQGE_PuzzleBtn})
            scene->Element(which)->SetSize(40, 20);
        // The mode buttons start fully shown, as after the opening fade.
        scene->Element(MQGE_PuzzleBtn)->SetAlpha(255);
    }

    void PressAt(MQGameElement which, bool up = false) {
        VXPoint at;
        scene->Element(which)->GetPos(&at);
        // Moves the press 5 pixels in from the element's position, inside the 40 by 20 size set in
        // StartWithHighScores.
        at.x += 5;
        at.y += 5;
        if (up) {
            // Mouse button 1; End Game is pressed with up set, since the tests expect it to act on
            // release.
            scene->OnMouseUp(at, 1);
        } else {
            scene->OnMouseDown(at, 1);
        }
    }

    // Opening sequence: the door comes down, the menu shows.
    void ReachMenu() {
        // At most ten ticks; if the door has not come down by then the assertion fails.
        for (int32_t i = 0; i < 10 && scene->GetState() != MQGameState::Menu; ++i) Tick();
        ASSERT_EQ(scene->GetState(), MQGameState::Menu);
    }
};

TEST_F(FlowTest, FromTheMenuThroughTwoLevelsToTheWonGame) {
    StartWithHighScores(true);
    EXPECT_EQ(scene->GetState(), MQGameState::Opening);
    // Two boards set before the menu, so the game has exactly two levels and ends after the
    // second.
    scene->SetBoards({QuietBoard(), QuietBoard()});
    scene->SetDifficulty(MQDifficulty::Hard);
    ReachMenu();
    EXPECT_EQ(Played(MQGS_CloseDoor), 1);
    ASSERT_FALSE(game.music.empty());
    // The latest music request the fixture recorded must be the pair (1, 2000.0f).
    EXPECT_EQ(game.music.back(), std::make_pair(1, 2000.0f));

    // A press on the start button moves the menu to Starting; play begins only once the menu has
    // faded.
    PressAt(MQGE_StartModeBtn);
    EXPECT_EQ(scene->GetState(), MQGameState::Starting);
    scene->Element(MQGE_PuzzleBtn)->SetAlpha(0); // the menu has faded out
    for (int32_t i = 0; i < 10 && scene->GetState() != MQGameState::Playing; ++i) Tick();
    ASSERT_EQ(scene->GetState(), MQGameState::Playing);
    EXPECT_EQ(Played(MQGS_OpenDoor), 1);
    ASSERT_EQ(game.stops.size(), 1u);
    // Starting play records exactly one stop, with the value 5000.
    EXPECT_FLOAT_EQ(game.stops[0], 5000.0f);
    EXPECT_EQ(scene->GetLevelIndex(), 0);
    EXPECT_EQ(Tally().goal, 10u) << "Hard: 8 triangles rounded up to tens";
    EXPECT_FALSE(scene->Element(MQGE_EndGameBtn)->IsDisabled());

    // Making cut equal goal completes the level on the next tick.
    Tally().goal = 4;
    Tally().cut = 4;
    Tick();
    EXPECT_EQ(scene->GetLevelIndex(), 1) << "the next board follows";
    EXPECT_EQ(scene->GetState(), MQGameState::Playing);
    // The cut count starts again at 0 for the new level.
    EXPECT_EQ(Tally().cut, 0u);

    // The score is set before the last board is completed, so it reaches the pending high score
    // and the congratulations line.
    Tally().score = 1234;
    Tally().goal = 4;
    Tally().cut = 4;
    Tick();
    const MQHighScore* pending = MQGetPendingHighScore().get();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->score, 1234u);
    // Level 2 after completing level index 1.
    EXPECT_EQ(pending->level, 2);
    EXPECT_EQ(MQGetCongratulationLines()[0], "Congratulations! You won the game and scored 1234 points!");
    ASSERT_EQ(game.requested.size(), 1u) << "without the congratulations scene, straight to the high scores";
    EXPECT_EQ(game.requested[0], "MQHighScoresScene,highscores");
}

// What only a game shows goes at once when the scene turns to the menu, before the door comes down, at
// start-up and after a game; it comes back with the next game.
TEST_F(FlowTest, GameElementsHideBeforeTheDoorMovesAndReturnWithAGame) {
    // Plain GUI elements for each text shown only in a game, so they can be checked at every
    // stage.
    for (const char* name : {"ScoreTxt", "LevelTxt", "TriCurTxt", "TriGoalTxt", "Completed", "Paused"})
        sceneKeys += std::string(name) + "Ent 2DGUIElement,plain\n";
    sceneKeys += "PauseBtnEnt Clickable,button\nPauseBtnEntPos 500,350\n";
    constexpr MQGameElement kGameOnly[] = {MQGE_ScoreTxt, MQGE_LevelTxt,   MQGE_TriCurTxt, MQGE_TriGoalTxt,
                                           MQGE_PauseBtn, MQGE_EndGameBtn, MQGE_Completed, MQGE_Paused};
    // An element counts as hidden only when it is both invisible and at alpha 0.
    auto expectHidden = [&](const std::string& when) {
        for (MQGameElement which : kGameOnly) {
            VXEntity2DGUIElement* element = scene->Element(which);
            ASSERT_NE(element, nullptr);
            EXPECT_FALSE(element->IsVisible()) << MQEntityGameSceneType::kElementNames[which] << " " << when;
            EXPECT_EQ(element->GetAlpha(), 0) << MQEntityGameSceneType::kElementNames[which] << " " << when;
        }
    };
    // Checks before the first tick, after every tick up to 100 while the door comes down, and
    // after one more tick in the menu.
    auto tickToTheMenu = [&](const std::string& after) {
        expectHidden("before the door moves, " + after);
        // The menu's buttons fade in over 500 ms before the menu takes clicks.
        for (int32_t i = 0; i < 100 && scene->GetState() != MQGameState::Menu; ++i) {
            Tick();
            expectHidden("while the door comes down, " + after);
        }
        ASSERT_EQ(scene->GetState(), MQGameState::Menu);
        Tick();
        expectHidden("in the menu, " + after);
    };

    StartWithHighScores(false);
    // The pause key is pressed while the door still covers the scene.
    scene->OnKeyDown('p');
    EXPECT_EQ(scene->GetState(), MQGameState::Opening) << "nothing to pause over the door";
    tickToTheMenu("at start-up");

    PressAt(MQGE_StartModeBtn);
    scene->Element(MQGE_PuzzleBtn)->SetAlpha(0); // the menu has faded out
    for (int32_t i = 0; i < 10 && scene->GetState() != MQGameState::Playing; ++i) Tick();
    ASSERT_EQ(scene->GetState(), MQGameState::Playing);
    // A goal of 100 keeps the level from completing while the elements are checked.
    Tally().goal = 100;
    for (MQGameElement which :
         {MQGE_ScoreTxt, MQGE_LevelTxt, MQGE_TriCurTxt, MQGE_TriGoalTxt, MQGE_PauseBtn, MQGE_EndGameBtn}) {
        EXPECT_TRUE(scene->Element(which)->IsVisible()) << MQEntityGameSceneType::kElementNames[which];
        EXPECT_GT(scene->Element(which)->GetAlpha(), 0) << MQEntityGameSceneType::kElementNames[which];
        EXPECT_FALSE(scene->Element(which)->IsDisabled()) << MQEntityGameSceneType::kElementNames[which];
    }

    // Paused over a completed level, then ended.
    scene->Element(MQGE_Completed)->SetVisible(true);
    scene->OnKeyDown('p');
    // Three ticks, so the pause takes effect and the Paused element shows.
    Tick(10.0f, 3);
    ASSERT_TRUE(scene->Element(MQGE_Paused)->IsVisible());
    PressAt(MQGE_EndGameBtn, true);
    ASSERT_NE(TopDialog(), nullptr);
    // Yes ends the game and sends the scene back to Opening at once, before any tick.
    TopDialog()->Close(VXEntityMessageBox::kResultYes);
    ASSERT_EQ(scene->GetState(), MQGameState::Opening);
    tickToTheMenu("after End Game");
}

// Runs each game-over test twice, with and without the high scores scene defined.
class GameOverTest : public FlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameOverTest, LeavesThePendingScoreAndAsksBeforeLeaving) {
    const bool highScoresDefined = GetParam();
    StartWithHighScores(highScoresDefined);
    MQGetLastHighScoreName() = "Mia";
    scene->SetDifficulty(MQDifficulty::Hard);
    // The hopeless board comes first, so the game ends on level index 0 in Action mode.
    Play({HopelessBoard(), QuietBoard()}, MQPlayMode::Action, 0);
    Tally().score = 500;
    // One tick finds no group possible and turns the state to GameOver with a pending high score.
    Tick();
    ASSERT_EQ(scene->GetState(), MQGameState::GameOver);
    const MQHighScore* pending = MQGetPendingHighScore().get();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->score, 500u);
    EXPECT_EQ(pending->level, 1);
    EXPECT_EQ(pending->mode, 1) << "Action";
    EXPECT_EQ(pending->difficulty, 2) << "Hard";
    EXPECT_EQ(pending->name, "Mia") << "named with the last high score name";
    EXPECT_EQ(MQGetCongratulationLines()[0], "Congratulations! You scored 500 points!");
    // No second line, since the game was lost rather than won.
    EXPECT_TRUE(MQGetCongratulationLines()[1].empty());

    // The game-over box opens on the tick after GameOver is reached.
    Tick();
    VXEntityDialogBox* box = TopDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDialogId(), MQDLG_GameOver);
    box->Close(VXEntityMessageBox::kResultOK);
    // Closing the box goes to the high scores scene when it is defined; otherwise the scene
    // returns to Opening with the score cleared.
    if (highScoresDefined) {
        ASSERT_EQ(game.requested.size(), 1u);
        EXPECT_EQ(game.requested[0], "MQHighScoresScene,highscores");
    } else {
        EXPECT_TRUE(game.requested.empty());
        EXPECT_EQ(scene->GetState(), MQGameState::Opening) << "no high score scene: back to the menu";
        EXPECT_EQ(Tally().score, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(HighScoreScene, GameOverTest, ::testing::Bool());

TEST_F(FlowTest, AHopelessLevelWarnsOnceWhileAGroupIsStillPossible) {
    StartWithHighScores(false);
    // Warnings are shown only when this option is on.
    MQGetOptions().showWarning = 1;
    Play({QuietBoard()});
    Tally().goal = 40; // 8 triangles can never give 40
    Tick();
    EXPECT_EQ(scene->GetState(), MQGameState::Warning);
    // Reaching Warning also leaves a pending high score.
    EXPECT_NE(MQGetPendingHighScore(), nullptr);
    Tick();
    EXPECT_EQ(scene->GetState(), MQGameState::Playing) << "no warning box defined: play goes on";
    Tick();
    EXPECT_EQ(scene->GetState(), MQGameState::Playing) << "warned once per level";

    // Cleared, so the check after the next level shows whether that level made a new one.
    MQGetPendingHighScore().reset();
    scene->StartLevel(0); // a new level may warn again
    Tally().goal = 8;     // reachable: 3 per lone stone
    Tick();
    EXPECT_EQ(scene->GetState(), MQGameState::Playing);
    EXPECT_EQ(MQGetPendingHighScore(), nullptr);
}

TEST_F(FlowTest, EndGameQuestionReturnsToTheMenuOnlyOnYes) {
    StartWithHighScores(false);
    Play({QuietBoard(), QuietBoard()}, MQPlayMode::Puzzle, 1);
    Tally().goal = 100;
    // Shown by hand before the release is sent to it.
    scene->Element(MQGE_EndGameBtn)->SetVisible(true);
    // No comes first, so the game is still running when Yes is tried.
    for (int32_t result : {VXEntityMessageBox::kResultNo, VXEntityMessageBox::kResultYes}) {
        PressAt(MQGE_EndGameBtn, true);
        VXEntityDialogBox* box = TopDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetDialogId(), MQDLG_EndGame);
        box->Close(result);
        Tick();
        if (result == VXEntityMessageBox::kResultNo) {
            EXPECT_EQ(scene->GetState(), MQGameState::Playing);
            EXPECT_EQ(scene->GetLevelIndex(), 1);
        } else {
            EXPECT_NE(scene->GetState(), MQGameState::Playing);
            // Ending the game sends the level index back to 0.
            EXPECT_EQ(scene->GetLevelIndex(), 0);
            EXPECT_FALSE(scene->Element(MQGE_EndGameBtn)->IsVisible());
        }
    }
}

// The play field is the scene's own drawing, so it is drawn whole while it can move; a still menu, and the
// Puzzle field under a box, are drawn whole when they appear and then left to what their elements mark.
TEST_F(FlowTest, OnlyAMovingFieldOrANewStateIsDrawnWhole) {
    VXMemoryScreen2D screen;
    // Installs the memory screen as the global screen for the scene's drawing during this test.
    VXScopedGlobal<VXScreen2D> screenInstalled{&screen};
    VXScreenSettings settings;
    ASSERT_TRUE(screen.Create(&settings, "flow"));
    // Clears the dirty region, ticks once, and answers whether a rectangle covering the whole 640
    // by 480 screen was marked.
    const auto wholeAfterTick = [&] {
        screen.ClearDirtyRegion();
        Tick();
        const VXDirtyRegion& region = screen.GetDirtyRegion();
        return std::any_of(region.rects, region.rects + region.count, [](const VXRect& rect) {
            return rect == VXRect{0, 640, 0, 480};
        });
    };
    StartWithHighScores(false);
    ReachMenu();
    // Only the first tick in the menu marks the whole screen; later still ticks do not.
    EXPECT_TRUE(wholeAfterTick()) << "the menu's first whole tick";
    EXPECT_FALSE(wholeAfterTick()) << "a still menu";
    EXPECT_FALSE(wholeAfterTick());

    for (MQPlayMode mode : {MQPlayMode::Puzzle, MQPlayMode::Action}) {
        SCOPED_TRACE(mode == MQPlayMode::Puzzle ? "Puzzle" : "Action");
        Play({QuietBoard(), QuietBoard()}, mode, 0);
        EXPECT_TRUE(wholeAfterTick());
        EXPECT_TRUE(wholeAfterTick()) << "a game in play";
        scene->Element(MQGE_EndGameBtn)->SetVisible(true);
        PressAt(MQGE_EndGameBtn, true);
        ASSERT_NE(TopDialog(), nullptr);
        EXPECT_TRUE(wholeAfterTick()) << "the box appears";
        // Under the End Game box only Action keeps redrawing the whole field; Puzzle does not.
        EXPECT_EQ(wholeAfterTick(), mode == MQPlayMode::Action) << "under the box";
        // No closes the box and goes on with the same game, so the next pass of the loop starts a
        // new one.
        TopDialog()->Close(VXEntityMessageBox::kResultNo);
        EXPECT_TRUE(wholeAfterTick()) << "the box is gone";
    }
}

TEST_F(FlowTest, TheChosenModesButtonStaysDownAndItsPoolShows) {
    // Pool elements, so the test can check which pool shows for the chosen mode.
    sceneKeys += "LavaPoolEnt 2DGUIElement,plain\nFirePoolEnt 2DGUIElement,plain\n";
    StartWithHighScores(false);
    ReachMenu();
    // Only the chosen mode's button is down, from the first menu on.
    auto down = [&](MQGameElement button) {
        uint32_t value = 0;
        scene->Element(button)->GetUInt(VXEntity2DGUIButton::kPropertyStuckDown, &value);
        return value != 0;
    };
    EXPECT_TRUE(down(MQGE_PuzzleBtn));
    EXPECT_FALSE(down(MQGE_ActionBtn));
    // A mouse-down on a mode button switches the mode and the pool at once.
    PressAt(MQGE_ActionBtn);
    EXPECT_EQ(scene->GetMode(), MQPlayMode::Action);
    EXPECT_TRUE(scene->Element(MQGE_FirePool)->IsVisible());
    EXPECT_FALSE(scene->Element(MQGE_LavaPool)->IsVisible());
    EXPECT_FALSE(down(MQGE_PuzzleBtn));
    EXPECT_TRUE(down(MQGE_ActionBtn));
    PressAt(MQGE_PuzzleBtn);
    EXPECT_EQ(scene->GetMode(), MQPlayMode::Puzzle);
    EXPECT_TRUE(scene->Element(MQGE_LavaPool)->IsVisible());
}

TEST_F(FlowTest, PauseKeyStopsPlayAndRestoresTheState) {
    StartWithHighScores(false);
    Play({QuietBoard()});
    Tally().goal = 100;
    // The key pauses the game yet is still reported as not taken.
    EXPECT_FALSE(scene->OnKeyDown('p')) << "not taken";
    EXPECT_EQ(scene->GetState(), MQGameState::Paused);
    EXPECT_FALSE(sound.IsSoundEnabled());
    // Even a long tick leaves the pause as it is.
    Tick(1000.0f);
    EXPECT_EQ(scene->GetState(), MQGameState::Paused);
    // The upper-case key also toggles, here back to Playing.
    scene->OnKeyDown('P');
    EXPECT_EQ(scene->GetState(), MQGameState::Playing);
    EXPECT_TRUE(sound.IsSoundEnabled());
}

// The web button leaves full screen first (through the game's own F7), then asks for the maker's page;
// when no browser can be started the player is shown the address instead.
TEST_F(FlowTest, WebButtonLeavesFullScreenBeforeOpeningTheMakersPage) {
    sceneKeys += "WebBtnEnt Clickable,button\nWebBtnEntPos 500,20\n";
    StartWithHighScores(false);
    scene->Element(MQGE_WebBtn)->SetSize(40, 20);
    ReachMenu();
    // Installed as the global event queue, so the F7 the scene queues can be counted and read.
    VXEventQueue queue;
    VXScopedGlobal<VXEventQueue> queueInstalled{&queue};
    std::vector<std::string> opened;
    std::vector<size_t> queuedBeforeOpening;
    bool browserStarts = true;
    support::ScopedLog log;
    // Clears the page opener when the test leaves, also on an early return from a failed
    // assertion.
    struct OpenerReset {
        ~OpenerReset() { VXSetWebPageOpener({}); }
    } openerReset;
    // Records each address and how many events were queued at the moment of opening, sets a
    // reason, and reports success as browserStarts says.
    VXSetWebPageOpener([&](const std::string& url, std::string& why) {
        opened.push_back(url);
        queuedBeforeOpening.push_back(queue.Size());
        why = "no browser here";
        return browserStarts;
    });

    // In full screen the scene queues F7 before asking for the page.
    MQGetOptions().fullScreen = 1;
    PressAt(MQGE_WebBtn);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.harrowfen.net/tessarine");
    EXPECT_EQ(queuedBeforeOpening[0], 1u) << "F7 is queued before the page opens";
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.Pop(), (VXEvent{VXEVENT_KEY_DOWN, VXKEY_F7}));
    // A successful open shows no box.
    EXPECT_EQ(TopDialog(), nullptr);

    // In a window with an opener that fails, no F7 is queued, a box shows the address and the log
    // gets the reason.
    MQGetOptions().fullScreen = 0;
    browserStarts = false;
    PressAt(MQGE_WebBtn);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(queue.Empty()) << "a window needs no F7";
    // Cast to a message box, so the box's text can be read.
    auto* box = dynamic_cast<VXEntityMessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr) << "a failed opener tells the player";
    EXPECT_EQ(box->GetDialogId(), MQDLG_WebPage);
    EXPECT_NE(box->GetText().find("https://www.harrowfen.net/tessarine"), std::string::npos);
    box->Close(VXEntityMessageBox::kResultOK);
    Tick();
    EXPECT_EQ(scene->GetState(), MQGameState::Menu);
    // The log line carries the reason the opener gave.
    EXPECT_NE(
        log.Text().find("Cannot open the web page https://www.harrowfen.net/tessarine: no browser here"),
        std::string::npos);
}

// Ending a paused game must not leave the game silent.
TEST_F(FlowTest, EndingAPausedGameGivesTheSoundBack) {
    StartWithHighScores(false);
    Play({QuietBoard()});
    Tally().goal = 100;
    scene->OnKeyDown('p');
    ASSERT_EQ(scene->GetState(), MQGameState::Paused);
    ASSERT_FALSE(sound.IsSoundEnabled());
    // Resetting to the menu while paused switches the sound back on.
    scene->ResetToMenu();
    EXPECT_TRUE(sound.IsSoundEnabled());
}

class LevelButtonTest : public PlaySceneTest {
protected:
    void SetUp() override {
        // Each button gets its own Clickable type, level0 to level9, at x = 20 * i and y = 0.
        for (int32_t i = 0; i < 10; ++i) {
            const std::string type = "level" + std::to_string(i);
            definitions.push_back("class Clickable\ntype " + type + "\n");
            sceneKeys += std::string(kLevelButtons[i]) + "Ent Clickable," + type + "\n";
            sceneKeys += std::string(kLevelButtons[i]) + "EntPos " + std::to_string(20 * i) + ",0\n";
        }
        // Started only once all ten buttons are defined.
        Start();
    }

    std::string Tooltip(int32_t set) {
        std::string text;
        // Relies on the ten level button values following MQGE_Level1Btn in order.
        scene->Element(static_cast<MQGameElement>(MQGE_Level1Btn + set))
            ->GetString(VXEntity2DGUIElement::kPropertyTooltip, &text);
        return text;
    }
    bool Disabled(int32_t set) {
        return scene->Element(static_cast<MQGameElement>(MQGE_Level1Btn + set))->IsDisabled();
    }
};

TEST_F(LevelButtonTest, SetsOpenOnlyAfterThePreviousSetAndWhenTheBoardsHoldThem) {
    // One hundred boards, so every set's levels exist.
    scene->SetBoards(std::vector<MQBoard>(100, QuietBoard()));
    scene->RefreshLevelButtons();
    EXPECT_FALSE(Disabled(0));
    EXPECT_EQ(Tooltip(0), "Click here to start from level 1");
    for (int32_t set = 1; set < 10; ++set) {
        EXPECT_TRUE(Disabled(set)) << set;
        EXPECT_EQ(Tooltip(set),
                  "You cannot start from this level yet.\r\nYou must complete the previous levels first.");
    }
    EXPECT_EQ(scene->GetSelectedSet(), 0);

    // Set 0 completed in Puzzle / Medium (row 1).
    scene->GetSetScores().entries[1][0] = 900;
    scene->RefreshLevelButtons();
    EXPECT_FALSE(Disabled(1));
    EXPECT_EQ(Tooltip(1), "Click here to start from level 10");
    EXPECT_TRUE(Disabled(2));
    // The selection moves to the newest open set; set 1 covers level indexes 9 to 18, shown to the
    // player as starting from level 10.
    EXPECT_EQ(scene->GetSelectedSet(), 1);
    EXPECT_EQ(scene->GetFirstLevel(), 9);
    EXPECT_EQ(scene->GetLastLevel(), 18);

    // Another row (Easy) knows nothing of it.
    scene->SetDifficulty(MQDifficulty::Easy);
    // Easy reads another row of the set scores, where set 0 is not completed, so set 1 locks
    // again.
    scene->RefreshLevelButtons();
    EXPECT_TRUE(Disabled(1));
    EXPECT_EQ(scene->GetSelectedSet(), 0);

    // Levels the boards file does not hold cannot be started.
    scene->SetDifficulty(MQDifficulty::Medium);
    // Five boards end before index 9, where set 1 starts, so it locks again even with set 0
    // completed.
    scene->SetBoards(std::vector<MQBoard>(5, QuietBoard()));
    scene->RefreshLevelButtons();
    EXPECT_TRUE(Disabled(1));
    EXPECT_EQ(scene->GetSelectedSet(), 0);
}

// Back from a game the set buttons come back when the door has closed, the locked ones locked at once.
TEST_F(LevelButtonTest, LockedSetsStayLockedWhileTheMenuFadesIn) {
    scene->SetBoards(std::vector<MQBoard>(100, QuietBoard()));
    for (int32_t set = 0; set < 10; ++set)
        scene->Element(static_cast<MQGameElement>(MQGE_Level1Btn + set))->SetVisible(false); // as in a game
    scene->ResetToMenu();
    int32_t ticks = 0;
    // Sets 1 to 9 must read disabled on every tick of the fade, not only once the menu is reached.
    for (; ticks < 100 && scene->GetState() != MQGameState::Menu; ++ticks) {
        Tick();
        for (int32_t set = 1; set < 10; ++set)
            EXPECT_TRUE(Disabled(set)) << "set " << set << ", tick " << ticks;
    }
    EXPECT_EQ(scene->GetState(), MQGameState::Menu);
    EXPECT_GT(ticks, 1) << "the fade takes several ticks";
    EXPECT_FALSE(Disabled(0));
}

TEST_F(LevelButtonTest, PassingTheLastLevelOfASetCompletesIt) {
    scene->SetBoards(std::vector<MQBoard>(20, QuietBoard()));
    // Index 8 is the last level of set 0, since the next level index, 9, starts set 1.
    scene->StartLevel(8);
    // The earned value, not the score, is what the set score records.
    Tally().earned = 777;
    // Making cut equal goal completes the level on the next tick.
    Tally().cut = Tally().goal;
    Tick();
    EXPECT_EQ(scene->GetLevelIndex(), 9);
    // Completing set 0 stores its earned total in row 1, column 0.
    EXPECT_EQ(scene->GetSetScores().entries[1][0], 777u);
}

TEST_F(PlaySceneTest, BoardsFileLoadsOrTheGameQuitsAfterSayingSo) {
    files.push_back({"Boards\\BoardsFree.mq", BoardsFile({QuietBoard()})});
    definitions.push_back("class VXMessageBox\ntype messagebox\n");
    Start();
    EXPECT_TRUE(scene->BoardsLoaded());
    // One quiet board plus at least one filler, since a single quiet board cannot reach the
    // required body total.
    EXPECT_GE(scene->GetBoards().size(), 2u);
    EXPECT_EQ(Rules().GetBoard().KindAt(11, 1), 1) << "board 0 shows under the menu";
    EXPECT_EQ(scene->GetDialogCount(), 0);
}

TEST_F(PlaySceneTest, MissingBoardsFileShowsTheErrorAndQuits) {
    // No boards file is added, so loading fails.
    definitions.push_back("class VXMessageBox\ntype messagebox\n");
    Start();
    EXPECT_FALSE(scene->BoardsLoaded());
    VXEntityDialogBox* box = TopDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDialogId(), MQDLG_BoardError);
    // The game quits only when the error box is closed, not when it opens.
    EXPECT_FALSE(game.quitRequested);
    box->Close(VXEntityMessageBox::kResultOK);
    // Closing with OK is what sets the quit request.
    EXPECT_TRUE(game.quitRequested);
}

} // namespace
} // namespace playscene
