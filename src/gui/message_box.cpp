/*
 * Lays out and runs the message box. SetText measures the text part, and SetButtons records which
 * of the four buttons show and measures them. Both end in Resize, which sizes the box around the
 * text above the button row and passes the size to SetSize to place the parts. Enter, Escape, Y, N
 * and clicks close the box with the result codes the header lists, each guarded by whether its
 * button shows.
 */
#include "gui/message_box.h"

#include <algorithm>

#include "gui/text.h"

VXEntityMessageBoxType::VXEntityMessageBoxType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition,
                     {"TextEnt", "OKButtonEnt", "YesButtonEnt", "NoButtonEnt", "CancelButtonEnt"}) {}

bool VXEntityMessageBoxType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("MSGB") || VXEntityDialogBoxType::IsA(classCode);
}

VXEntityMessageBox::VXEntityMessageBox(VXEntityBaseType* type) : VXEntityPartsDialog(type) {}

bool VXEntityMessageBox::SetInt(int32_t id, int32_t value) {
    if (id != kPropertyMessageButtons) return VXEntityPartsDialog::SetInt(id, value);
    SetButtons(value);
    return true;
}

bool VXEntityMessageBox::SetString(int32_t id, const std::string& value) {
    if (id != kPropertyMessageText) return VXEntityPartsDialog::SetString(id, value);
    SetText(value);
    return true;
}

void VXEntityMessageBox::SetText(const std::string& newText) {
    VXEntityMessageBoxType* boxType = GetMessageBoxType();
    boxType->LoadResources(false);
    text = newText;
    // The text slot is marked shown once any text is set, even an empty one.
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
    // Each flag shows one button: for example, 6 (Yes | No) shows Yes and No only.
    shown[VXEntityMessageBoxType::kOKButton] = (flags & kButtonOK) != 0;
    shown[VXEntityMessageBoxType::kYesButton] = (flags & kButtonYes) != 0;
    shown[VXEntityMessageBoxType::kNoButton] = (flags & kButtonNo) != 0;
    shown[VXEntityMessageBoxType::kCancelButton] = (flags & kButtonCancel) != 0;
    // Measured from the first button slot to the last. When MeasureButtons reports true, the row
    // also gets the gap below the text.
    if (MeasureButtons(VXEntityMessageBoxType::kOKButton, VXEntityMessageBoxType::kCancelButton)) {
        buttonsHeight += kGap;
    }
    Resize();
}

void VXEntityMessageBox::Resize() {
    // The box is as wide as the wider of the text and the button row, and as tall as both
    // together.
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
    // The buttons start one gap below the text.
    PlaceButtons(VXEntityMessageBoxType::kOKButton, VXEntityMessageBoxType::kCancelButton, boxWidth,
                 textHeight + kGap);
    VXEntityPartsDialog::SetSize(boxWidth, boxHeight);
}

bool VXEntityMessageBox::Draw() {
    return DrawParts(text);
}

bool VXEntityMessageBox::OnKeyDown(int32_t key) {
    VXEntityPartsDialog::OnKeyDown(key);
    switch (key) {
    case kVXKeyEnter:
        // Enter does nothing unless OK is shown.
        if (shown[VXEntityMessageBoxType::kOKButton]) Close(kResultOK);
        break;
    case kVXKeyEscape:
        // Escape always closes: with Cancel's code when that button shows, otherwise with 0.
        Close(shown[VXEntityMessageBoxType::kCancelButton] ? kResultCancel : kResultNone);
        break;
    // Both cases of the letter count.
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
    const int32_t clicked =
        ClickedButton(VXEntityMessageBoxType::kOKButton, VXEntityMessageBoxType::kCancelButton);
    // The slot numbers are the result codes: OK 1, Yes 2, No 3, Cancel 4.
    if (clicked >= 0) Close(clicked);
    return VXEntityPartsDialog::OnMouseUp(point, button);
}
