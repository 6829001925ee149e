#pragma once
// The plain data of the drawing layer: points, rectangles, colours, pixel formats, images, decoded
// bitmaps, lock descriptions and dirty regions.

#include <cstdint>
#include <string>
#include <vector>

struct VXPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// right and bottom are exclusive; empty unless right > left and bottom > top.
struct VXRect {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const VXRect&) const = default;
};

// 0xAARRGGBB; in memory the bytes are blue, green, red, alpha. Alpha 255 is opaque.
struct VXColour {
    uint32_t value = 0xFF000000u;

    VXColour() = default;
    constexpr explicit VXColour(uint32_t argb) : value(argb) {}
    static constexpr VXColour FromRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        return VXColour(((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
    }
    constexpr uint32_t Alpha() const { return value >> 24; }
    constexpr uint32_t Red() const { return (value >> 16) & 0xFF; }
    constexpr uint32_t Green() const { return (value >> 8) & 0xFF; }
    constexpr uint32_t Blue() const { return value & 0xFF; }
    bool operator==(const VXColour&) const = default;
};

struct VXPixelFormat {
    uint32_t bitsPerPixel = 0;
    uint32_t redMask = 0, redBits = 0, redShift = 0, redLoss = 8;
    uint32_t greenMask = 0, greenBits = 0, greenShift = 0, greenLoss = 8;
    uint32_t blueMask = 0, blueBits = 0, blueShift = 0, blueLoss = 8;

    // shift = zero bits below the mask's lowest set bit, bits = the run of set bits from there,
    // loss = 8 - bits; an empty mask gives shift 0, bits 0, loss 8.
    static VXPixelFormat FromMasks(uint32_t depth, uint32_t red, uint32_t green, uint32_t blue);
    static VXPixelFormat RGB555() { return FromMasks(16, 0x7C00, 0x3E0, 0x1F); }

    uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
        return ((r >> redLoss) << redShift) | ((g >> greenLoss) << greenShift) |
               ((b >> blueLoss) << blueShift);
    }
    uint32_t Red(uint32_t p) const { return ((p & redMask) >> redShift) << redLoss; }
    uint32_t Green(uint32_t p) const { return ((p & greenMask) >> greenShift) << greenLoss; }
    uint32_t Blue(uint32_t p) const { return ((p & blueMask) >> blueShift) << blueLoss; }
};

inline VXPixelFormat VXPixelFormat::FromMasks(uint32_t depth, uint32_t red, uint32_t green, uint32_t blue) {
    auto describe = [](uint32_t mask, uint32_t& bits, uint32_t& shift, uint32_t& loss) {
        shift = 0;
        bits = 0;
        if (mask != 0) {
            while (((mask >> shift) & 1u) == 0) ++shift;
            while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
        }
        loss = bits >= 8 ? 0 : 8 - bits;
    };
    VXPixelFormat f;
    f.bitsPerPixel = depth;
    f.redMask = red;
    f.greenMask = green;
    f.blueMask = blue;
    describe(red, f.redBits, f.redShift, f.redLoss);
    describe(green, f.greenBits, f.greenShift, f.greenLoss);
    describe(blue, f.blueBits, f.blueShift, f.blueLoss);
    return f;
}

// A loaded picture in the screen's 16-bit format. Pixel value 0 is the transparent key.
struct VXImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint16_t> pixels; // width x height, rows from the top, no padding
    int32_t hotSpotX = 0;         // drawing at (x, y) puts the top-left at (x - hotSpotX, y - hotSpotY)
    int32_t hotSpotY = 0;
    std::string name;       // the file it came from
    uint32_t lockCount = 0; // outstanding LockImage calls
};

// A decoded picture file before conversion: 8 (palette), 15, 16, 24 or 32 bits per pixel.
struct VXBitmapPaletteEntry {
    uint8_t blue = 0, green = 0, red = 0, alpha = 0;
};

struct VXBitmap {
    std::vector<uint8_t> data;      // rows from the top, each rowBytes long
    std::vector<uint32_t> rowStart; // offset of each row in data
    uint32_t bitsPerPixel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    VXBitmapPaletteEntry palette[256] = {};
    std::string name;

    const uint8_t* Row(uint32_t y) const { return data.data() + rowStart[y]; }
    uint8_t* Row(uint32_t y) { return data.data() + rowStart[y]; }
};

struct VXLockInfo {
    uint32_t bytesPerPixel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;      // bytes from one row to the next
    uint8_t* bits = nullptr; // first pixel of the top row
};

// Room for 100 rectangles; at most 99 are used, and a region that would need more becomes the whole screen.
struct VXDirtyRegion {
    static constexpr int kCapacity = 100;
    static constexpr int kMaxRects = 99;
    VXRect rects[kCapacity] = {};
    int32_t count = 0;
};
