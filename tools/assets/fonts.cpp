// Font pictures: glyph grids rasterised from the DejaVu faces, white glyphs on the transparent key with
// an 8-bit coverage alpha map, and the "font" definition that describes each grid.

#include "assets.h"

#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace assets {

// stb_truetype keeps pointers into the font bytes, so bytes must stay alive and unmoved while info
// is used; loaded guards every query, so an unloaded face answers zero or an empty glyph.
struct Face::Impl {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool loaded = false;
};

Face::Face() : impl(std::make_unique<Impl>()) {}
Face::~Face() = default;

// Reads the whole file and initialises the first face in it, index 0; an empty file or one
// stb_truetype rejects leaves loaded false.
bool Face::Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    impl->loaded =
        !impl->bytes.empty() && stbtt_InitFont(&impl->info, impl->bytes.data(),
                                               stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0)) != 0;
    return impl->loaded;
}

namespace {

float PixelScale(const stbtt_fontinfo& info, float pixelHeight) {
    return stbtt_ScaleForPixelHeight(&info, pixelHeight);
}

} // namespace

// Metrics are scaled so ascent minus descent equals pixelHeight. The bitmap box is relative to the
// pen on the baseline with y growing downwards, so yOffset is negative for ink above the baseline;
// a cap reaching 12 pixels up has yOffset -12. A glyph with no ink, such as the space, comes back
// with zero size, empty coverage and only an advance.
Face::Glyph Face::Render(int codepoint, float pixelHeight) const {
    Glyph glyph;
    if (!impl->loaded) return glyph;
    const float scale = PixelScale(impl->info, pixelHeight);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl->info, codepoint, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl->info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
    glyph.width = std::max(0, x1 - x0);
    glyph.height = std::max(0, y1 - y0);
    glyph.xOffset = x0;
    glyph.yOffset = y0;
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    if (glyph.width > 0 && glyph.height > 0)
        stbtt_MakeCodepointBitmap(&impl->info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                                  scale, scale, codepoint);
    return glyph;
}

float Face::Ascent(float pixelHeight) const {
    int ascent = 0, descent = 0, gap = 0;
    if (!impl->loaded) return 0.0f;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    return static_cast<float>(ascent) * PixelScale(impl->info, pixelHeight);
}

float Face::Descent(float pixelHeight) const {
    int ascent = 0, descent = 0, gap = 0;
    if (!impl->loaded) return 0.0f;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    return static_cast<float>(descent) * PixelScale(impl->info, pixelHeight);
}

// Each byte is taken as one codepoint, so only single-byte text measures as written; the width is
// the sum of the unrounded scaled advances plus the kerning between each pair of neighbours, with
// none after the last character.
float Face::Measure(const std::string& text, float pixelHeight) const {
    if (!impl->loaded) return 0.0f;
    const float scale = PixelScale(impl->info, pixelHeight);
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        const int c = static_cast<unsigned char>(text[i]);
        stbtt_GetCodepointHMetrics(&impl->info, c, &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(
                         &impl->info, c, static_cast<unsigned char>(text[i + 1]))) *
                     scale;
    }
    return width;
}

// Walks the same advances and kerning as Measure, so centred text starts half its measured width
// left of x. Each glyph is placed at the pen and baseline rounded to whole pixels and blended with
// its coverage as the alpha factor; pixels off the canvas are dropped by Blend.
void Face::DrawText(Canvas& canvas, const std::string& text, float x, float y, float pixelHeight,
                    const Rgba& colour, bool centred) const {
    if (!impl->loaded) return;
    const float scale = PixelScale(impl->info, pixelHeight);
    float pen = centred ? x - Measure(text, pixelHeight) * 0.5f : x;
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        const int px = static_cast<int>(std::lround(pen));
        const Glyph glyph = Render(c, pixelHeight);
        const int baseline = static_cast<int>(std::lround(y));
        for (int gy = 0; gy < glyph.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                canvas.Blend(px + glyph.xOffset + gx, baseline + glyph.yOffset + gy, colour,
                             glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx] / 255.0f);
        pen += glyph.advance;
        if (i + 1 < text.size())
            pen += static_cast<float>(stbtt_GetCodepointKernAdvance(
                       &impl->info, c, static_cast<unsigned char>(text[i + 1]))) *
                   scale;
    }
}

// The folder comes from the TESSARINE_DEJAVU_DIR definition given at compile time.
fs::path FontFolder() {
    return fs::path(TESSARINE_DEJAVU_DIR);
}

namespace {

// One picture pair and one definition per entry; pixelHeight is the size given to the face and is
// written, truncated, into the definition's header comment.
struct FontSpec {
    const char* typeName; // the font type other definitions refer to ("font,FontNormal")
    const char* fileStem; // picture and definition names
    const char* faceFile; // in the DejaVu folder
    float pixelHeight;
};

const FontSpec kFonts[] = {
    {"FontSmall", "font_small", "DejaVuSans.ttf", 13.0f},
    {"FontNormal", "font_normal", "DejaVuSans.ttf", 16.0f},
    {"FontBold", "font_bold", "DejaVuSans-Bold.ttf", 16.0f},
    {"FontTitle", "font_title", "DejaVuSerif-Bold.ttf", 24.0f},
    {"FontScore", "font_score", "DejaVuSans-Bold.ttf", 40.0f},
};

// The 95 characters of GlyphOrder give 6 rows at this width, the last holding 15 cells.
constexpr int kCellsPerRow = 16;

// Glyph order: '?' first, so that characters missing from the grid (which draw glyph 0) show as '?', and
// the space second, because a definition value cannot start with a blank.
std::string GlyphOrder() {
    // Yields 95 characters: '?', the space, then codes 33 to 126 with '?' left out so it appears
    // only once.
    std::string chars = "? ";
    for (int c = 33; c < 127; ++c)
        if (c != '?') chars += static_cast<char>(c);
    return chars;
}

// The advances a definition cannot state: a "FontWidth" value skips leading blanks and '=', and braces
// would hide the lines that follow them from key lookups. These take the default advance.
bool DefaultAdvanceOnly(char c) {
    return c == ' ' || c == '=' || c == '{' || c == '}';
}

// Renders every character of GlyphOrder into one grid of equal cells, writes the two-colour
// picture and its alpha map, then the definition naming both. The cell is wide enough for the
// widest ink once every glyph is shifted right by pad, and tall enough for ascent plus descent,
// each rounded up. Example: a lowest xOffset of -1 gives pad 1; a glyph with xOffset 0 and width
// 10 then reaches 11, so if that is the widest, cellWidth is 12.
bool WriteFont(DataSet& set, const FontSpec& fontSpec) {
    Face face;
    const fs::path file = FontFolder() / fontSpec.faceFile;
    if (!face.Load(file)) return set.Fail("cannot load the font face '" + file.string() + "'");

    const std::string chars = GlyphOrder();
    std::vector<Face::Glyph> glyphs;
    // minX starts at 0 so pad is never negative, and maxRight at 1 so even a face with no ink gets
    // cells 2 pixels wide.
    int minX = 0, maxRight = 1;
    for (char c : chars) {
        glyphs.push_back(face.Render(static_cast<unsigned char>(c), fontSpec.pixelHeight));
        minX = std::min(minX, glyphs.back().xOffset);
    }
    const int pad = -minX; // glyphs that reach left of the pen still fit in their cell
    for (const Face::Glyph& g : glyphs) maxRight = std::max(maxRight, pad + g.xOffset + g.width);
    const int ascent = static_cast<int>(std::ceil(face.Ascent(fontSpec.pixelHeight)));
    const int descent = static_cast<int>(std::ceil(-face.Descent(fontSpec.pixelHeight)));
    const int cellWidth = maxRight + 1;
    const int cellHeight = ascent + descent + 1;
    const int rows = (static_cast<int>(chars.size()) + kCellsPerRow - 1) / kCellsPerRow;

    Canvas canvas(cellWidth * kCellsPerRow, cellHeight * rows);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Face::Glyph& g = glyphs[i];
        const int cellX = static_cast<int>(i % kCellsPerRow) * cellWidth;
        const int cellY = static_cast<int>(i / kCellsPerRow) * cellHeight;
        for (int gy = 0; gy < g.height; ++gy) {
            for (int gx = 0; gx < g.width; ++gx) {
                const int x = cellX + pad + g.xOffset + gx, y = cellY + ascent + g.yOffset + gy;
                // Ink that still falls outside its cell, such as ink below the face's stated
                // descent, is dropped rather than spilled into a neighbouring cell.
                if (x < cellX || x >= cellX + cellWidth || y < cellY || y >= cellY + cellHeight) continue;
                const float a = g.coverage[static_cast<size_t>(gy) * g.width + gx] / 255.0f;
                if (a > 0.0f) canvas.At(x, y) = {1, 1, 1, a};
            }
        }
    }

    // The picture: white where any coverage, the transparent key elsewhere; 8 bits keep it small.
    VXBitmap picture = AlphaMap(canvas);
    // The alpha map's grey palette and bytes are replaced: index 0 becomes the black key and every
    // other index white, then each pixel is reduced to 0 or 1, so this picture carries only the
    // shape while the second file keeps the graded coverage.
    for (auto& entry : picture.palette) entry = {255, 255, 255, 0};
    picture.palette[0] = {0, 0, 0, 0};
    for (uint32_t y = 0; y < picture.height; ++y) {
        uint8_t* row = picture.Row(y);
        for (uint32_t x = 0; x < picture.width; ++x) row[x] = row[x] ? 1 : 0;
    }
    const std::string base = std::string("Resources/images/fonts/") + fontSpec.fileStem;
    if (!set.WriteBitmap(base + ".bmp", picture) || !set.WriteBitmap(base + "_alpha.bmp", AlphaMap(canvas)))
        return false;

    // Default advance: between a space and a digit, so the few characters without an entry of their own
    // neither crowd nor gape.
    const int spaceAdvance = static_cast<int>(std::lround(glyphs[1].advance));
    const int digitAdvance = static_cast<int>(std::lround(face.Render('0', fontSpec.pixelHeight).advance));
    // Rounds the mean up, e.g. a space of 5 and a digit of 10 give 8.
    const int defaultAdvance = (spaceAdvance + digitAdvance + 1) / 2;

    std::string ent;
    ent += "# Generated by tessarine-assets from " + std::string(fontSpec.faceFile) + " at " +
           std::to_string(static_cast<int>(fontSpec.pixelHeight)) +
           " pixels; edit the pipeline, not this file.\n";
    ent += "class font\n";
    ent += std::string("type ") + fontSpec.typeName + "\n";
    ent += "image " + base + ".bmp\n";
    ent += "alphaimage " + base + "_alpha.bmp\n";
    ent += "transparent 1\n";
    ent += "chars " + chars + "\n";
    ent += "charwidth " + std::to_string(cellWidth) + "\n";
    ent += "charheight " + std::to_string(cellHeight) + "\n";
    // The default advance is written as its difference from the cell width, e.g. 8 with 12-pixel
    // cells gives -4.
    ent += "offsetx " + std::to_string(defaultAdvance - cellWidth) + "\n";
    ent += "offsety 1\n";
    std::string widths;
    int count = 0;
    // Entries are numbered from 1 in grid order, skipping the four characters DefaultAdvanceOnly
    // names, so the 95 characters give 91 entries; numfontelements must state that count, which is
    // why the lines are gathered first and appended after it.
    for (size_t i = 0; i < chars.size(); ++i) {
        if (DefaultAdvanceOnly(chars[i])) continue;
        ++count;
        // The width follows the first comma, so a comma is its own separator.
        const std::string lead = chars[i] == ',' ? std::string(",") : std::string(1, chars[i]) + ",";
        widths += "FontWidth" + std::to_string(count) + " " + lead +
                  std::to_string(static_cast<int>(std::lround(glyphs[i].advance))) + "\n";
    }
    ent += "numfontelements " + std::to_string(count) + "\n" + widths;
    return set.WriteText(std::string("fonts/") + fontSpec.fileStem + ".ent", ent);
}

} // namespace

// Stops at the first font that fails; that font's reason is already recorded in the set.
bool WriteFonts(DataSet& set) {
    for (const FontSpec& fontSpec : kFonts)
        if (!WriteFont(set, fontSpec)) return false;
    return true;
}

} // namespace assets
