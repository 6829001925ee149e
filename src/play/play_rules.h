#pragma once
// The rules of play as plain state: the board, the stone the player holds, the cut, regrow and fall
// queues with their timers, the crumbling bottom row of Action mode, and the score, chain and goal. The
// play scene drives it once per tick, draws what it holds and turns what it reports into effects and
// sounds; nothing here knows of entities, elements or sounds.

#include <cstdint>
#include <optional>
#include <vector>

#include "play/board.h"
#include "play/play_effects.h"
#include "play/play_mode.h"
#include "render/types.h"

// What the rules are busy with; the player moves only while they wait.
enum class MQPlayPhase : int32_t {
    Waiting,   // the board is still
    Cutting,   // a scored group goes, one triangle at a time
    Reforming, // the cut triangles grow back from their partners
    Falling,   // stones without support fall until they land or sink
};

// The running counts: score and earned last a game, the others a level.
struct MQPlayTally {
    uint32_t score = 0;  // the game's total
    uint32_t earned = 0; // earned in play since the game started
    uint32_t goal = 0;   // triangles to cut in this level
    uint32_t cut = 0;    // triangles cut in this level
    int32_t chain = 0;   // groups cut since the last lift or drop, 0..4
};

// What the rules report while they run, in screen pixels. Every method may be left as it is.
class MQPlayRulesListener {
public:
    virtual ~MQPlayRulesListener() = default;
    // A group scored these points; (x, y) is its centre.
    virtual void GroupScored(float, float, uint32_t) {}
    // A coloured triangle (kind 1-6) was cut; (x, y) is its cell's top-left.
    virtual void TriangleCut(float, float, bool, int32_t) {}
    // A bottom triangle crumbled (Action); a down triangle takes the up triangle above along, reported
    // after it.
    virtual void TriangleCrumbled(float, float, bool) {}
    // An occupied bottom cell has less than five seconds left; reported every tick for every such cell.
    virtual void CrumbleNear() {}
    // A falling stone settled on the board.
    virtual void StoneLanded() {}
    // A falling stone reached the pool; (x, y) is the surface above its column.
    virtual void StoneSplashed(float, float) {}
    // A falling stone sank out of sight in the Puzzle pool at x.
    virtual void StoneSank(float) {}
};

class MQPlayRules {
public:
    static constexpr int32_t kPoolSurface = 364; // pixels below the board origin
    static constexpr float kFallSpeed = 250.0f;  // pixels per second at the start of a fall

    // origin: the board's top-left on the screen. The listener may be null; it must outlive the rules.
    explicit MQPlayRules(VXPoint origin, MQPlayRulesListener* listener = nullptr);

    // The goal of a level with this many triangles; Random takes the estimate instead.
    static uint32_t GoalFor(uint32_t triangles, uint32_t estimate, MQPlayMode mode, MQDifficulty difficulty);

    // Level `level` (0-based) on a copy of layout: the queues emptied, nothing held, a check due, the goal
    // set. Puzzle fixes the bottom row; Action starts its crumble timers shorter on later levels.
    void StartLevel(const MQBoard& layout, int32_t level, MQPlayMode mode, MQDifficulty difficulty);
    // The goal is reached: the held stone goes and what is still cut no longer grows back.
    void EndLevel();
    // Nothing scored and no goal, as before a game.
    void ClearScore();

    // The player's moves, while the rules wait. Lift takes the stone under the cursor mask at (col, row);
    // Drop puts the held stone there. Both end the chain; false when the move is not possible.
    bool Lift(int32_t col, int32_t row, const MQPiece& mask);
    bool Drop(int32_t col, int32_t row);
    // Turns the held stone over; false when nothing is held.
    bool FlipHeld();

    // A tick while waiting, in this order: the bottom row's timers (Action; true when a cell crumbled),
    // then, after any change, the check for a group to cut or stones to fall. Stones loosened by a crumble
    // wait a little before they fall. A check that finds nothing ends the chain.
    bool CrumbleStep(float elapsedMs);
    void CheckBoard(bool crumbled);
    // A tick of the cutting, regrowing or falling; nothing while waiting.
    void Step(float elapsedMs);

    // Scores a group with the current chain and lengthens the chain.
    void AddPoints(const std::vector<MQGroupCell>& group);
    // The board was changed from outside: check it on the next tick.
    void BoardChanged() { recheck = true; }

    bool GoalReached() const { return tally.cut >= tally.goal; }
    // No kind can make a group of four any more, counting the held stone.
    bool NoGroupPossible() const;
    // Triangles the level may still give, counting those cut and the held stone.
    uint32_t EstimateReachable() const;

    MQPlayPhase GetPhase() const { return phase; }
    MQPlayMode GetMode() const { return mode; }
    MQBoard& GetBoard() { return board; }
    const MQBoard& GetBoard() const { return board; }
    MQPlayTally& GetTally() { return tally; }
    const MQPlayTally& GetTally() const { return tally; }
    // Null when nothing is held.
    const MQPiece* GetHeld() const { return held ? &*held : nullptr; }
    const std::vector<MQGroupCell>& GetCutQueue() const { return cutQueue; }
    const std::vector<MQGroupCell>& GetReformQueue() const { return reformQueue; }
    const std::vector<MQGrowingTriangle>& GetGrowing() const { return reforming; }
    const std::vector<MQPiece>& GetFalling() const { return falling; }
    float GetBottomTimerLength() const { return bottomTimerLength; } // ms

private:
    bool GroupCheck();
    bool FallCheck(float startDelay);
    void CuttingStep(float elapsedMs);
    void CutCell(const MQGroupCell& cell);
    void ReformingStep(float elapsedMs);
    void GrowReforming(float elapsedMs);
    void FallingStep(float elapsedMs);
    // True when the stone has left play (landed or sunk).
    bool MoveFalling(MQPiece& stone, float elapsedMs);

    VXPoint origin;
    MQPlayRulesListener* listener;
    MQBoard board;
    MQPlayMode mode = MQPlayMode::Puzzle;
    MQPlayPhase phase = MQPlayPhase::Waiting;
    MQPlayTally tally;
    std::optional<MQPiece> held;
    bool recheck = false;
    bool levelDone = false;
    float bottomTimerLength = 20000.0f;
    float cutTimer = 0.0f;
    float reformTimer = 0.0f;
    std::vector<MQGroupCell> cutQueue;
    std::vector<MQGroupCell> reformQueue;
    std::vector<MQGrowingTriangle> reforming;
    std::vector<MQPiece> falling;
};
