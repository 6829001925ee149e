/*
 * Tests drawing the board and a held stone onto a headless 640x480 memory screen. SetUp writes an
 * image list of six solid frames into an in-memory file and loads it through a resource cache that
 * is not installed globally. The global cache is kept null, so the images can only come from the
 * resources passed in. Each test fills a board or piece, draws it at a view origin and checks
 * single pixels. The board cells use a 16-pixel column step and a 28-pixel row step, with or
 * without the triangle alpha masks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "platform/headless/memory_screen.h"
#include "play/play_effects.h"
#include "render/image_writers.h"
#include "resources/resource_cache.h"
#include "support/bitmaps.h"
#include "support/memory_files.h"

namespace {

// The colours are 15-bit values with red in bits 10 to 14, green in bits 5 to 9 and blue in bits 0
// to 4.
constexpr uint16_t kRed = 31 << 10;
constexpr uint16_t kGreen = 31 << 5;
constexpr uint16_t kBlue = 31;

// Opaque inside the triangle, clear outside: apex at the top for up cells, at the bottom for down cells.
VXBitmap TriangleMap(bool up) {
    // The mask is an 8-bit alpha map the size of one cell image, 32 by 28.
    VXBitmap map;
    map.bitsPerPixel = 8;
    map.width = 32;
    map.height = 28;
    for (uint32_t row = 0; row < 28; ++row) {
        map.rowStart.push_back(static_cast<uint32_t>(map.data.size()));
        // depth counts rows from the apex: from the top for up cells and from the bottom for down
        // cells.
        const int32_t depth = up ? static_cast<int32_t>(row) : 27 - static_cast<int32_t>(row);
        // A pixel is opaque when |col - 16| * 28 <= depth * 16, so the half-width grows 16 pixels
        // over 28 rows. At depth 0 only column 16 is opaque, and at depth 27 columns 1 to 31 are.
        for (int32_t col = 0; col < 32; ++col)
            map.data.push_back(std::abs(col - 16) * 28 <= depth * 16 ? 255 : 0);
    }
    return map;
}

class PlayDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        VXScreenSettings settings;
        ASSERT_TRUE(screen.Create(&settings, "play drawing"));
        // Kind 1 red, kind 2 green, kind 3 blue; up and down frames alike.
        std::vector<VXBitmap> frames;
        for (uint16_t colour : {kRed, kRed, kGreen, kGreen, kBlue, kBlue})
            frames.push_back(support::SolidBitmap(32, 28, colour));
        VXBuffer list;
        ASSERT_TRUE(VXWriteImageList(list, frames));
        auto files = std::make_unique<support::MemoryFileManager>();
        files->Put("TriSet.img", list);
        fileSystem.AddManager(std::move(files), "");
        resources.triSet = cache.HoldImageList("TriSet.img", 0);
        ASSERT_NE(resources.triSet, nullptr);
        ASSERT_EQ(resources.triSet->GetFrameCount(), 6);
        screen.AddDirtyRect({0, 640, 0, 480}, true);
    }

    uint16_t Pixel(int32_t x, int32_t y) const {
        // The surface is row-major with 640 pixels per row.
        return screen.GetSurfacePixels()[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
    }

    VXMemoryScreen2D screen;
    VXScopedGlobal<VXScreen2D> screenInstalled{&screen};
    VXScopedGlobal<VXResourceCache> noCache{nullptr};
    VXFileSystem fileSystem;
    VXScopedFileSystem fileSystemInstalled{&fileSystem};
    VXResourceCache cache; // not installed: only the triangle set comes from it
    MQPlayEffectResources resources;
    MQPlayEffects effects;
};

// In each cell, the point 16 across and 20 down lies inside the up triangle.
TEST_F(PlayDrawingTest, CellsLandOnTheirPlaceThroughTheTriangleMasks) {
    resources.alphaSet = {TriangleMap(true), TriangleMap(false)};
    MQBoard board;
    board.SetKind(0, 0, 1); // up
    board.SetKind(0, 1, 3); // down, beside it
    board.SetKind(3, 4, 2); // up, further on
    MQPlayView view;
    view.origin = {100, 50};
    effects.DrawBoard(screen, resources, board, view);

    // Masking with kRed and comparing with the full pixel proves the green and blue bits are zero.
    EXPECT_EQ(Pixel(116, 70) & kRed, Pixel(116, 70)) << "red only inside the up cell";
    EXPECT_GE(Pixel(116, 70) >> 10, 30);
    EXPECT_GE(Pixel(132, 53) & kBlue, 30) << "down cell at x + 16";
    EXPECT_EQ(Pixel(132, 53) & ~kBlue, 0);
    // Column 1, row 1 of the up cell lies outside its triangle, so nothing is drawn there.
    EXPECT_EQ(Pixel(101, 51), 0) << "the up cell's clear corner";
    // Row 3, column 4 starts at 100 + 4 * 16 and 50 + 3 * 28.
    EXPECT_GE((Pixel(100 + 64 + 16, 50 + 84 + 20) & kGreen) >> 5, 30) << "row 3, column 4";
    // Two pixels above that cell's top is row 2, where nothing was set, so the pixel stays black.
    EXPECT_EQ(Pixel(100 + 64 + 16, 50 + 84 - 2), 0);
}

TEST_F(PlayDrawingTest, MissingMasksStillShowTheCells) {
    MQBoard board;
    board.SetKind(0, 0, 1);
    MQPlayView view;
    view.origin = {100, 50};
    effects.DrawBoard(screen, resources, board, view);
    // With no masks the whole 32x28 image is drawn. It covers x 100 to 131 and y 50 to 77, so x
    // 132 stays black.
    EXPECT_EQ(Pixel(101, 51), kRed);
    EXPECT_EQ(Pixel(131, 77), kRed);
    EXPECT_EQ(Pixel(132, 51), 0);
}

TEST_F(PlayDrawingTest, HeldStoneHangsCentredOnTheMouse) {
    MQPiece stone(1, 2);
    stone.Entry(0, 0).kind = 1;
    stone.Entry(1, 0).kind = 2;
    // After centring, the first entry's image has its top-left at (-16, -28) from the mouse, so it
    // spans 284 to 315 and 272 to 299. The second starts at y 300 and reaches 327.
    stone.CentreOffsets();
    effects.DrawHeld(screen, resources, stone, {300, 300});
    EXPECT_EQ(Pixel(284, 272), kRed);
    EXPECT_EQ(Pixel(315, 299), kRed);
    EXPECT_EQ(Pixel(300, 300), kGreen);
    EXPECT_EQ(Pixel(315, 327), kGreen);
    EXPECT_EQ(Pixel(283, 272), 0);
    EXPECT_EQ(Pixel(300, 328), 0);
}

} // namespace
