/*
 * Runs the frame of a dialog box: it keeps an optional title text entity placed relative to the
 * frame and turns presses on its title bar into drags of the owning box. The box sets itself as
 * owner, and the frame calls its StartDrag and StopDrag and passes invalidation to it. Each
 * position or size change moves the title text again.
 */
#include "gui/dialog_frame.h"

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/dialog_box.h"
#include "gui/text.h"

namespace {

constexpr int32_t kTextProperty = VXEntity2DGUIText::kPropertyText;
constexpr int32_t kTextFontProperty = 515;

} // namespace

// A flag or the offset is applied only when its key is found and the read succeeds; otherwise the
// header default stays.
VXEntityDialogFrameType::VXEntityDialogFrameType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    int32_t flag = 0;
    if (definition.FindKey("HasTitle") && definition.ReadInts(&flag, 1)) hasTitle = flag != 0;
    if (definition.FindKey("TitleHeight")) definition.ReadInts(&titleHeight, 1);
    int32_t offset[2] = {titleOffset.x, titleOffset.y};
    if (definition.FindKey("TitleOffset") && definition.ReadInts(offset, 2))
        titleOffset = {offset[0], offset[1]};
    if (definition.FindKey("TitleCentred") && definition.ReadInts(&flag, 1)) titleCentred = flag != 0;
    if (definition.FindKey("TitleTextEnt")) definition.ReadEntityRef(&titleTextRef);
}

bool VXEntityDialogFrameType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("DFRM") || VXEntity2DGUIElementType::IsA(classCode);
}

// Without a "TitleTextEnt" reference titleText stays null, and drawing and placing the title do
// nothing.
VXEntityDialogFrame::VXEntityDialogFrame(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    VXEntityDialogFrameType* frameType = GetFrameType();
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (frameType == nullptr || registry == nullptr || frameType->GetTitleTextRef().className.empty()) return;
    titleText = VXEntityCast<VXEntity2DGUIElement>(
        registry->CreateEntity(frameType->GetTitleTextRef(), VXClassCode("GUIE")));
}

VXEntityDialogFrame::~VXEntityDialogFrame() = default;

bool VXEntityDialogFrame::Update(float elapsedMs) {
    if (titleText != nullptr) titleText->Update(elapsedMs);
    return VXEntity2DGUIElement::Update(elapsedMs);
}

bool VXEntityDialogFrame::Draw() {
    if (titleText != nullptr && titleText->IsVisible()) titleText->Draw();
    return true;
}

// The base moves first so PlaceTitle reads the new x and y; SetSize below follows the same order.
void VXEntityDialogFrame::SetPos(const VXPoint& point) {
    VXEntity2DGUIElement::SetPos(point);
    PlaceTitle();
}

void VXEntityDialogFrame::SetSize(int32_t newWidth, int32_t newHeight) {
    VXEntity2DGUIElement::SetSize(newWidth, newHeight);
    PlaceTitle();
}

// Not centred, with x 100 and offset (3, 3) the text goes to (103, y + 3); centred with width 200,
// to (203, y + 3).
void VXEntityDialogFrame::PlaceTitle() {
    VXEntityDialogFrameType* frameType = GetFrameType();
    if (titleText == nullptr || frameType == nullptr) return;
    const VXPoint offset = frameType->GetTitleOffset();
    const int32_t anchorX = frameType->IsTitleCentred() ? x + width / 2 : x;
    titleText->SetPos({anchorX + offset.x, y + offset.y});
}

// Both calls place the title; the second uses the final position and size.
void VXEntityDialogFrame::SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    SetSize(newWidth, newHeight);
    SetPos({newX, newY});
}

// The frame has no dirty area of its own; the owner marks the whole box, and without an owner
// nothing is marked.
void VXEntityDialogFrame::Invalidate() {
    if (owner != nullptr) owner->Invalidate();
}

// With y 50 and a title height of 12, only y from 51 to 61 counts.
bool VXEntityDialogFrame::IsInTitleBar(const VXPoint& point) const {
    const int32_t titleHeight = GetFrameType() != nullptr ? GetFrameType()->GetTitleHeight() : 0;
    return point.x > x && point.x < x + width && point.y > y && point.y < y + titleHeight;
}

// Any release ends a drag, wherever it happens.
void VXEntityDialogFrame::OnMouseUp(const VXPoint&, int32_t) {
    if (owner != nullptr) owner->StopDrag();
}

// The offset is the press minus the owner's position: a press at (120, 55) on a box at (100, 50)
// gives (20, 5).
bool VXEntityDialogFrame::OnMouseDown(const VXPoint& point, int32_t) {
    if (GetFrameType() == nullptr || !GetFrameType()->HasTitle() || !IsInTitleBar(point) ||
        owner == nullptr) {
        return false;
    }
    VXPoint ownerPos;
    owner->GetPos(&ownerPos);
    owner->StartDrag({point.x - ownerPos.x, point.y - ownerPos.y});
    return true;
}

// The title is stored even without a title text entity, and the box is invalidated either way.
void VXEntityDialogFrame::SetTitle(const std::string& text) {
    title = text;
    if (titleText != nullptr) {
        titleText->SetInt(kTextFontProperty, 1);
        titleText->SetString(kTextProperty, text);
    }
    Invalidate();
}

// Origin of the box's contents: one pixel in and below the title bar.
VXPoint VXEntityDialogFrame::GetClientOrigin() {
    return {1, GetFrameType() != nullptr ? GetFrameType()->GetTitleHeight() : 0};
}

int32_t VXEntityDialogFrame::GetHorizontalChrome() {
    return 0;
}

int32_t VXEntityDialogFrame::GetVerticalChrome() {
    return 0;
}
