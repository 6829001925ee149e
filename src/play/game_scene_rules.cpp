// The rules of play: finding and scoring groups, cutting them one triangle at a time, regrowing the cut
// halves, stones falling and landing or sinking, and the setup of a level with its goal.

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "base/log.h"
#include "play/abacus.h"
#include "play/game_scene.h"
#include "render/screen.h"

namespace {

constexpr float kActionInterval = 25.0f; // ms between two cut or regrown triangles
constexpr float kPuzzleInterval = 50.0f;
constexpr float kFallRowDelay = 50.0f; // each higher row of falling stones starts this much later
constexpr float kStepPixels = 14.0f;   // a fall never skips a cell

} // namespace

uint32_t MQEntityGameScene::GoalFor(uint32_t triangles, uint32_t estimate, int32_t forMode,
                                    int32_t forDifficulty) {
    uint32_t result = 0;
    switch (forDifficulty) {
    case 0:
        result = (triangles / 2 / 10 + 1) * 10;
        break;
    case 1:
        // Integer percent so 85 % of 100 is exactly 85.
        result = (triangles * 85 / 100 / 10) * 10;
        break;
    case 2:
        result = (triangles / 10 + 1) * 10;
        break;
    default:
        result = estimate;
        break;
    }
    if (forMode == 1) result = result * 3 / 4;
    return result;
}

bool MQEntityGameScene::GroupCheck() {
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

void MQEntityGameScene::AddPoints(const std::vector<MQGroupCell>& group) {
    if (group.empty()) return;
    const auto n = static_cast<uint32_t>(group.size());
    const auto c = static_cast<uint32_t>(chain);
    const uint32_t points = n * n * n + 50 + 500 * c * c;
    score += points;
    earnedScore += points;
    chain = std::min(chain + 1, 4);
    cutCount += n;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const MQGroupCell& cell : group) {
        sumX += static_cast<float>(16 * cell.col + 16);
        sumY += static_cast<float>(kMQCellHeight * cell.row + 14);
    }
    effects.SpawnScorePopup(sumX / static_cast<float>(n) + kPlayAreaX,
                            sumY / static_cast<float>(n) + kPlayAreaY, static_cast<float>(points));
    RefreshTexts();
}

void MQEntityGameScene::CuttingStep(float elapsedMs) {
    if (cutTimer > 0.0f) cutTimer -= elapsedMs;
    if (cutQueue.empty()) {
        state = MQSTATE_Reforming;
        return;
    }
    if (cutTimer > 0.0f) return;
    const MQGroupCell cell = cutQueue.front();
    cutQueue.erase(cutQueue.begin());
    CutCell(cell);
    cutTimer = mode == 1 ? kActionInterval : kPuzzleInterval;
}

void MQEntityGameScene::CutCell(const MQGroupCell& cell) {
    MQBoardCell* target = board.At(cell.row, cell.col);
    if (target == nullptr) return;
    if (target->kind >= 1 && target->kind <= 6) {
        const VXPoint at = MQBoard::CellPos(cell.col, cell.row);
        effects.SpawnCut(static_cast<float>(kPlayAreaX + at.x), static_cast<float>(kPlayAreaY + at.y),
                         target->up, target->kind, Hooks());
    }
    // Only the kind goes: a bottom cell that regrows resumes its countdown. While empty the timer is
    // frozen, since crumbling, glow and embers only look at occupied cells.
    target->kind = kMQKindEmpty;
    if (!levelDone) reformQueue.push_back(cell);
}

void MQEntityGameScene::ReformingStep(float elapsedMs) {
    if (reformTimer > 0.0f) reformTimer -= elapsedMs;
    GrowReforming(elapsedMs);
    if (reformQueue.empty() && reforming.empty()) {
        state = MQSTATE_Falling;
        return;
    }
    if (reformTimer > 0.0f || reformQueue.empty()) return;
    const MQGroupCell cell = reformQueue.front();
    reformQueue.erase(reformQueue.begin());
    const VXPoint at = MQBoard::CellPos(cell.col, cell.row);
    MQGrowingTriangle tri;
    tri.x = static_cast<float>(kPlayAreaX + at.x);
    tri.y = static_cast<float>(kPlayAreaY + at.y);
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
    reformTimer = mode == 1 ? kActionInterval : kPuzzleInterval;
}

void MQEntityGameScene::GrowReforming(float elapsedMs) {
    for (auto it = reforming.begin(); it != reforming.end();) {
        it->growth += 15.0f * elapsedMs / 1000.0f;
        if (static_cast<int32_t>(it->growth) < 3) {
            ++it;
            continue;
        }
        const int32_t x = static_cast<int32_t>(it->x) - kPlayAreaX + 16;
        const int32_t y = static_cast<int32_t>(it->y) - kPlayAreaY + (it->vertical == 0 ? 29 : 1);
        int32_t col = 0;
        int32_t row = 0;
        MQBoard::CellAt(x, y, col, row);
        board.SetKind(row, col, it->kind);
        it = reforming.erase(it);
    }
}

void MQEntityGameScene::FallingStep(float elapsedMs) {
    FallCheck(0.0f);
    if (falling.empty()) {
        state = GroupCheck() ? MQSTATE_Cutting : MQSTATE_Playing;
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

bool MQEntityGameScene::FallCheck(float startDelay) {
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
bool MQEntityGameScene::MoveFalling(MQPiece& stone, float elapsedMs) {
    if (stone.delay > 0.0f) {
        stone.delay -= elapsedMs;
        return false;
    }
    float distance = elapsedMs / 1000.0f * stone.speed;
    stone.speed += 0.5f * elapsedMs;
    const int32_t col = stone.col;
    const float surface = static_cast<float>(kPoolSurface);
    const float poolX = static_cast<float>(kPlayAreaX + 16 * (col + 1));
    const float poolY = static_cast<float>(kPlayAreaY + kPoolSurface);
    MQEntityGameSceneType* gameType = GetGameType();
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
            const bool rests = !MQIsUpCell(at + 1, col) && (at + 1 < kMQBoardRows - 1 || mode == 0) &&
                               board.IsSupported(col, at + 1);
            if (at + 1 >= 0 && at + 1 < kMQBoardRows && (blocked || rests)) {
                stone.row = at;
                stone.fallY = 0.0f;
                stone.offsetY = 0;
                board.PlacePiece(col, at, stone);
                gameType->PlaySound(MQGS_HitStone);
                return true;
            }
        }
        if (below > surface) {
            if (!stone.splashed) {
                stone.splashed = true;
                if (mode == 0) DisturbPool(poolX, 1.0f, 50.0f, false);
                effects.SpawnSparks(poolX, poolY, mode);
                gameType->PlaySound(mode == 0 ? MQGS_WaterSplashBig : MQGS_LavaSplash);
            }
            stone.fallY += step;
            stone.offsetY = static_cast<int32_t>(stone.fallY);
            if (mode == 0) {
                if (below - 56.0f > surface) {
                    DisturbPool(poolX, 1.0f, 30.0f, false);
                    ShowHint(2);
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

void MQEntityGameScene::StartLevel() {
    if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(boards.size())) {
        board.Clear();
        state = MQSTATE_Finished;
        RefreshTexts();
        return;
    }
    const size_t position = static_cast<size_t>(levelIndex);
    int32_t boardIndex = position < playOrder.size() ? playOrder[position] : levelIndex;
    if (boardIndex < 0 || boardIndex >= static_cast<int32_t>(boards.size())) boardIndex = levelIndex;
    board.CopyCellsFrom(boards[static_cast<size_t>(boardIndex)]);
    cutQueue.clear();
    reformQueue.clear();
    reforming.clear();
    falling.clear();
    recheck = true;
    jewelCount = 0;
    cutCount = 0;
    chain = 0;
    warned = false;
    held.reset();
    holding = false;
    cursor.ResetToStoneMask();

    goal = GoalFor(board.CountTriangles(), board.EstimateObtainable(), mode, difficulty);
    if (MQEntityAbacus* abacus = Abacus()) {
        abacus->SetBeads(goal);
        abacus->beadFadeRate = static_cast<float>(255 - abacus->beadAlpha) / 1000.0f;
    }
    levelDone = false;

    if (mode == 0) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            MQBoardCell* cell = board.At(kMQBoardRows - 1, col);
            if (cell->up && cell->kind > 0) cell->kind = kMQKindFixed;
        }
    } else {
        const float level = static_cast<float>(std::min(levelIndex, 30));
        bottomTimerLength = (1.0f - level / 30.0f * 0.4f) * 20000.0f;
    }

    if (VXScreen2D* screen = VXGetScreen()) screen->AddDirtyRect({0, 640, 0, 480}, true);
    if (VXEntity2DGUIElement* banner = Element(MQGE_Completed)) banner->FadeOut(500.0f);
    // HOOK: the formation effect builds the board here once its element class exists (state LevelIntro,
    // reset, a picture of the board, start, sound "Formation"); until then the level starts at once.
    state = MQSTATE_Playing;
    RefreshTexts();
}
