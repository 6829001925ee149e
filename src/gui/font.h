#pragma once
// "font": a sprite whose image is a grid of equal glyph cells, read left to right, top to bottom. The
// type maps character codes to glyphs and to advances; the entity draws, measures and wraps text with
// them. Text widgets own a font entity on their type and draw through it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/sprite.h"

// Splits text into lines of at most maxChars characters: CR ends a line, LF is dropped, a full line
// breaks after its last space (or, without one, where it is full) and lines made by such a break start
// with prefix. maxChars below 1 splits at CR only. An empty text gives no lines.
std::vector<std::string> VXWrapText(const std::string& text, int32_t maxChars, const std::string& prefix);

// The same split, also giving for each line the index in text of its first character, so callers can
// map an index in the text to a line and column. starts has one entry per line.
std::vector<std::string> VXWrapTextWithStarts(const std::string& text, int32_t maxChars,
                                              const std::string& prefix, std::vector<size_t>* starts);

class VXEntity2DGUIFont;

class VXEntity2DGUIFontType : public VXEntityTypeOf<VXEntity2DGUIFont, VXEntity2DGUISpriteType> {
public:
    explicit VXEntity2DGUIFontType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;

    // The code a character is drawn and measured as ("nolowercase" turns a-z into A-Z).
    uint8_t MapCharacter(uint8_t c) const;
    uint8_t GetGlyph(uint8_t c) const { return glyphMap[c]; }
    int32_t GetAdvance(uint8_t c) const { return advances[c]; }
    int32_t GetCellWidth() const { return cellWidth; }
    int32_t GetCellHeight() const { return cellHeight; }
    // Cell height plus "offsety".
    int32_t GetLineHeight() const { return cellHeight + yOffset; }
    const std::string& GetCharacters() const { return characters; }
    bool IsUpperCaseOnly() const { return upperCaseOnly == 1; }

protected:
    std::string characters;              // "chars": character i has glyph i
    std::array<uint8_t, 256> glyphMap{}; // glyph index per character code; 0 when absent
    int32_t cellWidth = 0;               // "charwidth"
    int32_t cellHeight = 0;              // "charheight"
    std::array<uint8_t, 256> advances{}; // pixels the pen moves after each character code
    int32_t upperCaseOnly = 0;           // "nolowercase": 1 draws letters as upper case
};

class VXEntity2DGUIFont : public VXEntity2DGUISprite {
public:
    static constexpr int32_t kPropertyAdvance = 513;    // GetInt: cell width + "offsetx"
    static constexpr int32_t kPropertyLineHeight = 514; // GetInt: cell height + "offsety"

    // Justification of DrawText: the pen starts at the point, ends at it, or is centred on it.
    static constexpr int32_t kJustifyLeft = 1;
    static constexpr int32_t kJustifyRight = 2;
    static constexpr int32_t kJustifyCentre = 3;

    explicit VXEntity2DGUIFont(VXEntityBaseType* type);

    bool GetInt(int32_t id, int32_t* out) override;

    // Draws with the alpha (below 255 blends) and, when given, the tint.
    void DrawText(const std::string& text, const VXPoint& at, int32_t justify, int32_t alpha,
                  const VXColour* tint);
    // Sum of the advances; without countTrailingSpaces the spaces at the end do not count.
    int32_t MeasureText(const std::string& text, bool countTrailingSpaces) const;
    int32_t LineHeight() const;
    int32_t CellWidth() const;
    // The longest prefix of text whose advances add up to less than maxPixels.
    std::string Truncate(const std::string& text, int32_t maxPixels) const;
    std::vector<std::string> Wrap(const std::string& text, int32_t maxChars, const std::string& prefix) const;

    VXEntity2DGUIFontType* GetFontType() const { return static_cast<VXEntity2DGUIFontType*>(type); }
};
