#pragma once
// "MQGameScene": the one play scene. It shows the main menu (mode, difficulty, starting set), plays the
// levels of the boards file one after another and conducts the flow between levels and games. The rules
// are play_rules (MQPlayRules) and the scene's side of them game_scene_rules.cpp; the menu and level flow
// is game_scene_flow.cpp, the tick and the input game_scene.cpp; effects and drawing are play_effects.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/named_elements.h"
#include "gui/scene.h"
#include "play/board.h"
#include "play/play_effects.h"
#include "play/play_rules.h"
#include "resources/resource_cache.h"

class MQEntityAbacus;
class MQEntityMenuDoor;
class MQEntityParticleEffect;
class VXEntityDialogBox;
struct VXSoundEntry;

// The named elements of the scene's definition ("<Name>Ent", "<Name>EntPos", "<Name>EntPriority").
enum MQGameElement : int32_t {
    MQGE_LeftPillar,
    MQGE_RightPillar,
    MQGE_TopBeam,
    MQGE_LeftCorner,
    MQGE_RightCorner,
    MQGE_PlayArea,
    MQGE_SideBar,
    MQGE_Abacus,
    MQGE_LavaPool,
    MQGE_FirePool,
    MQGE_Erosion,
    MQGE_Formation,
    MQGE_Completed,
    MQGE_Paused,
    MQGE_WebBtn,
    MQGE_PauseBtn,
    MQGE_OptionsBtn,
    MQGE_EndGameBtn,
    MQGE_ActionBtn,
    MQGE_PuzzleBtn,
    MQGE_StartModeBtn,
    MQGE_EasyBtn,
    MQGE_MediumBtn,
    MQGE_HardBtn,
    MQGE_RandomBtn,
    MQGE_HighScoresBtn,
    MQGE_QuitBtn,
    MQGE_Level1Btn, // level buttons 0..9 follow in order
    MQGE_Level10Btn,
    MQGE_Level20Btn,
    MQGE_Level30Btn,
    MQGE_Level40Btn,
    MQGE_Level50Btn,
    MQGE_Level60Btn,
    MQGE_Level70Btn,
    MQGE_Level80Btn,
    MQGE_Level90Btn,
    MQGE_MenuBackground,
    MQGE_ScoreTxt,
    MQGE_LevelTxt,
    MQGE_TriCurTxt,
    MQGE_TriGoalTxt,
    MQGE_Ver,
    MQGE_FrmRateTxt,
    MQGE_Count
};

// The sounds of the scene's definition: key = sound name, value = file name. "Drip1", "Drip2", ... follow.
enum MQGameSound : int32_t {
    MQGS_WaterSplash,
    MQGS_WaterSplashBig,
    MQGS_LavaSplash,
    MQGS_Explode,
    MQGS_HitStone,
    MQGS_Flipping,
    MQGS_Dissolve,
    MQGS_Formation,
    MQGS_CatchJewel,
    MQGS_OpenDoor,
    MQGS_CloseDoor,
    MQGS_PickupStone,
    MQGS_PlaceStone,
    MQGS_Count
};

// States of the play scene. While Playing, the rules have their own phase (MQPlayPhase).
enum class MQGameState : int32_t {
    Restart,
    Playing,
    Paused,
    NextLevel,
    GameOver,
    Menu,
    SetStart,
    LevelEnd,
    LevelIntro,
    LevelDone,
    MenuDoor,
    Opening,
    Starting,
    Warning,
    Finished,
};

// What the cursor shows on the wall: nothing (the pointer is off the wall, or no whole stone is under it),
// a green rim where a click lifts or drops the stone, a red one where it cannot.
enum class MQCursorMark : int32_t { None, Possible, Impossible };

// Dialog ids the scene opens or answers.
enum MQGameDialog : int32_t {
    MQDLG_Hint = 0,
    MQDLG_Quit = 1,
    MQDLG_GameOver = 2,
    MQDLG_Options = 3,
    MQDLG_NextLevel = 4,
    MQDLG_CatchUp = 5,
    MQDLG_Warning = 6,
    MQDLG_BoardError = 7,
    MQDLG_EndGame = 8,
    MQDLG_WebPage = 9, // no browser could be opened; the box shows the address, closing it does nothing
};

// Best earned score per completed set, row = difficulty + 4 x mode. It lives for the run only: the load
// and save operations take a path and keep nothing on disk, so every run starts with only set 0 open.
struct MQSetScoreTable {
    static constexpr int32_t kRows = 8;
    static constexpr int32_t kSets = 10;
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
    void Clear() { entries = {}; }
    std::array<std::array<uint32_t, kSets>, kRows> entries{};
};

class MQEntityGameScene;

class MQEntityGameSceneType : public VXEntityTypeOf<MQEntityGameScene, VXEntity2DSceneType> {
public:
    static const char* const kElementNames[MQGE_Count];
    static const char* const kSoundNames[MQGS_Count];

    explicit MQEntityGameSceneType(VXEntityDefinition& definition);
    ~MQEntityGameSceneType() override;

    // Null when the definition lacks the element or it did not load.
    VXEntity2DGUIElement* GetElement(MQGameElement which);
    // The "ScoreFontEnt" (or "ScoreFont", a font definition's name) font; null when absent.
    VXEntity2DGUIElement* GetScoreFont() const { return scoreFont.get(); }
    // False when the definition lacks the sound or it did not load.
    bool PlaySound(MQGameSound which);
    bool PlayDrip(int32_t index);
    int32_t GetDripCount() const { return static_cast<int32_t>(dripFiles.size()); }
    // The cache entry of a sound (null when absent); lets tests tell sounds apart.
    VXSoundEntry* GetSound(MQGameSound which) const { return sounds[static_cast<size_t>(which)].get(); }
    // The pictures of the effects and the board.
    MQPlayEffectResources& GetEffectResources() { return effectResources; }

private:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;
    static bool PlayEntry(const VXSoundEntry* entry);

    VXNamedElements namedElements; // every element but the pools, by its name in kElementNames
    // The two pools are drawn by the play field between the effects, so they stay out of the element
    // list the base scene draws; the scene updates them itself. [0] "LavaPool", [1] "FirePool".
    std::array<VXSceneElement, 2> pools;
    std::array<VXEntity2DGUIElement*, MQGE_Count> named{}; // into the elements; not owned
    VXEntityRef scoreFontRef;                              // "ScoreFontEnt" or "font,<ScoreFont>"
    std::unique_ptr<VXEntity2DGUIElement> scoreFont;
    std::array<std::string, MQGS_Count> soundFiles;
    std::array<VXSoundHandle, MQGS_Count> sounds; // held while loaded
    std::vector<std::string> dripFiles;           // "Drip1", "Drip2", ... until one is missing
    std::vector<VXSoundHandle> drips;             // held while loaded
    MQPlayEffectResources effectResources;
};

// The scene keeps the flow and the input; the rules of play are an MQPlayRules it drives once per tick
// and hears back from (game_scene_rules.cpp).
class MQEntityGameScene : public VXEntity2DScene, private MQPlayRulesListener {
public:
    static constexpr int32_t kPlayAreaX = 60;
    static constexpr int32_t kPlayAreaY = 58;
    static constexpr int32_t kPlayAreaWidth = 352;
    static constexpr int32_t kPlayAreaHeight = MQPlayRules::kPoolSurface; // down to the pool surface
    static constexpr const char* kBoardsFile = "Boards\\BoardsFree.mq";
    static constexpr const char* kSetScoresFile = "SetScores.mq";

    explicit MQEntityGameScene(VXEntityBaseType* type);
    ~MQEntityGameScene() override;

    bool Update(float elapsedMs) override;
    void DrawTop() override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnMouseDown(const VXPoint& point, int32_t button) override;
    bool OnKeyDown(int32_t key) override;
    bool OnDialogClose(VXEntityDialogBox* dialog) override;

    // Plays level `index` of the boards; past the last one the game is Finished.
    void StartLevel(int32_t index);
    // Plays these boards, in order, in place of the boards file's.
    void SetBoards(std::vector<MQBoard> levels);
    void SetMode(MQPlayMode newMode);
    // Also shows it on the menu's difficulty toggle.
    void SetDifficulty(MQDifficulty newDifficulty);
    void RefreshLevelButtons();
    void ResetToMenu();

    MQEntityGameSceneType* GetGameType() const { return static_cast<MQEntityGameSceneType*>(type); }
    VXEntity2DGUIElement* Element(MQGameElement which) const { return GetGameType()->GetElement(which); }

    MQGameState GetState() const { return state; }
    // Playing with the board still: the player may move.
    bool IsWaitingForPlayer() const {
        return state == MQGameState::Playing && rules.GetPhase() == MQPlayPhase::Waiting;
    }
    MQPlayMode GetMode() const { return mode; }
    MQDifficulty GetDifficulty() const { return difficulty; }
    int32_t GetLevelIndex() const { return levelIndex; }
    // The set chosen in the menu and the levels it starts and ends with.
    int32_t GetSelectedSet() const { return selectedSet; }
    int32_t GetFirstLevel() const { return firstLevel; }
    int32_t GetLastLevel() const { return lastLevel; }
    const std::vector<MQBoard>& GetBoards() const { return boards; }
    bool BoardsLoaded() const { return boardsLoaded; }
    MQSetScoreTable& GetSetScores() { return setScores; }
    MQPlayRules& GetRules() { return rules; }
    const MQPlayRules& GetRules() const { return rules; }
    const MQPlayEffects& GetEffects() const { return effects; }
    // The cell under the mouse, its mask that of the held stone.
    const MQPiece& GetCursor() const { return cursor; }
    // The mark drawn at the cursor now: none unless the player may move and no dialog is open.
    MQCursorMark GetCursorMark() const {
        return IsWaitingForPlayer() && !modal ? cursorMark : MQCursorMark::None;
    }

private:
    // Tick parts (game_scene.cpp).
    void PlayingStep(float elapsedMs);
    void UpdateCursor();
    // The wall, or the row of pixels just above it that still reaches row 0.
    bool IsOverBoard(const VXPoint& pointer) const;
    MQCursorMark MarkAtCursor(const VXPoint& pointer) const;
    void GoalCheck();
    void ScoreRoll(float elapsedMs);
    void UpdatePausedBanner();
    void BoardMouseDown(int32_t button);
    void FlipHeld();

    // Flow (game_scene_flow.cpp).
    void StartGame();
    void SelectSet(int32_t set);
    void ShowHint(int32_t hint);
    // Whether set i of the current row may be started: set 0 always, others once set i - 1 is completed
    // and the boards file holds the set's first level.
    bool IsSetOpen(int32_t set) const;
    bool MenuMouseDown(const VXPoint& point);
    bool MenuMouseUp(const VXPoint& point);
    void StartFromMenu();
    void TogglePause();
    void LeavePauseSilence();
    void OpenOptions();
    void LevelEnd();
    void FinishLevel();
    // The effect reset, given a picture of the board as it stands, shown and started with its sound;
    // false when the scene has no such element.
    bool StartBoardEffect(MQGameElement which, MQGameSound sound);
    // True once the effect has stopped running (or is absent); it is hidden then.
    bool BoardEffectDone(MQGameElement which);
    MQEntityParticleEffect* BoardEffect(MQGameElement which) const;
    void GameOver();
    void PrepareHighScore(bool won);
    void FlowStep(float elapsedMs);
    void OpeningStep(float elapsedMs);
    void SetStartStep();
    bool EffectsSettled() const;
    bool JewelsInFlight() const;
    std::unique_ptr<VXEntityDialogBox> CreateCentredDialog(const std::string& className,
                                                           const std::string& typeName, bool inPlayArea);
    bool OpenCentredDialog(const std::string& className, const std::string& typeName, int32_t id,
                           bool inPlayArea);
    void SwitchToScene(const char* className, const char* typeName);
    void ShowGameElements(bool show);
    void ShowLevelButtons(bool show);
    void RefreshTexts();
    bool IsClickOn(MQGameElement which, const VXPoint& point) const;
    // The menu and the door's way to and from it: no board is played, and there is nothing to pause.
    static bool IsMenuState(MQGameState which);
    MQEntityAbacus* Abacus() const;
    MQEntityMenuDoor* Door() const;
    int32_t ScoreRow() const { return static_cast<int32_t>(difficulty) + 4 * static_cast<int32_t>(mode); }

    // The scene's side of the effects (game_scene_effects.cpp).
    MQEffectHooks Hooks();
    MQPlayArea PlayArea() const;
    MQPlayView View();
    void DrawPlayField();
    // The board at the picture's origin, in the frames the screen shows it with.
    void DrawBoardInto(VXImage& picture);
    void DrawPool();
    VXEntity2DGUIElement* CurrentPool() const;
    void DisturbPool(float x, float y, float amplitude, bool fullRing);

    // What the rules report, turned into effects, sounds and hints (game_scene_rules.cpp).
    void GroupScored(float x, float y, uint32_t points) override;
    void TriangleCut(float x, float y, bool up, int32_t kind) override;
    void TriangleCrumbled(float x, float y, bool up) override;
    void CrumbleNear() override;
    void StoneLanded() override;
    void StoneSplashed(float x, float y) override;
    void StoneSank(float x) override;

    MQPlayRules rules{{kPlayAreaX, kPlayAreaY}, this};
    std::vector<MQBoard> boards; // the boards file, loaded once
    std::vector<int32_t> playOrder;
    int32_t levelIndex = 0;
    int32_t selectedSet = 0;
    int32_t firstLevel = 0;
    int32_t lastLevel = 8;
    MQPlayMode mode = MQPlayMode::Puzzle;
    MQDifficulty difficulty = MQDifficulty::Medium;
    MQGameState state = MQGameState::Finished;
    MQGameState savedState = MQGameState::Playing; // restored when the pause ends
    bool stillShown = false; // the last tick showed a still menu or box, drawn whole since it appeared
    MQGameState stillState = MQGameState::Finished; // the state of that tick: a new state is drawn whole
    uint32_t shownScore = 0;
    uint32_t jewelCount = 0;
    MQPiece cursor{7, 6};
    MQCursorMark cursorMark = MQCursorMark::None;
    bool warned = false;
    std::array<bool, 6> hints{};
    MQPlayEffects effects; // particles, flip animation and cursor glow
    float dripTimer = 0.0f;
    float mistTimer = 0.0f;
    bool doorDustThrown = false; // the closing door has thrown its dust once
    MQSetScoreTable setScores;
    bool boardsLoaded = false;
};
