// Readers and conversion on hand-made files: layouts, load flags, refusals of malformed input.
#include "files/buffer.h"
#include "render/image_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds test files byte by byte, writing multi-byte values low byte first; each call returns the
// builder so calls chain.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& U8(uint32_t x) {
        v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    // The upper bits of x are dropped by U8's cast, so each call stores exactly two bytes.
    Bytes& U16(uint32_t x) { return U8(x).U8(x >> 8); }
    Bytes& U32(uint32_t x) { return U16(x).U16(x >> 16); }
    Bytes& Text(const std::string& s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Fill(size_t count, uint8_t value) {
        v.insert(v.end(), count, value);
        return *this;
    }
};

// The copy is skipped for an empty vector, so an empty file never writes through GetData(); if
// Allocate reports failure the buffer is still handed back.
std::unique_ptr<VXBuffer> MakeBuffer(const std::vector<uint8_t>& bytes) {
    auto buffer = std::make_unique<VXBuffer>();
    if (buffer->Allocate(static_cast<uint32_t>(bytes.size()), 0) && !bytes.empty())
        std::memcpy(buffer->GetData(), bytes.data(), bytes.size());
    return buffer;
}

// A bitmap file with the 40-byte header; pixel rows are appended by the caller.
Bytes BitmapHeader(int32_t width, int32_t height, uint32_t bits, uint32_t compression, uint32_t coloursUsed,
                   uint32_t dataOffset) {
    // The 14-byte file header: "BM", two zero fields and the pixel data offset, so the 40-byte
    // header that follows puts pixel data at 54 when no palette or masks come between.
    Bytes b;
    b.Text("BM").U32(0).U32(0).U32(dataOffset);
    // Width lands at byte 18 and height at byte 22, the offsets the malformed-file cases patch;
    // the header size is at byte 14 and the data offset at byte 10.
    b.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(1).U16(bits);
    b.U32(compression).U32(0).U32(2835).U32(2835).U32(coloursUsed).U32(0);
    return b;
}

// 3 x 2 pixels of 24 bits: stored rows are 9 bytes rounded up to 12. Pixel (x, stored row s) has blue
// 10 * s + x, green 100 + x, red 200 + s.
std::vector<uint8_t> Bitmap24(int32_t height) {
    // Two stored rows are always written; the height argument only sets the header's sign, and
    // each row is padded from 9 to 12 bytes with 0xEE.
    Bytes b = BitmapHeader(3, height, 24, 0, 0, 54);
    for (uint32_t s = 0; s < 2; ++s) {
        for (uint32_t x = 0; x < 3; ++x) b.U8(10 * s + x).U8(100 + x).U8(200 + s);
        b.Fill(3, 0xEE);
    }
    return b.v;
}

// A positive height stores the bottom row first, so image row 0 reads stored row 1; a negative
// height stores rows top down. Either way the loaded height is 2.
TEST(BitmapReader, StoredRowOrderFollowsTheSignOfTheHeight) {
    for (int32_t height : {2, -2}) {
        SCOPED_TRACE(height);
        auto file = MakeBuffer(Bitmap24(height));
        VXBitmap bitmap;
        ASSERT_TRUE(LoadBitmapFile(*file, bitmap, 0));
        EXPECT_EQ(bitmap.bitsPerPixel, 24u);
        EXPECT_EQ(bitmap.width, 3u);
        EXPECT_EQ(bitmap.height, 2u);
        // 3 pixels * 3 bytes * 2 rows: the file's row padding is dropped in memory.
        ASSERT_EQ(bitmap.data.size(), 18u); // no padding in memory
        for (uint32_t y = 0; y < 2; ++y) {
            const uint32_t stored = height > 0 ? 1 - y : y;
            for (uint32_t x = 0; x < 3; ++x) {
                const uint8_t* p = bitmap.Row(y) + 3 * x;
                EXPECT_EQ(p[0], 10 * stored + x);
                EXPECT_EQ(p[1], 100 + x);
                EXPECT_EQ(p[2], 200 + stored);
            }
        }
    }
}

// Entry i is written blue i, green i / 2, red 255 - i and a reserved byte of 7; with a count of 0
// all 256 entries are present and the data offset grows by 1024 bytes.
TEST(BitmapReader, PaletteCountZeroMeansAllEntriesAndShortPalettesStayOpaqueBlack) {
    for (uint32_t coloursUsed : {0u, 2u}) {
        SCOPED_TRACE(coloursUsed);
        const uint32_t entries = coloursUsed == 0 ? 256 : coloursUsed;
        Bytes b = BitmapHeader(2, 1, 8, 0, coloursUsed, 54 + 4 * entries);
        for (uint32_t i = 0; i < entries; ++i) b.U8(i).U8(i / 2).U8(255 - i).U8(7);
        // One row of two 8-bit pixels, indices 1 and 255, padded to four bytes.
        b.U8(1).U8(255).Fill(2, 0);
        auto file = MakeBuffer(b.v);
        VXBitmap bitmap;
        ASSERT_TRUE(LoadBitmapFile(*file, bitmap, 0));
        EXPECT_EQ(bitmap.Row(0)[0], 1);
        EXPECT_EQ(bitmap.Row(0)[1], 255);
        EXPECT_EQ(bitmap.palette[1].blue, 1);
        EXPECT_EQ(bitmap.palette[1].red, 254);
        EXPECT_EQ(bitmap.palette[1].alpha, 255); // the reserved byte is not taken as alpha
        const VXBitmapPaletteEntry last = bitmap.palette[255];
        // With all entries present entry 255 reads blue 255, green 255 / 2 = 127, red 0; with only
        // two present the rest stay black with alpha 255.
        if (coloursUsed == 0) {
            EXPECT_EQ(last.blue, 255);
            EXPECT_EQ(last.green, 127);
            EXPECT_EQ(last.red, 0);
        } else {
            EXPECT_EQ(last.blue + last.green + last.red, 0);
            EXPECT_EQ(last.alpha, 255);
        }
    }
}

// Without masks a 16-bit file loads as depth 15; with masks, the 555 layout gives 15 and 565 gives
// 16, while other masks and run-length compression are refused.
TEST(BitmapReader, SixteenBitLayoutComesFromTheBitFields) {
    struct Case {
        uint32_t compression;
        uint32_t red, green, blue;
        bool accepted;
        uint32_t depth;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true, 15},
        {3, 0x7C00, 0x3E0, 0x1F, true, 15},
        {3, 0xF800, 0x7E0, 0x1F, true, 16},
        {3, 0xFF00, 0xFF, 0, false, 0},
        {1, 0, 0, 0, false, 0}, // run-length compression
    };
    for (const Case& c : cases) {
        // Compression and red mask are folded into one number so each case gets a distinct trace.
        SCOPED_TRACE(c.compression * 1000 + c.red);
        const bool fields = c.compression == 3;
        // The three 32-bit masks follow the 40-byte header, moving the pixel data from 54 to 66.
        Bytes b = BitmapHeader(2, 1, 16, c.compression, 0, fields ? 66 : 54);
        if (fields) b.U32(c.red).U32(c.green).U32(c.blue);
        b.U16(0xFFFF).U16(0x001F);
        auto file = MakeBuffer(b.v);
        VXBitmap bitmap;
        ASSERT_EQ(LoadBitmapFile(*file, bitmap, 0), c.accepted);
        if (!c.accepted) continue;
        EXPECT_EQ(bitmap.bitsPerPixel, c.depth);
        VXImage image;
        ASSERT_TRUE(ConvertBitmap(bitmap, image, VXPixelFormat::RGB555(), 0));
        // 0xFFFF comes out white in both layouts and 0x001F stays pure blue.
        EXPECT_EQ(image.pixels[0], 0x7FFF);
        EXPECT_EQ(image.pixels[1], 0x001F);
    }
}

TEST(BitmapReader, ThirtyTwoBitFieldsAreNormalisedToBlueGreenRed) {
    // red in the top byte, green in bits 4-11, blue in bits 16-23
    Bytes b = BitmapHeader(1, 1, 32, 3, 0, 66);
    b.U32(0xFF000000).U32(0xFF0).U32(0xFF0000);
    // The pixel carries red 0x12, blue 0x34 and green 0x56 in the positions the masks name; the
    // loader must store them as blue, green, red bytes.
    b.U32((0x12u << 24) | (0x34u << 16) | (0x56u << 4));
    auto file = MakeBuffer(b.v);
    VXBitmap bitmap;
    ASSERT_TRUE(LoadBitmapFile(*file, bitmap, 0));
    EXPECT_EQ(bitmap.Row(0)[0], 0x34);
    EXPECT_EQ(bitmap.Row(0)[1], 0x56);
    EXPECT_EQ(bitmap.Row(0)[2], 0x12);
}

TEST(BitmapReader, MalformedFilesAreRefusedAndLeaveTheBitmapAlone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Overwrites four bytes at the given offset, low byte first, on a copy of the file.
    auto patch32 = [](std::vector<uint8_t> v, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return v;
    };
    const std::vector<uint8_t> good = Bitmap24(2);
    std::vector<uint8_t> badSignature = good;
    badSignature[0] = 'X';
    std::vector<uint8_t> truncated = good;
    truncated.pop_back();
    truncated.pop_back();
    truncated.pop_back();
    // The last stored row in the file loses its 3 padding bytes and then one pixel byte, leaving 8
    // of its 9.
    truncated.pop_back(); // the last stored row now ends one byte short of its pixels
    // Width 2501 by height 2500 is refused as too large, and the data offset and header size are
    // pushed past the end of the file; "short header variant" declares a 16-byte header, and the
    // last two files declare a 4-bit depth and 200 palette entries with only 4 bytes after the
    // header.
    const Case cases[] = {
        {"empty", {}},
        {"signature", badSignature},
        {"short pixels", truncated},
        {"too large", patch32(patch32(good, 18, 2501), 22, 2500)},
        {"huge negative height", patch32(good, 22, 0x80000000u)},
        {"zero width", patch32(good, 18, 0)},
        {"negative width", patch32(good, 18, static_cast<uint32_t>(-3))},
        {"data offset past end", patch32(good, 10, 0xFFFFFFF0u)},
        {"header size past end", patch32(good, 14, 0x7FFFFFFFu)},
        {"short header variant", patch32(good, 14, 16)},
        {"4 bits", BitmapHeader(3, 2, 4, 0, 0, 54).Fill(8, 0).v},
        {"palette past end", BitmapHeader(2, 1, 8, 0, 200, 54).Fill(4, 0).v},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = MakeBuffer(c.bytes);
        VXBitmap bitmap;
        // Width and data are preset so each refusal can be shown to leave the bitmap as it was.
        bitmap.width = 77;
        bitmap.data.assign(5, 9);
        EXPECT_FALSE(LoadBitmapFile(*file, bitmap, 0));
        EXPECT_EQ(bitmap.width, 77u);
        EXPECT_EQ(bitmap.data.size(), 5u);
    }
}

TEST(BitmapReader, FlagsFlipMirrorAndHalve) {
    // 2 x 2 pixels, 8 bits, bottom-up: stored rows {3, 4} then {1, 2}, so the top row reads 1 2.
    Bytes b = BitmapHeader(2, 2, 8, 0, 256, 54 + 1024);
    for (uint32_t i = 0; i < 256; ++i) b.U8(i).U8(i).U8(i).U8(0);
    b.U8(3).U8(4).Fill(2, 0).U8(1).U8(2).Fill(2, 0);
    struct Case {
        uint32_t flags;
        uint8_t topLeft, topRight, bottomLeft;
        uint8_t entry200;
    };
    // FLIP swaps the rows and MIRROR reverses each row: 1 2 / 3 4 becomes 3 4 / 1 2, 2 1 / 4 3, or
    // with both 4 3 / 2 1. HALVE_PALETTE halves colour and alpha, so green 200 becomes 100 and
    // alpha 255 becomes 127.
    const Case cases[] = {
        {0, 1, 2, 3, 200},
        {VXLOAD_FLIP, 3, 4, 1, 200},
        {VXLOAD_MIRROR, 2, 1, 4, 200},
        {VXLOAD_FLIP | VXLOAD_MIRROR, 4, 3, 2, 200},
        {VXLOAD_HALVE_PALETTE, 1, 2, 3, 100},
        {VXLOAD_DITHER, 1, 2, 3, 200}, // dithering belongs to the conversion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto file = MakeBuffer(b.v);
        VXBitmap bitmap;
        ASSERT_TRUE(LoadBitmapFile(*file, bitmap, c.flags));
        EXPECT_EQ(bitmap.Row(0)[0], c.topLeft);
        EXPECT_EQ(bitmap.Row(0)[1], c.topRight);
        EXPECT_EQ(bitmap.Row(1)[0], c.bottomLeft);
        EXPECT_EQ(bitmap.palette[200].green, c.entry200);
        EXPECT_EQ(bitmap.palette[200].alpha, c.flags & VXLOAD_HALVE_PALETTE ? 127 : 255);
    }
}

TEST(BitmapTransforms, MirrorMovesWholePixelsAndFlipLeavesOneRowAlone) {
    VXBitmap bitmap;
    // A 16-bit bitmap 3 pixels wide and 1 row high, 6 bytes with no padding.
    ASSERT_TRUE(VXAllocateBitmap(bitmap, 16, 3, 1));
    const uint8_t row[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    std::memcpy(bitmap.Row(0), row, sizeof(row));
    // Flipping a single row changes nothing.
    FlipRows(bitmap);
    EXPECT_EQ(std::vector<uint8_t>(bitmap.data.begin(), bitmap.data.end()),
              std::vector<uint8_t>(row, row + 6));
    // Mirroring swaps whole two-byte pixels, so the byte pairs keep their order while the pixels
    // reverse.
    MirrorRows(bitmap);
    EXPECT_EQ(bitmap.data, (std::vector<uint8_t>{0x05, 0x06, 0x03, 0x04, 0x01, 0x02}));

    // Three one-pixel 24-bit rows, tagged 0, 1, 2 so the flip can be seen to reverse them.
    ASSERT_TRUE(VXAllocateBitmap(bitmap, 24, 1, 3));
    for (uint32_t y = 0; y < 3; ++y) bitmap.Row(y)[0] = static_cast<uint8_t>(y);
    FlipRows(bitmap);
    EXPECT_EQ(bitmap.Row(0)[0], 2);
    EXPECT_EQ(bitmap.Row(1)[0], 1);
    EXPECT_EQ(bitmap.Row(2)[0], 0);
}

// ---- image lists ----

struct ListPicture {
    std::string name;
    int32_t depth = 8;
    uint32_t width = 0, height = 0;
    // Written only for 8-bit pictures, as red, green, blue, alpha per entry.
    std::vector<uint8_t> paletteRGBA; // 4 bytes per entry, 8 bits only
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> ImageList(uint32_t version, const std::vector<uint8_t>& sharedRGBA,
                               const std::vector<ListPicture>& pictures) {
    Bytes b;
    // Header: "IMST", version, picture count and shared palette entry count, then the shared
    // entries. With a version-2 list, no shared entries and one picture, the name length sits at
    // byte 16, the width at 25 and the pixels start at 49.
    b.Text("IMST").U32(version).U32(static_cast<uint32_t>(pictures.size()));
    b.U32(static_cast<uint32_t>(sharedRGBA.size() / 4));
    b.v.insert(b.v.end(), sharedRGBA.begin(), sharedRGBA.end());
    for (const ListPicture& p : pictures) {
        b.U32(static_cast<uint32_t>(p.name.size())).Text(p.name);
        // Version 1 records carry no depth field.
        if (version >= 2) b.U32(static_cast<uint32_t>(p.depth));
        // Each record has 8 reserved bytes filled with 0xAB after its width and height.
        b.U32(p.width).U32(p.height).Fill(8, 0xAB);
        if (p.depth == 8) {
            b.U32(static_cast<uint32_t>(p.paletteRGBA.size() / 4));
            b.v.insert(b.v.end(), p.paletteRGBA.begin(), p.paletteRGBA.end());
        }
        // Pixel bytes are copied as given; a record with no pixels, such as the 24-bit one below,
        // contributes nothing here.
        b.v.insert(b.v.end(), p.pixels.begin(), p.pixels.end());
    }
    return b.v;
}

TEST(ImageListReader, VersionOneGivesEightBitPicturesFilledFromTheSharedPalette) {
    const std::vector<uint8_t> shared = {10, 11, 12, 13, 20, 21, 22, 23};
    const std::vector<ListPicture> pictures = {
        {"first", 8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}},
        {"second", 8, 1, 2, {90, 91, 92, 93, 94, 95, 96, 97}, {1, 0}},
    };
    auto file = MakeBuffer(ImageList(1, shared, pictures));
    uint32_t count = 0;
    std::vector<VXBitmap> bitmaps;
    ASSERT_TRUE(LoadImageList(*file, count, bitmaps, 0));
    ASSERT_EQ(count, 2u);
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0].name, "first");
    EXPECT_EQ(bitmaps[1].name, "second");
    EXPECT_EQ(bitmaps[0].bitsPerPixel, 8u);
    EXPECT_EQ(bitmaps[1].width, 1u);
    EXPECT_EQ(bitmaps[1].height, 2u);
    // The second picture is 1 wide and 2 high, so its row 0 holds its first pixel byte, 1.
    EXPECT_EQ(bitmaps[1].Row(0)[0], 1);
    // Own entries are read red, green, blue, alpha.
    EXPECT_EQ(bitmaps[0].palette[1].red, 5);
    EXPECT_EQ(bitmaps[0].palette[1].blue, 7);
    EXPECT_EQ(bitmaps[0].palette[1].alpha, 8);
    // Entries past the picture's own take shared entry i, picture i.
    for (uint32_t i = 0; i < 2; ++i) {
        for (uint32_t e : {2u, 100u, 255u}) {
            const VXBitmapPaletteEntry& entry = bitmaps[i].palette[e];
            EXPECT_EQ(entry.red, shared[4 * i]);
            EXPECT_EQ(entry.green, shared[4 * i + 1]);
            EXPECT_EQ(entry.blue, shared[4 * i + 2]);
            EXPECT_EQ(entry.alpha, shared[4 * i + 3]);
        }
    }
}

TEST(ImageListReader, FlagsApplyToEightBitPicturesOnly) {
    const std::vector<ListPicture> pictures = {
        {"indexed", 8, 2, 2, {200, 100, 50, 255}, {1, 2, 3, 4}},
        {"555", 15, 2, 1, {}, {0x01, 0x02, 0x03, 0x04}},
        {"565", 16, 1, 2, {}, {0x05, 0x06, 0x07, 0x08}},
    };
    auto file = MakeBuffer(ImageList(2, {}, pictures));
    uint32_t count = 0;
    std::vector<VXBitmap> bitmaps;
    ASSERT_TRUE(LoadImageList(*file, count, bitmaps, VXLOAD_FLIP | VXLOAD_MIRROR | VXLOAD_HALVE_PALETTE));
    ASSERT_EQ(count, 3u);
    // The 8-bit picture is flipped and mirrored, so 1 2 / 3 4 reads 4 3 / 2 1, and its red 200 is
    // halved to 100; the 15- and 16-bit pictures keep their bytes unchanged.
    EXPECT_EQ(bitmaps[0].data, (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(bitmaps[0].palette[0].red, 100);
    EXPECT_EQ(bitmaps[1].bitsPerPixel, 15u);
    EXPECT_EQ(bitmaps[1].data, (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(bitmaps[2].bitsPerPixel, 16u);
    EXPECT_EQ(bitmaps[2].data, (std::vector<uint8_t>{0x05, 0x06, 0x07, 0x08}));
}

TEST(ImageListReader, UnsupportedDepthLeavesThePictureEmptyAndReadsNothingForIt) {
    // The 24-bit record carries no pixels: the next record follows its reserved bytes directly.
    const std::vector<ListPicture> pictures = {
        {"deep", 24, 5, 5, {}, {}},
        {"next", 15, 1, 1, {}, {0xFF, 0x7F}},
    };
    auto file = MakeBuffer(ImageList(2, {}, pictures));
    uint32_t count = 0;
    std::vector<VXBitmap> bitmaps;
    ASSERT_TRUE(LoadImageList(*file, count, bitmaps, 0));
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(bitmaps[0].name, "deep");
    // The 24-bit picture keeps its name but no size or pixels, and ConvertBitmap later refuses it.
    EXPECT_EQ(bitmaps[0].width * bitmaps[0].height, 0u);
    EXPECT_TRUE(bitmaps[0].data.empty());
    EXPECT_EQ(bitmaps[1].name, "next");
    EXPECT_EQ(bitmaps[1].data, (std::vector<uint8_t>{0xFF, 0x7F}));
    VXImage image;
    EXPECT_FALSE(ConvertBitmap(bitmaps[0], image, VXPixelFormat::RGB555(), 0));
}

TEST(ImageListReader, MalformedListsAreRefusedWithNothingHandedBack) {
    // An 8-bit, 2 by 1 picture with one own palette entry and two pixel bytes.
    const ListPicture one = {"a", 8, 2, 1, {1, 2, 3, 4}, {0, 0}};
    auto with = [](std::vector<uint8_t> v, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return v;
    };
    const std::vector<uint8_t> good = ImageList(2, {}, {one});
    ListPicture longName = one;
    longName.name.assign(1024, 'n');
    ListPicture bigPalette = one;
    bigPalette.paletteRGBA.assign(257 * 4, 1);
    std::vector<uint8_t> shortPixels = good;
    shortPixels.pop_back();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Patches change the magic, set version 3, set the picture count to 0 or far more than the
    // bytes hold, declare 257 or 200 shared entries, set a name length of 500 with no bytes for
    // it, and set the width at byte 25 to 0x10000 so the pixels run past the end.
    const Case cases[] = {
        {"empty", {}},
        {"magic", with(good, 0, 0x54534D4A)},
        {"version 3", with(good, 4, 3)},
        {"no pictures", with(good, 8, 0)},
        {"count beyond the bytes", with(good, 8, 0xFFFFFFFFu)},
        {"shared palette over 256", with(good, 12, 257)},
        {"shared palette past end", with(good, 12, 200)},
        {"name over 1023", ImageList(2, {}, {longName})},
        {"name past end", with(good, 16, 500)},
        {"own palette over 256", ImageList(2, {}, {bigPalette})},
        {"pixels past end", with(good, 25, 0x10000)},
        {"short pixels", shortPixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = MakeBuffer(c.bytes);
        // count and bitmaps start non-empty so each refusal can be seen to reset both.
        uint32_t count = 9;
        std::vector<VXBitmap> bitmaps(1);
        EXPECT_FALSE(LoadImageList(*file, count, bitmaps, 0));
        EXPECT_EQ(count, 0u);
        EXPECT_TRUE(bitmaps.empty());
    }
    // The unpatched list loads, so each failure above comes from its patch alone.
    auto file = MakeBuffer(good);
    uint32_t count = 0;
    std::vector<VXBitmap> bitmaps;
    EXPECT_TRUE(LoadImageList(*file, count, bitmaps, 0));
}

// ---- palettes ----

std::vector<uint8_t> PaletteFile(uint32_t count, uint32_t present, const char* form = "PAL ") {
    // A RIFF file of form "PAL " with one "data" chunk holding 0x300, the declared entry count and
    // then present entries of four bytes; entry i is i, i + 1, i + 2, i + 3.
    Bytes b;
    b.Text("RIFF")
        .U32(4 + 8 + 4 + 4 * count)
        .Text(form)
        .Text("data")
        .U32(4 + 4 * count)
        .U16(0x300)
        .U16(count);
    for (uint32_t i = 0; i < present; ++i) b.U8(i).U8(i + 1).U8(i + 2).U8(i + 3);
    return b.v;
}

TEST(PaletteReader, ReadsUpToCapacityAndRefusesWithoutTouchingTheTable) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t capacity;
        bool accepted;
        uint32_t written;
    };
    // Capacity caps how many entries are read, extra bytes after the declared entries are ignored,
    // and fewer entries than declared is refused unless the missing ones lie beyond capacity. A
    // wrong form and a lone "RIFF" are refused too.
    const Case cases[] = {
        {"all entries", PaletteFile(5, 5), 8, true, 5},
        {"capacity limits", PaletteFile(5, 5), 3, true, 3},
        {"trailing bytes ignored", PaletteFile(2, 4), 8, true, 2},
        {"entries missing", PaletteFile(5, 4), 8, false, 0},
        {"missing entries past capacity do not matter", PaletteFile(5, 3), 3, true, 3},
        {"wrong form", PaletteFile(2, 2, "WAVE"), 8, false, 0},
        {"header only", {'R', 'I', 'F', 'F'}, 8, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = MakeBuffer(c.bytes);
        // The table is filled with 9 so any entry written, or written on refusal, shows up.
        std::vector<VXBitmapPaletteEntry> table(8, VXBitmapPaletteEntry{9, 9, 9, 9});
        EXPECT_EQ(ReadPaletteFile(*file, table.data(), c.capacity), c.accepted);
        for (uint32_t i = 0; i < 8; ++i) {
            if (i < c.written) {
                EXPECT_EQ(table[i].red, i);
                EXPECT_EQ(table[i].green, i + 1);
                EXPECT_EQ(table[i].blue, i + 2);
                EXPECT_EQ(table[i].alpha, i + 3);
            } else {
                EXPECT_EQ(table[i].red, 9) << i;
            }
        }
    }
}

// ---- conversion ----

TEST(ConvertBitmap, EachDepthReachesTheTargetFormat) {
    struct Case {
        uint32_t depth;
        std::vector<uint8_t> pixel;
        VXPixelFormat format;
        uint16_t expected;
    };
    const VXPixelFormat rgb555 = VXPixelFormat::RGB555();
    const VXPixelFormat rgb565 = VXPixelFormat::FromMasks(16, 0xF800, 0x7E0, 0x1F);
    // 24- and 32-bit pixels are stored blue, green, red: {0x10, 0x20, 0x30} keeps the top five
    // bits of each channel, 2, 4 and 6, packed as 0x1882; the fourth byte of a 32-bit pixel is
    // ignored. Under 565 {0x08, 0x80, 0xFF} gives blue 1, green 32 of six bits, red 31, 0xFC01.
    const Case cases[] = {
        {15, {0xFF, 0x7F}, rgb555, 0x7FFF},       {15, {0x00, 0x7C}, rgb555, 0x7C00},
        {16, {0x00, 0xF8}, rgb555, 0x7C00},       {16, {0xE0, 0x07}, rgb555, 0x03E0},
        {16, {0xE0, 0x07}, rgb565, 0x07E0},       {24, {0x10, 0x20, 0x30}, rgb555, 0x1882},
        {24, {0x08, 0x80, 0xFF}, rgb565, 0xFC01}, {32, {0x10, 0x20, 0x30, 0x99}, rgb555, 0x1882},
    };
    for (const Case& c : cases) {
        // Depth and expected value are folded into one number to tell the cases apart.
        SCOPED_TRACE(c.depth * 100000 + c.expected);
        VXBitmap bitmap;
        ASSERT_TRUE(VXAllocateBitmap(bitmap, c.depth, 1, 1));
        std::memcpy(bitmap.Row(0), c.pixel.data(), c.pixel.size());
        bitmap.name = "pic.bmp";
        VXImage image;
        ASSERT_TRUE(ConvertBitmap(bitmap, image, c.format, 0));
        ASSERT_EQ(image.pixels.size(), 1u);
        EXPECT_EQ(image.pixels[0], c.expected);
        // The bitmap's name is carried over to the image.
        EXPECT_EQ(image.name, "pic.bmp");
    }
}

TEST(ConvertBitmap, RefusesWhatItCannotConvertAndEmptiesTheImage) {
    VXBitmap bitmap;
    ASSERT_TRUE(VXAllocateBitmap(bitmap, 24, 2, 2));
    VXBitmap broken;
    ASSERT_TRUE(VXAllocateBitmap(broken, 24, 2, 2));
    // Two 24-bit rows need 12 bytes; 9 leaves the second row 3 bytes short.
    broken.data.resize(9); // the second row is missing
    VXBitmap unknownDepth;
    unknownDepth.bitsPerPixel = 4;
    struct Case {
        const char* what;
        const VXBitmap* bitmap;
        VXPixelFormat format;
    };
    // A 24-bit target, a bitmap with too few bytes for its rows, and a depth of 4 are each
    // refused.
    const Case cases[] = {
        {"24-bit target", &bitmap, VXPixelFormat::FromMasks(24, 0xFF0000, 0xFF00, 0xFF)},
        {"missing rows", &broken, VXPixelFormat::RGB555()},
        {"4 bits", &unknownDepth, VXPixelFormat::RGB555()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VXImage image;
        // The image is preset so each refusal can be seen to empty it to 0 by 0 with no pixels.
        image.width = 3;
        image.height = 1;
        image.pixels.assign(3, 1);
        EXPECT_FALSE(ConvertBitmap(*c.bitmap, image, c.format, 0));
        EXPECT_EQ(image.width, 0u);
        EXPECT_EQ(image.height, 0u);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(ConvertBitmap, EightBitsGoThroughThePalette) {
    VXBitmap bitmap;
    ASSERT_TRUE(VXAllocateBitmap(bitmap, 8, 3, 1));
    bitmap.palette[7] = {0xFF, 0x00, 0x80, 255}; // blue, green, red, alpha
    bitmap.palette[9] = {0x00, 0xF8, 0x00, 255};
    bitmap.Row(0)[0] = 7;
    bitmap.Row(0)[1] = 9;
    bitmap.Row(0)[2] = 0;
    VXImage image;
    ASSERT_TRUE(ConvertBitmap(bitmap, image, VXPixelFormat::RGB555(), 0));
    // Entry 7's red 0x80 keeps its top five bits as 16 and blue 0xFF as 31; entry 9's green 0xF8
    // gives 31; index 0 reads 0.
    EXPECT_EQ(image.pixels, (std::vector<uint16_t>{(16 << 10) | 31, 31 << 5, 0}));
}

TEST(ConvertBitmap, DitheringCarriesTheQuantisationErrorRightAndDown) {
    // A 4 x 2 field of one colour with red 19: 19 is 16 plus an error of 3 on a 5-bit channel.
    VXBitmap bitmap;
    ASSERT_TRUE(VXAllocateBitmap(bitmap, 8, 4, 2));
    bitmap.palette[0] = {0, 0, 19, 255};
    VXImage plain, dithered;
    // Without dithering red 19 keeps its top five bits, 2, in every pixel, dropping an error of 3
    // each time.
    ASSERT_TRUE(ConvertBitmap(bitmap, plain, VXPixelFormat::RGB555(), 0));
    ASSERT_TRUE(ConvertBitmap(bitmap, dithered, VXPixelFormat::RGB555(), VXLOAD_DITHER));
    std::vector<uint16_t> plainRed, ditheredRed;
    for (uint16_t p : plain.pixels) plainRed.push_back(p >> 10);
    for (uint16_t p : dithered.pixels) ditheredRed.push_back(p >> 10);
    EXPECT_EQ(plainRed, (std::vector<uint16_t>{2, 2, 2, 2, 2, 2, 2, 2}));
    // Row 0 errors: 3, 4, 5, 5 (half right, rest down); row 1 sums reach 25 at column 2.
    EXPECT_EQ(ditheredRed, (std::vector<uint16_t>{2, 2, 2, 2, 2, 2, 3, 2}));
    // Green and blue are 0 in the palette entry and stay 0 however the red error spreads.
    for (uint16_t p : dithered.pixels) EXPECT_EQ(p & 0x3FF, 0);

    // Channels saturate at 255 instead of wrapping.
    bitmap.palette[0] = {255, 255, 255, 255};
    ASSERT_TRUE(ConvertBitmap(bitmap, dithered, VXPixelFormat::RGB555(), VXLOAD_DITHER));
    // White plus any carried error would pass 255; every pixel staying 0x7FFF shows the channels
    // are capped.
    for (uint16_t p : dithered.pixels) EXPECT_EQ(p, 0x7FFF);
}

} // namespace
