#pragma once
// Which frame of each of the play scene's image lists is which. The content pipeline paints every list
// frame by frame at these indexes and the play scene draws by them, so the two cannot drift apart.
// Kinds count from 1: kinds 1-6 are the jewels, 7 the grey stone.

#include <cstdint>

namespace MQArt {

// A board cell's box: an up or a down triangle; neighbours in a row overlap by half a box.
constexpr int32_t kCellWidth = 32;
constexpr int32_t kCellHeight = 28;

constexpr int32_t kCellKinds = 7;
constexpr int32_t kJewelKinds = 6; // only these break into jewels, shards and gems

// AlphaSet.img (8-bit maps) and TriHighlight.img: the up triangle, then the down triangle.
constexpr int32_t kShapeFrames = 2;
constexpr int32_t ShapeFrame(bool up) {
    return up ? 0 : 1;
}

// TriSet.img: both shapes of every kind, kind by kind.
constexpr int32_t kCellFrames = kShapeFrames * kCellKinds;
constexpr int32_t CellFrame(int32_t kind, bool up) {
    return kShapeFrames * (kind - 1) + ShapeFrame(up);
}

// TriGlow.img: the stages of the crumbling glow on an up cell, then the same on a down cell.
constexpr int32_t kGlowStages = 7;
constexpr int32_t kGlowFrames = 2 * kGlowStages;
constexpr int32_t GlowFrame(bool up, int32_t stage) {
    return (up ? 0 : kGlowStages) + stage;
}

// TriPieces.img: the tumbling shards of every jewel kind, then the sparkles, then the dust specks.
constexpr int32_t kShardSpins = 5;
constexpr int32_t ShardFrame(int32_t kind, int32_t spin) {
    return kShardSpins * (kind - 1) + spin;
}
constexpr int32_t kSparkleFrameBase = kShardSpins * kJewelKinds;
constexpr int32_t kSparkleFrames = 3;
constexpr int32_t kDustFrameBase = kSparkleFrameBase + kSparkleFrames;
constexpr int32_t kDustFrames = 3;
constexpr int32_t kPiecesFrames = kDustFrameBase + kDustFrames;

// TriEye.img: a twinkle that opens and closes.
constexpr int32_t kEyeFrames = 8;

// Gems.img and GemsAlpha.img: the spinning gem of every jewel kind.
constexpr int32_t kGemSpins = 9;
constexpr int32_t kGemFrames = kGemSpins * kJewelKinds;
constexpr int32_t GemFrame(int32_t kind, int32_t spin) {
    return kGemSpins * (kind - 1) + spin;
}

// Drop.img: falling water drops.
constexpr int32_t kDropFrames = 3;

// TriFlip.img and TriFlipAlpha.img: frames of a whole stone's box, one cell wide and two high. Per kind,
// kFlipSteps frames turn a triangle from the top half (pointing up) down to the bottom half (pointing
// down), then kFlipSteps turn one from the bottom half up to the top.
constexpr int32_t kFlipSteps = 5;
constexpr int32_t kFlipFramesPerKind = 2 * kFlipSteps;
constexpr int32_t kFlipFrames = kFlipFramesPerKind * kCellKinds;
constexpr int32_t FlipFrame(int32_t kind, bool downward, int32_t step) {
    return kFlipFramesPerKind * (kind - 1) + (downward ? 0 : kFlipSteps) + step;
}

// gui/cursor.img: the arrow, then a gem in a bronze ring.
constexpr int32_t kCursorArrowFrame = 0;
constexpr int32_t kCursorGemFrame = 1;
constexpr int32_t kCursorFrames = 2;

} // namespace MQArt
