/*
 * Paints the play scene's board and its effects: the cells and the glows of crumbling cells,
 * growing and falling stones, jewels, particles, mist and score popups, plus the cursor's
 * highlight and the piece held at the mouse. Frames are picked from the resource lists through
 * FrameId. A missing list or frame gives -1 and is skipped, so absent art leaves a gap instead of
 * failing. Particles stamped pixel by pixel lock the screen once per kind and unlock after that
 * batch. In DrawEffects the order of the loops is the order of the layers, with later ones on top.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/font.h"
#include "play/art_layout.h"
#include "play/play_effects.h"
#include "render/blend.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

namespace {

// Fixed additive strength of every mist streak, out of the 256 that DrawGlow uses for full
// strength.
constexpr int32_t kMistLevel = 96;

// Cells are drawn on the board's grid with frames of the art's cell box.
static_assert(kMQCellWidth == MQArt::kCellWidth && kMQCellHeight == MQArt::kCellHeight);
// A crumbling cell's countdown walks its glow from stage 0 up to this one, blending each into the next.
constexpr int32_t kLastGlowStage = 5;
static_assert(kLastGlowStage < MQArt::kGlowStages);

int32_t FrameId(const VXImageListHandle& list, int32_t frame) {
    // -1 means no frame, and every caller checks for a negative id before drawing.
    if (list == nullptr || frame < 0 || frame >= list->GetFrameCount()) return -1;
    return list->imageIds[static_cast<size_t>(frame)];
}

const VXBitmap* MapAt(const std::vector<VXBitmap>& maps, int32_t frame) {
    // A zero-width entry counts as an empty slot, so a list with gaps still gives null for those
    // slots.
    if (frame < 0 || static_cast<size_t>(frame) >= maps.size() || maps[static_cast<size_t>(frame)].width == 0)
        return nullptr;
    return &maps[static_cast<size_t>(frame)];
}

// Through the alpha map when it fits the frame, else keyed on pixel 0, so a missing map never hides a cell.
void DrawThroughMap(VXScreen2D& screen, int32_t id, int32_t x, int32_t y, const VXBitmap* map) {
    if (id < 0) return;
    // A zero result from the masked draw falls through to the keyed draw.
    if (map != nullptr && screen.DrawImageMasked(id, x, y, 0, 0, -1, -1, map) != 0) return;
    screen.DrawImage(id, x, y, 0, 0, -1, -1, true);
}

void DrawCell(VXScreen2D& screen, const MQPlayEffectResources& res, int32_t kind, bool up, int32_t x,
              int32_t y) {
    // Kind 0 or below is an empty cell.
    if (kind <= 0) return;
    const int32_t id = FrameId(res.triSet, MQArt::CellFrame(kind, up));
    DrawThroughMap(screen, id, x, y, MapAt(res.alphaSet, MQArt::ShapeFrame(up)));
}

void DrawGlow(VXScreen2D& screen, const MQPlayEffectResources& res, float timer, float length, bool up,
              int32_t x, int32_t y) {
    // The stage rises from 0 to kLastGlowStage as the timer runs down, and its fraction sets the
    // upper frame's level. For example, a timer of 0.3 with length 1 gives 3.5, so stage 2 is
    // drawn at full 256 and stage 3 over it at 128. A fresh timer draws only stage 0, at level 0.
    const float stage = std::clamp(1.0f - timer / length, 0.0f, 1.0f) * static_cast<float>(kLastGlowStage);
    const auto s = static_cast<int32_t>(stage);
    const auto level = static_cast<int32_t>((stage - static_cast<float>(s)) * 256.0f);
    if (s >= 1) {
        const int32_t under = FrameId(res.triGlow, MQArt::GlowFrame(up, s - 1));
        if (under >= 0) screen.DrawImageAdditive(under, x, y, 0, 0, -1, -1, 256);
    }
    const int32_t over = FrameId(res.triGlow, MQArt::GlowFrame(up, s));
    if (over >= 0) screen.DrawImageAdditive(over, x, y, 0, 0, -1, -1, level);
}

int32_t Level(float value) {
    return std::clamp(static_cast<int32_t>(value), 0, 256);
}

} // namespace

void MQPlayEffects::DrawBoard(VXScreen2D& screen, const MQPlayEffectResources& res, const MQBoard& board,
                              const MQPlayView& view) const {
    board.ForEachColoured([&](const MQBoardCell& cell, int32_t row, int32_t col, VXPoint at) {
        at = {view.origin.x + at.x, view.origin.y + at.y};
        DrawCell(screen, res, cell.kind, cell.up, at.x, at.y);
        // Skipping a zero length also keeps DrawGlow from dividing by it.
        if (cell.timer <= 0.0f || view.bottomTimerLength <= 0.0f) return;
        DrawGlow(screen, res, cell.timer, view.bottomTimerLength, cell.up, at.x, at.y);
        // A crumbling down cell takes the up half of its stone with it: that one glows too.
        if (!cell.up && row > 0 && board.KindAt(row - 1, col) > 0)
            DrawGlow(screen, res, cell.timer, view.bottomTimerLength, true, at.x, at.y - kMQCellHeight);
    });
}

void MQPlayEffects::DrawEffects(VXScreen2D& screen, const MQPlayEffectResources& res,
                                const MQPlayView& view) const {
    for (const MQGrowingTriangle& g : view.growing) {
        if (g.kind < 1) continue;
        // A growth of 3 or more holds the last flip step. Below that, the steps spread evenly over
        // growth 0..3.
        const int32_t step =
            std::min(static_cast<int32_t>(g.growth * static_cast<float>(MQArt::kFlipSteps) / 3.0f),
                     MQArt::kFlipSteps - 1);
        const int32_t frame = MQArt::FlipFrame(g.kind, g.vertical != 0, step);
        DrawThroughMap(screen, FrameId(res.triFlip, frame), static_cast<int32_t>(g.x),
                       static_cast<int32_t>(g.y), MapAt(res.triFlipAlpha, frame));
    }
    for (const MQPiece& stone : view.falling) {
        for (uint32_t my = 0; my < stone.Height(); ++my) {
            for (uint32_t mx = 0; mx < stone.Width(); ++mx) {
                const MQPieceEntry& e = stone.Entry(my, mx);
                const int32_t col = stone.col + static_cast<int32_t>(mx),
                              row = stone.row + static_cast<int32_t>(my);
                // Falling stones are placed on the board grid at 16 pixels per column and
                // kMQCellHeight per row, then shifted by the stone's own offset. The board
                // position decides up or down.
                DrawCell(screen, res, e.kind, MQIsUpCell(row, col), view.origin.x + 16 * col + stone.offsetX,
                         view.origin.y + kMQCellHeight * row + stone.offsetY);
            }
        }
    }
    for (const MQJewel& j : jewels) {
        const int32_t frame = MQArt::GemFrame(static_cast<int32_t>(j.gem) + 1, static_cast<int32_t>(j.frame));
        DrawThroughMap(screen, FrameId(res.gems, frame), static_cast<int32_t>(j.x), static_cast<int32_t>(j.y),
                       MapAt(res.gemsAlpha, frame));
    }
    VXLockInfo info;
    // Embers are stamped only in Action mode, with the second splash palette.
    if (view.mode == MQPlayMode::Action && !embers.empty() && screen.Lock(&info)) {
        const auto& lava = res.splashColours[1];
        const VXBlendStamps stamps(info);
        for (const MQEmber& e : embers) {
            // Life picks both the palette entry and the alpha: life 50 gives entry 125 and alpha
            // 130, and both are clamped to their ranges.
            const auto& c =
                lava[static_cast<size_t>(std::clamp(static_cast<int32_t>(e.life * 2.5f), 0, 255))];
            stamps.Pixel(static_cast<int32_t>(e.x), static_cast<int32_t>(e.y),
                         VXBlendStamps::MakeInk(Level(e.life * 2.6f), c.red, c.green, c.blue));
        }
        screen.Unlock();
    }
    for (const MQShard& s : shards) {
        const int32_t id = FrameId(
            res.triPieces, MQArt::ShardFrame(static_cast<int32_t>(s.gem) + 1, static_cast<int32_t>(s.frame)));
        if (id >= 0)
            screen.DrawImage(id, static_cast<int32_t>(s.x), static_cast<int32_t>(s.y), 0, 0, -1, -1, true);
    }
    for (const MQSparkle& s : sparkles) {
        const int32_t id = FrameId(res.triPieces, static_cast<int32_t>(s.frame));
        if (id >= 0)
            screen.DrawImageAdditive(id, static_cast<int32_t>(s.x), static_cast<int32_t>(s.y), 0, 0, -1, -1,
                                     Level(s.life));
    }
    // The pool draws here, between sparkles and sparks, so sparks and every later layer appear
    // over it.
    if (view.drawPool) view.drawPool();
    if (!sparks.empty() && screen.Lock(&info)) {
        // Sparks use palette 1 in Action and palette 0 otherwise, with life as both the index and
        // the alpha.
        const auto& colours = res.splashColours[view.mode == MQPlayMode::Action ? 1 : 0];
        const VXBlendStamps stamps(info);
        for (const MQSpark& s : sparks) {
            const auto& c = colours[static_cast<size_t>(std::clamp(static_cast<int32_t>(s.life), 0, 255))];
            stamps.Plus(static_cast<int32_t>(s.x), static_cast<int32_t>(s.y),
                        VXBlendStamps::MakeInk(Level(s.life), c.red, c.green, c.blue));
        }
        screen.Unlock();
    }
    // Dust belongs to Action, but its records fade out wherever they are; the frame picks the stamp size.
    if (!dust.empty() && screen.Lock(&info)) {
        const VXBlendStamps stamps(info);
        for (const MQDust& d : dust) {
            // A dust record with a delay of 0 or more has not started yet and is not drawn.
            if (d.delay >= 0.0f) continue;
            const auto x = static_cast<int32_t>(d.x), y = static_cast<int32_t>(d.y);
            const VXBlendStamps::Ink ink = VXBlendStamps::MakeInk(Level(d.alpha), 150, 130, 110);
            if (d.frame < 1.0f)
                stamps.Pixel(x, y, ink);
            else if (d.frame < 2.0f)
                stamps.Plus(x, y, ink);
            else
                stamps.Cross(x, y, ink);
        }
        screen.Unlock();
    }
    for (const MQDrip& d : drips) {
        const int32_t id = FrameId(res.drop, static_cast<int32_t>(d.frame));
        if (id >= 0)
            screen.DrawImage(id, static_cast<int32_t>(d.x), static_cast<int32_t>(d.y), 0, 0, -1, -1, true);
    }
    // Mist is skipped entirely when the fog streak image is absent.
    if (res.fogStreak != nullptr && res.fogStreak->imageId >= 0) {
        for (const MQMist& m : mist)
            screen.DrawImageAdditive(res.fogStreak->imageId, static_cast<int32_t>(m.x),
                                     static_cast<int32_t>(m.y), 0, 0, -1, -1, kMistLevel);
    }
    if (view.scoreFont != nullptr) {
        for (const MQScorePopup& p : popups) {
            char text[32];
            // %.0f rounds the points to a whole number, and snprintf cuts anything past 31
            // characters.
            std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(p.points));
            view.scoreFont->DrawText(text, VXPoint{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)},
                                     VXEntity2DGUIFont::kJustifyCentre, static_cast<int32_t>(p.alpha),
                                     nullptr);
        }
    }
}

void MQPlayEffects::DrawHighlight(VXScreen2D& screen, const MQPlayEffectResources& res, const MQPiece& cursor,
                                  int32_t col, int32_t row, bool possible, const MQPlayView& view) const {
    // Glow is clamped to a channel value and drawn green for a possible placement, red otherwise.
    const auto g = static_cast<uint32_t>(std::clamp(view.glow, 0.0f, 255.0f));
    const VXColour colour = possible ? VXColour::FromRGBA(0, g, 0, 255) : VXColour::FromRGBA(g, 0, 0, 255);
    for (uint32_t my = 0; my < cursor.Height(); ++my) {
        for (uint32_t mx = 0; mx < cursor.Width(); ++mx) {
            if (cursor.Entry(my, mx).kind <= 0) continue;
            const int32_t c = col + static_cast<int32_t>(mx), r = row + static_cast<int32_t>(my);
            // Cursor entries that fall off the board are skipped, so a cursor at the edge
            // highlights only its cells on the board.
            if (r < 0 || r >= kMQBoardRows || c < 0 || c >= kMQBoardCols) continue;
            const int32_t id = FrameId(res.triHighlight, MQArt::ShapeFrame(MQIsUpCell(r, c)));
            if (id < 0) continue;
            screen.DrawImageModulated(id, view.origin.x + 16 * c, view.origin.y + kMQCellHeight * r, 0, 0, -1,
                                      -1, true, colour);
        }
    }
}

void MQPlayEffects::DrawHeld(VXScreen2D& screen, const MQPlayEffectResources& res, const MQPiece& held,
                             const VXPoint& mouse) const {
    for (uint32_t my = 0; my < held.Height(); ++my) {
        for (uint32_t mx = 0; mx < held.Width(); ++mx) {
            const MQPieceEntry& e = held.Entry(my, mx);
            if (e.kind <= 0) continue;
            const int32_t x = mouse.x + held.offsetX + 16 * static_cast<int32_t>(mx);
            const int32_t y = mouse.y + held.offsetY + kMQCellHeight * static_cast<int32_t>(my);
            // A stone's top row is its up half (the piece's rows alternate like the board's).
            const bool up = MQIsUpCell(static_cast<int32_t>(my), static_cast<int32_t>(mx));
            if (flipping) {
                // While flipping, every non-empty entry shows the current flip frame for its half
                // instead of its own kind.
                const int32_t frame = up ? FlipFrameUpper() : FlipFrameLower();
                DrawThroughMap(screen, FrameId(res.triFlip, frame), x, y, MapAt(res.triFlipAlpha, frame));
            } else {
                DrawCell(screen, res, e.kind, up, x, y);
            }
        }
    }
}
