#pragma once
// "text": one string drawn with a font, optionally word-wrapped, masked as a password or windowed around
// an edit cursor. It doubles as the line editor of input boxes: OnKey edits the string with the type's
// filters (numbers only, dotted address) and the cursor blinks while editing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entity/definition.h"
#include "gui/element.h"
#include "gui/font.h"

class VXEntity2DGUIText;

class VXEntity2DGUITextType : public VXEntityTypeOf<VXEntity2DGUIText, VXEntity2DGUIElementType> {
public:
    explicit VXEntity2DGUITextType(VXEntityDefinition& definition);
    ~VXEntity2DGUITextType() override;

    bool IsA(uint32_t classCode) override;

    // Null until loaded, or when "FontEnt" names no font.
    VXEntity2DGUIFont* GetFontEntity() const { return font.get(); }
    const VXEntityRef& GetFontRef() const { return fontRef; }
    const std::string& GetDefaultText() const { return defaultText; }
    int32_t GetClickWidth() const { return clickWidth; }
    int32_t GetWrapWidth() const { return wrapWidth; }
    int32_t GetJustify() const { return justify; }
    int32_t GetWindowSize() const { return windowSize; }
    bool IsPassword() const { return password; }
    bool IsNumbersOnly() const { return numbersOnly; }
    bool IsIPAddress() const { return ipAddress; }

protected:
    // Creates the font entity from "FontEnt" and loads its type.
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

    VXEntityRef fontRef;                     // "FontEnt"
    std::unique_ptr<VXEntity2DGUIFont> font; // owned; shared by every text of this type
    std::string defaultText;                 // "DefaultText"; FPS text: the number's format
    int32_t clickWidth = -1;                 // "ClickWidth"; negative: length x cell width
    int32_t wrapWidth = -1;                  // "WrapWidth" in characters; below 1: no wrapping
    int32_t justify = 1;                     // "DefaultJustify": 1 left, 2 right, 3 centred
    int32_t windowSize = 0;                  // "WindowSize" in characters; 0: show everything
    bool password = false;                   // "Password": shown as "*"
    bool numbersOnly = false;                // "NumbersOnly": typing takes digits only
    bool ipAddress = false;                  // "IPAddress": typing takes a dotted address
};

class VXEntity2DGUIText : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kPropertyText = 1282;    // SetString
    static constexpr int32_t kPropertyGetText = 1283; // GetString
    static constexpr int32_t kPropertyEditing = 1284; // SetInt / SetUInt / GetInt: cursor shown, keys taken
    static constexpr int32_t kPropertyAlphaValue = 1285; // GetInt
    static constexpr int32_t kPropertyWidth = 1286;      // GetInt: measured width in pixels
    static constexpr int32_t kPropertyHeight = 1287;     // GetInt
    static constexpr int32_t kPropertyMaxLength = 1289;  // SetInt
    static constexpr int32_t kPropertyWindowSize = 1296; // GetInt
    static constexpr int32_t kPropertyCursor = 1297;     // GetInt

    // Engine key codes the editor knows.
    static constexpr int32_t kKeyBackspace = 8;
    static constexpr int32_t kKeyUp = 256;
    static constexpr int32_t kKeyDown = 257;
    static constexpr int32_t kKeyRight = 258;
    static constexpr int32_t kKeyLeft = 259;
    static constexpr int32_t kKeyDelete = 263;
    static constexpr int32_t kKeyHome = 264;
    static constexpr int32_t kKeyEnd = 265;

    static constexpr float kBlinkPeriodMs = 400.0f; // the cursor shows while the timer is below half
    static constexpr uint32_t kDefaultMaxLength = 256;

    explicit VXEntity2DGUIText(VXEntityBaseType* type);

    bool SetInt(int32_t id, int32_t value) override;
    bool SetUInt(int32_t id, uint32_t value) override;
    bool SetString(int32_t id, const std::string& value) override;
    bool GetInt(int32_t id, int32_t* out) override;
    bool GetString(int32_t id, std::string* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    bool Click(const VXPoint& point) override;
    void Invalidate() override;
    VXEntity2DGUIElement* GetFont() override;
    // Edits the text with one key; true when the key was taken. Every taken key re-lays the text out.
    virtual bool OnKey(int32_t key);

    // Replaces the text: invalidates before and after and lays it out again.
    void SetText(const std::string& value);
    const std::string& GetText() const { return text; }
    void SetEditing(bool edit);
    bool IsEditing() const { return editing; }
    uint32_t GetCursor() const { return cursor; }
    void SetCursor(uint32_t position);
    void SetMaxLength(uint32_t length);
    uint32_t GetMaxLength() const { return maxLength; }
    void SetJustify(int32_t value) { justify = value; }
    int32_t GetJustify() const { return justify; }
    int32_t GetMeasuredWidth();
    // With wrapping and at least one line: (line height + 3) x lines - 2; else line height + 1.
    int32_t GetMeasuredHeight();
    const std::vector<std::string>& GetLines();
    float GetBlinkTimer() const { return blinkTimer; }
    // The cursor is shown in this phase of the blink.
    bool IsCursorShown() const { return editing && blinkTimer < kBlinkPeriodMs / 2; }
    VXEntity2DGUITextType* GetTextType() const { return static_cast<VXEntity2DGUITextType*>(type); }
    VXEntity2DGUIFont* GetFontEntity() const;
    // The one-line text as drawn (masked, windowed around the cursor) and the cursor's column in it.
    std::string GetShownText(size_t* cursorColumn) const;

protected:
    // Wraps (or keeps as one line) and measures the text.
    void Layout();
    void LayoutIfNeeded();
    bool IsWrapping() const;
    // The text as shown: stars for a password.
    std::string Masked(const std::string& value) const;
    // The line holding the cursor and the cursor's column in it.
    void CursorLine(size_t* line, size_t* column) const;
    bool AcceptCharacter(uint8_t c) const;
    void DrawCursor(VXEntity2DGUIFont& font, const std::string& shown, size_t column, int32_t left,
                    int32_t top, const VXColour* tint);
    // The horizontal start of a line of the given width under the justification.
    int32_t JustifiedLeft(int32_t atX, int32_t lineWidth) const;

    std::string text;                       // starts as the type's default text
    std::vector<std::string> lines;         // the wrapped lines; empty without wrapping
    std::vector<size_t> lineStarts;         // index in text of each line's first character
    bool editing = false;                   // cursor shown, keys taken
    float blinkTimer = 0.0f;                // ms; counts down through the 400 ms blink period
    int32_t justify = 1;                    // from the type
    bool relayout = true;                   // the text changed since it was last laid out
    uint32_t cursor = 0;                    // character index; never beyond the text's length
    uint32_t maxLength = kDefaultMaxLength; // typing stops at this many characters
    int32_t measuredWidth = 0;              // widest line in pixels (trailing spaces not counted)
    int32_t windowSize = 0;                 // from the type
};
