/*
 * Builds the hint dialog's three bottom parts from entity references in the type's definition, and
 * owns them. Layout works out their offsets from the box size, at construction and on every
 * resize. On each update and draw, the parts are placed at the box position plus the client origin
 * plus their offset, and are then updated or drawn by this scene itself. A click on the close
 * button or Enter closes through CloseWithButton, which reads the toggle into the hint option and
 * saves settings; Escape closes without touching it.
 */
#include "scenes/hint_box.h"

#include "base/globals.h"
#include "engine/game.h"
#include "entity/registry.h"
#include "game/options.h"
#include "gui/sprite.h"
#include "gui/toggle_button.h"

namespace {

// Returns null when there is no registry or the reference names no class; the part is then left
// out of layout, update and draw.
std::unique_ptr<VXEntity2DGUIElement> CreateElement(const VXEntityRef& reference) {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr || reference.className.empty()) return nullptr;
    return VXEntityCast<VXEntity2DGUIElement>(registry->CreateEntity(reference, VXClassCode("GUIE")));
}

// Reads the sprite's image size, which stays 0 by 0 when the properties are absent.
VXPoint ImageSize(VXEntity2DGUIElement& element) {
    uint32_t width = 0;
    uint32_t height = 0;
    element.GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width);
    element.GetUInt(VXEntity2DGUISprite::kPropertyImageHeight, &height);
    return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

} // namespace

MQEntityHintBoxType::MQEntityHintBoxType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    if (definition.FindKey("CloseButtonEnt")) definition.ReadEntityRef(&closeButtonRef);
    if (definition.FindKey("DontShowButtonEnt")) definition.ReadEntityRef(&dontShowButtonRef);
    if (definition.FindKey("DontShowTextEnt")) definition.ReadEntityRef(&dontShowTextRef);
}

MQEntityHintBox::MQEntityHintBox(VXEntityBaseType* type) : VXEntityDialogScene(type) {
    auto* hintType = static_cast<MQEntityHintBoxType*>(type);
    if (hintType != nullptr) {
        closeButton = CreateElement(hintType->GetCloseButtonRef());
        dontShowButton = CreateElement(hintType->GetDontShowButtonRef());
        dontShowText = CreateElement(hintType->GetDontShowTextRef());
    }
    // Lays the parts out for the size the box has at construction; SetSize lays them out again.
    Layout(width, height);
}

MQEntityHintBox::~MQEntityHintBox() = default;

// Offsets count from the client origin; the client area is the box less its frame. The parts sit a few
// pixels into the frame's bottom padding, level with each other.
void MQEntityHintBox::Layout(int32_t boxWidth, int32_t boxHeight) {
    // Without a frame, the offsets stay as they were.
    if (frame == nullptr) return;
    const int32_t clientWidth = boxWidth - GetHorizontalChrome();
    const int32_t clientHeight = boxHeight - GetVerticalChrome();
    if (dontShowButton != nullptr && dontShowText != nullptr) {
        const VXPoint toggle = ImageSize(*dontShowButton);
        // With a 16-pixel toggle in a client area 100 high, the toggle sits at y 87 and its label
        // at x 21, y 88.
        dontShowButtonOffset = {0, clientHeight - toggle.y + 3};
        dontShowTextOffset = {toggle.x + 5, clientHeight - toggle.y + 4};
    }
    if (closeButton != nullptr) {
        const VXPoint close = ImageSize(*closeButton);
        // The close button is right-aligned: a 60 by 20 button in a client area 300 wide and 100
        // high sits at 240, 83.
        closeOffset = {clientWidth - close.x, clientHeight - close.y + 3};
    }
}

void MQEntityHintBox::SetSize(int32_t newWidth, int32_t newHeight) {
    // Offsets are computed before the base applies the new size.
    Layout(newWidth, newHeight);
    VXEntityDialogScene::SetSize(newWidth, newHeight);
}

void MQEntityHintBox::PlaceParts() {
    const VXPoint origin = GetClientOrigin();
    const auto place = [&](VXEntity2DGUIElement* element, const VXPoint& offset) {
        if (element != nullptr) element->SetPos({x + origin.x + offset.x, y + origin.y + offset.y});
    };
    place(closeButton.get(), closeOffset);
    place(dontShowButton.get(), dontShowButtonOffset);
    place(dontShowText.get(), dontShowTextOffset);
}

bool MQEntityHintBox::Update(float elapsedMs) {
    // Parts are placed after the base update, so they use the box position that update leaves.
    VXEntityDialogScene::Update(elapsedMs);
    PlaceParts();
    for (VXEntity2DGUIElement* element : {closeButton.get(), dontShowButton.get(), dontShowText.get()}) {
        if (element != nullptr) element->Update(elapsedMs);
    }
    return true;
}

bool MQEntityHintBox::Draw() {
    VXEntityDialogScene::Draw();
    PlaceParts();
    for (VXEntity2DGUIElement* element : {closeButton.get(), dontShowButton.get(), dontShowText.get()}) {
        if (element != nullptr && element->IsVisible()) element->Draw();
    }
    return true;
}

// The toggle is read only when the box closes, so Escape leaves hints as they were.
void MQEntityHintBox::CloseWithButton() {
    if (dontShowButton != nullptr) {
        int32_t dontShow = 0;
        dontShowButton->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &dontShow);
        // A pressed toggle (nonzero state) turns hints off and an unpressed one turns them back
        // on. Without a toggle, the option is left as it is.
        MQGetOptions().showHints = dontShow != 0 ? 0 : 1;
        if (VXGame* game = VXGetGame()) game->SaveSettings();
    }
    Close(kResultClosed);
}

bool MQEntityHintBox::OnMouseUp(const VXPoint& point, int32_t button) {
    // The close button is checked before the toggle, and the base scene still receives the release
    // after either.
    if (VXAcceptsClick(closeButton.get(), point)) CloseWithButton();
    VXAcceptsClick(dontShowButton.get(), point);
    return VXEntityDialogScene::OnMouseUp(point, button);
}

bool MQEntityHintBox::OnKeyDown(int32_t key) {
    if (key == kVXKeyEnter) {
        CloseWithButton();
    } else if (key == kVXKeyEscape) {
        Close(kResultEscaped);
    } else {
        VXEntityDialogScene::OnKeyDown(key);
    }
    // Every key is reported as handled, including keys passed to the base.
    return true;
}
