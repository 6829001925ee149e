#pragma once
// Row walking shared by the image blits: hands each clipped destination row and its source row to a
// row operation, so the per-pixel loops stay tight and free of calls.

#include <cstddef>
#include <cstdint>

#include "render/pixel_rows.h"
#include "render/screen.h"

namespace vxdraw {

// True when the image's pixel store really holds width x height pixels.
inline bool ImageIsWhole(const VXImage& image) {
    return image.pixels.size() >= static_cast<size_t>(image.width) * image.height;
}

// op(dst, src, count, sourceRow) for every row of area.clip; flipped takes source rows bottom-up.
template <typename RowOp>
void ForEachRow(uint16_t* surface, int32_t surfaceWidth, const uint16_t* source, uint32_t sourceWidth,
                uint32_t sourceHeight, const VXBlitArea& area, bool flipped, RowOp&& op) {
    const auto count = static_cast<size_t>(area.clip.Width());
    for (int32_t cy = area.clip.top; cy < area.clip.bottom; ++cy) {
        int32_t row = area.srcRow + (cy - area.clip.top);
        if (flipped) row = static_cast<int32_t>(sourceHeight) - 1 - row;
        uint16_t* dst = surface + static_cast<ptrdiff_t>(cy) * surfaceWidth + area.clip.left;
        const uint16_t* src = source + static_cast<size_t>(row) * sourceWidth + area.srcCol;
        op(dst, src, count, row);
    }
}

// The rows of area.clip and the source rows they take, as one block for the row loops.
inline vxrows::Block BlockOf(uint16_t* surface, int32_t surfaceWidth, const VXImage& image,
                             const VXBlitArea& area, bool flipped) {
    const auto top = static_cast<size_t>(flipped ? image.height - 1 - static_cast<uint32_t>(area.srcRow)
                                                 : static_cast<uint32_t>(area.srcRow));
    const auto stride = static_cast<ptrdiff_t>(image.width);
    return {surface + static_cast<ptrdiff_t>(area.clip.top) * surfaceWidth + area.clip.left,
            surfaceWidth,
            image.pixels.data() + top * image.width + static_cast<size_t>(area.srcCol),
            flipped ? -stride : stride,
            static_cast<size_t>(area.clip.Width()),
            static_cast<size_t>(area.clip.Height())};
}

} // namespace vxdraw
