#pragma once
// Pictures made in code for the drawing and widget tests: 15-bit (5-5-5) bitmaps as the readers give them.

#include <cstdint>
#include <functional>
#include <string>

#include "render/image_formats.h"

namespace support {

// A 15-bit bitmap whose pixel (col, row) is colourOf(col, row).
inline VXBitmap PictureOf(uint32_t width, uint32_t height,
                          const std::function<uint16_t(uint32_t, uint32_t)>& colourOf,
                          const std::string& name = "") {
    VXBitmap bitmap;
    bitmap.bitsPerPixel = 15;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.name = name;
    for (uint32_t row = 0; row < height; ++row) {
        bitmap.rowStart.push_back(static_cast<uint32_t>(bitmap.data.size()));
        for (uint32_t col = 0; col < width; ++col) {
            const uint16_t pixel = colourOf(col, row);
            bitmap.data.push_back(static_cast<uint8_t>(pixel & 0xFF));
            bitmap.data.push_back(static_cast<uint8_t>(pixel >> 8));
        }
    }
    return bitmap;
}

// A 15-bit bitmap whose every pixel is `pixel`.
inline VXBitmap SolidBitmap(uint32_t width, uint32_t height, uint16_t pixel, const std::string& name = "") {
    return PictureOf(
        width, height, [pixel](uint32_t, uint32_t) { return pixel; }, name);
}

} // namespace support
