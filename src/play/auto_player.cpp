/*
 * Plays a level without a player by trying every lift and drop of a held stone and keeping the
 * move that cuts most. MQResolve does the work for both: it cuts the first group of four or more
 * cells, lets unsupported stones fall, and repeats until neither changes the board, adding the
 * counts to an MQCascade. MQFindMove and MQApplyMove run the same sequence on a copy of the board:
 * lift, erase, resolve, optional flip, drop, resolve. MQPlayLevel fixes the bottom row, resolves
 * the start board, then applies moves until the goal is met, the move limit is reached, or no
 * group is possible.
 */
#include "play/auto_player.h"

#include "play/play_rules.h"

#include <algorithm>

namespace {

// The stone the player holds: up half over down half.
MQPiece StoneMask() {
    // Both the search and MQApplyMove start from this mask, so a lift takes the same shape in
    // each.
    MQPiece stone(1, 2);
    stone.ResetToStoneMask();
    return stone;
}

// A stone cleared off the board while it falls: its column, the row of its down half, and both
// halves' kinds, either of which may be empty.
struct FallingStone {
    int32_t col = 0;
    int32_t downRow = 0;
    int32_t upper = 0;
    int32_t lower = 0;
};

// Drops one stone down its column to the first free position where its down half is supported. It
// passes through taken cells rather than overwrite them, and sinks below the bottom row.
void DropStone(MQBoard& board, const FallingStone& stone, MQCascade& cascade) {
    // Steps a whole stone's height at a time. The starting position is tested too, so a stone that
    // the stones dropped before it now hold up lands where it was.
    for (int32_t down = stone.downRow; down < kMQBoardRows; down += 2) {
        const bool free = board.KindAt(down, stone.col) == kMQKindEmpty &&
                          board.KindAt(down - 1, stone.col) == kMQKindEmpty;
        if (!free || !board.IsSupported(stone.col, down)) continue;
        // Only kinds above zero are written, so an empty half leaves its cell empty.
        if (stone.upper > 0) board.SetKind(down - 1, stone.col, stone.upper);
        if (stone.lower > 0) board.SetKind(down, stone.col, stone.lower);
        return;
    }
    // A stone that finds no place is counted as sunk and not put back.
    ++cascade.sunk;
}

} // namespace

uint32_t MQLevelGoal(const MQBoard& start, MQDifficulty difficulty, MQPlayMode mode) {
    return MQPlayRules::GoalFor(start.CountTriangles(), start.EstimateObtainable(), mode, difficulty);
}

void MQFixBottomRow(MQBoard& board) {
    const int32_t row = kMQBoardRows - 1;
    for (int32_t col = 0; col < kMQBoardCols; ++col) {
        // Only up cells of the last row become kMQKindFixed; its down cells keep their kind.
        if (MQIsUpCell(row, col) && board.KindAt(row, col) != kMQKindEmpty)
            board.SetKind(row, col, kMQKindFixed);
    }
}

std::vector<MQGroupCell> MQFindFirstGroup(const MQBoard& board) {
    // A cell already seen in a smaller group would only find that group again.
    bool seen[kMQBoardCells] = {};
    std::vector<MQGroupCell> group;
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            // Cells are scanned row by row from the top, so the group returned holds the first
            // qualifying cell in that order.
            if (board.KindAt(row, col) == kMQKindEmpty || seen[row * kMQBoardCols + col]) continue;
            group.clear();
            board.FindGroup(col, row, group);
            // Only groups of four or more cells count; the cells of smaller ones are marked seen.
            if (group.size() > 3) return group;
            for (const MQGroupCell& cell : group) seen[cell.row * kMQBoardCols + cell.col] = true;
        }
    }
    group.clear();
    return group;
}

bool MQCutFirstGroup(MQBoard& board, MQCascade& cascade) {
    const std::vector<MQGroupCell> group = MQFindFirstGroup(board);
    if (group.empty()) return false;
    ++cascade.groups;
    cascade.cut += static_cast<uint32_t>(group.size());
    cascade.largestGroup = std::max(cascade.largestGroup, static_cast<uint32_t>(group.size()));
    for (const MQGroupCell& cell : group) board.SetKind(cell.row, cell.col, kMQKindEmpty);
    // Every cut cell is empty before the first one regrows, so a stone cut whole stays gone and a cut
    // half takes the colour of the half that is left.
    for (const MQGroupCell& cell : group) {
        // The partner is the other half of the same stone: the row below an up cell, the row above
        // a down cell.
        const int32_t partnerRow = cell.up ? cell.row + 1 : cell.row - 1;
        const int32_t partner = board.KindAt(partnerRow, cell.col);
        if (partner != kMQKindEmpty) board.SetKind(cell.row, cell.col, partner);
    }
    return true;
}

// In each sweep every unsupported stone is cleared first, then all are dropped in the order found;
// a stone that lands can hold up those dropped after it. Landing can leave other stones
// unsupported, so sweeps repeat until one finds none. Returns whether anything fell.
bool MQSettleFalls(MQBoard& board, MQCascade& cascade) {
    bool anyFell = false;
    for (;;) {
        // Bottom rows first, as the fall check makes them, so lower stones land before those above.
        std::vector<FallingStone> falling;
        for (int32_t row = kMQBoardRows - 1; row >= 0; --row) {
            for (int32_t col = 0; col < kMQBoardCols; ++col) {
                // Only down cells are tested; each carries its whole stone, with the upper half at
                // row - 1.
                if (MQIsUpCell(row, col) || board.KindAt(row, col) < 1 || board.IsSupported(col, row))
                    continue;
                // An empty upper half stays empty: a lone down triangle falls alone.
                falling.push_back({col, row, board.KindAt(row - 1, col), board.KindAt(row, col)});
                board.SetKind(row - 1, col, kMQKindEmpty);
                board.SetKind(row, col, kMQKindEmpty);
            }
        }
        if (falling.empty()) return anyFell;
        anyFell = true;
        for (const FallingStone& stone : falling) DropStone(board, stone, cascade);
    }
}

// Each cut is followed by settling, so the next search sees the board after the fall. A cut whose
// falling stones complete another group adds a second group to the same cascade.
MQCascade MQResolve(MQBoard& board) {
    MQCascade cascade;
    for (;;) {
        if (MQCutFirstGroup(board, cascade)) {
            MQSettleFalls(board, cascade);
            continue;
        }
        if (!MQSettleFalls(board, cascade)) return cascade;
    }
}

bool MQIsStable(const MQBoard& board) {
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            if (!MQIsUpCell(row, col) && board.KindAt(row, col) >= 1 && !board.IsSupported(col, row))
                return false;
        }
    }
    // Stable means nothing would fall and no group of four or more is waiting; the fall scan runs
    // before the group search.
    return MQFindFirstGroup(board).empty();
}

namespace {

// Size of the same-colour patch a dropped stone joins, for choosing a move that cuts nothing yet.
uint32_t Patch(const MQBoard& board, int32_t col, int32_t row) {
    // Takes the larger group through either half of the placed stone; it serves only to break ties
    // between moves that cut equally.
    uint32_t largest = 0;
    for (int32_t r = row; r <= row + 1; ++r) {
        if (board.KindAt(r, col) < 1) continue;
        std::vector<MQGroupCell> group;
        board.FindGroup(col, r, group);
        largest = std::max(largest, static_cast<uint32_t>(group.size()));
    }
    return largest;
}

} // namespace

bool MQFindMove(const MQBoard& board, MQMove& move) {
    const MQPiece stone = StoneMask();
    bool found = false;
    uint32_t bestCut = 0, bestPatch = 0;
    for (int32_t liftRow = 0; liftRow < kMQBoardRows - 1; ++liftRow) {
        for (int32_t liftCol = 0; liftCol < kMQBoardCols; ++liftCol) {
            if (!MQIsUpCell(liftRow, liftCol) || !board.CanPlaceAt(liftCol, liftRow, stone, MQPLACE_LIFT))
                continue;
            MQBoard lifted = board;
            MQPiece held = stone;
            lifted.LiftInto(liftCol, liftRow, held);
            // The lift is resolved on its own first, since taking a stone can leave others
            // unsupported or open a group; that cut is added to each drop's.
            lifted.EraseUnder(liftCol, liftRow, held);
            const uint32_t liftCut = MQResolve(lifted).cut;
            // Flipping a stone of one colour gives the same stone, so it is tried only when the
            // halves differ.
            const bool twoColours = held.Entry(0, 0).kind != held.Entry(1, 0).kind;
            for (int32_t flip = 0; flip <= (twoColours ? 1 : 0); ++flip) {
                MQPiece turned = held;
                if (flip) turned.Flip();
                // Only positions where the stone rests: one dropped in the air falls to such a place anyway.
                for (int32_t row = 0; row < kMQBoardRows - 1; ++row) {
                    for (int32_t col = 0; col < kMQBoardCols; ++col) {
                        if (!MQIsUpCell(row, col) || !lifted.CanPlaceAt(col, row, turned, MQPLACE_DROP) ||
                            !lifted.IsSupported(col, row + 1))
                            continue;
                        MQBoard dropped = lifted;
                        dropped.PlacePiece(col, row, turned);
                        const uint32_t patch = Patch(dropped, col, row);
                        const uint32_t cut = liftCut + MQResolve(dropped).cut;
                        // A larger total cut wins. On equal cut the larger patch wins, building
                        // towards a later cut. On a full tie the first position in scan order is
                        // kept.
                        if (found && (cut < bestCut || (cut == bestCut && patch <= bestPatch))) continue;
                        found = true;
                        bestCut = cut;
                        bestPatch = patch;
                        move = MQMove{liftCol, liftRow, flip != 0, col, row, cut};
                    }
                }
            }
        }
    }
    return found;
}

bool MQApplyMove(MQBoard& board, const MQMove& move, MQCascade& cascade) {
    MQPiece held = StoneMask();
    // Works on a copy: if the lift or the drop is refused, board and cascade are left untouched.
    // The drop is checked only after the lift has resolved, as in the search.
    if (!board.CanPlaceAt(move.liftCol, move.liftRow, held, MQPLACE_LIFT)) return false;
    MQBoard next = board;
    next.LiftInto(move.liftCol, move.liftRow, held);
    next.EraseUnder(move.liftCol, move.liftRow, held);
    MQCascade total = MQResolve(next);
    if (move.flip) held.Flip();
    if (!next.CanPlaceAt(move.dropCol, move.dropRow, held, MQPLACE_DROP)) return false;
    next.PlacePiece(move.dropCol, move.dropRow, held);
    const MQCascade dropped = MQResolve(next);
    // The two cascades merge: counts add and largestGroup takes the maximum.
    total.cut += dropped.cut;
    total.groups += dropped.groups;
    total.largestGroup = std::max(total.largestGroup, dropped.largestGroup);
    total.sunk += dropped.sunk;
    board = next;
    cascade = total;
    return true;
}

MQPlayResult MQPlayLevel(const MQBoard& start, MQDifficulty difficulty, uint32_t maxMoves) {
    MQPlayResult result;
    // The goal is taken from the start board before the bottom row is fixed, in Puzzle mode.
    result.goal = MQLevelGoal(start, difficulty, MQPlayMode::Puzzle);
    MQBoard board = start;
    MQFixBottomRow(board);
    // Groups already on the start board are cut before any move and count toward the goal.
    result.cut = MQResolve(board).cut;
    while (result.cut < result.goal && result.moves < maxMoves && !board.NoGroupPossible(nullptr)) {
        MQMove move;
        MQCascade cascade;
        // When no move is found or one cannot be applied, play ends with the moves made so far;
        // won is judged on the cut alone.
        if (!MQFindMove(board, move) || !MQApplyMove(board, move, cascade)) break;
        ++result.moves;
        result.cut += cascade.cut;
    }
    result.won = result.cut >= result.goal;
    return result;
}
