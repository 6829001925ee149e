#include "render/image_copy.h"

#include <algorithm>
#include <cstring>

int32_t CopyImageRect(VXImage& dest, const VXImage& source, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                      int32_t w, int32_t h, bool transparent) {
    // Images whose store is short of their size are left alone rather than read or written past it.
    if (source.pixels.size() < static_cast<size_t>(source.width) * source.height ||
        dest.pixels.size() < static_cast<size_t>(dest.width) * dest.height)
        return 1;
    int64_t sx = srcX, sy = srcY, dx = x, dy = y, cw = w, ch = h;
    // A source corner outside the image moves the destination along, like a negative destination does.
    if (sx < 0) {
        dx -= sx;
        cw += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        ch += sy;
        sy = 0;
    }
    cw = std::min<int64_t>(cw, int64_t{source.width} - sx);
    ch = std::min<int64_t>(ch, int64_t{source.height} - sy);
    if (dx < 0) {
        sx -= dx;
        cw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        ch += dy;
        dy = 0;
    }
    cw = std::min<int64_t>(cw, int64_t{dest.width} - dx);
    ch = std::min<int64_t>(ch, int64_t{dest.height} - dy);
    if (cw <= 0 || ch <= 0) return 1;
    const auto n = static_cast<size_t>(cw);
    for (int64_t row = 0; row < ch; ++row) {
        const uint16_t* s = source.pixels.data() + static_cast<size_t>(sy + row) * source.width + sx;
        uint16_t* d = dest.pixels.data() + static_cast<size_t>(dy + row) * dest.width + dx;
        if (transparent) {
            for (size_t i = 0; i < n; ++i) d[i] = s[i] != 0 ? s[i] : d[i];
        } else {
            std::memmove(d, s, n * 2); // source and destination may be one image
        }
    }
    return 1;
}
