/*
 * Converts a loaded bitmap into a 16-bit image in the given pixel format. ConvertBitmap empties
 * the image and rejects a format that is not 16-bit, an unknown depth or missing rows. It then
 * sizes the image and picks a converter: 8-bit bitmaps go through the palette, dithered when
 * VXLOAD_DITHER is set, and every other depth is decoded pixel by pixel. All three converters
 * write the pixels in row order through format.Pack.
 */
#include "render/image_formats.h"

#include <algorithm>
#include <vector>

namespace {

uint16_t Pack(const VXPixelFormat& format, uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(format.Pack(r, g, b));
}

void ConvertIndexed(const VXBitmap& bitmap, VXImage& image, const VXPixelFormat& format) {
    // All 256 palette entries are packed once, so each pixel costs a single table read.
    uint16_t lookup[256];
    for (uint32_t i = 0; i < 256; ++i) {
        const VXBitmapPaletteEntry& entry = bitmap.palette[i];
        lookup[i] = Pack(format, entry.red, entry.green, entry.blue);
    }
    uint16_t* out = image.pixels.data();
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t* row = bitmap.Row(y);
        for (uint32_t x = 0; x < bitmap.width; ++x) *out++ = lookup[row[x]];
    }
}

// Error diffusion: half of each channel's quantisation error goes to the right-hand neighbour, the rest
// to the pixel below, so flat palette colours keep their average brightness on a 5-bit screen.
void ConvertDithered(const VXBitmap& bitmap, VXImage& image, const VXPixelFormat& format) {
    struct Error {
        uint32_t red = 0, green = 0, blue = 0;
    };
    std::vector<Error> below(bitmap.width);
    // Adds the error carried from the left (right) and from above (down), caps the sum at 255 and
    // returns it. The low loss bits are the new error, half going right and the rest down; with
    // loss 3 and value 203 and nothing carried, c is 203, e is 3, right is 1 and down is 2.
    auto diffuse = [](uint32_t value, uint32_t loss, uint32_t& right, uint32_t& down) {
        const uint32_t c = std::min<uint32_t>(255, value + down + right);
        const uint32_t e = c - ((c >> loss) << loss);
        right = e >> 1;
        down = e - (e >> 1);
        return c;
    };
    uint16_t* out = image.pixels.data();
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t* row = bitmap.Row(y);
        // A fresh error for each row, so nothing carries from the end of one row to the start of
        // the next.
        Error right;
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            const VXBitmapPaletteEntry& entry = bitmap.palette[row[x]];
            const uint32_t r = diffuse(entry.red, format.redLoss, right.red, below[x].red);
            const uint32_t g = diffuse(entry.green, format.greenLoss, right.green, below[x].green);
            const uint32_t b = diffuse(entry.blue, format.blueLoss, right.blue, below[x].blue);
            *out++ = Pack(format, r, g, b);
        }
    }
}

void ConvertDirect(const VXBitmap& bitmap, VXImage& image, const VXPixelFormat& format) {
    const uint32_t bytes = VXBytesPerPixel(bitmap.bitsPerPixel);
    uint16_t* out = image.pixels.data();
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t* p = bitmap.Row(y);
        // p steps a whole pixel at a time, so in a pixel wider than three bytes only the first
        // three are read, as blue, green and red.
        for (uint32_t x = 0; x < bitmap.width; ++x, p += bytes) {
            uint32_t r = 0, g = 0, b = 0;
            if (bytes == 2) {
                const uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8);
                if (bitmap.bitsPerPixel == 15) {
                    // In 5-5-5 red sits at bits 10-14, and each field lands in bits 3-7 of an
                    // 8-bit value, so 0x7FFF gives 248 in every channel.
                    r = (v >> 7) & 0xF8;
                    g = (v >> 2) & 0xF8;
                    b = (v << 3) & 0xF8;
                } else {
                    r = (v >> 8) & 0xF8;
                    g = (v >> 3) & 0xFC;
                    b = (v << 3) & 0xF8;
                }
            } else {
                b = p[0];
                g = p[1];
                r = p[2];
            }
            *out++ = Pack(format, r, g, b);
        }
    }
}

} // namespace

bool ConvertBitmap(const VXBitmap& bitmap, VXImage& image, const VXPixelFormat& format, uint32_t flags) {
    // Emptied first, so every false return leaves an empty image.
    image.pixels.clear();
    image.width = 0;
    image.height = 0;
    const uint32_t depth = bitmap.bitsPerPixel;
    if (format.bitsPerPixel != 16) return false;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    if (!VXRowsPresent(bitmap)) return false;

    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
    if (depth == 8 && (flags & VXLOAD_DITHER)) {
        ConvertDithered(bitmap, image, format);
    } else if (depth == 8) {
        ConvertIndexed(bitmap, image, format);
    } else {
        ConvertDirect(bitmap, image, format);
    }
    image.name = bitmap.name;
    return true;
}
