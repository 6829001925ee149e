/*
 * A GUI element type reads tooltip, tooltip placement, dither and start-colour keys, and its
 * elements hold a rectangle, visibility, enabled state, alpha and colour. Update runs the fade,
 * pulse and hover steps in that order before the base update, so an active pulse overwrites the
 * alpha a fade set in the same frame. The colour bytes are exposed as integer properties through
 * bit shifts. The tooltip string property reads and writes the text stored on the type, which
 * every element of that type shares.
 */
#include "gui/element.h"

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "entity/definition.h"
#include "gui/scene.h"

namespace {

// The mouse must rest over an element for longer than this many ms before its tooltip is shown.
constexpr float kTooltipDelayMs = 500.0f;

// Colour bytes in memory order blue, green, red, alpha; the property ids name them.
int32_t ColourShift(int32_t id) {
    // This gives the bit shift of a colour byte; -1 sends other ids to the base class. For
    // example, kPropertyRed gives 16, which addresses bits 16–23.
    switch (id) {
    case VXEntity2DGUIElement::kPropertyBlue:
        return 0;
    case VXEntity2DGUIElement::kPropertyGreen:
        return 8;
    case VXEntity2DGUIElement::kPropertyRed:
        return 16;
    case VXEntity2DGUIElement::kPropertyAlpha:
        return 24;
    default:
        return -1;
    }
}

} // namespace

VXEntity2DGUIElementType::VXEntity2DGUIElementType(VXEntityDefinition& definition) {
    if (definition.FindKey("tooltip")) definition.ReadString(&tooltip);
    // The defaults pre-fill the buffer, so a failed or short read keeps them.
    int32_t offset[2] = {tooltipOffset.x, tooltipOffset.y};
    if (definition.FindKey("tooltippos") && definition.ReadInts(offset, 2)) {
        tooltipOffset = {offset[0], offset[1]};
    }
    int32_t flag = tooltipRelative ? 1 : 0;
    if (definition.FindKey("tooltiprelative") && definition.ReadInts(&flag, 1)) tooltipRelative = flag != 0;
    flag = dither ? 1 : 0;
    if (definition.FindKey("dither") && definition.ReadInts(&flag, 1)) dither = flag != 0;
    // Our own addition: definitions may give the starting colour (the tint of text), "r,g,b,a".
    VXColour value;
    // The colour is assigned only when the read succeeds; otherwise startColour keeps its default.
    if (definition.FindKey("colour") && definition.ReadColour(&value)) startColour = value;
}

bool VXEntity2DGUIElementType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("GUIE") || VXEntityBaseType::IsA(classCode);
}

VXEntity2DGUIElement::VXEntity2DGUIElement(VXEntityBaseType* type) : VXEntityBase(type) {
    // A type that is not a GUI element type, or no type at all, leaves the colour at its default.
    if (auto* elementType = dynamic_cast<VXEntity2DGUIElementType*>(type))
        colour = elementType->GetStartColour();
}

bool VXEntity2DGUIElement::SetInt(int32_t id, int32_t value) {
    const int32_t shift = ColourShift(id);
    if (shift < 0) return VXEntityBase::SetInt(id, value);
    const uint32_t mask = 0xFFu << shift;
    // Only the low 8 bits of value are used: SetInt(kPropertyAlpha, 0x1FF) stores 0xFF in bits
    // 24–31 and keeps the other three bytes.
    colour.value = (colour.value & ~mask) | ((static_cast<uint32_t>(value) & 0xFFu) << shift);
    return true;
}

bool VXEntity2DGUIElement::SetString(int32_t id, const std::string& value) {
    if (id != kPropertyTooltip) return VXEntityBase::SetString(id, value);
    VXEntity2DGUIElementType* elementType = GetElementType();
    if (elementType == nullptr) return false;
    // This changes the tooltip of every element of this type, not only this one.
    elementType->SetTooltip(value);
    return true;
}

bool VXEntity2DGUIElement::GetInt(int32_t id, int32_t* out) {
    const int32_t shift = ColourShift(id);
    if (shift < 0) return VXEntityBase::GetInt(id, out);
    if (out != nullptr) *out = static_cast<int32_t>((colour.value >> shift) & 0xFFu);
    return true;
}

bool VXEntity2DGUIElement::GetString(int32_t id, std::string* out) {
    if (id != kPropertyTooltip) return VXEntityBase::GetString(id, out);
    VXEntity2DGUIElementType* elementType = GetElementType();
    if (elementType == nullptr) return false;
    if (out != nullptr) *out = elementType->GetTooltip();
    return true;
}

bool VXEntity2DGUIElement::Update(float elapsedMs) {
    FadeStep(elapsedMs);
    PulseStep(elapsedMs);
    HoverStep(elapsedMs);
    return VXEntityBase::Update(elapsedMs);
}

void VXEntity2DGUIElement::FadeStep(float elapsedMs) {
    if (fadeRate == 0.0f) return;
    // The step is truncated toward zero: at 0.1 alpha/ms and 5 ms the step is 0 and alpha does not
    // move that frame.
    const int32_t step = static_cast<int32_t>(fadeRate * elapsedMs);
    if (step > 0) {
        alpha += step;
        if (alpha > 255) {
            alpha = 255;
            fadeRate = 0.0f;
        }
    } else if (-step > alpha) {
        alpha = 0;
        fadeRate = 0.0f;
    } else {
        alpha += step;
    }
    // When alpha ends at 0 the element is hidden, and hiding also disables it and clears fadeRate,
    // which ends the fade.
    SetVisible(alpha != 0);
    Invalidate();
}

void VXEntity2DGUIElement::PulseStep(float elapsedMs) {
    if (pulseRate == 0.0f) return;
    pulseValue += pulseRate * elapsedMs;
    // The value bounces between minimum and maximum by flipping the sign of the rate and clamping
    // to the bound it reached.
    if (pulseValue >= pulseMaximum) {
        pulseRate = -std::fabs(pulseRate);
        pulseValue = pulseMaximum;
    } else if (pulseValue <= pulseMinimum) {
        pulseRate = std::fabs(pulseRate);
        pulseValue = pulseMinimum;
    }
    // This runs after FadeStep, so while pulsing it replaces whatever alpha the fade produced.
    alpha = static_cast<int32_t>(std::clamp(pulseValue, 0.0f, 255.0f));
    Invalidate();
}

void VXEntity2DGUIElement::HoverStep(float elapsedMs) {
    VXEntity2DGUIElementType* elementType = GetElementType();
    const VXMouseState& mouse = VXMouse();
    // The edges are excluded: a mouse exactly on x or x + width does not count as inside.
    const bool inside = mouse.x > x && mouse.x < x + width && mouse.y > y && mouse.y < y + height;
    // Any break resets the timer, so the tooltip needs an unbroken rest over a shown element whose
    // type has text.
    if (!visible || elementType == nullptr || elementType->GetTooltip().empty() || !inside) {
        hoverTime = 0.0f;
        return;
    }
    hoverTime += elapsedMs;
    // Once past the delay, ShowTooltip is called again on every frame while the mouse stays.
    if (hoverTime <= kTooltipDelayMs) return;
    VXEntity2DScene* scene = VXGetCurrentScene();
    if (scene == nullptr) return;
    VXPoint at = elementType->GetTooltipOffset();
    // A relative offset is added to the mouse position; otherwise the offset itself is the screen
    // position, by default (12,24).
    if (elementType->IsTooltipRelative()) {
        at.x += mouse.x;
        at.y += mouse.y;
    }
    // A copy: the scene may be handed text that this type changes later.
    const std::string text = elementType->GetTooltip();
    scene->ShowTooltip(this, at.x, at.y, text);
}

bool VXEntity2DGUIElement::Draw() {
    return true;
}

void VXEntity2DGUIElement::SetPos(const VXPoint& point) {
    x = point.x;
    y = point.y;
}

void VXEntity2DGUIElement::GetPos(VXPoint* out) {
    if (out != nullptr) *out = {x, y};
}

void VXEntity2DGUIElement::GetRect(VXRect* out) {
    if (out != nullptr) *out = {x, x + width, y, y + height};
}

void VXEntity2DGUIElement::SetSize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
}

void VXEntity2DGUIElement::SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

void VXEntity2DGUIElement::StartPulse(float periodMs) {
    // A zero period stops pulsing and restores full alpha.
    if (periodMs == 0.0f) {
        pulseRate = 0.0f;
        pulseValue = 0.0f;
        alpha = 255;
        return;
    }
    // The rate covers the span twice per period, up and back: with min 160, max 255 and 1000 ms,
    // it is 2*95/1000 = 0.19 alpha/ms. pulseValue is left as it is, so from 0 the first step
    // clamps to the minimum.
    pulseRate = 2.0f * std::fabs(pulseMaximum - pulseMinimum) / periodMs;
}

bool VXEntity2DGUIElement::IsPulsing() {
    return pulseRate != 0.0f;
}

void VXEntity2DGUIElement::SetPulseState(float value, float rate, int32_t) {
    pulseValue = value;
    pulseRate = rate;
}

void VXEntity2DGUIElement::FadeIn(float durationMs) {
    // The rate is taken from the current alpha so 255 is reached after durationMs: alpha 55 over
    // 1000 ms gives 0.2/ms.
    fadeRate = static_cast<float>(255 - alpha) / durationMs;
}

void VXEntity2DGUIElement::FadeOut(float durationMs) {
    // The negative rate brings the current alpha to 0 after durationMs.
    fadeRate = static_cast<float>(-alpha) / durationMs;
}

void VXEntity2DGUIElement::SetVisible(bool show) {
    if (show != visible) {
        // Showing re-enables the element. Hiding disables it, zeroes alpha and cancels any fade.
        // Showing an element whose alpha is 0 restores 255.
        if (show) SetDisabled(false);
        Invalidate();
    }
    visible = show;
    if (!show) {
        SetDisabled(true);
        alpha = 0;
        fadeRate = 0.0f;
    } else if (alpha == 0) {
        alpha = 255;
    }
}

bool VXEntity2DGUIElement::IsVisible() {
    return visible;
}

void VXEntity2DGUIElement::SetDisabled(bool disable) {
    if (disable != disabled) Invalidate();
    disabled = disable;
}

bool VXEntity2DGUIElement::IsDisabled() {
    return disabled;
}

void VXEntity2DGUIElement::SetAlpha(int32_t newAlpha) {
    if (newAlpha != alpha) Invalidate();
    alpha = newAlpha;
}

int32_t VXEntity2DGUIElement::GetAlpha() {
    return alpha;
}

bool VXEntity2DGUIElement::Click(const VXPoint&) {
    return false;
}

bool VXEntity2DGUIElement::IsOver(const VXPoint&) {
    return false;
}

// This does nothing at this level.
void VXEntity2DGUIElement::Invalidate() {}

VXEntity2DGUIElement* VXEntity2DGUIElement::GetFont() {
    return nullptr;
}

bool VXAcceptsClick(VXEntity2DGUIElement* element, const VXPoint& point) {
    // Short-circuiting means Click runs only on a non-null, shown, enabled element.
    return element != nullptr && element->IsVisible() && !element->IsDisabled() && element->Click(point);
}
