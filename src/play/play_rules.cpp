// The rules of play: finding and scoring groups, cutting them one triangle at a time, regrowing the cut
// halves, stones falling and landing or sinking, the crumbling bottom row, and the setup of a level with
// its goal.

#include "play/play_rules.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"

namespace {

constexpr float kActionInterval = 25.0f; // ms between two cut or regrown triangles
constexpr float kPuzzleInterval = 50.0f;
constexpr float kFallRowDelay = 50.0f;      // each higher row of falling stones starts this much later
constexpr float kCrumbleFallDelay = 400.0f; // stones loosened by a crumble hang a moment first
constexpr float kStepPixels = 14.0f;        // a fall never skips a cell

MQPlayRulesListener& Unheard() {
    static MQPlayRulesListener unheard;
    return unheard;
}

} // namespace

MQPlayRules::MQPlayRules(VXPoint origin, MQPlayRulesListener* listener)
    : origin(origin), listener(listener != nullptr ? listener : &Unheard()) {}

uint32_t MQPlayRules::GoalFor(uint32_t triangles, uint32_t estimate, MQPlayMode mode,
                              MQDifficulty difficulty) {
    uint32_t result = 0;
    switch (difficulty) {
    case MQDifficulty::Easy:
        result = (triangles / 2 / 10 + 1) * 10;
        break;
    case MQDifficulty::Medium:
        // Integer percent so 85 % of 100 is exactly 85.
        result = (triangles * 85 / 100 / 10) * 10;
        break;
    case MQDifficulty::Hard:
        result = (triangles / 10 + 1) * 10;
        break;
    default:
        result = estimate;
        break;
    }
    if (mode == MQPlayMode::Action) result = result * 3 / 4;
    return result;
}

void MQPlayRules::StartLevel(const MQBoard& layout, int32_t level, MQPlayMode newMode,
                             MQDifficulty difficulty) {
    mode = newMode;
    board.CopyCellsFrom(layout);
    phase = MQPlayPhase::Waiting;
    cutQueue.clear();
    reformQueue.clear();
    reforming.clear();
    falling.clear();
    recheck = true;
    tally.cut = 0;
    tally.chain = 0;
    held.reset();
    // Counted before the bottom row is fixed, so a Puzzle goal includes its up triangles.
    tally.goal = GoalFor(board.CountTriangles(), board.EstimateObtainable(), mode, difficulty);
    levelDone = false;

    if (mode == MQPlayMode::Puzzle) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            MQBoardCell* cell = board.At(kMQBoardRows - 1, col);
            if (cell->up && cell->kind > 0) cell->kind = kMQKindFixed;
        }
    } else {
        const float later = static_cast<float>(std::min(level, 30));
        bottomTimerLength = (1.0f - later / 30.0f * 0.4f) * 20000.0f;
    }
}

void MQPlayRules::EndLevel() {
    levelDone = true;
    held.reset();
}

void MQPlayRules::ClearScore() {
    tally.goal = 0;
    tally.score = 0;
    tally.earned = 0;
}

// ---- the player's moves ----

bool MQPlayRules::Lift(int32_t col, int32_t row, const MQPiece& mask) {
    if (phase != MQPlayPhase::Waiting || held || !board.CanPlaceAt(col, row, mask, MQPLACE_LIFT))
        return false;
    held.emplace(1, 2);
    held->ResetToStoneMask();
    board.LiftInto(col, row, *held);
    board.EraseUnder(col, row, *held);
    held->CentreOffsets();
    tally.chain = 0;
    recheck = true;
    return true;
}

bool MQPlayRules::Drop(int32_t col, int32_t row) {
    if (phase != MQPlayPhase::Waiting || !held || !board.CanPlaceAt(col, row, *held, MQPLACE_DROP))
        return false;
    board.PlacePiece(col, row, *held);
    held.reset();
    tally.chain = 0;
    recheck = true;
    return true;
}

bool MQPlayRules::FlipHeld() {
    if (!held) return false;
    held->Flip();
    return true;
}

bool MQPlayRules::NoGroupPossible() const {
    return board.NoGroupPossible(GetHeld());
}

uint32_t MQPlayRules::EstimateReachable() const {
    uint32_t estimate = board.EstimateObtainable() + tally.cut;
    if (held) estimate += held->Entry(0, 0).kind == held->Entry(1, 0).kind ? 2 : 3;
    return estimate;
}

// ---- the tick ----

// Action mode: every occupied bottom cell runs a timer; when it runs out the cell crumbles.
bool MQPlayRules::CrumbleStep(float elapsedMs) {
    if (mode != MQPlayMode::Action || phase != MQPlayPhase::Waiting) return false;
    bool crumbled = false;
    constexpr int32_t kBottom = kMQBoardRows - 1;
    for (int32_t col = 0; col < kMQBoardCols; ++col) {
        MQBoardCell* cell = board.At(kBottom, col);
        if (cell->kind <= 0) continue;
        if (cell->timer <= elapsedMs) {
            if (cell->timer == 0.0f) {
                cell->timer = bottomTimerLength;
            } else {
                cell->kind = 0;
                cell->timer = 0.0f;
                const VXPoint at = MQBoard::CellPos(col, kBottom);
                listener->TriangleCrumbled(static_cast<float>(origin.x + at.x),
                                           static_cast<float>(origin.y + at.y), cell->up);
                if (!cell->up) {
                    const VXPoint above = MQBoard::CellPos(col, kBottom - 1);
                    listener->TriangleCrumbled(static_cast<float>(origin.x + above.x),
                                               static_cast<float>(origin.y + above.y), true);
                    board.SetKind(kBottom - 1, col, 0);
                }
                recheck = true;
                crumbled = true;
            }
        } else {
            cell->timer -= elapsedMs;
        }
        if (cell->timer > 0.0f && cell->timer < 5000.0f) listener->CrumbleNear();
    }
    return crumbled;
}

void MQPlayRules::CheckBoard(bool crumbled) {
    if (!recheck || phase != MQPlayPhase::Waiting) return;
    if (GroupCheck()) {
        phase = MQPlayPhase::Cutting;
    } else if (FallCheck(crumbled ? kCrumbleFallDelay : 0.0f)) {
        phase = MQPlayPhase::Falling;
    } else {
        tally.chain = 0;
    }
    recheck = false;
}

void MQPlayRules::Step(float elapsedMs) {
    switch (phase) {
    case MQPlayPhase::Cutting:
        CuttingStep(elapsedMs);
        break;
    case MQPlayPhase::Reforming:
        ReformingStep(elapsedMs);
        break;
    case MQPlayPhase::Falling:
        FallingStep(elapsedMs);
        break;
    case MQPlayPhase::Waiting:
        break;
    }
}

// ---- groups ----

bool MQPlayRules::GroupCheck() {
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            if (board.KindAt(row, col) == kMQKindEmpty) continue;
            std::vector<MQGroupCell> group;
            board.FindGroup(col, row, group);
            if (group.size() > 3) {
                AddPoints(group);
                cutQueue.insert(cutQueue.end(), group.begin(), group.end());
                return true;
            }
        }
    }
    return false;
}

void MQPlayRules::AddPoints(const std::vector<MQGroupCell>& group) {
    if (group.empty()) return;
    const auto n = static_cast<uint32_t>(group.size());
    const auto c = static_cast<uint32_t>(tally.chain);
    const uint32_t points = n * n * n + 50 + 500 * c * c;
    tally.score += points;
    tally.earned += points;
    tally.chain = std::min(tally.chain + 1, 4);
    tally.cut += n;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const MQGroupCell& cell : group) {
        sumX += static_cast<float>(16 * cell.col + 16);
        sumY += static_cast<float>(kMQCellHeight * cell.row + 14);
    }
    listener->GroupScored(sumX / static_cast<float>(n) + static_cast<float>(origin.x),
                          sumY / static_cast<float>(n) + static_cast<float>(origin.y), points);
}

void MQPlayRules::CuttingStep(float elapsedMs) {
    if (cutTimer > 0.0f) cutTimer -= elapsedMs;
    if (cutQueue.empty()) {
        phase = MQPlayPhase::Reforming;
        return;
    }
    if (cutTimer > 0.0f) return;
    const MQGroupCell cell = cutQueue.front();
    cutQueue.erase(cutQueue.begin());
    CutCell(cell);
    cutTimer = mode == MQPlayMode::Action ? kActionInterval : kPuzzleInterval;
}

void MQPlayRules::CutCell(const MQGroupCell& cell) {
    MQBoardCell* target = board.At(cell.row, cell.col);
    if (target == nullptr) return;
    if (target->kind >= 1 && target->kind <= 6) {
        const VXPoint at = MQBoard::CellPos(cell.col, cell.row);
        listener->TriangleCut(static_cast<float>(origin.x + at.x), static_cast<float>(origin.y + at.y),
                              target->up, target->kind);
    }
    // Only the kind goes: a bottom cell that regrows resumes its countdown. While empty the timer is
    // frozen, since crumbling, glow and embers only look at occupied cells.
    target->kind = kMQKindEmpty;
    if (!levelDone) reformQueue.push_back(cell);
}

void MQPlayRules::ReformingStep(float elapsedMs) {
    if (reformTimer > 0.0f) reformTimer -= elapsedMs;
    GrowReforming(elapsedMs);
    if (reformQueue.empty() && reforming.empty()) {
        phase = MQPlayPhase::Falling;
        return;
    }
    if (reformTimer > 0.0f || reformQueue.empty()) return;
    const MQGroupCell cell = reformQueue.front();
    reformQueue.erase(reformQueue.begin());
    const VXPoint at = MQBoard::CellPos(cell.col, cell.row);
    MQGrowingTriangle tri;
    tri.x = static_cast<float>(origin.x + at.x);
    tri.y = static_cast<float>(origin.y + at.y);
    if (!cell.up && cell.row >= 1 && board.KindAt(cell.row - 1, cell.col) != kMQKindEmpty) {
        tri.kind = board.KindAt(cell.row - 1, cell.col);
        tri.limit = 2;
        tri.vertical = 0;
        tri.y -= static_cast<float>(kMQCellHeight);
        reforming.push_back(tri);
    } else if (cell.up && cell.row <= kMQBoardRows - 2 &&
               board.KindAt(cell.row + 1, cell.col) != kMQKindEmpty) {
        tri.kind = board.KindAt(cell.row + 1, cell.col);
        tri.limit = 7;
        tri.vertical = 1;
        reforming.push_back(tri);
    }
    reformTimer = mode == MQPlayMode::Action ? kActionInterval : kPuzzleInterval;
}

void MQPlayRules::GrowReforming(float elapsedMs) {
    for (auto it = reforming.begin(); it != reforming.end();) {
        it->growth += 15.0f * elapsedMs / 1000.0f;
        if (static_cast<int32_t>(it->growth) < 3) {
            ++it;
            continue;
        }
        const int32_t x = static_cast<int32_t>(it->x) - origin.x + 16;
        const int32_t y = static_cast<int32_t>(it->y) - origin.y + (it->vertical == 0 ? 29 : 1);
        int32_t col = 0;
        int32_t row = 0;
        MQBoard::CellAt(x, y, col, row);
        board.SetKind(row, col, it->kind);
        it = reforming.erase(it);
    }
}

// ---- falls ----

void MQPlayRules::FallingStep(float elapsedMs) {
    FallCheck(0.0f);
    if (falling.empty()) {
        phase = GroupCheck() ? MQPlayPhase::Cutting : MQPlayPhase::Waiting;
        return;
    }
    for (size_t i = 0; i < falling.size();) {
        if (MoveFalling(falling[i], elapsedMs)) {
            falling.erase(falling.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool MQPlayRules::FallCheck(float startDelay) {
    float delay = startDelay;
    bool any = false;
    for (int32_t row = kMQBoardRows - 1; row >= 0; --row) {
        bool rowAny = false;
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            const MQBoardCell* cell = board.At(row, col);
            if (cell->up || cell->kind < 1 || board.IsSupported(col, row)) continue;
            // Both halves are taken as they are: a down triangle of row 0 or one whose upper half is gone
            // falls as a half stone instead of inventing the missing half.
            MQPiece stone(1, 2);
            stone.ResetToStoneMask();
            stone.Entry(0, 0).kind = board.KindAt(row - 1, col);
            stone.Entry(1, 0).kind = cell->kind;
            stone.col = col;
            stone.row = row - 1;
            board.SetKind(row, col, kMQKindEmpty);
            board.At(row, col)->timer = 0.0f;
            if (MQBoardCell* upper = board.At(row - 1, col)) {
                upper->kind = kMQKindEmpty;
                upper->timer = 0.0f;
            }
            stone.speed = kFallSpeed;
            stone.delay = delay;
            falling.push_back(std::move(stone));
            rowAny = true;
        }
        if (rowAny) {
            delay += kFallRowDelay;
            any = true;
        }
    }
    return any;
}

// Moves one stone for this tick; true when it has left play (landed, sunk or fallen into the lava row).
bool MQPlayRules::MoveFalling(MQPiece& stone, float elapsedMs) {
    if (stone.delay > 0.0f) {
        stone.delay -= elapsedMs;
        return false;
    }
    float distance = elapsedMs / 1000.0f * stone.speed;
    stone.speed += 0.5f * elapsedMs;
    const int32_t col = stone.col;
    const float surface = static_cast<float>(kPoolSurface);
    const float poolX = static_cast<float>(origin.x + 16 * (col + 1));
    const float poolY = static_cast<float>(origin.y + kPoolSurface);
    const bool puzzle = mode == MQPlayMode::Puzzle;
    while (distance > 0.0f) {
        const float step = std::min(distance, kStepPixels);
        distance -= step;
        const float bottom = stone.fallY + static_cast<float>(kMQCellHeight * stone.row + 55);
        const float below = bottom + step;
        // The stone passes the rows of its column one by one and settles as soon as the row below it is
        // taken, or where its lower half is a down triangle that rests on something. A stone may so settle
        // one row off its usual place (its upper half in a down cell): it then fills the gap above a lone
        // down triangle instead of falling through it. This comes before the pool: in Puzzle mode a bottom
        // slot held by its neighbours catches the stone just before it would touch the surface; in Action
        // mode the lava takes the stone there instead.
        const int32_t passed = static_cast<int32_t>(std::ceil(stone.fallY / kMQCellHeight));
        if (static_cast<float>(kMQCellHeight * passed) < stone.fallY + step) {
            const int32_t at = stone.row + passed;
            const bool blocked = board.KindAt(at + 2, col) != kMQKindEmpty;
            const bool rests = !MQIsUpCell(at + 1, col) && (at + 1 < kMQBoardRows - 1 || puzzle) &&
                               board.IsSupported(col, at + 1);
            if (at + 1 >= 0 && at + 1 < kMQBoardRows && (blocked || rests)) {
                stone.row = at;
                stone.fallY = 0.0f;
                stone.offsetY = 0;
                board.PlacePiece(col, at, stone);
                listener->StoneLanded();
                return true;
            }
        }
        if (below > surface) {
            if (!stone.splashed) {
                stone.splashed = true;
                listener->StoneSplashed(poolX, poolY);
            }
            stone.fallY += step;
            stone.offsetY = static_cast<int32_t>(stone.fallY);
            if (puzzle) {
                if (below - 56.0f > surface) {
                    listener->StoneSank(poolX);
                    return true;
                }
                continue;
            }
            MQBoardCell* bottomCell = board.At(kMQBoardRows - 1, col);
            if (!bottomCell->up) {
                // A stone never overwrites a triangle: over an occupied cell only the free half stays.
                if (bottomCell->kind == kMQKindEmpty) {
                    bottomCell->kind = stone.Entry(1, 0).kind;
                    bottomCell->timer = bottomCell->kind > 0 ? bottomTimerLength : 0.0f;
                }
                if (board.KindAt(kMQBoardRows - 2, col) == kMQKindEmpty)
                    board.SetKind(kMQBoardRows - 2, col, stone.Entry(0, 0).kind);
                return true;
            }
            if (below > surface + kMQCellHeight) {
                if (bottomCell->kind != kMQKindEmpty) return true;
                bottomCell->kind = stone.Entry(0, 0).kind;
                bottomCell->timer = bottomCell->kind > 0 ? bottomTimerLength : 0.0f;
                return true;
            }
            continue;
        }
        const int32_t under = static_cast<int32_t>(below) / kMQCellHeight;
        if (under < kMQBoardRows && board.KindAt(under, col) != kMQKindEmpty)
            Trace("Passing through triangle!\n");
        stone.fallY += step;
        stone.offsetY = static_cast<int32_t>(stone.fallY);
    }
    return false;
}
