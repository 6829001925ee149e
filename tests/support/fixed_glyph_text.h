#pragma once
// A text element stand-in for layout: takes its text like a text element and measures every character
// as one fixed glyph size.

#include <cstdint>
#include <string>

#include "gui/element.h"

namespace support {

class FixedGlyphText : public VXEntity2DGUIElement {
public:
    FixedGlyphText(VXEntityBaseType* type, int32_t glyphWidth, int32_t glyphHeight)
        : VXEntity2DGUIElement(type), glyphWidth(glyphWidth), glyphHeight(glyphHeight) {}
    bool SetString(int32_t id, const std::string& value) override {
        if (id != 1282) return VXEntity2DGUIElement::SetString(id, value);
        text = value;
        return true;
    }
    bool GetInt(int32_t id, int32_t* out) override {
        if (id == 1286)
            *out = glyphWidth * static_cast<int32_t>(text.size());
        else if (id == 1287)
            *out = glyphHeight;
        else
            return VXEntity2DGUIElement::GetInt(id, out);
        return true;
    }
    std::string text;

private:
    int32_t glyphWidth;
    int32_t glyphHeight;
};

} // namespace support
