// Scaled blits: nearest-below sampling with single-precision steps.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "render/draw_rows.h"
#include "render/screen.h"

int32_t VXScreen2D::DrawImageScaled(int32_t id, int32_t x, int32_t y, int32_t destW, int32_t destH,
                                    int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                    bool transparent) {
    const VXImage* image = FindImage(id);
    return image == nullptr
               ? 0
               : BlitImageScaled(*image, x, y, destW, destH, srcX, srcY, srcW, srcH, transparent);
}

int32_t VXScreen2D::BlitImageScaled(const VXImage& image, int32_t x, int32_t y, int32_t destW, int32_t destH,
                                    int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                                    bool transparent) {
    if (!vxdraw::ImageIsWhole(image)) return 0;
    if (!Lock(nullptr)) return 0;
    int64_t w = static_cast<int64_t>(image.width) - srcX;
    if (srcW != -1) w = std::min<int64_t>(w, srcW);
    int64_t h = static_cast<int64_t>(image.height) - srcY;
    if (srcH != -1) h = std::min<int64_t>(h, srcH);
    if (w == destW && h == destH) {
        Unlock();
        return BlitImage(image, x, y, srcX, srcY, static_cast<int32_t>(w), static_cast<int32_t>(h),
                         transparent);
    }
    if (!dirtyTracking) AddWholeScreen();
    // The sampled source must lie inside the image: a corner outside it or an empty size draws nothing.
    if (w <= 0 || h <= 0 || destW <= 0 || destH <= 0 || srcX < 0 || srcY < 0) {
        Unlock();
        return 1;
    }
    const VXRect dest{x, static_cast<int32_t>(std::min<int64_t>(int64_t{x} + destW, INT32_MAX)), y,
                      static_cast<int32_t>(std::min<int64_t>(int64_t{y} + destH, INT32_MAX))};
    const VXRect clip = ClipToDirty(dest);
    if (!clip.IsEmpty()) {
        const float xStep = static_cast<float>(w) / static_cast<float>(destW);
        const float yStep = static_cast<float>(h) / static_cast<float>(destH);
        const auto lastCol = static_cast<int32_t>(w - 1), lastRow = static_cast<int32_t>(h - 1);
        // Every row samples the same columns, so they are worked out once. The origin is added unscaled
        // so the sampling stays inside the chosen source rectangle.
        const auto count = static_cast<size_t>(clip.Width());
        thread_local std::vector<int32_t> columns;
        columns.resize(count);
        float col = static_cast<float>(clip.left - x) * xStep;
        for (size_t i = 0; i < count; ++i, col += xStep)
            columns[i] = srcX + std::min(static_cast<int32_t>(col), lastCol);
        float row = static_cast<float>(clip.top - y) * yStep;
        int32_t previousRow = -1;
        for (int32_t cy = clip.top; cy < clip.bottom; ++cy, row += yStep) {
            const int32_t sourceRow = srcY + std::min(static_cast<int32_t>(row), lastRow);
            const uint16_t* s = image.pixels.data() + static_cast<size_t>(sourceRow) * image.width;
            uint16_t* d = surface.data() + static_cast<ptrdiff_t>(cy) * width + clip.left;
            const int32_t* c = columns.data();
            // Enlarged, an opaque row often samples the source row the one above it did: copy that instead.
            if (!transparent && sourceRow == previousRow) {
                std::memcpy(d, d - width, count * 2);
                continue;
            }
            previousRow = sourceRow;
            if (transparent) {
                for (size_t i = 0; i < count; ++i) {
                    const uint16_t v = s[c[i]];
                    if (v != 0) d[i] = v;
                }
            } else {
                for (size_t i = 0; i < count; ++i) d[i] = s[c[i]];
            }
        }
    }
    Unlock();
    return 1;
}
