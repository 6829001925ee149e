/*
 * Manages the parts of a dialog: a fixed row of kCount slots, each naming a GUI element in the
 * definition, created when the type loads its resources and destroyed when it unloads them. The
 * parts belong to the type, so every box of that type uses the same elements, and a box places
 * each part at its own position and per-slot offset just before updating, drawing or hit-testing
 * it. Buttons are measured together, then laid out in a centred row whose offsets Place uses.
 */
#include "gui/dialog_parts.h"

#include <algorithm>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/text.h"

namespace {

// The same ids the counter answers with its digit width and height.
constexpr int32_t kPropertyImageWidth = 769;
constexpr int32_t kPropertyImageHeight = 770;

} // namespace

// keys[i] fills slot i; a missing key leaves that slot without a reference.
void VXDialogParts::Read(VXEntityDefinition& definition, const std::array<const char*, kCount>& keys) {
    for (size_t i = 0; i < kCount; ++i) {
        if (definition.FindKey(keys[i])) definition.ReadEntityRef(&refs[i]);
    }
}

// Slots already created or without a reference are skipped, so a repeated Load creates nothing
// twice.
void VXDialogParts::Load() {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr) return;
    for (size_t i = 0; i < kCount; ++i) {
        if (parts[i] != nullptr || refs[i].className.empty()) continue;
        parts[i] = VXEntityCast<VXEntity2DGUIElement>(registry->CreateEntity(refs[i], VXClassCode("GUIE")));
        if (parts[i] != nullptr) parts[i]->GetType()->LoadResources(false);
    }
}

// Only the parts go; the references stay, so a later Load can create them again.
void VXDialogParts::Unload() {
    for (auto& part : parts) part.reset();
}

// The class code is checked before the static cast, so a non-text part gives null.
VXEntity2DGUIText* VXPartAsText(VXEntity2DGUIElement* part) {
    if (part == nullptr || part->GetType() == nullptr || !part->GetType()->IsA(VXClassCode("TEXT")))
        return nullptr;
    return static_cast<VXEntity2DGUIText*>(part);
}

// Text parts report their measured width; other parts report an image width, and a part that
// answers neither gives 0.
int32_t VXPartWidth(VXEntity2DGUIElement* part) {
    if (part == nullptr) return 0;
    if (VXPartAsText(part) != nullptr) {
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
    if (VXPartAsText(part) != nullptr) {
        int32_t measured = 0;
        part->GetInt(VXEntity2DGUIText::kPropertyHeight, &measured);
        return measured;
    }
    uint32_t imageHeight = 0;
    part->GetUInt(kPropertyImageHeight, &imageHeight);
    return static_cast<int32_t>(imageHeight);
}

VXEntityPartsDialogType::VXEntityPartsDialogType(VXEntityDefinition& definition,
                                                 const std::array<const char*, VXDialogParts::kCount>& keys)
    : VXEntityDialogBoxType(definition) {
    parts.Read(definition, keys);
}

// Destroys the parts while the type still exists.
VXEntityPartsDialogType::~VXEntityPartsDialogType() {
    UnloadResources();
}

void VXEntityPartsDialogType::LoadTypeResources() {
    parts.Load();
}

void VXEntityPartsDialogType::UnloadTypeResources() {
    parts.Unload();
}

VXEntityPartsDialog::VXEntityPartsDialog(VXEntityBaseType* type) : VXEntityDialogBox(type) {}

bool VXEntityPartsDialog::IsShown(int32_t) const {
    return true;
}

// Box position plus client origin plus slot offset: box (100, 80), origin (1, 12) and offset (10,
// 20) give (111, 112).
void VXEntityPartsDialog::Place(int32_t slot) {
    VXEntity2DGUIElement* part = GetPartsType()->GetPart(slot);
    if (part == nullptr) return;
    const VXPoint origin = GetClientOrigin();
    part->SetPos({x + origin.x + offsets[static_cast<size_t>(slot)].x,
                  y + origin.y + offsets[static_cast<size_t>(slot)].y});
}

// Each part is placed for this box before its update, since other boxes of the type move the same
// parts.
bool VXEntityPartsDialog::Update(float elapsedMs) {
    VXEntityPartsDialogType* boxType = GetPartsType();
    boxType->LoadResources(false);
    for (int32_t slot = 0; slot < VXDialogParts::kCount; ++slot) {
        VXEntity2DGUIElement* part = boxType->GetPart(slot);
        if (part == nullptr) continue;
        Place(slot);
        part->Update(elapsedMs);
    }
    return VXEntityDialogBox::Update(elapsedMs);
}

// Slot 0 gets firstText only when its current text differs or cannot be read.
bool VXEntityPartsDialog::DrawParts(const std::string& firstText) {
    VXEntityDialogBox::Draw();
    VXEntityPartsDialogType* boxType = GetPartsType();
    if (VXEntity2DGUIElement* textPart = boxType->GetPart(0)) {
        std::string current;
        if (!textPart->GetString(VXEntity2DGUIText::kPropertyGetText, &current) || current != firstText) {
            textPart->SetString(VXEntity2DGUIText::kPropertyText, firstText);
        }
    }
    for (int32_t slot = 0; slot < VXDialogParts::kCount; ++slot) {
        VXEntity2DGUIElement* part = boxType->GetPart(slot);
        if (!IsShown(slot) || part == nullptr) continue;
        Place(slot);
        part->Draw();
    }
    return true;
}

// Two buttons 60 and 80 wide give 60 + 80 + kGap, a gap only between neighbours; the height is the
// tallest button. Returns false when no button is shown.
bool VXEntityPartsDialog::MeasureButtons(int32_t first, int32_t last) {
    VXEntityPartsDialogType* boxType = GetPartsType();
    // Recomputed every time, so taking the buttons away also takes their room away.
    buttonsWidth = 0;
    buttonsHeight = 0;
    bool any = false;
    for (int32_t slot = first; slot <= last; ++slot) {
        VXEntity2DGUIElement* button = boxType->GetPart(slot);
        if (!IsShown(slot) || button == nullptr) continue;
        any = true;
        buttonsHeight = std::max(buttonsHeight, VXPartHeight(button));
        buttonsWidth += VXPartWidth(button) + kGap;
    }
    if (any) buttonsWidth -= kGap;
    return any;
}

// Needs MeasureButtons first for buttonsWidth. The origin's x is taken off because Place adds it
// back: box width 300, buttons 140, origin x 1 give 79, so the row starts 80 pixels into the box.
// top is measured from the client origin.
void VXEntityPartsDialog::PlaceButtons(int32_t first, int32_t last, int32_t boxWidth, int32_t top) {
    VXEntityPartsDialogType* boxType = GetPartsType();
    int32_t at = (boxWidth - buttonsWidth) / 2 - GetClientOrigin().x;
    for (int32_t slot = first; slot <= last; ++slot) {
        VXEntity2DGUIElement* button = boxType->GetPart(slot);
        if (!IsShown(slot) || button == nullptr) continue;
        offsets[static_cast<size_t>(slot)] = {at, top};
        at += VXPartWidth(button) + kGap;
    }
}

// Returns the first shown slot whose part accepts the cursor, or -1; each part is placed first so
// the test uses this box's position.
int32_t VXEntityPartsDialog::ClickedButton(int32_t first, int32_t last) {
    VXEntityPartsDialogType* boxType = GetPartsType();
    const VXPoint cursor = CursorPosition();
    for (int32_t slot = first; slot <= last; ++slot) {
        VXEntity2DGUIElement* part = boxType->GetPart(slot);
        if (!IsShown(slot) || part == nullptr) continue;
        Place(slot);
        if (part->Click(cursor)) return slot;
    }
    return -1;
}
