// The readers against files written elsewhere: the BMP Suite's good, questionable and bad bitmaps and
// RIFF palettes from other tools.
#include "files/buffer.h"
#include "render/image_formats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Root of the shared test data, fixed at build time; every path below joins a subfolder such as
// /bmpsuite/g or /pal onto it.
const std::string kData = TESSARINE_SHARED_TESTDATA;

// Reads a whole file into a fresh VXBuffer. A file that will not open is only a non-fatal failure
// and still yields a buffer with nothing copied in, so the caller's assertions end the test. The
// copy is also skipped when the file is empty or Allocate fails.
std::unique_ptr<VXBuffer> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    // The extra parentheses around the first iterator stop this from parsing as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto buffer = std::make_unique<VXBuffer>();
    if (buffer->Allocate(static_cast<uint32_t>(bytes.size()), 0) && !bytes.empty())
        std::memcpy(buffer->GetData(), bytes.data(), bytes.size());
    return buffer;
}

// Loads with no flags and converts to RGB555. The bitmap is moved into keep only after
// ConvertBitmap has read it, so keep is filled whenever loading succeeded, even if conversion then
// fails.
bool Decode(const std::string& path, VXImage& image, VXBitmap* keep = nullptr) {
    auto file = ReadFile(path);
    VXBitmap bitmap;
    if (!LoadBitmapFile(*file, bitmap, 0)) return false;
    const bool converted = ConvertBitmap(bitmap, image, VXPixelFormat::RGB555(), 0);
    if (keep != nullptr) *keep = std::move(bitmap);
    return converted;
}

// Pixels are row-major with width entries a row, so in a 127-wide picture (2, 1) is index 1 * 127
// + 2 = 129.
uint16_t At(const VXImage& image, uint32_t x, uint32_t y) {
    return image.pixels[y * image.width + x];
}

// A point of a decoded picture and the RGB555 value it must hold.
struct Probe {
    uint32_t x, y;
    uint16_t pixel;
};

// Points of the suite's 127 x 64 picture: red, green, blue and grey bands darkening downwards, with
// black and white lettering; the 8-bit versions shade the grey band differently.
const Probe kTrueColourProbes[] = {{0, 0, 0x7C00},    {32, 0, 0x03E0},  {64, 0, 0x001F},  {96, 0, 0x4E73},
                                   {0, 60, 0x0400},   {32, 32, 0x7FFF}, {40, 20, 0x0000}, {126, 63, 0x318F},
                                   {100, 40, 0x39CF}, {70, 50, 0x18C6}};
// Same points in the same order as kTrueColourProbes, and also ten entries, so the test below
// walks either table with one index bounded by the other's size.
const Probe kIndexedProbes[] = {{0, 0, 0x7C00},    {32, 0, 0x03E0},  {64, 0, 0x001F},  {96, 0, 0x66B9},
                                {0, 60, 0x1800},   {32, 32, 0x7FFF}, {40, 20, 0x0000}, {126, 63, 0x314C},
                                {100, 40, 0x4E13}, {70, 50, 0x18A6}};

TEST(BmpSuite, ReferencePicturesDecodeToTheirKnownPixels) {
    struct Case {
        const char* file;
        const Probe* probes;
    };
    for (const Case& c : {Case{"rgb24.bmp", kTrueColourProbes}, Case{"pal8.bmp", kIndexedProbes}}) {
        SCOPED_TRACE(c.file);
        VXImage image;
        ASSERT_TRUE(Decode(kData + "/bmpsuite/g/" + c.file, image));
        ASSERT_EQ(image.width, 127u);
        ASSERT_EQ(image.height, 64u);
        for (size_t i = 0; i < std::size(kTrueColourProbes); ++i) {
            const Probe& p = c.probes[i];
            EXPECT_EQ(At(image, p.x, p.y), p.pixel) << p.x << "," << p.y;
        }
    }
}

// Each case names the depth the loader must report: 16-bit files with 5-5-5 fields come back as 15
// and 5-6-5 ones as 16, and that depth also chooses the tolerance below.
TEST(BmpSuite, GoodFilesOfSupportedDepthsMatchTheirReference) {
    struct Case {
        const char* file;
        const char* reference;
        uint32_t depth;
    };
    const Case cases[] = {
        {"pal8-0.bmp", "pal8.bmp", 8},         {"pal8os2.bmp", "pal8.bmp", 8},
        {"pal8topdown.bmp", "pal8.bmp", 8},    {"pal8v4.bmp", "pal8.bmp", 8},
        {"pal8v5.bmp", "pal8.bmp", 8},         {"rgb16.bmp", "rgb24.bmp", 15},
        {"rgb16bfdef.bmp", "rgb24.bmp", 15},   {"rgb16-565.bmp", "rgb24.bmp", 16},
        {"rgb16-565pal.bmp", "rgb24.bmp", 16}, {"rgb24pal.bmp", "rgb24.bmp", 24},
        {"rgb32.bmp", "rgb24.bmp", 32},        {"rgb32bf.bmp", "rgb24.bmp", 32},
        {"rgb32bfdef.bmp", "rgb24.bmp", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VXImage image, reference;
        VXBitmap bitmap;
        ASSERT_TRUE(Decode(kData + "/bmpsuite/g/" + c.file, image, &bitmap));
        ASSERT_TRUE(Decode(kData + "/bmpsuite/g/" + std::string(c.reference), reference));
        EXPECT_EQ(bitmap.bitsPerPixel, c.depth);
        ASSERT_EQ(image.width, reference.width);
        ASSERT_EQ(image.height, reference.height);
        // 16-bit files were rounded from the true-colour picture, so a channel may be one step off there.
        const int tolerance = c.depth == 15 || c.depth == 16 ? 1 : 0;
        // Counts differing channels, not pixels, adding each boolean comparison as 0 or 1.
        size_t differing = 0;
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            // Each 5-bit field is taken apart so the tolerance holds per channel: with tolerance
            // 1, red fields 17 and 16 add nothing, while 17 and 15 add one.
            for (int shift : {10, 5, 0}) {
                const int a = (image.pixels[i] >> shift) & 31, b = (reference.pixels[i] >> shift) & 31;
                differing += std::abs(a - b) > tolerance;
            }
        }
        EXPECT_EQ(differing, 0u);
    }
}

// Widths 124 to 126 need 0, 3 and 2 bytes of padding to end their 8-bit rows on a four-byte
// boundary, and the nonsquare file is half the reference height.
TEST(BmpSuite, OtherGoodEightBitFilesKeepTheirShapeAndColours) {
    struct Case {
        const char* file;
        uint32_t width, height;
    };
    for (const Case& c : {Case{"pal8w124.bmp", 124, 61}, Case{"pal8w125.bmp", 125, 62},
                          Case{"pal8w126.bmp", 126, 63}, Case{"pal8nonsquare.bmp", 127, 32}}) {
        SCOPED_TRACE(c.file);
        VXImage image;
        ASSERT_TRUE(Decode(kData + "/bmpsuite/g/" + c.file, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(At(image, 0, 0), 0x7C00); // the bands start at the top left with full red
    }
    VXImage grey;
    ASSERT_TRUE(Decode(kData + "/bmpsuite/g/pal8gs.bmp", grey));
    std::set<uint16_t> shades;
    for (uint16_t p : grey.pixels) {
        // A grey palette must give equal red, green and blue fields; p >> 10 also takes bit 15, so
        // a set top bit fails this too.
        EXPECT_EQ(p >> 10, (p >> 5) & 31);
        EXPECT_EQ(p >> 10, p & 31);
        shades.insert(p);
    }
    // More than eight distinct values shows the grey levels were not collapsed onto a few.
    EXPECT_GT(shades.size(), 8u);
}

// A picture that was accepted must be whole: every row present and convertible.
void ExpectConsistent(const VXBitmap& bitmap) {
    // An ASSERT here returns from this helper only. The data check then requires rows packed with
    // no padding at the bitmap's own bytes per pixel.
    ASSERT_EQ(bitmap.rowStart.size(), bitmap.height);
    EXPECT_EQ(bitmap.data.size(),
              static_cast<size_t>(bitmap.width) * bitmap.height * VXBytesPerPixel(bitmap.bitsPerPixel));
    VXImage image;
    EXPECT_TRUE(ConvertBitmap(bitmap, image, VXPixelFormat::RGB555(), VXLOAD_DITHER));
}

// Reads every file of the four folders twice, once with no flags and once with flip, mirror and
// palette halving together. Listed files must be refused; any other file may be refused or
// accepted, but whatever is accepted must pass ExpectConsistent.
TEST(BmpSuite, EveryFileIsRefusedOrReadWhole) {
    // Depths and encodings the loader does not read, and bad files that must never be accepted.
    const std::set<std::string> refused = {
        "g/pal1.bmp",      "g/pal1bg.bmp",    "g/pal1wb.bmp",      "g/pal4.bmp",      "g/pal4gs.bmp",
        "g/pal4rle.bmp",   "g/pal8rle.bmp",   "b/badbitcount.bmp", "b/badrle.bmp",    "b/badrlebis.bmp",
        "b/badrleter.bmp", "b/badwidth.bmp",  "b/reallybig.bmp",   "b/rgb16-880.bmp", "b/rletopdown.bmp",
        "b/shortfile.bmp", "q/rgb24jpeg.bmp", "q/rgb24png.bmp",    "q/rgba64.bmp",    "x/ba-bm.bmp",
    };
    size_t seen = 0;
    for (const char* folder : {"g", "q", "b", "x"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kData + "/bmpsuite/" + folder)) {
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(name);
            ++seen;
            for (uint32_t flags : {0u, uint32_t{VXLOAD_FLIP | VXLOAD_MIRROR | VXLOAD_HALVE_PALETTE}}) {
                // Read afresh for each flag set, so each load starts from its own buffer.
                auto file = ReadFile(entry.path().string());
                VXBitmap bitmap;
                const bool accepted = LoadBitmapFile(*file, bitmap, flags);
                if (refused.count(name) != 0) {
                    EXPECT_FALSE(accepted);
                }
                if (accepted) ExpectConsistent(bitmap);
            }
        }
    }
    // At least 81 files must have been visited, so a missing or nearly empty folder cannot pass by
    // checking nothing.
    EXPECT_GT(seen, 80u);
}

TEST(BmpSuite, PaletteIndicesPastTheColourCountReadOpaqueBlack) {
    VXImage image;
    VXBitmap bitmap;
    ASSERT_TRUE(Decode(kData + "/bmpsuite/b/pal8badindex.bmp", image, &bitmap));
    // The channels are uint8_t promoted to int, so their sum is 0 only when all three are 0.
    EXPECT_EQ(bitmap.palette[200].red + bitmap.palette[200].green + bitmap.palette[200].blue, 0);
    EXPECT_EQ(bitmap.palette[200].alpha, 255);
}

// A bottom-up file read with VXLOAD_FLIP must give the top-down file's rows in reverse order: row
// y of one equals row 63 - y of the other, 127 bytes a row at one byte per pixel.
TEST(BmpSuite, TopDownMatchesFlippedBottomUp) {
    auto bottomUp = ReadFile(kData + "/bmpsuite/g/pal8.bmp");
    auto topDown = ReadFile(kData + "/bmpsuite/g/pal8topdown.bmp");
    VXBitmap flipped, plain;
    ASSERT_TRUE(LoadBitmapFile(*bottomUp, flipped, VXLOAD_FLIP));
    ASSERT_TRUE(LoadBitmapFile(*topDown, plain, 0));
    ASSERT_EQ(plain.height, 64u);
    for (uint32_t y = 0; y < 64; ++y) {
        EXPECT_EQ(std::memcmp(plain.Row(y), flipped.Row(63 - y), 127), 0) << y;
    }
}

// ---- palettes ----

TEST(PaletteFiles, RiffPalettesFromOtherToolsRead) {
    struct Case {
        const char* file;
        uint32_t count;
        uint32_t index;
        uint8_t red, green, blue;
        uint8_t lastRed;
    };
    // Each case gives the number of entries the file holds, one probed entry, and the red of its
    // last entry.
    const Case cases[] = {
        {"arne-v20-16.pal", 16, 3, 0xBE, 0x26, 0x33, 0xB2},
        {"sample.pal", 256, 1, 0x80, 0x00, 0x00, 0xFF},
        {"rainbow.pal", 256, 0, 0x6C, 0x00, 0x6C, 0x63}, // its data chunk claims 4 bytes more than it holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto file = ReadFile(kData + "/pal/" + c.file);
        // Filled with a marker and longer than any file's palette, so an entry the reader did not
        // write still reads red 3, which the check at table[c.count] relies on.
        std::vector<VXBitmapPaletteEntry> table(300, VXBitmapPaletteEntry{1, 2, 3, 4});
        ASSERT_TRUE(ReadPaletteFile(*file, table.data(), 300));
        EXPECT_EQ(table[c.index].red, c.red);
        EXPECT_EQ(table[c.index].green, c.green);
        EXPECT_EQ(table[c.index].blue, c.blue);
        EXPECT_EQ(table[c.count - 1].red, c.lastRed);
        EXPECT_EQ(table[c.count].red, 3); // nothing past the file's own entries
    }
}

// A text palette is refused, and every entry of the table keeps its marker, none of them partly
// written.
TEST(PaletteFiles, TextPaletteIsRefusedAndTheTableKept) {
    auto file = ReadFile(kData + "/pal/not-riff/jasc-DB16.pal");
    std::vector<VXBitmapPaletteEntry> table(256, VXBitmapPaletteEntry{1, 2, 3, 4});
    EXPECT_FALSE(ReadPaletteFile(*file, table.data(), 256));
    for (const VXBitmapPaletteEntry& entry : table) EXPECT_EQ(entry.red, 3);
}

} // namespace
