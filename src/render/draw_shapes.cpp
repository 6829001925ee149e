// Area and line drawing: modulated rectangles, lines, outlines, fills and bevels.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "render/blend.h"
#include "render/pixel_rows.h"
#include "render/screen.h"

// Scales the area's pixels by the colour's factors; returns 0 only when Lock fails, else 1. A w or
// h of -1 runs to the screen's right or bottom edge, whatever x or y is.
int32_t VXScreen2D::ModulateRect(int32_t x, int32_t y, int32_t w, int32_t h, VXColour colour) {
    if (!Lock(nullptr)) return 0;
    if (!dirtyTracking) AddWholeScreen();
    // Sums are 64-bit and capped at INT32_MAX: x = 2000000000 with w = 500000000 gives an edge of
    // INT32_MAX, not a wrapped negative one.
    const int64_t right = w == -1 ? width : int64_t{x} + w;
    const int64_t bottom = h == -1 ? height : int64_t{y} + h;
    const VXRect clip = ClipToDirty(VXRect{x, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)), y,
                                           static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))});
    if (!clip.IsEmpty()) {
        const vxpixel::Factors f = vxpixel::FactorsOf(colour);
        const auto n = static_cast<size_t>(clip.Width());
        for (int32_t cy = clip.top; cy < clip.bottom; ++cy) {
            uint16_t* d = surface.data() + static_cast<ptrdiff_t>(cy) * width + clip.left;
            // Pixels equal to 0 stay 0; only the others are scaled.
            for (size_t i = 0; i < n; ++i) d[i] = d[i] != 0 ? vxpixel::Scale(d[i], f) : d[i];
        }
    }
    Unlock();
    return 1;
}

// x0 and x1 are both drawn; at alpha 255 the pixels are written, below it each is blended.
// Clipping is to the screen bounds, not to ClipToDirty.
int32_t VXScreen2D::DrawHLine(int32_t y, int32_t x0, int32_t x1, VXColour colour) {
    if (!Lock(nullptr)) return 0;
    // Only the part of the span on the screen is drawn: a span wholly off one side draws nothing
    // rather than a pixel clamped onto the edge.
    if (y >= 0 && y < height && x0 <= x1 && x1 >= 0 && x0 < width) {
        // Example: x0 = -5, x1 = 3 on a 640-wide screen gives columns 0 to 3, four pixels, hence
        // last + 1 in the fill.
        const int32_t first = std::max(x0, 0), last = std::min(x1, width - 1);
        uint16_t* d = surface.data() + static_cast<ptrdiff_t>(y) * width;
        const uint16_t p = ColourToPixel(colour);
        const auto alpha = static_cast<int32_t>(colour.Alpha());
        if (alpha == 255) {
            std::fill(d + first, d + last + 1, p);
        } else {
            for (int32_t x = first; x <= last; ++x) d[x] = vxpixel::Blend(d[x], p, alpha);
        }
    }
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawVLine(int32_t x, int32_t y0, int32_t y1, VXColour colour) {
    if (!Lock(nullptr)) return 0;
    if (x >= 0 && x < width && y0 <= y1 && y1 >= 0 && y0 < height) {
        const int32_t first = std::max(y0, 0), last = std::min(y1, height - 1);
        // Starts at column x; each row step below moves width pixels.
        uint16_t* d = surface.data() + x;
        const uint16_t p = ColourToPixel(colour);
        const auto alpha = static_cast<int32_t>(colour.Alpha());
        for (int32_t y = first; y <= last; ++y) {
            uint16_t& pixel = d[static_cast<ptrdiff_t>(y) * width];
            pixel = alpha == 255 ? p : vxpixel::Blend(pixel, p, alpha);
        }
    }
    Unlock();
    return 1;
}

// One pixel per step for n steps, starting at from: the end point is not drawn, and from == to
// draws nothing. Off-screen pixels are skipped one by one, and the colour's alpha is not used.
int32_t VXScreen2D::DrawLine(const VXPoint& from, const VXPoint& to, VXColour colour) {
    if (!Lock(nullptr)) return 0;
    const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    // 8.8 fixed point; the divisions truncate toward zero.
    const int64_t sx = dx * 256 / std::max<int64_t>(n, 1), sy = dy * 256 / std::max<int64_t>(n, 1);
    // Example: (0,0) to (3,1) gives n = 3, sx = 256, sy = 85; py runs 0, 85, 170, plotting (0,0),
    // (1,0) and (2,0).
    int64_t px = int64_t{from.x} * 256, py = int64_t{from.y} * 256;
    const uint16_t p = ColourToPixel(colour);
    for (int64_t i = 0; i < n; ++i, px += sx, py += sy) {
        const int64_t cx = px >> 8, cy = py >> 8;
        if (cx >= 0 && cx < width && cy >= 0 && cy < height)
            surface.data()[static_cast<ptrdiff_t>(cy) * width + cx] = p;
    }
    Unlock();
    return 1;
}

// The sides sit on rect.right and rect.bottom, so the outline spans one column and one row more
// than FillRect fills for the same rect. The result is 1 only when all four calls return 1.
int32_t VXScreen2D::DrawRect(const VXRect& rect, VXColour colour) {
    int32_t result = DrawVLine(rect.left, rect.top, rect.bottom, colour);
    result &= DrawHLine(rect.top, rect.left, rect.right, colour);
    result &= DrawVLine(rect.right, rect.top, rect.bottom, colour);
    result &= DrawHLine(rect.bottom, rect.left, rect.right, colour);
    return result;
}

int32_t VXScreen2D::FillRect(const VXRect& rect, VXColour colour) {
    if (!Lock(nullptr)) return 0;
    const VXRect clip = ClipToDirty(rect);
    const auto alpha = static_cast<int32_t>(colour.Alpha());
    // Alpha 0 draws nothing; 255 writes the pixel, and values between blend it.
    if (!clip.IsEmpty() && alpha != 0) {
        const uint16_t p = ColourToPixel(colour);
        vxrows::Block block{surface.data() + static_cast<ptrdiff_t>(clip.top) * width + clip.left,
                            width,
                            nullptr,
                            0,
                            static_cast<size_t>(clip.Width()),
                            static_cast<size_t>(clip.Height())};
        if (alpha != 255) {
            // A blend with a source row of the colour, read again for every row.
            thread_local std::vector<uint16_t> colourRow;
            // The thread_local buffer survives between calls, so only a wider fill than before
            // reallocates it.
            colourRow.assign(block.width, p);
            block.s = colourRow.data();
            vxrows::Best().blend(block, alpha);
        } else {
            if (clip.left == 0 && clip.right == width) {
                // Whole rows are contiguous: one row for the block.
                block.width *= block.rows;
                block.rows = 1;
            }
            vxrows::Best().fill(block, p);
        }
    }
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawBevel(const VXRect& rect, VXColour fill, VXColour light, VXColour dark) {
    int32_t result = FillRect(rect, fill);
    if (light == dark) {
        result &= DrawHLine(rect.top, rect.left, rect.right - 1, light);
        result &= DrawVLine(rect.left, rect.top, rect.bottom - 1, light);
        result &= DrawVLine(rect.right - 1, rect.top, rect.bottom - 1, dark);
        result &= DrawHLine(rect.bottom - 1, rect.left, rect.right - 1, dark);
    } else {
        // With two colours the light edges stop short and the dark ones start one in, so the
        // top-right and bottom-left corner pixels keep the fill colour.
        result &= DrawHLine(rect.top, rect.left, rect.right - 2, light);
        result &= DrawVLine(rect.left, rect.top, rect.bottom - 2, light);
        result &= DrawVLine(rect.right - 1, rect.top + 1, rect.bottom - 1, dark);
        result &= DrawHLine(rect.bottom - 1, rect.left + 1, rect.right - 1, dark);
    }
    return result;
}
