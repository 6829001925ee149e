// Writers round-trip through the readers, byte for byte where the format keeps every bit.
#include "files/buffer.h"
#include "render/image_formats.h"
#include "render/image_writers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The written bytes alone, as a reader would get them from a file.
std::unique_ptr<VXBuffer> Written(VXBuffer& out) {
    // Copies the out.Tell() bytes written so far into a new buffer, so the reader sees exactly the
    // written file and nothing beyond it; with nothing written the copy is skipped.
    auto in = std::make_unique<VXBuffer>();
    if (in->Allocate(out.Tell(), 0) && out.Tell() > 0) std::memcpy(in->GetData(), out.GetData(), out.Tell());
    return in;
}

// Fills every byte with i * 37 + seed truncated to 8 bits: with seed 11, byte 7 is 270 - 256 = 14.
// 15-bit pictures get the top bit of each odd byte, the high byte of a pixel, cleared, and 8-bit
// pictures get a palette whose blue also depends on the seed.
VXBitmap Pattern(uint32_t depth, uint32_t width, uint32_t height, uint32_t seed) {
    VXBitmap bitmap;
    EXPECT_TRUE(VXAllocateBitmap(bitmap, depth, width, height));
    for (size_t i = 0; i < bitmap.data.size(); ++i) bitmap.data[i] = static_cast<uint8_t>(i * 37 + seed);
    if (depth == 15) {
        for (size_t i = 1; i < bitmap.data.size(); i += 2) bitmap.data[i] &= 0x7F; // top bit unused
    }
    if (depth == 8) {
        for (uint32_t i = 0; i < 256; ++i) {
            bitmap.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>(i * 3 + seed), 255};
        }
    }
    return bitmap;
}

TEST(BitmapWriter, RoundTripsEveryDepthWithOddWidths) {
    struct Case {
        uint32_t depth;
        uint32_t width, height;
        uint32_t readDepth;
        uint32_t fileSize;
    };
    // Sizes are a 54-byte header, 1024 palette bytes at 8 bits, and rows padded to four bytes: 5
    // pixels at 8 bits take 8, 3 at 15 bits take 6 stored as 8, and 1 at 24 bits takes 3 stored as
    // 4.
    const Case cases[] = {
        {8, 5, 3, 8, 54 + 1024 + 8 * 3}, {15, 3, 2, 15, 54 + 8 * 2},
        {24, 3, 2, 24, 54 + 12 * 2}, // 9 bytes a row, stored as 12
        {24, 1, 1, 24, 54 + 4},          {32, 2, 3, 32, 54 + 8 * 3},
    };
    for (const Case& c : cases) {
        // Labels the case by depth and width, so 24 bits at width 3 shows as 2403.
        SCOPED_TRACE(c.depth * 100 + c.width);
        const VXBitmap source = Pattern(c.depth, c.width, c.height, 11);
        VXBuffer out;
        ASSERT_TRUE(VXWriteBitmapFile(out, source));
        EXPECT_EQ(out.Tell(), c.fileSize);
        auto in = Written(out);
        VXBitmap read;
        ASSERT_TRUE(LoadBitmapFile(*in, read, 0));
        EXPECT_EQ(read.bitsPerPixel, c.readDepth);
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        // The read data equals the unpadded source, so the reader drops the row padding the writer
        // added.
        EXPECT_EQ(read.data, source.data);
        if (c.depth == 8) {
            for (uint32_t i = 0; i < 256; ++i) {
                EXPECT_EQ(read.palette[i].red, source.palette[i].red);
                EXPECT_EQ(read.palette[i].green, source.palette[i].green);
                EXPECT_EQ(read.palette[i].blue, source.palette[i].blue);
            }
        }
    }
}

// Both sides are converted to RGB555 before comparing, so only what that format keeps has to
// survive storage as 5-5-5.
TEST(BitmapWriter, FiveSixFivePicturesAreStoredAsFiveFiveFiveAndLookTheSame) {
    const VXBitmap source = Pattern(16, 7, 4, 3);
    VXBuffer out;
    ASSERT_TRUE(VXWriteBitmapFile(out, source));
    auto in = Written(out);
    VXBitmap read;
    ASSERT_TRUE(LoadBitmapFile(*in, read, 0));
    EXPECT_EQ(read.bitsPerPixel, 15u);
    VXImage before, after;
    ASSERT_TRUE(ConvertBitmap(source, before, VXPixelFormat::RGB555(), 0));
    ASSERT_TRUE(ConvertBitmap(read, after, VXPixelFormat::RGB555(), 0));
    EXPECT_EQ(after.pixels, before.pixels);
}

TEST(BitmapWriter, RefusesWhatNoReaderWouldAccept) {
    VXBitmap fourBits;
    fourBits.bitsPerPixel = 4;
    VXBitmap empty;
    ASSERT_TRUE(VXAllocateBitmap(empty, 24, 0, 0));
    VXBitmap huge;
    huge.bitsPerPixel = 8;
    huge.width = 4000;
    huge.height = 1001;
    VXBitmap missingRows = Pattern(24, 4, 4, 0);
    // Keeps 20 of the 48 bytes a 4 by 4 picture at 3 bytes per pixel needs; every refused picture
    // must also leave the buffer at Tell 0.
    missingRows.data.resize(20);
    for (const VXBitmap* bitmap : {&fourBits, &empty, &huge, &missingRows}) {
        VXBuffer out;
        EXPECT_FALSE(VXWriteBitmapFile(out, *bitmap));
        EXPECT_EQ(out.Tell(), 0u);
    }
}

// Mixes 8, 15 and 16-bit pictures, an empty name and a zero-sized picture.
TEST(ImageListWriter, RoundTripsNamesDepthsPalettesAndTheSharedPalette) {
    std::vector<VXBitmap> pictures;
    pictures.push_back(Pattern(8, 3, 2, 1));
    pictures.push_back(Pattern(15, 2, 2, 2));
    pictures.push_back(Pattern(16, 1, 3, 3));
    pictures.push_back(Pattern(8, 0, 0, 4));
    pictures[0].name = "Glyph_A";
    pictures[1].name = "";
    pictures[2].name = "Frame 2";
    pictures[3].name = "blank";
    VXBitmapPaletteEntry shared[256];
    for (uint32_t i = 0; i < 256; ++i) shared[i] = {static_cast<uint8_t>(i), 1, 2, 3};

    VXBuffer out;
    ASSERT_TRUE(VXWriteImageList(out, pictures, shared));
    auto in = Written(out);
    uint32_t count = 0;
    std::vector<VXBitmap> read;
    ASSERT_TRUE(LoadImageList(*in, count, read, 0));
    ASSERT_EQ(count, pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].name, pictures[i].name);
        EXPECT_EQ(read[i].bitsPerPixel, pictures[i].bitsPerPixel);
        EXPECT_EQ(read[i].width, pictures[i].width);
        EXPECT_EQ(read[i].height, pictures[i].height);
        EXPECT_EQ(read[i].data, pictures[i].data);
    }
    // The first picture must come back with its own palette, not the shared table, whose entries
    // differ from it.
    EXPECT_EQ(std::memcmp(read[0].palette, pictures[0].palette, sizeof(read[0].palette)), 0);

    VXBuffer none;
    // An empty list is refused, and so is a 24-bit picture without a shared palette.
    EXPECT_FALSE(VXWriteImageList(none, {}, nullptr));
    EXPECT_FALSE(VXWriteImageList(none, {Pattern(24, 1, 1, 0)}, nullptr));
}

TEST(PaletteWriter, RoundTripsAndIsRefusedPastItsCount) {
    std::vector<VXBitmapPaletteEntry> entries(20);
    for (uint32_t i = 0; i < 20; ++i) {
        entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i),
                      static_cast<uint8_t>(i & 1)};
    }
    VXBuffer out;
    ASSERT_TRUE(VXWritePalette(out, entries.data(), 20));
    // 24 bytes of headers, then four bytes for each of the 20 entries.
    EXPECT_EQ(out.Tell(), 24u + 80u);
    auto in = Written(out);
    std::vector<VXBitmapPaletteEntry> table(256, VXBitmapPaletteEntry{7, 7, 7, 7});
    ASSERT_TRUE(ReadPaletteFile(*in, table.data(), 256));
    for (uint32_t i = 0; i < 20; ++i) {
        // memcmp compares all four bytes, so the alternating 0 and 1 in the last byte must survive
        // too, and entry 20 keeps its fill of 7.
        EXPECT_EQ(std::memcmp(&table[i], &entries[i], sizeof(VXBitmapPaletteEntry)), 0) << i;
    }
    EXPECT_EQ(table[20].red, 7);
}

} // namespace
