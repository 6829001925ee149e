// Contact sheets for looking at the art: every staged picture read back through the engine's own readers,
// laid out on 24-bit sheets with its index underneath; index.txt names them. jewels_colour_vision.bmp shows
// the wall's kinds as players with each colour-vision deficiency see them, and in grey.

#include "assets.h"

#include "files/buffer.h"
#include "play/art_layout.h"
#include "render/image_formats.h"
#include "render/image_writers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace assets {

namespace {

// Each label is drawn 2 px under its picture and is 5 rows at double scale, 10 px tall, so 13 px
// leaves room.
constexpr int kSheetWidth = 1024;
constexpr int kSheetHeight = 1024;
constexpr int kGap = 6;
constexpr int kLabelHeight = 13;

// Digits 0-9 as 3 x 5 bitmaps, one row per 3 bits.
const uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// index is a running number across all pictures, the same number index.txt and the labels show.
struct Picture {
    int index = 0;
    std::string name; // the list or file it came from
    VXBitmap bitmap;
};

// Silently clips to the sheet and writes blue, green, red, the byte order of the 24-bit rows used
// here.
void PutPixel(VXBitmap& sheet, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= static_cast<int>(sheet.width) || y >= static_cast<int>(sheet.height)) return;
    uint8_t* p = sheet.Row(static_cast<uint32_t>(y)) + x * 3;
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

// Bit 4 of each glyph row is the left column, and each set bit becomes a 2×2 block. Digits step 8
// px (a 6 px glyph plus 2 px), so "12" puts '1' at x and '2' at x + 8.
void DrawNumber(VXBitmap& sheet, int x, int y, int number) {
    const std::string digits = std::to_string(number);
    for (size_t i = 0; i < digits.size(); ++i)
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigits[digits[i] - '0'][row] & (4 >> col))
                    for (int s = 0; s < 4; ++s)
                        PutPixel(sheet, x + static_cast<int>(i) * 8 + col * 2 + (s & 1),
                                 y + row * 2 + (s >> 1), 240, 230, 200);
}

// The colour of one decoded pixel; false for the transparent key of the depths that have one.
bool PixelColour(const VXBitmap& bitmap, uint32_t x, uint32_t y, uint8_t& r, uint8_t& g, uint8_t& b) {
    // Eight-bit pixels index the palette and never count as transparent here.
    const uint8_t* row = bitmap.Row(y);
    switch (bitmap.bitsPerPixel) {
    case 8: {
        const VXBitmapPaletteEntry& e = bitmap.palette[row[x]];
        r = e.red, g = e.green, b = e.blue;
        return true;
    }
    case 15:
    case 16: {
        // Pixels are two bytes, low byte first. In 15-bit form red is bits 10–14, moved to the top
        // of a byte: 0x7C00 gives r = 0xF8 and g = b = 0. A 16-bit pixel is 5-6-5. Value 0 is the
        // transparent key.
        const uint32_t p = row[x * 2] | (row[x * 2 + 1] << 8);
        if (bitmap.bitsPerPixel == 15)
            r = (p >> 7) & 0xF8, g = (p >> 2) & 0xF8, b = (p << 3) & 0xF8;
        else
            r = (p >> 8) & 0xF8, g = (p >> 3) & 0xFC, b = (p << 3) & 0xF8;
        return p != 0;
    }
    case 24:
    case 32: {
        const uint32_t bpp = bitmap.bitsPerPixel / 8;
        b = row[x * bpp], g = row[x * bpp + 1], r = row[x * bpp + 2];
        // A colour with every channel below 8 would pack to 0 in 15 bits, so it is shown as
        // transparent. In 32-bit pixels the fourth byte is not read.
        return (r >> 3) || (g >> 3) || (b >> 3);
    }
    default:
        return false;
    }
}

void Paste(VXBitmap& sheet, const VXBitmap& bitmap, int left, int top) {
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            if (!PixelColour(bitmap, x, y, r, g, b)) {
                // A 4 px checker of two greys, 96 and 72, marks transparent pixels.
                const bool light = ((x / 4) + (y / 4)) & 1; // checks where the picture is see-through
                r = g = b = light ? 96 : 72;
            }
            PutPixel(sheet, left + static_cast<int>(x), top + static_cast<int>(y), r, g, b);
        }
    }
}

// Every pixel starts as the dark background (34, 30, 40) that the jewel sheet also uses.
VXBitmap NewSheet() {
    VXBitmap sheet;
    VXAllocateBitmap(sheet, 24, kSheetWidth, kSheetHeight);
    for (uint32_t y = 0; y < sheet.height; ++y)
        for (uint32_t x = 0; x < sheet.width; ++x)
            PutPixel(sheet, static_cast<int>(x), static_cast<int>(y), 34, 30, 40);
    return sheet;
}

bool ReadPictures(const DataSet& set, std::vector<Picture>& pictures, std::string& index,
                  std::string& error) {
    int number = 0;
    for (const std::string& name : set.Names()) {
        // The extension is the last four characters; names of four characters or fewer give "" and
        // are skipped.
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        if (ext != ".bmp" && ext != ".img") continue;
        std::ifstream in(set.Folder() / fs::path(name), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        VXBuffer buffer;
        // The raw file is copied into an engine buffer so the game's own readers decode it, not a
        // separate tool reader.
        if (!buffer.Allocate(static_cast<uint32_t>(bytes.size()), 0)) {
            error = "cannot hold '" + name + "'";
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), buffer.GetData());
        std::vector<VXBitmap> bitmaps;
        if (ext == ".bmp") {
            bitmaps.emplace_back();
            // A failed load clears the vector, so both branches reach the same error below; a list
            // that loads but yields no bitmaps is refused too.
            if (!LoadBitmapFile(buffer, bitmaps.back(), 0)) bitmaps.clear();
        } else {
            uint32_t count = 0;
            if (!LoadImageList(buffer, count, bitmaps, 0)) bitmaps.clear();
        }
        if (bitmaps.empty()) {
            error = "the engine cannot read back '" + name + "'";
            return false;
        }
        // Each bitmap of a list gets its own number, giving index lines such as "7
        // Resources/Images/TriSet.img [2]  32x32".
        for (size_t i = 0; i < bitmaps.size(); ++i) {
            index += std::to_string(number) + "  " + name;
            if (bitmaps.size() > 1) index += " [" + std::to_string(i) + "]";
            index += "  " + std::to_string(bitmaps[i].width) + "x" + std::to_string(bitmaps[i].height) + "\n";
            pictures.push_back({number++, name, std::move(bitmaps[i])});
        }
    }
    return true;
}

bool WriteSheet(const VXBitmap& sheet, const fs::path& path, std::string& error) {
    VXBuffer buffer;
    if (!VXWriteBitmapFile(buffer, sheet)) {
        error = "cannot encode '" + path.string() + "'";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The buffer position is taken as the encoded length, and the stream state covers both open
    // and write failures.
    out.write(reinterpret_cast<const char*>(buffer.GetData()), buffer.Tell());
    if (!out) error = "cannot write '" + path.string() + "'";
    return static_cast<bool>(out);
}

// The wall's kinds side by side, up and down, as a player sees them, as each colour-vision deficiency
// shows them, and in grey; each row at 1x and again at 3x.
bool WriteJewelSheet(const std::vector<Picture>& pictures, const fs::path& path, std::string& error) {
    // Cells are chosen by exact name and keep their list order, so CellFrame(kind, up) indexes
    // into them; anything but exactly kCellFrames is refused.
    std::vector<const VXBitmap*> cells;
    for (const Picture& p : pictures)
        if (p.name == "Resources/Images/TriSet.img") cells.push_back(&p.bitmap);
    if (cells.size() != static_cast<size_t>(MQArt::kCellFrames)) {
        error = "no wall triangles to show";
        return false;
    }
    // Cells sit half a cell apart so up and down triangles interlock, and one extra half fits the
    // last cell's full width. With 32 px cells and 6 kinds, half is 16 and the strip is 16 × 13 =
    // 208. The sheet holds a gap, the 1× strip, a gap, the 3× strip and a gap across, and five
    // rows tall enough for the 3× cells.
    const int zoom = 3, half = MQArt::kCellWidth / 2;
    const int stripWidth = half * (2 * MQArt::kCellKinds + 1);
    VXBitmap sheet;
    VXAllocateBitmap(sheet, 24, static_cast<uint32_t>(3 * kGap + stripWidth * (1 + zoom)),
                     static_cast<uint32_t>(5 * (MQArt::kCellHeight * zoom + kGap) + kGap));
    for (uint32_t y = 0; y < sheet.height; ++y)
        for (uint32_t x = 0; x < sheet.width; ++x)
            PutPixel(sheet, static_cast<int>(x), static_cast<int>(y), 34, 30, 40);
    // Clamps to 0..1 and rounds to the nearest byte.
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const ColourVision visions[4] = {ColourVision::Normal, ColourVision::Protanopia,
                                     ColourVision::Deuteranopia, ColourVision::Tritanopia};
    // Rows 0–3 follow the order of visions. In row 4, the linear luminance is turned back to sRGB
    // so the grey matches the colour's brightness.
    for (int row = 0; row < 5; ++row) {
        const int top = kGap + row * (MQArt::kCellHeight * zoom + kGap);
        for (int kind = 1; kind <= MQArt::kCellKinds; ++kind) {
            for (const bool up : {true, false}) {
                const VXBitmap& cell = *cells[static_cast<size_t>(MQArt::CellFrame(kind, up))];
                const int left = (2 * (kind - 1) + (up ? 0 : 1)) * half;
                for (uint32_t y = 0; y < cell.height; ++y)
                    for (uint32_t x = 0; x < cell.width; ++x) {
                        uint8_t r, g, b;
                        // Transparent pixels are skipped, so neighbouring cells only overwrite
                        // where they are opaque and the interlocked triangles both show.
                        if (!PixelColour(cell, x, y, r, g, b)) continue;
                        Rgba seen{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
                        if (row < 4)
                            seen = SeenWith(seen, visions[row]);
                        else
                            seen.r = seen.g = seen.b = LinearToSrgb(Luminance(seen));
                        const int px = left + static_cast<int>(x), py = static_cast<int>(y);
                        PutPixel(sheet, kGap + px, top + py, channel(seen.r), channel(seen.g),
                                 channel(seen.b));
                        // Step s covers the 3×3 block at column s % 3 and row s / 3, in the copy
                        // placed after the 1× strip and a second gap.
                        for (int s = 0; s < zoom * zoom; ++s)
                            PutPixel(sheet, 2 * kGap + stripWidth + px * zoom + s % zoom,
                                     top + py * zoom + s / zoom, channel(seen.r), channel(seen.g),
                                     channel(seen.b));
                    }
            }
        }
    }
    return WriteSheet(sheet, path, error);
}

} // namespace

bool WritePreview(const DataSet& set, const fs::path& folder, std::string& error) {
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up when the sheets are
    // written.
    fs::create_directories(folder, ec);
    std::vector<Picture> pictures;
    std::string index;
    if (!ReadPictures(set, pictures, index, error)) return false;

    std::vector<VXBitmap> sheets;
    sheets.push_back(NewSheet());
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Picture& p : pictures) {
        // The width is capped only for layout; a wider picture is clipped by PutPixel.
        const int w = std::min(static_cast<int>(p.bitmap.width), kSheetWidth - 2 * kGap);
        const int h = static_cast<int>(p.bitmap.height) + kLabelHeight;
        if (x + w + kGap > kSheetWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // The `y > kGap` test keeps a picture taller than a sheet from opening sheet after sheet;
        // it goes at the top of the current sheet and is clipped.
        if (y + h + kGap > kSheetHeight && y > kGap) {
            sheets.push_back(NewSheet());
            x = y = kGap;
            rowHeight = 0;
        }
        Paste(sheets.back(), p.bitmap, x, y);
        DrawNumber(sheets.back(), x, y + static_cast<int>(p.bitmap.height) + 2, p.index);
        // The advance is at least 24 px, so labels under narrow pictures do not collide; a
        // three-digit label is 3 × 8 − 2 = 22 px wide.
        x += std::max(w, 24) + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    // Sheets are numbered from sheet_1.bmp; the jewel sheet and then index.txt follow, and any
    // failure stops the rest.
    for (size_t i = 0; i < sheets.size(); ++i)
        if (!WriteSheet(sheets[i], folder / ("sheet_" + std::to_string(i + 1) + ".bmp"), error)) return false;
    if (!WriteJewelSheet(pictures, folder / "jewels_colour_vision.bmp", error)) return false;
    std::ofstream list(folder / "index.txt", std::ios::trunc);
    list << index;
    if (!list) {
        error = "cannot write '" + (folder / "index.txt").string() + "'";
        return false;
    }
    return true;
}

} // namespace assets
