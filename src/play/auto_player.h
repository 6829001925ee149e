#pragma once
// The play rules at board level, without timing or effects (groups are cut, cut halves regrow from their
// partners, unsupported stones fall or sink into the pool as in Puzzle mode), and a small automatic
// player on top of them. The level checker of the content pipeline and the tests play levels with it.

#include "play/board.h"
#include "play/play_mode.h"

#include <cstdint>
#include <vector>

// Triangles a level asks for, from its starting board (before the bottom row is fixed).
uint32_t MQLevelGoal(const MQBoard& start, MQDifficulty difficulty, MQPlayMode mode);

// Puzzle mode fixes every occupied up triangle of the bottom row at level start.
void MQFixBottomRow(MQBoard& board);

// What one settling of the board did.
struct MQCascade {
    uint32_t cut = 0;          // triangles cut
    uint32_t groups = 0;       // groups cut
    uint32_t largestGroup = 0; // triangles in the largest group
    uint32_t sunk = 0;         // stones lost to the pool
};

// The first group of four or more in row-major order, empty when there is none.
std::vector<MQGroupCell> MQFindFirstGroup(const MQBoard& board);
// Every unsupported stone falls until it rests or sinks; repeated until nothing moves. True when any
// stone fell.
bool MQSettleFalls(MQBoard& board, MQCascade& cascade);
// Cuts the first group and regrows its cut halves from their partners; false when there is no group.
bool MQCutFirstGroup(MQBoard& board, MQCascade& cascade);
// Groups and falls in the order the play scene takes them, until the board is quiet.
MQCascade MQResolve(MQBoard& board);
// No stone would fall and no group of four or more is present.
bool MQIsStable(const MQBoard& board);

struct MQMove {
    int32_t liftCol = 0;
    int32_t liftRow = 0; // the stone's up half
    bool flip = false;
    int32_t dropCol = 0;
    int32_t dropRow = 0;
    uint32_t cut = 0; // triangles the move cuts, lifting and dropping together
};

// The best move: the most triangles cut, else the drop that makes the largest same-colour patch for a
// later move. False when no stone can be lifted and dropped at all.
bool MQFindMove(const MQBoard& board, MQMove& move);
// Lifts, lets the board settle, flips, drops and lets it settle again. False (board unchanged) when the
// move is not possible on this board.
bool MQApplyMove(MQBoard& board, const MQMove& move, MQCascade& cascade);

struct MQPlayResult {
    bool won = false;
    uint32_t goal = 0;
    uint32_t cut = 0;
    uint32_t moves = 0;
};

// Plays a level in Puzzle mode from its starting board until the goal is reached, no group is possible
// any more, no move is found or maxMoves moves are made.
MQPlayResult MQPlayLevel(const MQBoard& start, MQDifficulty difficulty, uint32_t maxMoves);
