#pragma once
// Per-channel pixel arithmetic on the screen's 5-5-5 pixels, done on the masked channel values in place
// (never shifted down), plus the blending stamps the play effects put on a locked surface.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/types.h"

namespace vxpixel {

// The drawing surface is always 5-5-5, so the masks are constants the compiler can fold into the loops.
inline constexpr int32_t kRedMask = 0x7C00;
inline constexpr int32_t kGreenMask = 0x03E0;
inline constexpr int32_t kBlueMask = 0x001F;

// d moved toward s by a/256 (a in 0..256): a = 256 gives s, a = 0 gives d. For contiguous masks d + ((s - d)
// * a >> 8) equals (s * a + d * (256 - a)) >> 8 on the channel values shifted down. Every term stays below
// 2^13, so the arithmetic is kept in 16 bits and the compiler can run the loops on eight lanes at once.
inline uint16_t Blend(uint32_t d, uint32_t s, int32_t a) {
    const auto wa = static_cast<uint16_t>(a), wd = static_cast<uint16_t>(256 - a);
    const auto sv = static_cast<uint16_t>(s), dv = static_cast<uint16_t>(d);
    const auto channel = [wa, wd](uint16_t sc, uint16_t dc) {
        return static_cast<uint16_t>(static_cast<uint16_t>(sc * wa + dc * wd) >> 8);
    };
    const uint16_t r =
        channel(static_cast<uint16_t>((sv >> 10) & 31), static_cast<uint16_t>((dv >> 10) & 31));
    const uint16_t g = channel(static_cast<uint16_t>((sv >> 5) & 31), static_cast<uint16_t>((dv >> 5) & 31));
    const uint16_t b = channel(static_cast<uint16_t>(sv & 31), static_cast<uint16_t>(dv & 31));
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// Blend(d, s, 255), the weight of a fully covered alpha-map pixel: per channel (s * 255 + d) >> 8, which is
// s, less one where d's channel is below s's. All three channels at once, without multiplying: each gets a
// field of its own with a guard bit above it (blue 0-4, red 10-14, green 21-25, guards 5, 15, 26), and
// (d | guard) - s keeps a guard exactly where d's channel is not below s's.
inline uint16_t BlendFull(uint32_t d, uint32_t s) {
    constexpr uint32_t kFields = 0x03E07C1F, kGuards = 0x04008020;
    const uint32_t sf = (s | s << 16) & kFields, df = (d | d << 16) & kFields;
    const uint32_t below = ~((df | kGuards) - sf) & kGuards;
    const uint32_t out = sf - (below >> 5); // each guard sits five bits above its field's lowest bit
    return static_cast<uint16_t>((out | out >> 16) & 0x7FFF);
}

// Channel times f/256 with rounding, f in 0..255.
inline int32_t ScaleChannel(int32_t s, int32_t f, int32_t m) {
    return (((s & m) * f + (m >> 1)) >> 8) & m;
}

// Per-channel factors of a colour: channel * alpha / 255.
struct Factors {
    int32_t r = 0, g = 0, b = 0;
};
inline Factors FactorsOf(VXColour c) {
    const auto a = static_cast<int32_t>(c.Alpha());
    return {static_cast<int32_t>(c.Red()) * a / 255, static_cast<int32_t>(c.Green()) * a / 255,
            static_cast<int32_t>(c.Blue()) * a / 255};
}
inline uint16_t Scale(uint32_t s, const Factors& f) {
    const auto si = static_cast<int32_t>(s);
    return static_cast<uint16_t>(ScaleChannel(si, f.r, kRedMask) | ScaleChannel(si, f.g, kGreenMask) |
                                 ScaleChannel(si, f.b, kBlueMask));
}
// The tint pixel: the factors packed as a colour.
inline uint16_t TintPixel(const Factors& f) {
    return static_cast<uint16_t>(((f.r >> 3) << 10) | ((f.g >> 3) << 5) | (f.b >> 3));
}

// Addition whose carry out of a channel is lost: the channel wraps.
inline uint16_t Tint(uint32_t s, uint32_t t) {
    const auto si = static_cast<int32_t>(s), ti = static_cast<int32_t>(t);
    return static_cast<uint16_t>((((si & kRedMask) + (ti & kRedMask)) & kRedMask) |
                                 (((si & kGreenMask) + (ti & kGreenMask)) & kGreenMask) |
                                 (((si & kBlueMask) + (ti & kBlueMask)) & kBlueMask));
}

inline uint16_t AddSaturate(uint32_t d, uint32_t s) {
    const auto di = static_cast<int32_t>(d), si = static_cast<int32_t>(s);
    return static_cast<uint16_t>(std::min(kRedMask, (di & kRedMask) + (si & kRedMask)) |
                                 std::min(kGreenMask, (di & kGreenMask) + (si & kGreenMask)) |
                                 std::min(kBlueMask, (di & kBlueMask) + (si & kBlueMask)));
}

// Light: d plus s scaled by a (0..256), each channel saturating.
inline uint16_t AddScaled(uint32_t d, uint32_t s, int32_t a) {
    const auto di = static_cast<int32_t>(d), si = static_cast<int32_t>(s);
    return static_cast<uint16_t>(std::min(kRedMask, (di & kRedMask) + ScaleChannel(si, a, kRedMask)) |
                                 std::min(kGreenMask, (di & kGreenMask) + ScaleChannel(si, a, kGreenMask)) |
                                 std::min(kBlueMask, (di & kBlueMask) + ScaleChannel(si, a, kBlueMask)));
}

} // namespace vxpixel

// Stamps on a locked 16-bit surface: each touched pixel's channels, widened to 8 bits, become
// (old * (256 - a) + new * a) >> 8, a in 0..256. Nothing is drawn outside the bounds each stamp needs.
// The effects put tens of thousands of stamps a tick, so all of it is inline and the 5-5-5 layout fixed
// (the only one the screen makes): a stamp costs no call and no format decoding. The ink is taken by value
// and the pixels written as 16-bit values, so the stores cannot alias the ink and it stays in registers.
// A surface that is not 16-bit takes no stamps.
class VXBlendStamps {
public:
    // A colour at a weight, worked out once for all the pixels of a stamp.
    struct Ink {
        uint32_t keep = 256;          // the old pixel's weight
        uint32_t r = 0, g = 0, b = 0; // the new 8-bit channels times their weight
    };
    static Ink MakeInk(int32_t a, uint32_t r, uint32_t g, uint32_t b) {
        const auto w = static_cast<uint32_t>(std::clamp(a, 0, 256));
        return {256 - w, std::min(r, 255u) * w, std::min(g, 255u) * w, std::min(b, 255u) * w};
    }

    explicit VXBlendStamps(const VXLockInfo& info)
        : bits(info.bytesPerPixel == 2 ? info.bits : nullptr), pitch(info.pitch),
          width(bits != nullptr ? static_cast<int64_t>(info.width) : 0),
          height(bits != nullptr ? static_cast<int64_t>(info.height) : 0) {}

    // The centre pixel, when 0 < x < width - 1 and 0 < y < height - 1.
    void Pixel(int32_t x, int32_t y, Ink ink) const {
        if (Inside(x, y, 1)) Put(Row(y) + x, ink);
    }
    // The centre and its four neighbours, same bounds.
    void Plus(int32_t x, int32_t y, Ink ink) const {
        if (!Inside(x, y, 1)) return;
        Put(Row(y - 1) + x, ink);
        uint16_t* const middle = Row(y);
        for (int32_t dx = -1; dx <= 1; ++dx) Put(middle + x + dx, ink);
        Put(Row(y + 1) + x, ink);
    }
    // A plus of arm 2 and the four diagonal neighbours (13 pixels), when 1 < x < width - 2 and
    // 1 < y < height - 2.
    void Cross(int32_t x, int32_t y, Ink ink) const {
        if (!Inside(x, y, 2)) return;
        Put(Row(y - 2) + x, ink);
        for (int32_t dy = -1; dy <= 1; ++dy) {
            uint16_t* const row = Row(y + dy);
            const int32_t arm = dy == 0 ? 2 : 1;
            for (int32_t dx = -arm; dx <= arm; ++dx) Put(row + x + dx, ink);
        }
        Put(Row(y + 2) + x, ink);
    }

private:
    bool Inside(int32_t x, int32_t y, int32_t margin) const {
        return x >= margin && y >= margin && x < width - margin && y < height - margin;
    }
    uint16_t* Row(int32_t y) const {
        return reinterpret_cast<uint16_t*>(bits + static_cast<size_t>(y) * pitch);
    }
    static void Put(uint16_t* at, Ink ink) {
        const uint32_t p = *at;
        // A 5-bit channel widened to 8 bits is c << 3; the blend's >> 8 and the narrowing >> 3 are one >> 11.
        const auto channel = [ink](uint32_t c, uint32_t weighted) {
            return (c * 8 * ink.keep + weighted) >> 11;
        };
        const uint32_t r = channel((p >> 10) & 31u, ink.r), g = channel((p >> 5) & 31u, ink.g),
                       b = channel(p & 31u, ink.b);
        *at = static_cast<uint16_t>((r << 10) | (g << 5) | b);
    }

    uint8_t* bits;
    size_t pitch; // bytes
    int64_t width, height;
};
