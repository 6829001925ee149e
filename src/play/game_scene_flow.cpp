// The play scene as main menu and conductor of a game: mode, difficulty and set selection, the start of a
// game behind the menu door, pause, level end, game over with its pending high score, and the dialogs.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "base/globals.h"
#include "base/random.h"
#include "engine/event.h"
#include "engine/game.h"
#include "entity/registry.h"
#include "game/options.h"
#include "game/web_page.h"
#include "gui/button.h"
#include "gui/dialog_box.h"
#include "gui/dialog_scene.h"
#include "gui/message_box.h"
#include "gui/text.h"
#include "gui/toggle_button.h"
#include "play/abacus.h"
#include "play/art_layout.h"
#include "play/board_file.h"
#include "play/catch_up_setup.h"
#include "play/formation.h"
#include "play/game_scene.h"
#include "play/menu_door.h"
#include "play/options_setup.h"
#include "scores/high_score_state.h"
#include "sound/sound_manager.h"

namespace {

// Runs the play scene as a state machine from the main menu through a game and back again.
// FlowStep is called on each step and advances the state: Opening closes the menu door and fades
// the menu in, Starting waits for the menu to fade out, and SetStart opens the door and may put up
// the catch-up box. The level states wait for flying jewels and board effects before FinishLevel
// starts the next level or ends the game. Mouse handlers and dialog closes change the state
// through ResetToMenu, StartFromMenu, StartGame and TogglePause. The set score table's current row
// decides which level sets are open, and it is saved whenever a set is completed.
constexpr const char* kLockedTooltip =
    "You cannot start from this level yet.\r\nYou must complete the previous levels first.";
constexpr const char* kGameOverText =
    "Game Over!\r\nThere are not enough triangles\r\nremaining to complete the level.";
constexpr const char* kEndGameText = "Are you sure you want\r\nto end your game?";
constexpr const char* kBoardErrorText = "Error loading board file.\r\nCheck log file and reinstall game.";

// Shown in the menu; faded out when a game starts and back in when the door is down again.
constexpr MQGameElement kMenuButtons[] = {MQGE_PuzzleBtn,    MQGE_ActionBtn, MQGE_MediumBtn,
                                          MQGE_StartModeBtn, MQGE_RandomBtn, MQGE_HighScoresBtn,
                                          MQGE_QuitBtn,      MQGE_Ver,       MQGE_WebBtn};

// The side bar's counts and the game's buttons: the menu shows none of them. They go at once when the
// scene turns to the menu, before the door moves, and fade in with the start of a game.
constexpr MQGameElement kGameElements[] = {MQGE_ScoreTxt,   MQGE_LevelTxt, MQGE_TriCurTxt,
                                           MQGE_TriGoalTxt, MQGE_PauseBtn, MQGE_EndGameBtn};

// Set 0 maps to MQGE_Level1Btn and each later set to the element that follows it in the
// enumeration.
MQGameElement LevelButton(int32_t set) {
    return static_cast<MQGameElement>(MQGE_Level1Btn + set);
}

// Levels are zero-based: set 0 starts at level 0 and set s at 10s-1, so set 2 starts at index 19,
// which the menu calls level 20.
int32_t FirstLevelOf(int32_t set) {
    return set == 0 ? 0 : 10 * set - 1;
}

// Set s ends at 10s+8 and set 9 at 99, so set 0 holds nine levels, set 9 holds eleven and each
// other set holds ten.
int32_t LastLevelOf(int32_t set) {
    return set == 9 ? 99 : 10 * set + 8;
}

// The scene inside the catch-up box, when the box holds one.
// The scene a dialog box hosts, as the interface its class code promises; null when it hosts another.
template <typename Setup> Setup* HostedSceneOf(VXEntityDialogBox* box, uint32_t classCode) {
    auto* dialogScene = dynamic_cast<VXEntityDialogScene*>(box);
    VXEntity2DScene* inner = dialogScene != nullptr ? dialogScene->GetScene() : nullptr;
    // The scene's class code must match as well as its C++ type.
    if (inner == nullptr || !inner->GetType()->IsA(classCode)) return nullptr;
    return dynamic_cast<Setup*>(inner);
}

} // namespace

bool MQSetScoreTable::Load(const std::string&) {
    return true;
}

bool MQSetScoreTable::Save(const std::string&) const {
    return true;
}

// ---- construction ----

MQEntityGameScene::MQEntityGameScene(VXEntityBaseType* type) : VXEntity2DScene(type) {
    cursor.ResetToStoneMask();
    // A failed load still lets the scene build; closing the error box quits the game.
    boardsLoaded = LoadBoards(kBoardsFile, boards);
    if (!boardsLoaded) ShowMessageBox(kBoardErrorText, MQDLG_BoardError, VXEntityMessageBox::kButtonOK);
    // The first board is copied into the rules before any level starts; with no boards nothing is
    // copied.
    if (!boards.empty()) rules.GetBoard().CopyCellsFrom(boards[0]);
    setScores.Clear();
    setScores.Load(kSetScoresFile);
    // Mode and difficulty are set before ResetToMenu, so their buttons show the defaults from the
    // first menu on.
    SetMode(MQPlayMode::Puzzle);
    SetDifficulty(MQDifficulty::Medium);
    if (VXEntity2DGUIElement* version = Element(MQGE_Ver))
        version->SetString(VXEntity2DGUIText::kPropertyText, TESSARINE_VERSION);
    ResetToMenu();
}

MQEntityGameScene::~MQEntityGameScene() {
    // The set score table is written back when the scene goes away, besides the save made on each
    // completed set.
    setScores.Save(kSetScoresFile);
}

// ---- menu ----

bool MQEntityGameScene::IsClickOn(MQGameElement which, const VXPoint& point) const {
    return VXAcceptsClick(Element(which), point);
}

bool MQEntityGameScene::IsSetOpen(int32_t set) const {
    // Set 0 is always open; set s opens once set s-1 has a nonzero entry in the current score row
    // and set s's first level exists, e.g. set 3 needs entry 2 and more than 29 boards.
    if (set == 0) return true;
    if (set < 0 || set >= MQSetScoreTable::kSets) return false;
    const int32_t row = std::clamp(ScoreRow(), 0, MQSetScoreTable::kRows - 1);
    // A set whose levels the boards file does not hold stays closed.
    return setScores.entries[static_cast<size_t>(row)][static_cast<size_t>(set - 1)] != 0 &&
           FirstLevelOf(set) < static_cast<int32_t>(boards.size());
}

bool MQEntityGameScene::MenuMouseDown(const VXPoint& point) {
    // Both mode buttons must exist before either is tested.
    const bool modeButtons = Element(MQGE_PuzzleBtn) != nullptr && Element(MQGE_ActionBtn) != nullptr;
    std::optional<MQPlayMode> chosen;
    if (modeButtons && IsClickOn(MQGE_PuzzleBtn, point)) {
        chosen = MQPlayMode::Puzzle;
    } else if (modeButtons && IsClickOn(MQGE_ActionBtn, point)) {
        chosen = MQPlayMode::Action;
    }
    if (chosen) {
        SetMode(*chosen);
        RefreshLevelButtons();
        return true;
    }
    if (IsClickOn(MQGE_StartModeBtn, point)) {
        StartFromMenu();
        return true;
    }
    if (IsClickOn(MQGE_HighScoresBtn, point)) {
        SwitchToScene("MQHighScoresScene", "highscores");
        return true;
    }
    if (IsClickOn(MQGE_QuitBtn, point)) {
        if (VXGame* game = VXGetGame()) game->RequestQuit();
        return true;
    }
    if (IsClickOn(MQGE_WebBtn, point)) {
        MQOpenMakerWebPage(*this, MQDLG_WebPage);
        return true;
    }
    // A click on a locked set's button is swallowed without changing the selection.
    for (int32_t set = 0; set < MQSetScoreTable::kSets; ++set) {
        if (!IsClickOn(LevelButton(set), point)) continue;
        if (IsSetOpen(set)) SelectSet(set);
        return true;
    }
    // Every press in the menu counts as handled, whether or not it hit a button.
    return true;
}

bool MQEntityGameScene::MenuMouseUp(const VXPoint& point) {
    // The options button answers in every state, in the menu and during a game.
    if (IsClickOn(MQGE_OptionsBtn, point)) {
        OpenOptions();
        return true;
    }
    if (state == MQGameState::Menu) {
        VXEntity2DGUIElement* toggle = Element(MQGE_MediumBtn);
        if (toggle != nullptr && IsClickOn(MQGE_MediumBtn, point)) {
            // The toggle's state after the click is read, starting from the current difficulty.
            int32_t chosen = static_cast<int32_t>(difficulty);
            toggle->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &chosen);
            // Random is a Puzzle-only difficulty.
            if (mode == MQPlayMode::Action && chosen == static_cast<int32_t>(MQDifficulty::Random)) {
                chosen = static_cast<int32_t>(MQDifficulty::Easy);
                toggle->SetInt(VXEntity2DGUIToggleButton::kPropertyState, chosen);
            }
            const bool changed = chosen != static_cast<int32_t>(difficulty);
            // The clamp keeps any toggle state within 0 to Random.
            difficulty =
                static_cast<MQDifficulty>(std::clamp(chosen, 0, static_cast<int32_t>(MQDifficulty::Random)));
            // The level buttons are refreshed only when the difficulty really changed.
            if (changed) RefreshLevelButtons();
            return true;
        }
        // Other releases in the menu are reported as unhandled.
        return false;
    }
    if (IsClickOn(MQGE_EndGameBtn, point)) {
        // With a modal dialog up, the end-game button does nothing but still counts as handled.
        if (!modal)
            ShowMessageBox(kEndGameText, MQDLG_EndGame,
                           VXEntityMessageBox::kButtonYes | VXEntityMessageBox::kButtonNo);
        return true;
    }
    if (IsClickOn(MQGE_PauseBtn, point)) {
        TogglePause();
        return true;
    }
    return false;
}

void MQEntityGameScene::SelectSet(int32_t set) {
    set = std::clamp(set, 0, MQSetScoreTable::kSets - 1);
    for (int32_t i = 0; i < MQSetScoreTable::kSets; ++i) {
        VXEntity2DGUIElement* button = Element(LevelButton(i));
        // Locked sets other than the chosen one are skipped; RefreshLevelButtons has already
        // released them.
        if (button == nullptr || (i != set && i > 0 && !IsSetOpen(i))) continue;
        button->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, i == set ? 1 : 0);
    }
    selectedSet = set;
    firstLevel = FirstLevelOf(set);
    lastLevel = LastLevelOf(set);
    // Choosing a set also moves the level about to be played to that set's first level.
    levelIndex = firstLevel;
}

void MQEntityGameScene::RefreshLevelButtons() {
    for (int32_t i = 0; i < MQSetScoreTable::kSets; ++i) {
        VXEntity2DGUIElement* button = Element(LevelButton(i));
        if (button == nullptr) continue;
        if (!IsSetOpen(i)) {
            button->SetDisabled(true);
            button->SetString(VXEntity2DGUIElement::kPropertyTooltip, kLockedTooltip);
            button->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, 0);
            continue;
        }
        button->SetDisabled(false);
        // Tooltips number levels from 1: set 4 reads level 40, which is index 39, FirstLevelOf(4).
        button->SetString(VXEntity2DGUIElement::kPropertyTooltip,
                          "Click here to start from level " + std::to_string(i == 0 ? 1 : 10 * i));
    }
    const int32_t row = std::clamp(ScoreRow(), 0, MQSetScoreTable::kRows - 1);
    int32_t chosen = 0;
    // While the last set has no completion entry in this row, the highest open set becomes the
    // selection; once the last set has been completed, the selection starts again at set 0.
    if (setScores.entries[static_cast<size_t>(row)][MQSetScoreTable::kSets - 1] == 0) {
        for (int32_t i = MQSetScoreTable::kSets - 1; i >= 1; --i) {
            if (IsSetOpen(i)) {
                chosen = i;
                break;
            }
        }
    }
    SelectSet(chosen);
}

void MQEntityGameScene::SetMode(MQPlayMode newMode) {
    mode = newMode;
    // The chosen mode's button stays down, from the first menu on.
    const bool puzzle = mode == MQPlayMode::Puzzle;
    if (VXEntity2DGUIElement* button = Element(MQGE_PuzzleBtn))
        button->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, puzzle ? 1 : 0);
    if (VXEntity2DGUIElement* button = Element(MQGE_ActionBtn))
        button->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, puzzle ? 0 : 1);
    // Each mode shows only its own pool, which is also the one CurrentPool picks.
    if (VXEntity2DGUIElement* lava = Element(MQGE_LavaPool)) lava->SetVisible(mode == MQPlayMode::Puzzle);
    if (VXEntity2DGUIElement* fire = Element(MQGE_FirePool)) fire->SetVisible(mode == MQPlayMode::Action);
}

void MQEntityGameScene::SetDifficulty(MQDifficulty newDifficulty) {
    difficulty = newDifficulty;
    if (VXEntity2DGUIElement* toggle = Element(MQGE_MediumBtn))
        toggle->SetInt(VXEntity2DGUIToggleButton::kPropertyState, static_cast<int32_t>(difficulty));
}

void MQEntityGameScene::SetBoards(std::vector<MQBoard> levels) {
    boards = std::move(levels);
    // The play order becomes the identity, e.g. three boards give {0, 1, 2}.
    playOrder.resize(boards.size());
    for (size_t i = 0; i < playOrder.size(); ++i) playOrder[i] = static_cast<int32_t>(i);
}

void MQEntityGameScene::ShowHint(int32_t hint) {
    if (hint < 0 || hint >= static_cast<int32_t>(hints.size())) return;
    // A hint is skipped when hints are off in the options, when it was already shown this game, or
    // while a modal dialog is up.
    if (MQGetOptions().showHints == 0 || !hints[static_cast<size_t>(hint)] || modal) return;
    // Each hint is shown once per game; one whose box is not defined has not been shown.
    if (OpenCentredDialog("HintBoxMQ", "hint" + std::to_string(hint + 1), MQDLG_Hint, false))
        hints[static_cast<size_t>(hint)] = false;
}

// A dialog centred in the play area horizontally and on the screen vertically (or in the play area both
// ways); null when its type is not defined.
std::unique_ptr<VXEntityDialogBox> MQEntityGameScene::CreateCentredDialog(const std::string& className,
                                                                          const std::string& typeName,
                                                                          bool inPlayArea) {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr) return nullptr;
    auto box =
        VXEntityCast<VXEntityDialogBox>(registry->CreateEntity(className, typeName, VXClassCode("DLGB")));
    if (box == nullptr) return nullptr;
    VXRect rect;
    box->GetRect(&rect);
    // Example: a dialog 200 high in a play area 400 high gets y = kPlayAreaY + 100; the x at the
    // next line is centred the same way in the play area's width.
    const int32_t y =
        inPlayArea ? kPlayAreaY + (kPlayAreaHeight - rect.Height()) / 2 : (480 - rect.Height()) / 2;
    box->SetPos({kPlayAreaX + (kPlayAreaWidth - rect.Width()) / 2, y});
    return box;
}

// False when the dialog's type is not defined.
bool MQEntityGameScene::OpenCentredDialog(const std::string& className, const std::string& typeName,
                                          int32_t id, bool inPlayArea) {
    std::unique_ptr<VXEntityDialogBox> box = CreateCentredDialog(className, typeName, inPlayArea);
    if (box == nullptr) return false;
    // AddDialog takes ownership of the box.
    AddDialog(id, std::move(box), DefaultDialogCallback, nullptr, true);
    return true;
}

void MQEntityGameScene::OpenOptions() {
    // No options box opens over another modal dialog.
    if (modal) return;
    std::unique_ptr<VXEntityDialogBox> box = CreateCentredDialog("VXDialogScene", "optionsbox", false);
    if (box == nullptr) return;
    if (auto* options = HostedSceneOf<MQOptionsSetup>(box.get(), VXClassCode("MQOP"))) {
        // The door coming down after a game belongs to the menu: that game has ended.
        const bool menuShowing =
            state == MQGameState::Menu || state == MQGameState::MenuDoor || state == MQGameState::Opening;
        options->SetInGame(!menuShowing);
        options->Refresh();
    }
    AddDialog(MQDLG_Options, std::move(box), DefaultDialogCallback, nullptr, true);
}

bool MQEntityGameScene::OnDialogClose(VXEntityDialogBox* dialog) {
    if (dialog == nullptr) return true;
    const int32_t result = dialog->GetResult();
    switch (dialog->GetDialogId()) {
    case MQDLG_Quit:
        // Yes on the quit box leaves the program from the menu, but from anywhere else it only
        // ends the game.
        if (result == VXEntityMessageBox::kResultYes) {
            if (state == MQGameState::Menu) {
                if (VXGame* game = VXGetGame()) game->RequestQuit();
            } else {
                ResetToMenu();
            }
        }
        break;
    case MQDLG_GameOver:
        // Game over always goes on to the high scores.
        SwitchToScene("MQHighScoresScene", "highscores");
        break;
    case MQDLG_Options:
        // Confirming the options ends any game in progress and returns to the menu.
        if (result == VXEntityMessageBox::kResultOK) {
            levelIndex = 0;
            ResetToMenu();
        }
        break;
    case MQDLG_NextLevel:
        // The next level starts whatever button closed the box.
        state = MQGameState::Playing;
        StartLevel(levelIndex + 1);
        break;
    case MQDLG_CatchUp:
        // The game starts from the selected set's first level whatever the catch-up box returned.
        StartGame();
        break;
    case MQDLG_Warning:
        // Only result 1 from the warning box ends the game for the high scores; any other result
        // goes on playing.
        if (result == 1) SwitchToScene("MQHighScoresScene", "highscores");
        break;
    case MQDLG_BoardError:
        // A board error box ends the program however it is closed.
        if (VXGame* game = VXGetGame()) game->RequestQuit();
        break;
    case MQDLG_EndGame:
        if (result == VXEntityMessageBox::kResultYes) {
            levelIndex = 0;
            ResetToMenu();
        }
        break;
    default:
        break;
    }
    // Every close is reported as handled.
    return true;
}

// A scene that is not defined (the high score and level-end scenes may be missing) cannot be switched to;
// the game then goes back to the menu instead of waiting for a switch that never comes.
void MQEntityGameScene::SwitchToScene(const char* className, const char* typeName) {
    // Sound is given back first, while the state still reads Paused.
    LeavePauseSilence();
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    VXGame* game = VXGetGame();
    // When the registry, the game or the scene's type is missing, the game returns to the menu at
    // level 0.
    if (registry == nullptr || game == nullptr || registry->FindType(className, typeName) == nullptr) {
        levelIndex = 0;
        ResetToMenu();
        return;
    }
    game->RequestScene(className, typeName, -1);
}

// ---- game start ----

void MQEntityGameScene::StartFromMenu() {
    // The menu buttons fade out over 500; FlowStep's Starting case waits for the puzzle button to
    // reach alpha 0 before moving on to SetStart.
    for (MQGameElement which : kMenuButtons) {
        if (VXEntity2DGUIElement* element = Element(which)) element->FadeOut(500.0f);
    }
    ShowGameElements(true);
    state = MQGameState::Starting;
}

void MQEntityGameScene::StartGame() {
    // Every hint can be shown again in the new game.
    hints.fill(true);
    playOrder.resize(boards.size());
    // The play order is rebuilt as the identity for each game.
    for (size_t i = 0; i < playOrder.size(); ++i) playOrder[i] = static_cast<int32_t>(i);
    StartLevel(firstLevel);
}

// The set buttons never fade: they go with the menu when the door opens for a game and come back whole
// when it has closed. Showing an element enables it, so the locked ones are locked again at once.
void MQEntityGameScene::ShowLevelButtons(bool show) {
    for (int32_t set = 0; set < MQSetScoreTable::kSets; ++set) {
        if (VXEntity2DGUIElement* button = Element(LevelButton(set))) button->SetVisible(show);
    }
    if (show) RefreshLevelButtons();
}

// A hidden element is disabled too; the fade enables it again with its first step.
void MQEntityGameScene::ShowGameElements(bool show) {
    for (MQGameElement which : kGameElements) {
        VXEntity2DGUIElement* element = Element(which);
        if (element == nullptr) continue;
        if (show) {
            element->FadeIn(500.0f);
        } else {
            element->SetVisible(false);
        }
    }
    // The pause button is released both when showing and when hiding, so a new game never starts
    // with it down.
    if (VXEntity2DGUIElement* pause = Element(MQGE_PauseBtn))
        pause->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, 0);
}

// Pause silences the sound; every way out of a paused game must give it back.
void MQEntityGameScene::LeavePauseSilence() {
    // It acts only while the state still reads Paused, so callers must call it before they change
    // the state.
    if (state != MQGameState::Paused) return;
    if (VXSoundManager* sound = VXGetSoundManager()) sound->SetSoundEnabled(MQGetOptions().soundOn != 0);
}

void MQEntityGameScene::TogglePause() {
    VXSoundManager* sound = VXGetSoundManager();
    if (state != MQGameState::Paused) {
        // The state before the pause is kept for the return and for DrawTop while paused.
        savedState = state;
        state = MQGameState::Paused;
        if (sound != nullptr) sound->SetSoundEnabled(false);
    } else {
        state = savedState;
        if (sound != nullptr) sound->SetSoundEnabled(MQGetOptions().soundOn != 0);
    }
    if (VXEntity2DGUIElement* pause = Element(MQGE_PauseBtn))
        pause->SetUInt(VXEntity2DGUIButton::kPropertyStuckDown, state == MQGameState::Paused ? 1 : 0);
}

void MQEntityGameScene::SetStartStep() {
    MQEntityMenuDoor* door = Door();
    // Without a door, the game starts in the first SetStart step.
    if (door == nullptr) {
        ShowLevelButtons(false);
        StartGame();
        return;
    }
    switch (door->GetState()) {
    case MQEntityMenuDoor::kOpen:
        // Starting from the first level needs no catch-up box; a later set first offers the box,
        // and closing it starts the game.
        if (firstLevel == 0) {
            StartGame();
        } else if (!OpenCentredDialog("VXDialogScene", "catchupbox", MQDLG_CatchUp, true)) {
            StartGame(); // without its box the game starts at once
        } else if (auto* catchUp =
                       HostedSceneOf<MQCatchUpSetup>(GetDialog(dialogCount - 1), VXClassCode("MQCU"))) {
            // The box just added is the last dialog; it gets the one-based first level, the set,
            // the score to fill and the current row's set entries.
            const auto row = static_cast<size_t>(std::clamp(ScoreRow(), 0, MQSetScoreTable::kRows - 1));
            catchUp->Setup(firstLevel + 1, selectedSet, &rules.GetTally().score,
                           setScores.entries[row].data());
        }
        break;
    case MQEntityMenuDoor::kOpening:
        // While the door opens, the step just waits.
        break;
    default:
        // A closed or closing door is opened; later steps see it opening and then open.
        ShowLevelButtons(false);
        door->Open();
        GetGameType()->PlaySound(MQGS_OpenDoor);
        break;
    }
}

// ---- opening and the menu ----

void MQEntityGameScene::OpeningStep(float elapsedMs) {
    MQEntityMenuDoor* door = Door();
    // A missing door counts as closed, so the menu appears at once and the door is never touched
    // below.
    const int32_t doorState = door != nullptr ? door->GetState() : MQEntityMenuDoor::kClosed;
    if (doorState == MQEntityMenuDoor::kClosed) {
        for (MQGameElement which : kMenuButtons) {
            if (VXEntity2DGUIElement* element = Element(which)) element->FadeIn(500.0f);
        }
        ShowLevelButtons(true);
        if (VXGame* game = VXGetGame()) game->PlayMusic(1, 2000.0f);
        state = MQGameState::MenuDoor;
        return;
    }
    if ((doorState == MQEntityMenuDoor::kOpen || doorState == MQEntityMenuDoor::kOpening) &&
        elapsedMs > 0.0f) {
        // Only a step with elapsed time starts the close, and each close allows the dust to be
        // thrown again.
        door->Close();
        GetGameType()->PlaySound(MQGS_CloseDoor);
        doorDustThrown = false;
    }
    // Dust is thrown once per close, when the door's offset passes 360 while it is closing: 30
    // puffs spread across the play area's width along its bottom edge.
    if (door->GetState() == MQEntityMenuDoor::kClosing && door->GetOffset() > 360.0f && !doorDustThrown) {
        doorDustThrown = true;
        VXRandom& random = VXGetRandom();
        for (int32_t i = 0; i < 30; ++i) {
            const auto x =
                static_cast<float>(kPlayAreaX + static_cast<int32_t>(random.Random(kPlayAreaWidth)));
            const auto y =
                static_cast<float>(kPlayAreaY + kPlayAreaHeight + static_cast<int32_t>(random.Random(5)));
            effects.SpawnDust(x - 16.0f, y - static_cast<float>(kMQCellHeight), true);
        }
    }
}

void MQEntityGameScene::ResetToMenu() {
    LeavePauseSilence();
    // Opening makes FlowStep close the door and then fade the menu in.
    state = MQGameState::Opening;
    rules.ClearScore();
    jewelCount = 0;
    levelIndex = 0;
    shownScore = 0;
    if (MQEntityAbacus* abacus = Abacus()) {
        abacus->SetBeads(0);
        // The beads fade from their current alpha, e.g. alpha 255 gives a rate of -0.255.
        abacus->beadFadeRate = -static_cast<float>(abacus->beadAlpha) / 1000.0f;
    }
    // A game left while the board dissolves or forms leaves nothing of it over the door.
    for (MQGameElement which : {MQGE_Erosion, MQGE_Formation}) {
        if (MQEntityParticleEffect* effect = BoardEffect(which)) {
            effect->Reset();
            effect->SetVisible(false);
        }
    }
    // The buttons and texts are refreshed with the cleared counters before the game elements are
    // hidden.
    RefreshLevelButtons();
    RefreshTexts();
    ShowGameElements(false);
    for (MQGameElement banner : {MQGE_Completed, MQGE_Paused}) {
        if (VXEntity2DGUIElement* element = Element(banner)) element->SetVisible(false);
    }
    // The mist, which EffectsSettled does not check, is cleared here.
    effects.mist.clear();
    doorDustThrown = false;
}

// ---- level end and game over ----

// Reached once the last jewel has landed, so the counter shows the goal when the banner comes.
void MQEntityGameScene::LevelEnd() {
    // The banner fades in only when hidden or fully transparent, so a banner already showing is
    // not restarted.
    if (VXEntity2DGUIElement* banner = Element(MQGE_Completed);
        banner != nullptr && (!banner->IsVisible() || banner->GetAlpha() == 0)) {
        banner->SetVisible(true);
        banner->SetAlpha(0);
        banner->FadeIn(200.0f);
    }
    rules.EndLevel();
    cursor.ResetToStoneMask();
    if (MQEntityAbacus* abacus = Abacus())
        abacus->beadFadeRate = -static_cast<float>(abacus->beadAlpha) / 1000.0f;
    // With an erosion effect, the LevelEnd state waits for it to finish; without one, the level
    // finishes now.
    if (StartBoardEffect(MQGE_Erosion, MQGS_Dissolve)) {
        state = MQGameState::LevelEnd;
        return;
    }
    FinishLevel();
}

void MQEntityGameScene::FinishLevel() {
    // A set counts as completed when its last level is passed, on the way to the next set as well as at
    // the end of the game, so the later sets can be started from the menu in this run.
    for (int32_t set = 0; set < MQSetScoreTable::kSets; ++set) {
        // Example: passing level 18, the last of set 1, writes set 1's entry, which opens set 2.
        if (LastLevelOf(set) != levelIndex) continue;
        const int32_t row = std::clamp(ScoreRow(), 0, MQSetScoreTable::kRows - 1);
        uint32_t& entry = setScores.entries[static_cast<size_t>(row)][static_cast<size_t>(set)];
        // The entry keeps the best earned value and is at least 1, so a completion that earned
        // nothing still counts as nonzero for IsSetOpen.
        entry = std::max(entry, std::max(rules.GetTally().earned, 1u));
        setScores.Save(kSetScoresFile);
    }
    // When more boards remain, the next level starts at once, after hint 5 if that hint is still
    // due.
    if (levelIndex + 1 < static_cast<int32_t>(boards.size())) {
        ShowHint(5);
        state = MQGameState::Playing;
        StartLevel(levelIndex + 1);
        return;
    }
    // After the last board the game is won.
    PrepareHighScore(true);
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry != nullptr && registry->FindType("MQCongratsScene", "congrats") != nullptr) {
        SwitchToScene("MQCongratsScene", "congrats");
    } else {
        // Without the congratulations scene the game goes on to the high scores directly.
        SwitchToScene("MQHighScoresScene", "highscores");
    }
}

void MQEntityGameScene::GameOver() {
    state = MQGameState::GameOver;
    // The game-over box waits in FlowStep until the effects have settled.
    PrepareHighScore(false);
}

void MQEntityGameScene::PrepareHighScore(bool won) {
    const uint32_t score = rules.GetTally().score;
    MQGetPendingHighScore() =
        std::make_unique<MQHighScore>(score, levelIndex + 1, static_cast<int32_t>(difficulty),
                                      static_cast<int32_t>(mode), MQGetLastHighScoreName());
    std::array<std::string, 2>& lines = MQGetCongratulationLines();
    lines[0] = (won ? "Congratulations! You won the game and scored " : "Congratulations! You scored ") +
               std::to_string(score) + " points!";
    lines[1].clear();
}

bool MQEntityGameScene::EffectsSettled() const {
    // The mist is not checked.
    return effects.jewels.empty() && effects.shards.empty() && effects.sparks.empty() && effects.dust.empty();
}

bool MQEntityGameScene::JewelsInFlight() const {
    return effects.JewelsInFlight();
}

MQEntityParticleEffect* MQEntityGameScene::BoardEffect(MQGameElement which) const {
    return dynamic_cast<MQEntityParticleEffect*>(Element(which));
}

bool MQEntityGameScene::StartBoardEffect(MQGameElement which, MQGameSound sound) {
    MQEntityParticleEffect* effect = BoardEffect(which);
    // Without the effect element the caller skips its waiting state.
    if (effect == nullptr) return false;
    effect->Reset();
    // The effect's picture receives a drawing of the current board, which the effect then plays
    // from.
    if (VXImage* picture = effect->GetPicture()) DrawBoardInto(*picture);
    effect->SetVisible(true);
    effect->Start();
    GetGameType()->PlaySound(sound);
    return true;
}

bool MQEntityGameScene::BoardEffectDone(MQGameElement which) {
    MQEntityParticleEffect* effect = BoardEffect(which);
    // A missing effect counts as done; a finished one is hidden.
    if (effect != nullptr && effect->IsRunning()) return false;
    if (effect != nullptr) effect->SetVisible(false);
    return true;
}

MQEntityAbacus* MQEntityGameScene::Abacus() const {
    return dynamic_cast<MQEntityAbacus*>(Element(MQGE_Abacus));
}

MQEntityMenuDoor* MQEntityGameScene::Door() const {
    return dynamic_cast<MQEntityMenuDoor*>(Element(MQGE_MenuBackground));
}

// ---- the state step ----

void MQEntityGameScene::FlowStep(float elapsedMs) {
    switch (state) {
    case MQGameState::Playing:
        // In the Waiting phase the player acts and the cursor is the arrow; in other phases the
        // rules run their own step.
        if (rules.GetPhase() == MQPlayPhase::Waiting) {
            PlayingStep(elapsedMs);
            SetCursorFrame(MQArt::kCursorArrowFrame);
        } else {
            rules.Step(elapsedMs);
        }
        break;
    case MQGameState::Paused:
    case MQGameState::Menu:
        SetCursorFrame(MQArt::kCursorArrowFrame);
        break;
    case MQGameState::GameOver:
        if (EffectsSettled()) {
            // The dialog count before and after tells whether the box was added.
            const int32_t before = dialogCount;
            ShowMessageBox(kGameOverText, MQDLG_GameOver, VXEntityMessageBox::kButtonOK);
            // Without a message box the game still goes on to the high scores.
            if (dialogCount == before) SwitchToScene("MQHighScoresScene", "highscores");
        }
        break;
    case MQGameState::SetStart:
        SetStartStep();
        break;
    case MQGameState::LevelEnd:
        if (BoardEffectDone(MQGE_Erosion)) FinishLevel();
        break;
    case MQGameState::LevelIntro:
        if (BoardEffectDone(MQGE_Formation)) state = MQGameState::Playing;
        break;
    case MQGameState::LevelDone:
        // Jewels still flying keep the level open; LevelEnd then starts the erosion, and
        // FinishLevel follows once the erosion is done.
        if (!JewelsInFlight()) LevelEnd();
        break;
    case MQGameState::MenuDoor:
        // The menu takes input only once the puzzle button has fully faded in, or at once when
        // that button is missing.
        if (VXEntity2DGUIElement* puzzle = Element(MQGE_PuzzleBtn);
            puzzle == nullptr || puzzle->GetAlpha() >= 255) {
            state = MQGameState::Menu;
            RefreshLevelButtons();
        }
        break;
    case MQGameState::Opening:
        OpeningStep(elapsedMs);
        break;
    case MQGameState::Starting:
        // The door opens only after the menu has faded out completely, and the music is stopped
        // over 5000.
        if (VXEntity2DGUIElement* puzzle = Element(MQGE_PuzzleBtn);
            puzzle == nullptr || puzzle->GetAlpha() <= 0) {
            if (VXGame* game = VXGetGame()) game->StopMusic(5000.0f);
            state = MQGameState::SetStart;
        }
        break;
    case MQGameState::Warning:
        if (EffectsSettled()) {
            OpenCentredDialog("VXDialogScene", "warningbox", MQDLG_Warning, true);
            // The warning box opens once, and play continues beneath it.
            state = MQGameState::Playing;
        }
        break;
    case MQGameState::Restart:
        // Restart plays the current level again.
        state = MQGameState::Playing;
        StartLevel(levelIndex);
        break;
    default:
        break;
    }
}
