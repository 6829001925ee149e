/*
 * Shows and edits a single line or a wrapped block of text, drawn with a font entity that the type
 * creates on load and shares among all its texts. Each text keeps its own string, cursor,
 * justification and window size. Layout either wraps the text into lines with their start indices
 * or measures it as one line. The relayout flag lets the getters, Update and Draw lay out lazily.
 * Draw shows the lines, or a windowed single line with ellipses, plus the cursor, and OnKey edits
 * through AcceptCharacter. Invalidate estimates the area from the font's cell size and is called
 * before and after every change.
 */
#include "gui/text.h"

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "entity/registry.h"
#include "render/screen.h"

namespace {

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Line breaks take no column: CursorLine and OnKey skip them when counting characters.
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

constexpr size_t kEllipsisLength = 4; // "... " and " ..."

} // namespace

VXEntity2DGUITextType::VXEntity2DGUITextType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    if (definition.FindKey("FontEnt")) definition.ReadEntityRef(&fontRef);
    if (definition.FindKey("DefaultText")) definition.ReadString(&defaultText);
    if (definition.FindKey("ClickWidth")) definition.ReadInts(&clickWidth, 1);
    if (definition.FindKey("WrapWidth")) definition.ReadInts(&wrapWidth, 1);
    if (definition.FindKey("WindowSize")) definition.ReadInts(&windowSize, 1);
    if (definition.FindKey("DefaultJustify")) definition.ReadInts(&justify, 1);
    int32_t flag = 0;
    if (definition.FindKey("Password") && definition.ReadInts(&flag, 1)) password = flag != 0;
    flag = 0;
    if (definition.FindKey("NumbersOnly") && definition.ReadInts(&flag, 1)) numbersOnly = flag != 0;
    flag = 0;
    if (definition.FindKey("IPAddress") && definition.ReadInts(&flag, 1)) ipAddress = flag != 0;
}

VXEntity2DGUITextType::~VXEntity2DGUITextType() = default;

// Without a font reference nothing is created. The font entity is made through the registry with
// the FONT class code, and its own type is loaded so measuring and drawing can use it at once.
// UnloadTypeResources releases it.
void VXEntity2DGUITextType::LoadTypeResources() {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry != nullptr && !fontRef.className.empty()) {
        font = VXEntityCast<VXEntity2DGUIFont>(registry->CreateEntity(fontRef, VXClassCode("FONT")));
        if (font != nullptr && font->GetType() != nullptr) font->GetType()->LoadResources(false);
    }
}

void VXEntity2DGUITextType::UnloadTypeResources() {
    font.reset();
}

bool VXEntity2DGUITextType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("TEXT") || VXEntity2DGUIElementType::IsA(classCode);
}

// Text, justification and window size are copied per element, so later changes on one text leave
// the type and the other texts alone.
VXEntity2DGUIText::VXEntity2DGUIText(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    if (VXEntity2DGUITextType* textType = GetTextType()) {
        text = textType->GetDefaultText();
        justify = textType->GetJustify();
        windowSize = textType->GetWindowSize();
    }
}

VXEntity2DGUIFont* VXEntity2DGUIText::GetFontEntity() const {
    VXEntity2DGUITextType* textType = GetTextType();
    return textType != nullptr ? textType->GetFontEntity() : nullptr;
}

VXEntity2DGUIElement* VXEntity2DGUIText::GetFont() {
    return GetFontEntity();
}

// A wrap width of 0 or less means one unwrapped line.
bool VXEntity2DGUIText::IsWrapping() const {
    VXEntity2DGUITextType* textType = GetTextType();
    return textType != nullptr && textType->GetWrapWidth() >= 1;
}

// Writes one star per byte, so the masked string keeps the same length and cursor columns stay
// valid.
std::string VXEntity2DGUIText::Masked(const std::string& value) const {
    VXEntity2DGUITextType* textType = GetTextType();
    if (textType != nullptr && textType->IsPassword()) return std::string(value.size(), '*');
    return value;
}

// The type is loaded first so the font exists. When wrapping, lineStarts receives each line's
// index into text and measuredWidth is the widest masked line. Otherwise lines is cleared, and
// Draw, Invalidate and CursorLine take that empty list as single-line mode.
void VXEntity2DGUIText::Layout() {
    if (type != nullptr) type->LoadResources(false);
    VXEntity2DGUIFont* font = GetFontEntity();
    if (IsWrapping()) {
        lines = VXWrapTextWithStarts(text, GetTextType()->GetWrapWidth(), std::string(), &lineStarts);
        measuredWidth = 0;
        if (font != nullptr) {
            for (const std::string& line : lines) {
                measuredWidth = std::max(measuredWidth, font->MeasureText(Masked(line), false));
            }
        }
    } else {
        lines.clear();
        lineStarts.clear();
        measuredWidth = font != nullptr ? font->MeasureText(Masked(text), false) : 0;
    }
    relayout = false;
}

void VXEntity2DGUIText::LayoutIfNeeded() {
    if (relayout) Layout();
}

const std::vector<std::string>& VXEntity2DGUIText::GetLines() {
    LayoutIfNeeded();
    return lines;
}

int32_t VXEntity2DGUIText::GetMeasuredWidth() {
    LayoutIfNeeded();
    return measuredWidth;
}

// Example with line height 12: three wrapped lines give 15 × 3 - 2 = 43, and a single line gives
// 13.
int32_t VXEntity2DGUIText::GetMeasuredHeight() {
    LayoutIfNeeded();
    VXEntity2DGUIFont* font = GetFontEntity();
    const int32_t lineHeight = font != nullptr ? font->LineHeight() : 0;
    if (IsWrapping() && !lines.empty()) return (lineHeight + 3) * static_cast<int32_t>(lines.size()) - 2;
    return lineHeight + 1;
}

// The first Invalidate covers the old text. Layout runs at once rather than lazily, so the second
// Invalidate sizes the new lines. The cursor is clamped: at 10, setting abc moves it to 3.
void VXEntity2DGUIText::SetText(const std::string& value) {
    if (type != nullptr) type->LoadResources(false);
    Invalidate();
    text = value;
    cursor = std::min<uint32_t>(cursor, static_cast<uint32_t>(text.size()));
    Layout();
    Invalidate();
}

// Invalidating on both sides adds or removes the cursor and the editing margin that Invalidate
// includes.
void VXEntity2DGUIText::SetEditing(bool edit) {
    if (edit == editing) return;
    Invalidate();
    editing = edit;
    Invalidate();
}

void VXEntity2DGUIText::SetCursor(uint32_t position) {
    Invalidate();
    cursor = std::min<uint32_t>(position, static_cast<uint32_t>(text.size()));
    Invalidate();
}

// Truncating through SetText lays out and invalidates, and a length of 0 empties the text.
void VXEntity2DGUIText::SetMaxLength(uint32_t length) {
    maxLength = length;
    if (text.size() > maxLength) SetText(text.substr(0, maxLength));
}

bool VXEntity2DGUIText::SetInt(int32_t id, int32_t value) {
    switch (id) {
    case kPropertyMaxLength:
        SetMaxLength(static_cast<uint32_t>(std::max(value, 0)));
        return true;
    case kPropertyEditing:
        SetEditing(value != 0);
        return true;
    default:
        return VXEntity2DGUIElement::SetInt(id, value);
    }
}

bool VXEntity2DGUIText::SetUInt(int32_t id, uint32_t value) {
    if (id != kPropertyEditing) return VXEntity2DGUIElement::SetUInt(id, value);
    SetEditing(value != 0);
    return true;
}

bool VXEntity2DGUIText::SetString(int32_t id, const std::string& value) {
    if (id != kPropertyText) return VXEntity2DGUIElement::SetString(id, value);
    SetText(value);
    return true;
}

bool VXEntity2DGUIText::GetString(int32_t id, std::string* out) {
    if (id != kPropertyGetText) return VXEntity2DGUIElement::GetString(id, out);
    if (out != nullptr) *out = text;
    return true;
}

bool VXEntity2DGUIText::GetInt(int32_t id, int32_t* out) {
    int32_t value = 0;
    switch (id) {
    case kPropertyEditing:
        value = editing ? 1 : 0;
        break;
    case kPropertyAlphaValue:
        value = alpha;
        break;
    case kPropertyWidth:
        value = GetMeasuredWidth();
        break;
    case kPropertyHeight:
        value = GetMeasuredHeight();
        break;
    case kPropertyWindowSize:
        value = windowSize;
        break;
    case kPropertyCursor:
        value = static_cast<int32_t>(cursor);
        break;
    default: {
        // The element's colour bytes are the text's own: the font is shared by every text of the type and
        // holds the colour of whichever drew last. Anything else may be the font's (513, 514).
        if (VXEntity2DGUIElement::GetInt(id, out)) return true;
        VXEntity2DGUIFont* font = GetFontEntity();
        return font != nullptr && font->GetInt(id, out);
    }
    }
    if (out != nullptr) *out = value;
    return true;
}

// A pending relayout is wrapped in Invalidate calls for the old and new area. While editing, the
// area is invalidated on every update so the blinking cursor redraws.
bool VXEntity2DGUIText::Update(float elapsedMs) {
    if (type != nullptr) type->LoadResources(false);
    if (relayout) {
        Invalidate();
        Layout();
        Invalidate();
    }
    if (editing && std::isfinite(elapsedMs)) {
        blinkTimer -= elapsedMs;
        if (blinkTimer < 0.0f) {
            // The same as adding the period until the timer is no longer negative, in one step.
            blinkTimer = std::fmod(blinkTimer, kBlinkPeriodMs);
            if (blinkTimer < 0.0f) blinkTimer += kBlinkPeriodMs;
        }
        Invalidate();
    }
    relayout = false;
    return VXEntity2DGUIElement::Update(elapsedMs);
}

// Example with a 60-pixel line at x 200: right-justified text starts at 140, centred text at 170,
// and any other justification at 200.
int32_t VXEntity2DGUIText::JustifiedLeft(int32_t atX, int32_t lineWidth) const {
    if (justify == VXEntity2DGUIFont::kJustifyRight) return atX - lineWidth;
    if (justify == VXEntity2DGUIFont::kJustifyCentre) return atX - lineWidth / 2;
    return atX;
}

void VXEntity2DGUIText::CursorLine(size_t* line, size_t* column) const {
    *line = 0;
    *column = 0;
    if (lines.empty()) return;
    const size_t position = std::min<size_t>(cursor, text.size());
    size_t found = 0;
    for (size_t i = 0; i < lineStarts.size(); ++i) {
        if (lineStarts[i] <= position) found = i;
    }
    size_t count = 0;
    for (size_t i = lineStarts[found]; i < position; ++i) {
        if (!IsLineBreak(text[i])) ++count;
    }
    *line = found;
    *column = std::min(count, lines[found].size());
}

void VXEntity2DGUIText::DrawCursor(VXEntity2DGUIFont& font, const std::string& shown, size_t column,
                                   int32_t left, int32_t top, const VXColour* tint) {
    const std::string before = shown.substr(0, std::min(column, shown.size()));
    const VXPoint at{left + font.MeasureText(before, true) - 1, top};
    font.DrawText("_", at, VXEntity2DGUIFont::kJustifyLeft, alpha, tint);
}

// Example with window 20 and 30 characters (half 10, kept 16). Cursor 25 takes the first case:
// start 14, the ellipsis plus the last 16 characters, column 15. Cursor 5 shows the first 16 plus
// the trailing ellipsis. Cursor 15 takes the middle case: middle 12, back 6, start 9, column 10.
// For a window wider than 8, each case shows exactly the window's length.
std::string VXEntity2DGUIText::GetShownText(size_t* cursorColumn) const {
    const std::string masked = Masked(text);
    std::string shown = masked;
    size_t column = std::min<size_t>(cursor, masked.size());
    const size_t window = windowSize > 0 ? static_cast<size_t>(windowSize) : 0;
    if (window > 0 && masked.size() > window) {
        // Show the part around the cursor, marking cut-off ends with an ellipsis.
        const size_t length = masked.size();
        const size_t half = window / 2;
        const size_t kept = window > kEllipsisLength ? window - kEllipsisLength : 0;
        if (column + half >= length) {
            const size_t start = length - kept;
            shown = "... " + masked.substr(start);
            column = kEllipsisLength + (column > start ? column - start : 0);
        } else if (column < half) {
            shown = masked.substr(0, kept) + " ...";
            column = std::min(column, kept);
        } else {
            const size_t middle = window > 2 * kEllipsisLength ? window - 2 * kEllipsisLength : 0;
            const size_t back = half > kEllipsisLength ? half - kEllipsisLength : 0;
            const size_t start = column - std::min(column, back);
            shown = "... " + masked.substr(start, middle) + " ...";
            column = kEllipsisLength + std::min(column - start, middle);
        }
    }
    if (cursorColumn != nullptr) *cursorColumn = column;
    return shown;
}

// Returns false only without a font. Colour and pulse are set on the shared font on every draw,
// since another text of the type may have changed them, and a colour with alpha 0 means no tint.
// Wrapped lines are each drawn from x, one pitch apart, with the cursor on its own line.
bool VXEntity2DGUIText::Draw() {
    VXEntity2DGUIFont* font = GetFontEntity();
    if (font == nullptr) return false;
    if (!visible) return true;
    LayoutIfNeeded();
    font->SetColour(colour);
    font->SetPulseState(pulseValue, pulseRate, 0);
    const VXColour* tint = colour.Alpha() != 0 ? &colour : nullptr;
    const bool showCursor = IsCursorShown();

    if (IsWrapping() && !lines.empty()) {
        const int32_t pitch = font->LineHeight() + 2;
        for (size_t n = 0; n < lines.size(); ++n) {
            const VXPoint at{x, y + static_cast<int32_t>(n) * pitch};
            font->DrawText(Masked(lines[n]), at, justify, alpha, tint);
        }
        if (showCursor) {
            size_t line = 0;
            size_t column = 0;
            CursorLine(&line, &column);
            const std::string shown = Masked(lines[line]);
            DrawCursor(*font, shown, column, JustifiedLeft(x, font->MeasureText(shown, false)),
                       y + static_cast<int32_t>(line) * pitch, tint);
        }
        return true;
    }

    size_t column = 0;
    const std::string shown = GetShownText(&column);
    font->DrawText(shown, VXPoint{x, y}, justify, alpha, tint);
    if (showCursor)
        DrawCursor(*font, shown, column, JustifiedLeft(x, font->MeasureText(shown, false)), y, tint);
    return true;
}

// The width is estimated from the character count and the cell width rather than measured, so no
// layout is needed. Example: 5 characters in 8-pixel cells give 6 × 9 = 54, or 70 while editing.
// Wrapped text treats the wrap width as a count of cells.
void VXEntity2DGUIText::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUIFont* font = GetFontEntity();
    if (screen == nullptr || font == nullptr) return;
    const int32_t cellWidth = font->CellWidth();
    const int32_t lineHeight = font->LineHeight();
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    if (!IsWrapping() || lines.empty()) {
        areaWidth = (static_cast<int32_t>(text.size()) + 1) * (cellWidth + 1);
        areaHeight = lineHeight + 1;
    } else {
        areaWidth = (GetTextType()->GetWrapWidth() + 1) * (cellWidth + 1);
        areaHeight = (lineHeight + 3) * static_cast<int32_t>(lines.size()) - 2;
    }
    if (editing) areaWidth += 2 * cellWidth;
    VXRect rect;
    // One more column on the left: the cursor is drawn one pixel before the text.
    rect.left = JustifiedLeft(x, areaWidth) - 1;
    rect.right = rect.left + areaWidth + 1;
    rect.top = y;
    rect.bottom = y + areaHeight;
    screen->AddDirtyRect(rect, false);
}

// Bounds are strict, so edge pixels do not count, and only one line's height is tested. A negative
// ClickWidth falls back to the text's length times the cell width.
bool VXEntity2DGUIText::Click(const VXPoint& point) {
    VXEntity2DGUIFont* font = GetFontEntity();
    VXEntity2DGUITextType* textType = GetTextType();
    if (font == nullptr || textType == nullptr) return false;
    const int32_t clickWidth = textType->GetClickWidth() >= 0
                                   ? textType->GetClickWidth()
                                   : static_cast<int32_t>(text.size()) * font->CellWidth();
    const int32_t left = JustifiedLeft(x, clickWidth);
    return left < point.x && point.x < left + clickWidth && y < point.y && point.y < y + font->LineHeight();
}

// In IP mode the group is the run between dots around the cursor. Example: in 192.16 with the
// cursor at the end, a digit is accepted and makes 168, and a further digit is refused. A dot is
// refused at the group's start, before another dot, or once three dots exist.
bool VXEntity2DGUIText::AcceptCharacter(uint8_t c) const {
    VXEntity2DGUITextType* textType = GetTextType();
    if (textType == nullptr) return true;
    if (textType->IsIPAddress()) {
        const size_t position = std::min<size_t>(cursor, text.size());
        size_t groupStart = position;
        while (groupStart > 0 && text[groupStart - 1] != '.') --groupStart;
        size_t groupEnd = position;
        while (groupEnd < text.size() && text[groupEnd] != '.') ++groupEnd;
        if (c == '.') {
            if (std::count(text.begin(), text.end(), '.') >= 3) return false;
            // A dot needs digits before it in its group and no dot right after it: no empty group.
            if (groupStart == position) return false;
            return position == text.size() || text[position] != '.';
        }
        return IsDigit(c) && groupEnd - groupStart < 3;
    }
    if (textType->IsNumbersOnly()) return IsDigit(c);
    return true;
}

// The first Invalidate covers the old text even for keys that end up refused. A handled key stores
// the cursor, lays out at once and invalidates the new area. An unhandled key returns false with
// text and cursor unchanged.
bool VXEntity2DGUIText::OnKey(int32_t key) {
    LayoutIfNeeded();
    const size_t length = text.size();
    size_t position = std::min<size_t>(cursor, length);
    bool handled = true;
    Invalidate();
    switch (key) {
    case kKeyBackspace:
        // With the cursor inside the text, the character before it goes; at the end, the last one
        // goes. Example: abc with cursor 1 becomes bc with cursor 0.
        if (position < length) {
            if (position > 0) text.erase(position - 1, 1);
        } else if (length > 0) {
            text.pop_back();
        }
        if (position > 0) --position;
        break;
    case kKeyDelete:
        if (position < length) text.erase(position, 1);
        break;
    case kKeyHome:
        position = 0;
        break;
    case kKeyEnd:
        position = length;
        break;
    case kKeyLeft:
        if (position > 0) --position;
        break;
    case kKeyRight:
        if (position < length) ++position;
        break;
    case kKeyUp:
    case kKeyDown:
        // The cursor keeps its column on the adjacent line, capped at that line's length, found by
        // counting non-break characters from the line's start. On the first or last line it stays
        // where it is.
        if (IsWrapping() && !lines.empty()) {
            size_t line = 0;
            size_t column = 0;
            CursorLine(&line, &column);
            const bool up = key == kKeyUp;
            if ((up && line > 0) || (!up && line + 1 < lines.size())) {
                const size_t target = up ? line - 1 : line + 1;
                const size_t wanted = std::min(column, lines[target].size());
                size_t index = lineStarts[target];
                for (size_t taken = 0; taken < wanted && index < length; ++index) {
                    if (!IsLineBreak(text[index])) ++taken;
                }
                position = index;
            }
        }
        break;
    default:
        // Only byte values 32 to 254 are typed, and typing never takes the text past maxLength.
        handled = key >= 32 && key <= 254 && length < maxLength && AcceptCharacter(static_cast<uint8_t>(key));
        if (handled) {
            text.insert(position, 1, static_cast<char>(key));
            ++position;
        }
        break;
    }
    if (!handled) return false;
    cursor = static_cast<uint32_t>(position);
    relayout = true;
    Layout();
    Invalidate();
    return true;
}
