/*
 * Free-function stamps for a surface in any 16-bit pixel format. Each one first checks that the
 * lock holds pixels two bytes wide and that the stamp's centre is far enough from every edge for
 * its shape. It then blends each pixel of the footprint toward the given colour, using the
 * format's channel accessors and Pack.
 */
#include <cstring>

#include "render/blend.h"

namespace {

void Stamp(const VXLockInfo& info, const VXPixelFormat& format, int32_t x, int32_t y, int32_t a, uint32_t r,
           uint32_t g, uint32_t b) {
    // memcpy reads and writes the two bytes with no need for the row address to be aligned for a
    // uint16_t.
    uint8_t* at = info.bits + static_cast<size_t>(y) * info.pitch + static_cast<size_t>(x) * 2;
    uint16_t p;
    std::memcpy(&p, at, 2);
    // The weight w is in 0..256 and keep is 256 - w; for an old channel of 200 and a new one of
    // 100 at a = 128, (200 * 128 + 100 * 128) >> 8 = 150.
    const auto w = static_cast<uint32_t>(std::clamp(a, 0, 256));
    const uint32_t keep = 256 - w;
    const uint32_t nr = (format.Red(p) * keep + std::min(r, 255u) * w) >> 8;
    const uint32_t ng = (format.Green(p) * keep + std::min(g, 255u) * w) >> 8;
    const uint32_t nb = (format.Blue(p) * keep + std::min(b, 255u) * w) >> 8;
    p = static_cast<uint16_t>(format.Pack(nr, ng, nb));
    std::memcpy(at, &p, 2);
}

bool Usable(const VXLockInfo& info) {
    return info.bits != nullptr && info.bytesPerPixel == 2;
}

bool Inside(const VXLockInfo& info, int32_t x, int32_t y, int32_t margin) {
    const auto w = static_cast<int64_t>(info.width), h = static_cast<int64_t>(info.height);
    // x > margin - 1 is the same as x >= margin; the sizes are widened to int64 so w - margin
    // cannot wrap. A margin of 1 on a width of 10 allows x in 1..8.
    return x > margin - 1 && y > margin - 1 && x < w - margin && y < h - margin;
}

} // namespace

void BlendPixel(const VXLockInfo& info, const VXPixelFormat& format, int32_t x, int32_t y, int32_t a,
                uint32_t r, uint32_t g, uint32_t b) {
    if (!Usable(info) || !Inside(info, x, y, 1)) return;
    Stamp(info, format, x, y, a, r, g, b);
}

void BlendPlus(const VXLockInfo& info, const VXPixelFormat& format, int32_t x, int32_t y, int32_t a,
               uint32_t r, uint32_t g, uint32_t b) {
    if (!Usable(info) || !Inside(info, x, y, 1)) return;
    static constexpr int32_t kOffsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& o : kOffsets) Stamp(info, format, x + o[0], y + o[1], a, r, g, b);
}

void BlendCross(const VXLockInfo& info, const VXPixelFormat& format, int32_t x, int32_t y, int32_t a,
                uint32_t r, uint32_t g, uint32_t b) {
    if (!Usable(info) || !Inside(info, x, y, 2)) return;
    static constexpr int32_t kOffsets[13][2] = {{0, 0},  {-1, 0}, {1, 0},   {0, -1}, {0, 1},  {-2, 0}, {2, 0},
                                                {0, -2}, {0, 2},  {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : kOffsets) Stamp(info, format, x + o[0], y + o[1], a, r, g, b);
}
