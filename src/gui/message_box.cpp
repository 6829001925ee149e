#include "gui/message_box.h"

#include <algorithm>

#include "app/globals.h"
#include "entity/registry.h"
#include "gui/text.h"

namespace {

constexpr int32_t kPropertyImageWidth = 769;
constexpr int32_t kPropertyImageHeight = 770;
constexpr int32_t kMinimumWidth = 150;
constexpr int32_t kMinimumHeight = 50;
constexpr int32_t kGap = 10; // between buttons, and between the text and the button row

constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyEscape = 27;

bool IsText(VXEntity2DGUIElement* part) {
    return part != nullptr && part->GetType() != nullptr && part->GetType()->IsA(VXClassCode("TEXT"));
}

} // namespace

void VXDialogParts::Read(VXEntityDefinition& definition, const std::array<const char*, kCount>& keys) {
    for (int32_t i = 0; i < kCount; ++i) {
        if (definition.FindKey(keys[i])) definition.ReadEntityRef(&refs[i]);
    }
}

void VXDialogParts::Load() {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr) return;
    for (int32_t i = 0; i < kCount; ++i) {
        if (parts[i] != nullptr || refs[i].className.empty()) continue;
        parts[i] = VXEntityCast<VXEntity2DGUIElement>(registry->CreateEntity(refs[i], VXClassCode("GUIE")));
        if (parts[i] != nullptr) parts[i]->GetType()->LoadResources(false);
    }
}

void VXDialogParts::Unload() {
    for (auto& part : parts) part.reset();
}

int32_t VXPartWidth(VXEntity2DGUIElement* part) {
    if (part == nullptr) return 0;
    if (IsText(part)) {
        int32_t measured = 0;
        part->GetInt(VXEntity2DGUIText::kPropertyWidth, &measured);
        return measured;
    }
    uint32_t imageWidth = 0;
    part->GetUInt(kPropertyImageWidth, &imageWidth);
    return static_cast<int32_t>(imageWidth);
}

int32_t VXPartHeight(VXEntity2DGUIElement* part) {
    if (part == nullptr) return 0;
    if (IsText(part)) {
        int32_t measured = 0;
        part->GetInt(VXEntity2DGUIText::kPropertyHeight, &measured);
        return measured;
    }
    uint32_t imageHeight = 0;
    part->GetUInt(kPropertyImageHeight, &imageHeight);
    return static_cast<int32_t>(imageHeight);
}

VXEntityMessageBoxType::VXEntityMessageBoxType(VXEntityDefinition& definition)
    : VXEntityDialogBoxType(definition) {
    parts.Read(definition, {"TextEnt", "OKButtonEnt", "YesButtonEnt", "NoButtonEnt", "CancelButtonEnt"});
}

VXEntityMessageBoxType::~VXEntityMessageBoxType() {
    VXEntityMessageBoxType::UnloadResources();
}

std::unique_ptr<VXEntityBase> VXEntityMessageBoxType::CreateEntity() {
    return std::make_unique<VXEntityMessageBox>(this);
}

bool VXEntityMessageBoxType::LoadResources(bool reload) {
    if (reload) UnloadResources();
    if (loaded) return true;
    parts.Load();
    loaded = true;
    return true;
}

bool VXEntityMessageBoxType::UnloadResources() {
    if (loaded) parts.Unload();
    loaded = false;
    return true;
}

bool VXEntityMessageBoxType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("MSGB") || VXEntityDialogBoxType::IsA(classCode);
}

std::unique_ptr<VXEntityBaseType> VXEntityMessageBoxPrototype::CreateType(VXEntityDefinition& definition) {
    return std::make_unique<VXEntityMessageBoxType>(definition);
}

VXEntityMessageBox::VXEntityMessageBox(VXEntityBaseType* type) : VXEntityDialogBox(type) {}

bool VXEntityMessageBox::SetInt(int32_t id, int32_t value) {
    if (id != kPropertyMessageButtons) return VXEntityDialogBox::SetInt(id, value);
    SetButtons(value);
    return true;
}

bool VXEntityMessageBox::SetString(int32_t id, const std::string& value) {
    if (id != kPropertyMessageText) return VXEntityDialogBox::SetString(id, value);
    SetText(value);
    return true;
}

void VXEntityMessageBox::SetText(const std::string& newText) {
    VXEntityMessageBoxType* boxType = GetMessageBoxType();
    boxType->LoadResources(false);
    text = newText;
    shown[VXEntityMessageBoxType::kText] = true;
    textWidth = 0;
    textHeight = 0;
    if (VXEntity2DGUIElement* textPart = boxType->GetPart(VXEntityMessageBoxType::kText)) {
        textPart->SetString(VXEntity2DGUIText::kPropertyText, text);
        textPart->GetInt(VXEntity2DGUIText::kPropertyWidth, &textWidth);
        textPart->GetInt(VXEntity2DGUIText::kPropertyHeight, &textHeight);
    }
    Resize();
}

void VXEntityMessageBox::SetButtons(int32_t flags) {
    VXEntityMessageBoxType* boxType = GetMessageBoxType();
    boxType->LoadResources(false);
    shown[VXEntityMessageBoxType::kOKButton] = (flags & kButtonOK) != 0;
    shown[VXEntityMessageBoxType::kYesButton] = (flags & kButtonYes) != 0;
    shown[VXEntityMessageBoxType::kNoButton] = (flags & kButtonNo) != 0;
    shown[VXEntityMessageBoxType::kCancelButton] = (flags & kButtonCancel) != 0;
    // Recomputed every time, so taking the buttons away also takes their room away.
    buttonsWidth = 0;
    buttonsHeight = 0;
    bool any = false;
    for (int32_t slot = VXEntityMessageBoxType::kOKButton; slot <= VXEntityMessageBoxType::kCancelButton;
         ++slot) {
        VXEntity2DGUIElement* button = boxType->GetPart(slot);
        if (!shown[slot] || button == nullptr) continue;
        any = true;
        buttonsHeight = std::max(buttonsHeight, VXPartHeight(button));
        buttonsWidth += VXPartWidth(button) + kGap;
    }
    if (any) {
        buttonsHeight += kGap;
        buttonsWidth -= kGap;
    }
    Resize();
}

void VXEntityMessageBox::Resize() {
    const int32_t contentWidth = std::max(buttonsWidth, textWidth);
    const int32_t contentHeight = textHeight + buttonsHeight;
    SetSize(contentWidth + GetHorizontalChrome(), contentHeight + GetVerticalChrome());
}

void VXEntityMessageBox::SetSize(int32_t newWidth, int32_t newHeight) {
    VXEntityMessageBoxType* boxType = GetMessageBoxType();
    boxType->LoadResources(false);
    const int32_t boxWidth = std::max(newWidth, kMinimumWidth);
    const int32_t boxHeight = std::max(newHeight, kMinimumHeight);
    const VXPoint origin = GetClientOrigin();
    // The text centres itself on this point.
    offsets[VXEntityMessageBoxType::kText] = {boxWidth / 2 - origin.x, 0};
    int32_t at = (boxWidth - buttonsWidth) / 2 - origin.x;
    const int32_t row = textHeight + kGap;
    for (int32_t slot = VXEntityMessageBoxType::kOKButton; slot <= VXEntityMessageBoxType::kCancelButton;
         ++slot) {
        VXEntity2DGUIElement* button = boxType->GetPart(slot);
        if (!shown[slot] || button == nullptr) continue;
        offsets[slot] = {at, row};
        at += VXPartWidth(button) + kGap;
    }
    VXEntityDialogBox::SetSize(boxWidth, boxHeight);
}

void VXEntityMessageBox::Place(int32_t slot) {
    VXEntity2DGUIElement* part = GetMessageBoxType()->GetPart(slot);
    if (part == nullptr) return;
    const VXPoint origin = GetClientOrigin();
    part->SetPos({x + origin.x + offsets[slot].x, y + origin.y + offsets[slot].y});
}

bool VXEntityMessageBox::Update(float elapsedMs) {
    VXEntityMessageBoxType* boxType = GetMessageBoxType();
    boxType->LoadResources(false);
    for (int32_t slot = 0; slot < VXDialogParts::kCount; ++slot) {
        VXEntity2DGUIElement* part = boxType->GetPart(slot);
        if (part == nullptr) continue;
        Place(slot);
        part->Update(elapsedMs);
    }
    return VXEntityDialogBox::Update(elapsedMs);
}

bool VXEntityMessageBox::Draw() {
    VXEntityDialogBox::Draw();
    VXEntityMessageBoxType* boxType = GetMessageBoxType();
    // The text entity is shared by every box of the type, so it may hold another box's text.
    if (VXEntity2DGUIElement* textPart = boxType->GetPart(VXEntityMessageBoxType::kText)) {
        std::string current;
        if (!textPart->GetString(VXEntity2DGUIText::kPropertyGetText, &current) || current != text) {
            textPart->SetString(VXEntity2DGUIText::kPropertyText, text);
        }
    }
    for (int32_t slot = 0; slot < VXDialogParts::kCount; ++slot) {
        VXEntity2DGUIElement* part = boxType->GetPart(slot);
        if (!shown[slot] || part == nullptr) continue;
        Place(slot);
        part->Draw();
    }
    return true;
}

bool VXEntityMessageBox::OnKeyDown(int32_t key) {
    VXEntityDialogBox::OnKeyDown(key);
    switch (key) {
    case kKeyEnter:
        if (shown[VXEntityMessageBoxType::kOKButton]) Close(kResultOK);
        break;
    case kKeyEscape:
        Close(shown[VXEntityMessageBoxType::kCancelButton] ? kResultCancel : kResultNone);
        break;
    case 'N':
    case 'n':
        if (shown[VXEntityMessageBoxType::kNoButton]) Close(kResultNo);
        break;
    case 'Y':
    case 'y':
        if (shown[VXEntityMessageBoxType::kYesButton]) Close(kResultYes);
        break;
    default:
        break;
    }
    return true;
}

bool VXEntityMessageBox::OnMouseUp(const VXPoint& point, int32_t button) {
    VXEntityMessageBoxType* boxType = GetMessageBoxType();
    const VXPoint cursor = CursorPosition();
    for (int32_t slot = VXEntityMessageBoxType::kOKButton; slot <= VXEntityMessageBoxType::kCancelButton;
         ++slot) {
        VXEntity2DGUIElement* part = boxType->GetPart(slot);
        if (!shown[slot] || part == nullptr) continue;
        Place(slot);
        if (part->Click(cursor)) {
            // The slot numbers are the result codes: OK 1, Yes 2, No 3, Cancel 4.
            Close(slot);
            break;
        }
    }
    return VXEntityDialogBox::OnMouseUp(point, button);
}
