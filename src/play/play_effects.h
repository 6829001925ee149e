#pragma once
// The play scene's decorations: the particle lists (jewels, shards, sparkles, sparks, dust, embers, drips,
// mist, score pop-ups), the flip animation, the cursor glow, the drawing of the board and the held stone,
// and the refresh of the scene's text fields. Every effect is a plain record in a vector, moved once per
// tick; what leaves the effects (a caught jewel, a splash in the pool, a sound) goes out through hooks so
// this file knows nothing of the scene's other elements.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "play/board.h"
#include "play/play_mode.h"
#include "render/types.h"
#include "resources/resource_cache.h"

class VXScreen2D;
class VXEntity2DGUIElement;
class VXEntity2DGUIFont;

// The pictures and palettes the play scene type loads for its effects. Image lists are held in the
// resource cache; the alpha lists are read here as 8-bit maps (the screen only keeps 16-bit images).
// Which frame of a list is which: play/art_layout.h.
struct MQPlayEffectResources {
    static constexpr const char* kTriSetFile = "Resources/Images/TriSet.img";
    static constexpr const char* kTriGlowFile = "Resources/Images/TriGlow.img";
    static constexpr const char* kTriHighlightFile = "Resources/Images/TriHighlight.img";
    static constexpr const char* kTriPiecesFile = "Resources/Images/TriPieces.img";
    static constexpr const char* kTriEyeFile = "Resources/Images/TriEye.img";
    static constexpr const char* kFogStreakFile = "Resources/Images/FogStreak.bmp";
    static constexpr const char* kDropFile = "Resources/Images/Drop.img";
    static constexpr const char* kGemsFile = "Resources/Images/Gems.img";
    static constexpr const char* kGemsAlphaFile = "Resources/Images/GemsAlpha.img";
    static constexpr const char* kTriFlipFile = "Resources/Images/TriFlip.img";
    static constexpr const char* kTriFlipAlphaFile = "Resources/Images/TriFlipAlpha.img";
    static constexpr const char* kAlphaSetFile = "Resources/Images/AlphaSet.img";
    static constexpr const char* kWaterPaletteFile = "Resources\\Images\\watersplash.pal";
    static constexpr const char* kLavaPaletteFile = "Resources\\Images\\Lava2.pal";

    MQPlayEffectResources();
    ~MQPlayEffectResources();
    MQPlayEffectResources(const MQPlayEffectResources&) = delete;
    MQPlayEffectResources& operator=(const MQPlayEffectResources&) = delete;

    // Loads what is missing (everything after Unload when reload is set). Pictures that cannot be read
    // stay absent and are simply not drawn; true when the triangle set itself is there.
    bool Load(bool reload);
    void Unload();
    bool IsLoaded() const { return loaded; }
    // The screen dropped the triangle frames (a display change): the scene type reloads.
    bool TrianglesLost() const;

    // Held while loaded; empty when absent.
    VXImageListHandle triSet;
    VXImageListHandle triGlow;
    VXImageListHandle triHighlight;
    VXImageListHandle triPieces;
    VXImageListHandle triEye;
    VXImageListHandle drop;
    VXImageListHandle gems;
    VXImageListHandle triFlip;
    VXImageHandle fogStreak;
    // Owned 8-bit maps, one per frame of the matching list (empty when the file is absent).
    std::vector<VXBitmap> alphaSet;
    std::vector<VXBitmap> gemsAlpha;
    std::vector<VXBitmap> triFlipAlpha;
    // Splash colours: [0] Puzzle (water), [1] Action (lava). Filled with a ramp when a file is absent.
    std::array<std::array<VXBitmapPaletteEntry, 256>, 2> splashColours{};

private:
    bool loaded = false;
};

// Play area in screen pixels: the board's box down to the pool surface.
struct MQPlayArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t Right() const { return left + width; }
    int32_t Bottom() const { return top + height; }
};

// Effect records: six floats each, named by what they mean in their list.
struct MQJewel {
    float x, y, vx, vy, frame, gem; // gem = kind - 1
};
struct MQScorePopup {
    float x, y, vx, vy, alpha, points;
};
struct MQShard {
    float x, y, vx, vy, frame, gem;
};
struct MQSpark {
    float x, y, vx, vy, life, unused;
};
struct MQSparkle {
    float x, y, vx, vy, life, frame;
};
struct MQDust {
    float x, y, delay, vy, alpha, frame;
};
struct MQEmber {
    float x, y, vx, vy, life, y2;
};
struct MQDrip {
    float x, y, frame, vy, sound, floorY;
};
struct MQMist {
    float x, y, vx;
};

// A cut triangle growing back from its partner; owned by the scene, drawn here.
struct MQGrowingTriangle {
    float x = 0.0f; // screen position of the frame
    float y = 0.0f;
    float growth = 0.0f;  // 0..3
    int32_t vertical = 0; // 0: grows down from the up partner, 1: grows up from the down partner
    int32_t limit = 0;
    int32_t kind = 0;
};

// What leaves the effects. Every hook may be empty.
struct MQEffectHooks {
    // A jewel reached the abacus: the scene counts a bead, ShowHint(1) and raises the jewel count.
    std::function<void()> jewelCaught;
    // Pool disturbances at a screen point, amplitude 30: a half ring where a shard goes under the surface,
    // a full ring where a drip falls in.
    std::function<void(float x, float y, float amplitude)> disturbHalf;
    std::function<void(float x, float y, float amplitude)> disturbRing;
    // Plays a named sound ("Explode", "CatchJewel", "WaterSplash", "LavaSplash", "Drip%d").
    std::function<void(const std::string& name)> playSound;
};

// The inputs of one effects tick.
struct MQEffectTick {
    float elapsedMs = 0.0f;
    MQPlayMode mode = MQPlayMode::Puzzle;
    int32_t detail = 2; // "Detail" 0..2
    MQPlayArea area;
    const MQBoard* board = nullptr;     // embers read the bottom-row timers; may be null
    float bottomTimerLength = 20000.0f; // ms, Action
};

// What DrawBoard and DrawEffects need from the scene for one frame.
struct MQPlayView {
    VXPoint origin; // board origin on screen
    float bottomTimerLength = 20000.0f;
    MQPlayMode mode = MQPlayMode::Puzzle;
    float glow = 255.0f;
    std::span<const MQGrowingTriangle> growing;
    std::span<const MQPiece> falling;
    VXEntity2DGUIFont* scoreFont = nullptr; // not owned; pop-ups are skipped without it
    std::function<void()> drawPool;         // the current pool element, between sparkles and sparks
};

class MQPlayEffects {
public:
    static constexpr float kJewelTargetX = 541.0f;
    static constexpr float kJewelTargetY = 124.0f;
    static constexpr float kGravity = 0.0003f;
    static constexpr float kShardFloorY = 420.0f;

    // Spawning; (x, y) are screen pixels of the cell's top-left (board origin + CellPos).
    // One cut triangle of kind 1-6: a jewel, three shards, 100 sparkles, "Explode".
    void SpawnCut(float x, float y, bool up, int32_t kind, const MQEffectHooks& hooks);
    void SpawnJewel(float x, float y, int32_t kind);
    void SpawnSparks(float x, float y, MQPlayMode mode);
    void SpawnDust(float cellLeft, float cellTop, bool up);
    void SpawnDrip(const MQPlayArea& area, uint32_t dripSoundCount);
    void SpawnMist(const MQPlayArea& area);
    void SpawnScorePopup(float x, float y, float points);

    // One tick outside Paused, in order: sparks, shards and sparkles, jewels, drips, mist, then in Action
    // embers and dust, then score pop-ups. Answers the number of jewels caught (refresh texts when > 0).
    int32_t Update(const MQEffectTick& tick, const MQEffectHooks& hooks);
    void UpdateScorePopups(float elapsedMs);
    bool JewelsInFlight() const { return !jewels.empty(); }
    // Any particle still moving (the scene waits for these before some messages).
    bool Busy() const;
    void Clear();

    // Flip animation of the held stone; kinds of its two halves.
    void StartFlip(int32_t upperKind, int32_t lowerKind);
    void UpdateFlip(float elapsedMs);
    bool IsFlipping() const { return flipping; }
    int32_t FlipFrameUpper() const;
    int32_t FlipFrameLower() const;

    // Cursor glow 160..255 at 100 units per second, turning at the ends.
    void UpdateGlow(float elapsedMs);
    float GetGlow() const { return glow; }

    // Drawing (screen locked by the callers of the stamps inside).
    // Every coloured cell from "TriSet" through "AlphaSet", plus the timer glow of crumbling cells.
    void DrawBoard(VXScreen2D& screen, const MQPlayEffectResources& res, const MQBoard& board,
                   const MQPlayView& view) const;
    // Growing triangles, falling stones, jewels, embers, shards and sparkles, the pool, sparks, drips,
    // mist, score pop-ups.
    void DrawEffects(VXScreen2D& screen, const MQPlayEffectResources& res, const MQPlayView& view) const;
    // The cursor mask's rim from "TriHighlight" at (col, row), on the board's cells only: green when the
    // action is possible, else red.
    void DrawHighlight(VXScreen2D& screen, const MQPlayEffectResources& res, const MQPiece& cursor,
                       int32_t col, int32_t row, bool possible, const MQPlayView& view) const;
    // The held stone at the mouse plus its offsets, or the flip frames while flipping.
    void DrawHeld(VXScreen2D& screen, const MQPlayEffectResources& res, const MQPiece& held,
                  const VXPoint& mouse) const;

    // The lists, for the scene's checks and for tests.
    std::vector<MQJewel> jewels;
    std::vector<MQScorePopup> popups;
    std::vector<MQShard> shards;
    std::vector<MQSpark> sparks;
    std::vector<MQSparkle> sparkles;
    std::vector<MQDust> dust;
    std::vector<MQEmber> embers;
    std::vector<MQDrip> drips;
    std::vector<MQMist> mist;

private:
    void UpdateSparks(const MQEffectTick& tick);
    void UpdateShards(const MQEffectTick& tick, const MQEffectHooks& hooks);
    void UpdateSparkles(const MQEffectTick& tick);
    int32_t UpdateJewels(const MQEffectTick& tick, const MQEffectHooks& hooks);
    void UpdateDrips(const MQEffectTick& tick, const MQEffectHooks& hooks);
    void UpdateMist(const MQEffectTick& tick);
    void SpawnEmbers(const MQEffectTick& tick);
    void UpdateEmbers(const MQEffectTick& tick);
    void UpdateDust(const MQEffectTick& tick);

    uint32_t shardsLanded = 0; // every third one splashes audibly
    bool flipping = false;
    float flipUpper = 0.0f; // frame counters 0..5
    float flipLower = 0.0f;
    int32_t flipBaseUpper = 0;
    int32_t flipBaseLower = 0;
    float glow = 255.0f;
    float glowDirection = -1.0f;
};

// The scene's text fields. Formatting is separate from applying so it can be checked without elements.
struct MQPlayTextValues {
    uint32_t shownScore = 0;
    int32_t playOrderEntry = 0; // the board index of the current level
    uint32_t jewelCount = 0;
    uint32_t goal = 0;
};
struct MQPlayTexts {
    std::string score;         // "ScoreTxt"
    std::string level;         // "LevelTxt"
    std::string triCur;        // "TriCurTxt"
    std::string triGoal;       // "TriGoalTxt"
    std::string abacusTooltip; // "Abacus"
};
// Any of these may be null; the text elements are set through their text property, the abacus through
// its tooltip.
struct MQPlayTextElements {
    VXEntity2DGUIElement* score = nullptr;
    VXEntity2DGUIElement* level = nullptr;
    VXEntity2DGUIElement* triCur = nullptr;
    VXEntity2DGUIElement* triGoal = nullptr;
    VXEntity2DGUIElement* abacus = nullptr;
};
MQPlayTexts MQFormatPlayTexts(const MQPlayTextValues& values);
void MQRefreshPlayTexts(const MQPlayTextValues& values, const MQPlayTextElements& elements);
