/*
 * Builds 16-bit images and 8-bit alpha maps in memory, and gives drawing tests a 64 x 48 memory
 * screen created in SetUp, with helpers that add images and read, write, fill and count surface
 * pixels. Surface pixels are addressed row-major at y * kWidth + x, so callers keep x in [0, 64)
 * and y in [0, 48).
 */
#pragma once
// A small created memory screen and image builders for the drawing tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/headless/memory_screen.h"

namespace rendertest {

inline std::unique_ptr<VXImage> MakeImage(uint32_t width, uint32_t height, std::vector<uint16_t> pixels) {
    auto image = std::make_unique<VXImage>();
    image->width = width;
    image->height = height;
    image->pixels = std::move(pixels);
    // resize pads a short pixel list with zeros or drops extra values, so a 2 x 2 image given
    // three values gets a fourth pixel of 0.
    image->pixels.resize(static_cast<size_t>(width) * height);
    return image;
}

inline std::unique_ptr<VXImage> SolidImage(uint32_t width, uint32_t height, uint16_t value) {
    return MakeImage(width, height, std::vector<uint16_t>(static_cast<size_t>(width) * height, value));
}

// An 8-bit bitmap of the given size, every byte `value`.
inline VXBitmap AlphaMap(uint32_t width, uint32_t height, uint8_t value) {
    VXBitmap map;
    map.bitsPerPixel = 8;
    map.width = width;
    map.height = height;
    map.data.assign(static_cast<size_t>(width) * height, value);
    // Rows are packed with no padding, so row y starts at byte y * width; for width 5, row 2
    // starts at byte 10.
    for (uint32_t y = 0; y < height; ++y) map.rowStart.push_back(y * width);
    return map;
}

class ScreenTest : public ::testing::Test {
public:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

protected:
    void SetUp() override {
        VXScreenSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        ASSERT_TRUE(screen.Create(&settings, "test"));
    }

    int32_t Add(std::unique_ptr<VXImage> image) {
        // The id stays -1 when AddImage fails, and the EXPECT records the failure without stopping
        // the test.
        int32_t id = -1;
        EXPECT_TRUE(screen.AddImage(std::move(image), id));
        return id;
    }
    uint16_t Pixel(int32_t x, int32_t y) const {
        return screen.GetSurfacePixels()[static_cast<size_t>(y) * kWidth + x];
    }
    void SetPixel(int32_t x, int32_t y, uint16_t value) {
        screen.GetSurfacePixels()[static_cast<size_t>(y) * kWidth + x] = value;
    }
    void FillSurface(uint16_t value) {
        std::fill_n(screen.GetSurfacePixels(), static_cast<size_t>(kWidth) * kHeight, value);
    }
    // Pixels that differ from `background`.
    int32_t CountChanged(uint16_t background = 0) const {
        int32_t n = 0;
        // Each differing pixel adds 1, since the comparison's bool converts to 0 or 1.
        for (int32_t i = 0; i < kWidth * kHeight; ++i) n += screen.GetSurfacePixels()[i] != background;
        return n;
    }

    VXMemoryScreen2D screen;
};

} // namespace rendertest
