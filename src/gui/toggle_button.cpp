/*
 * A toggle made of one child button per state. The type reads the state count (clamped to 0..8)
 * and one button reference per state from the definition, and each toggle creates its children
 * through the type registry. Update moves and updates every child at the toggle's position, then
 * copies the size and tooltip of the current state's button. Draw, Click and Invalidate act on the
 * current button only. A click that the current button takes moves to the next state.
 */
#include "gui/toggle_button.h"

#include <algorithm>
#include <string>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/button.h"

VXEntity2DGUIToggleButtonType::VXEntity2DGUIToggleButtonType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    int32_t count = 0;
    // A missing or unreadable "NumStates" leaves zero states, so the toggle has no buttons.
    if (definition.FindKey("NumStates") && definition.ReadInts(&count, 1))
        stateCount = std::clamp(count, 0, kMaxStates);
    for (int32_t i = 0; i < stateCount; ++i) {
        // The keys count from 1, so state 0 reads "Button1Ent".
        if (definition.FindKey("Button" + std::to_string(i + 1) + "Ent"))
            definition.ReadEntityRef(&buttonRefs[static_cast<size_t>(i)]);
    }
}

VXEntity2DGUIToggleButton::VXEntity2DGUIToggleButton(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    auto* toggleType = static_cast<VXEntity2DGUIToggleButtonType*>(type);
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    // Without a registry every button stays null: Draw returns false and Click takes nothing.
    if (registry == nullptr) return;
    for (int32_t i = 0; i < toggleType->GetStateCount(); ++i) {
        // A state whose entity cannot be created as a button stays null, and GetButton returns
        // null for it.
        buttons[static_cast<size_t>(i)] = VXEntityCast<VXEntity2DGUIButton>(
            registry->CreateEntity(toggleType->GetButtonRef(i), VXClassCode("BUTN")));
    }
}

VXEntity2DGUIToggleButton::~VXEntity2DGUIToggleButton() = default;

int32_t VXEntity2DGUIToggleButton::GetStateCount() const {
    return static_cast<VXEntity2DGUIToggleButtonType*>(type)->GetStateCount();
}

VXEntity2DGUIButton* VXEntity2DGUIToggleButton::GetButton(int32_t which) const {
    if (which < 0 || which >= GetStateCount()) return nullptr;
    return buttons[static_cast<size_t>(which)].get();
}

bool VXEntity2DGUIToggleButton::SetInt(int32_t id, int32_t value) {
    if (id != kPropertyState) return VXEntity2DGUIElement::SetInt(id, value);
    // Invalidating before and after the change redraws the areas of both the old and the new
    // button.
    Invalidate();
    // With 3 states, 7 becomes 2 and -1 becomes 0. With no states, the upper bound is max(-1, 0) =
    // 0.
    state = std::clamp(value, 0, std::max(GetStateCount() - 1, 0));
    Invalidate();
    return true;
}

bool VXEntity2DGUIToggleButton::GetInt(int32_t id, int32_t* out) {
    if (id != kPropertyState) return VXEntity2DGUIElement::GetInt(id, out);
    if (out != nullptr) *out = state;
    return true;
}

bool VXEntity2DGUIToggleButton::GetUInt(int32_t id, uint32_t* out) {
    // The first state's button answers every unsigned property, whichever state is current.
    if (VXEntity2DGUIButton* first = GetButton(0)) return first->GetUInt(id, out);
    return VXEntity2DGUIElement::GetUInt(id, out);
}

bool VXEntity2DGUIToggleButton::Update(float elapsedMs) {
    for (int32_t i = 0; i < GetStateCount(); ++i) {
        VXEntity2DGUIButton* button = buttons[static_cast<size_t>(i)].get();
        if (button == nullptr) continue;
        button->SetPos({x, y});
        button->ResetHoverTime();
        button->Update(elapsedMs);
    }
    if (VXEntity2DGUIButton* current = CurrentButton()) {
        VXRect rect;
        current->GetRect(&rect);
        width = rect.Width();
        height = rect.Height();
        // The tooltip lives on the toggle's type, so the current state's text is shown for the toggle.
        std::string tooltip;
        if (current->GetString(kPropertyTooltip, &tooltip)) SetString(kPropertyTooltip, tooltip);
    }
    return VXEntity2DGUIElement::Update(elapsedMs);
}

bool VXEntity2DGUIToggleButton::Draw() {
    VXEntity2DGUIButton* current = CurrentButton();
    if (current == nullptr) return false;
    current->SetPos({x, y});
    // Children are drawn only through the toggle, so the current one takes its position and alpha
    // here.
    current->SetAlpha(alpha);
    return current->Draw();
}

bool VXEntity2DGUIToggleButton::Click(const VXPoint& point) {
    VXEntity2DGUIButton* current = CurrentButton();
    if (current == nullptr || !current->Click(point)) return false;
    Invalidate();
    // This is reached only with a non-null current button, so the count is at least 1. With 3
    // states, state 2 wraps to 0.
    state = (state + 1) % GetStateCount();
    Invalidate();
    return true;
}

void VXEntity2DGUIToggleButton::SetDisabled(bool disable) {
    // Every child is disabled, not just the current one, so a later state change keeps the
    // setting.
    for (auto& button : buttons) {
        if (button != nullptr) button->SetDisabled(disable);
    }
    VXEntity2DGUIElement::SetDisabled(disable);
}

void VXEntity2DGUIToggleButton::Invalidate() {
    VXEntity2DGUIButton* current = CurrentButton();
    if (current == nullptr) return;
    current->SetPos({x, y});
    current->Invalidate();
}
