/*
 * Provides character-count word wrapping with a continuation prefix, plus a bitmap font. The font
 * type reads the glyph order, cell size, offsets and per-character advances from its definition.
 * The font entity draws text cell by cell from the type's image, and it measures, truncates and
 * wraps text. Every lookup first passes the byte through MapCharacter, which upper-cases when
 * "nolowercase" is 1, and then through the glyph map and the 256-entry advance table.
 */
#include "gui/font.h"

#include <algorithm>

#include "base/globals.h"
#include "entity/definition.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

uint8_t ClampToByte(int32_t value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

// This returns the wrapped lines and, when starts is given, the index in text of each line's first
// own character (prefix excluded); an empty line gets the index where it would have started.
std::vector<std::string> VXWrapTextWithStarts(const std::string& text, int32_t maxChars,
                                              const std::string& prefix, std::vector<size_t>* starts) {
    std::vector<std::string> lines;
    std::vector<size_t> lineStarts;
    std::string line;
    std::vector<size_t> sources; // index in text of each character of line; npos for prefix characters
    size_t emptyStart = 0;       // where the current line starts in text while it holds no text yet
    bool justWrapped = false;    // the previous line was ended by a break, not by a CR
    // The first source that is not the prefix; if the line holds only prefix, the recorded
    // emptyStart is used.
    auto startOf = [&]() {
        for (size_t source : sources) {
            if (source != std::string::npos) return source;
        }
        return emptyStart;
    };
    auto hasText = [&]() {
        return std::any_of(sources.begin(), sources.end(), [](size_t s) { return s != std::string::npos; });
    };
    auto push = [&]() {
        lines.push_back(line);
        lineStarts.push_back(startOf());
    };
    auto beginContinuation = [&]() {
        line = prefix;
        sources.assign(prefix.size(), std::string::npos);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // LF is dropped everywhere; only CR ends a line.
        if (c == kLF) continue;
        if (c == kCR) {
            // A CR right after a full line only ends that line again; it makes no blank line.
            if (!justWrapped || hasText()) push();
            justWrapped = false;
            line.clear();
            sources.clear();
            // The next line, while it is still empty, starts just after the CR.
            emptyStart = i + 1;
            continue;
        }
        if (!hasText()) emptyStart = i;
        justWrapped = false;
        line.push_back(c);
        sources.push_back(i);
        // maxChars below 1 turns wrapping off. The count includes prefix characters, so with
        // maxChars 10 and prefix "  " a continuation line holds at most 8 text characters.
        if (maxChars < 1 || line.size() < static_cast<size_t>(maxChars)) continue;
        // Full: break after the last space of the line's own text, else right here.
        size_t space = std::string::npos;
        // Only spaces that came from text count, so a space in the prefix is never chosen as the
        // break point.
        for (size_t k = line.size(); k > 0; --k) {
            if (line[k - 1] == ' ' && sources[k - 1] != std::string::npos) {
                space = k - 1;
                break;
            }
        }
        // The cut is made after the space, so the space ends the pushed line. With "hello world"
        // and maxChars 8, the line is full at "hello wo": it pushes "hello " (start 0) and carries
        // "wo" into the next line, which ends as "world" (start 6).
        const size_t cut = space != std::string::npos ? space + 1 : line.size();
        const std::string restText = line.substr(cut);
        const std::vector<size_t> restSources(sources.begin() + static_cast<std::ptrdiff_t>(cut),
                                              sources.end());
        line.resize(cut);
        sources.resize(cut);
        push();
        beginContinuation();
        line += restText;
        sources.insert(sources.end(), restSources.begin(), restSources.end());
        // emptyStart matters only when nothing was carried over, as after a hard cut or a break on
        // a trailing space.
        emptyStart = i + 1;
        // This lets a CR that directly follows a wrap with nothing carried over end the line
        // without adding a blank one.
        justWrapped = true;
    }
    // A final line with no text of its own, such as one after a closing CR or one holding only the
    // prefix, is not emitted.
    if (hasText()) push();
    if (starts != nullptr) *starts = std::move(lineStarts);
    return lines;
}

std::vector<std::string> VXWrapText(const std::string& text, int32_t maxChars, const std::string& prefix) {
    return VXWrapTextWithStarts(text, maxChars, prefix, nullptr);
}

VXEntity2DGUIFontType::VXEntity2DGUIFontType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    if (definition.FindKey("chars")) definition.ReadString(&characters);
    // Only the first 256 characters of "chars" are mapped. A character listed twice maps to its
    // later position.
    const size_t glyphs = std::min<size_t>(characters.size(), 256);
    for (size_t i = 0; i < glyphs; ++i) {
        glyphMap[static_cast<uint8_t>(characters[i])] = static_cast<uint8_t>(i);
    }
    if (definition.FindKey("charwidth")) definition.ReadInts(&cellWidth, 1);
    if (definition.FindKey("charheight")) definition.ReadInts(&cellHeight, 1);
    if (definition.FindKey("nolowercase")) definition.ReadInts(&upperCaseOnly, 1);
    if (definition.FindKey("offsetx")) definition.ReadInts(&xOffset, 1);
    if (definition.FindKey("offsety")) definition.ReadInts(&yOffset, 1);
    // Every advance defaults to offsetx + charwidth, clamped to 0..255: a cell 8 wide with offset
    // 1 gives 9.
    advances.fill(ClampToByte(xOffset + cellWidth));
    int32_t entries = 0;
    if (definition.FindKey("numfontelements")) definition.ReadInts(&entries, 1);
    // Entries are numbered from 1. A missing key or a failed read is skipped, and the character
    // code is clamped to 0..255 before it indexes the table.
    for (int32_t i = 1; i <= entries; ++i) {
        if (!definition.FindKey("FontWidth" + std::to_string(i))) continue;
        VXCharAndInt entry;
        entry.value = xOffset + cellWidth;
        if (!definition.ReadCharAndInt(&entry)) continue;
        advances[static_cast<size_t>(std::clamp(entry.character, 0, 255))] = ClampToByte(entry.value);
    }
}

bool VXEntity2DGUIFontType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("FONT") || VXEntity2DGUISpriteType::IsA(classCode);
}

uint8_t VXEntity2DGUIFontType::MapCharacter(uint8_t c) const {
    // This applies only when "nolowercase" is exactly 1; other values leave lower case as it is.
    if (upperCaseOnly == 1 && c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    return c;
}

VXEntity2DGUIFont::VXEntity2DGUIFont(VXEntityBaseType* type) : VXEntity2DGUISprite(type) {}

bool VXEntity2DGUIFont::GetInt(int32_t id, int32_t* out) {
    VXEntity2DGUIFontType* fontType = GetFontType();
    if (fontType == nullptr || (id != kPropertyAdvance && id != kPropertyLineHeight)) {
        return VXEntity2DGUISprite::GetInt(id, out);
    }
    if (out != nullptr) {
        *out = id == kPropertyAdvance ? fontType->GetCellWidth() + fontType->GetXOffset()
                                      : fontType->GetLineHeight();
    }
    return true;
}

void VXEntity2DGUIFont::DrawText(const std::string& text, const VXPoint& at, int32_t justify, int32_t alpha,
                                 const VXColour* tint) {
    VXEntity2DGUIFontType* fontType = GetFontType();
    VXScreen2D* screen = VXGetScreen();
    if (fontType == nullptr || screen == nullptr) return;
    // The glyph image is loaded on demand; without it nothing is drawn.
    if (fontType->GetImage() == nullptr) fontType->LoadResources(true);
    if (fontType->GetImage() == nullptr) return;
    const int32_t cellWidth = fontType->GetCellWidth();
    const int32_t cellHeight = fontType->GetCellHeight();
    if (cellWidth <= 0 || cellHeight <= 0) return;
    // Glyph g sits at column g % cellsPerRow and row g / cellsPerRow: with an image 128 wide and
    // cells 8 wide, there are 16 cells per row, so glyph 35 is read from (24,16).
    const int32_t cellsPerRow = static_cast<int32_t>(fontType->GetImageWidth()) / cellWidth;
    if (cellsPerRow <= 0) return;

    int32_t penX = at.x;
    // Centring and right alignment use the width without trailing spaces.
    if (justify == kJustifyCentre) {
        penX -= MeasureText(text, false) / 2;
    } else if (justify == kJustifyRight) {
        penX -= MeasureText(text, false);
    }
    const bool transparent = fontType->IsTransparent();
    for (char raw : text) {
        const uint8_t c = fontType->MapCharacter(static_cast<uint8_t>(raw));
        const int32_t glyph = fontType->GetGlyph(c);
        const int32_t srcX = cellWidth * (glyph % cellsPerRow);
        const int32_t srcY = cellHeight * (glyph / cellsPerRow);
        auto drawCell = [&]() -> int32_t {
            const int32_t id = fontType->GetImageId();
            const VXBitmap* map = fontType->GetAlphaMap();
            // Alpha below 255 takes precedence over tint. On the masked path, only bytes below 128
            // are tinted.
            if (map == nullptr) {
                if (alpha < 255) {
                    return screen->DrawImageAlpha(id, penX, at.y, srcX, srcY, cellWidth, cellHeight, alpha,
                                                  transparent);
                }
                if (tint != nullptr) {
                    return screen->DrawImageModulated(id, penX, at.y, srcX, srcY, cellWidth, cellHeight,
                                                      transparent, *tint);
                }
                return screen->DrawImage(id, penX, at.y, srcX, srcY, cellWidth, cellHeight, transparent);
            }
            if (alpha < 255) {
                return screen->DrawImageMaskedAlpha(id, penX, at.y, srcX, srcY, cellWidth, cellHeight, map,
                                                    alpha);
            }
            if (tint != nullptr && c < 128) {
                return screen->DrawImageMaskedModulated(id, penX, at.y, srcX, srcY, cellWidth, cellHeight,
                                                        map, *tint);
            }
            return screen->DrawImageMasked(id, penX, at.y, srcX, srcY, cellWidth, cellHeight, map);
        };
        // Any result other than 1 counts as a failed draw. The retry's result is ignored, and the
        // pen advances either way.
        if (drawCell() != 1) {
            // The screen lost the glyph image: read it again and repeat the cell once.
            fontType->LoadResources(true);
            if (fontType->GetImage() == nullptr) return;
            drawCell();
        }
        // The advance comes from the per-character table for the mapped byte, not from the cell
        // width.
        penX += fontType->GetAdvance(c);
    }
}

int32_t VXEntity2DGUIFont::MeasureText(const std::string& text, bool countTrailingSpaces) const {
    const VXEntity2DGUIFontType* fontType = GetFontType();
    if (fontType == nullptr) return 0;
    int32_t total = 0;
    for (char raw : text) total += fontType->GetAdvance(fontType->MapCharacter(static_cast<uint8_t>(raw)));
    if (!countTrailingSpaces) {
        // Trailing spaces are taken off using the advance of ' ': "ab  " with every advance 9
        // measures 36 - 18 = 18.
        for (size_t i = text.size(); i > 0 && text[i - 1] == ' '; --i) total -= fontType->GetAdvance(' ');
    }
    return total;
}

int32_t VXEntity2DGUIFont::LineHeight() const {
    const VXEntity2DGUIFontType* fontType = GetFontType();
    return fontType != nullptr ? fontType->GetLineHeight() : 0;
}

int32_t VXEntity2DGUIFont::CellWidth() const {
    const VXEntity2DGUIFontType* fontType = GetFontType();
    return fontType != nullptr ? fontType->GetCellWidth() : 0;
}

std::string VXEntity2DGUIFont::Truncate(const std::string& text, int32_t maxPixels) const {
    const VXEntity2DGUIFontType* fontType = GetFontType();
    if (fontType == nullptr) return std::string();
    int32_t total = 0;
    size_t length = 0;
    for (; length < text.size(); ++length) {
        total += fontType->GetAdvance(fontType->MapCharacter(static_cast<uint8_t>(text[length])));
        // The character that reaches or passes maxPixels is dropped. With advances of 9 and a
        // limit of 20, the totals run 9, 18, 27 and "ab" is kept; with a limit of 18 only "a" is
        // kept.
        if (total >= maxPixels) break;
    }
    return text.substr(0, length);
}

std::vector<std::string> VXEntity2DGUIFont::Wrap(const std::string& text, int32_t maxChars,
                                                 const std::string& prefix) const {
    // The font is not used here: wrapping counts characters, not pixels.
    return VXWrapText(text, maxChars, prefix);
}
