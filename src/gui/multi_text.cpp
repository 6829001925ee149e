#include "gui/multi_text.h"

#include <algorithm>

#include "base/globals.h"
#include "entity/registry.h"
#include "render/screen.h"

namespace {

// Returns null without a registry or without a class name. Otherwise it asks the registry for an
// entity of class FONT, keeps it only if it casts to a font, and loads the font's type so it can
// measure and draw at once.
std::unique_ptr<VXEntity2DGUIFont> MakeFont(const VXEntityRef& reference) {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr || reference.className.empty()) return nullptr;
    auto font = VXEntityCast<VXEntity2DGUIFont>(registry->CreateEntity(reference, VXClassCode("FONT")));
    if (font != nullptr && font->GetType() != nullptr) font->GetType()->LoadResources(false);
    return font;
}

} // namespace

VXEntity2DGUIMultiTextType::VXEntity2DGUIMultiTextType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    // Each key is optional. Missing keys leave the defaults: justify 1 and wrap width -1.
    if (definition.FindKey("TitleFontEnt")) definition.ReadEntityRef(&titleFontRef);
    if (definition.FindKey("MainFontEnt")) definition.ReadEntityRef(&mainFontRef);
    if (definition.FindKey("DefaultText")) definition.ReadString(&defaultText);
    if (definition.FindKey("DefaultJustify")) definition.ReadInts(&justify, 1);
    if (definition.FindKey("WrapWidth")) definition.ReadInts(&wrapWidth, 1);
}

VXEntity2DGUIMultiTextType::~VXEntity2DGUIMultiTextType() = default;

void VXEntity2DGUIMultiTextType::LoadTypeResources() {
    // Each load replaces both fonts. Without "TitleFontEnt" the title font stays null, so every
    // line uses the main font.
    titleFont = MakeFont(titleFontRef);
    mainFont = MakeFont(mainFontRef);
}

void VXEntity2DGUIMultiTextType::UnloadTypeResources() {
    titleFont.reset();
    mainFont.reset();
}

VXEntity2DGUIMultiText::VXEntity2DGUIMultiText(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    if (VXEntity2DGUIMultiTextType* multiType = GetMultiTextType()) text = multiType->GetDefaultText();
}

// Always the main font, even when the first line uses the title font.
VXEntity2DGUIElement* VXEntity2DGUIMultiText::GetFont() {
    VXEntity2DGUIMultiTextType* multiType = GetMultiTextType();
    return multiType != nullptr ? multiType->GetMainFont() : nullptr;
}

VXEntity2DGUIFont* VXEntity2DGUIMultiText::LineFont(size_t n) const {
    VXEntity2DGUIMultiTextType* multiType = GetMultiTextType();
    if (multiType == nullptr) return nullptr;
    if (n == 0 && multiType->GetTitleFont() != nullptr) return multiType->GetTitleFont();
    return multiType->GetMainFont();
}

void VXEntity2DGUIMultiText::Layout() {
    if (type != nullptr) type->LoadResources(false);
    VXEntity2DGUIMultiTextType* multiType = GetMultiTextType();
    // Without a type the wrap width is -1, so the text is split at CR only.
    lines = VXWrapText(text, multiType != nullptr ? multiType->GetWrapWidth() : -1, std::string());
    // The area the lines cover, for invalidation.
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    // Uses the same step per line as Draw. For example, a 12-pixel title line and two 8-pixel
    // lines give 14 + 10 + 10 = 34.
    for (size_t n = 0; n < lines.size(); ++n) {
        VXEntity2DGUIFont* font = LineFont(n);
        if (font == nullptr) continue;
        areaWidth = std::max(areaWidth, font->MeasureText(lines[n], true));
        areaHeight += font->LineHeight() + 2;
    }
    const int32_t justify = multiType != nullptr ? multiType->GetJustify() : 1;
    // Relative to the element; a pixel of slack on both sides for the rounding of centred lines.
    area.left = justify == VXEntity2DGUIFont::kJustifyRight    ? -areaWidth - 1
                : justify == VXEntity2DGUIFont::kJustifyCentre ? -areaWidth / 2 - 1
                                                               : -1;
    area.right = area.left + areaWidth + 2;
    area.top = 0;
    area.bottom = areaHeight;
    // Cleared only here. Invalidate does nothing while this is set.
    relayout = false;
}

const std::vector<std::string>& VXEntity2DGUIMultiText::GetLines() {
    if (relayout) Layout();
    return lines;
}

void VXEntity2DGUIMultiText::SetText(const std::string& value) {
    // Marks the old area dirty, then the new one after the text has been laid out again.
    Invalidate();
    text = value;
    Layout();
    Invalidate();
}

bool VXEntity2DGUIMultiText::SetString(int32_t id, const std::string& value) {
    if (id != kPropertyText) return VXEntity2DGUIElement::SetString(id, value);
    SetText(value);
    return true;
}

bool VXEntity2DGUIMultiText::GetString(int32_t id, std::string* out) {
    if (id != kPropertyGetText) return VXEntity2DGUIElement::GetString(id, out);
    if (out != nullptr) *out = text;
    return true;
}

bool VXEntity2DGUIMultiText::Update(float elapsedMs) {
    if (type != nullptr) type->LoadResources(false);
    // Performs the deferred first layout, then marks the new area dirty.
    if (relayout) {
        Layout();
        Invalidate();
    }
    return VXEntity2DGUIElement::Update(elapsedMs);
}

void VXEntity2DGUIMultiText::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    // Before the first layout the area is not computed yet, so nothing is marked.
    if (screen == nullptr || relayout) return;
    const VXRect rect{x + area.left, x + area.right, y + area.top, y + area.bottom};
    screen->AddDirtyRect(rect, false);
}

bool VXEntity2DGUIMultiText::Draw() {
    VXEntity2DGUIMultiTextType* multiType = GetMultiTextType();
    // Returns false when there is no main font. An invisible element draws nothing but still
    // succeeds.
    if (multiType == nullptr || multiType->GetMainFont() == nullptr) return false;
    if (!visible) return true;
    if (relayout) Layout();
    // A colour with zero alpha means no tint.
    const VXColour* tint = colour.Alpha() != 0 ? &colour : nullptr;
    int32_t penY = y;
    for (size_t n = 0; n < lines.size(); ++n) {
        // Never null here, because the main font was checked above.
        VXEntity2DGUIFont* font = LineFont(n);
        const bool title = n == 0 && multiType->GetTitleFont() != nullptr;
        // The title line is drawn opaque and untinted. The other lines use the element's alpha and
        // tint.
        font->DrawText(lines[n], VXPoint{x, penY}, multiType->GetJustify(), title ? 255 : alpha,
                       title ? nullptr : tint);
        penY += font->LineHeight() + 2;
    }
    return true;
}
