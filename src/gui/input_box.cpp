/*
 * Lays out and runs the input box. SetInstructions, SetInput and LayoutButtons each measure their
 * part, store its size in the box and call Resize. Resize takes the widest of the three rows and
 * the sum of their heights and passes the size to SetSize. SetSize fills offsets by slot from top
 * to bottom: instructions, then the frame with the field centred in it, then the button row. Keys
 * go to the field's line editor, and its text is copied into input after each key. Enter or a
 * click on OK closes the box with 3; Escape or a click on Cancel closes it with 4.
 */
#include "gui/input_box.h"

#include <algorithm>

#include "gui/font.h"
#include "gui/text.h"

namespace {

constexpr int32_t kFallbackFontHeight = 8;

} // namespace

// The part names follow the order of the Slot enum, index for index.
VXEntityInputBoxType::VXEntityInputBoxType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition,
                     {"InstructionsEnt", "InputFrameEnt", "InputEnt", "OKButtonEnt", "CancelButtonEnt"}) {}

bool VXEntityInputBoxType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("INPT") || VXEntityDialogBoxType::IsA(classCode);
}

// Every method here loads the type's resources before asking the type for a part.
VXEntityInputBox::VXEntityInputBox(VXEntityBaseType* type) : VXEntityPartsDialog(type) {
    VXEntityInputBoxType* boxType = GetInputBoxType();
    boxType->LoadResources(false);
    if (VXEntity2DGUIElement* field = boxType->GetPart(VXEntityInputBoxType::kInput)) {
        field->SetInt(VXEntity2DGUIText::kPropertyEditing, 1);
    }
    // Nobody else lays out the button row, and a box without it would put the buttons over the field.
    LayoutButtons();
}

// Only stores the clamped length. The field gets it at the next key, and the box keeps the size it
// was measured at until SetInput runs.
bool VXEntityInputBox::SetInt(int32_t id, int32_t value) {
    if (id != kPropertyInputMaxLength) return VXEntityPartsDialog::SetInt(id, value);
    maxLength = std::clamp(value, 0, kLongestInput);
    return true;
}

bool VXEntityInputBox::SetString(int32_t id, const std::string& value) {
    if (id == kPropertyInstructions) {
        SetInstructions(value);
        return true;
    }
    if (id == kPropertyInput) {
        // Keeps the current maximum length and measures the field again for it.
        SetInput(maxLength, value);
        return true;
    }
    return VXEntityPartsDialog::SetString(id, value);
}

bool VXEntityInputBox::GetString(int32_t id, std::string* out) {
    if (id != kPropertyInput) return VXEntityPartsDialog::GetString(id, out);
    if (out != nullptr) *out = input;
    return true;
}

void VXEntityInputBox::SetInstructions(const std::string& text) {
    VXEntityInputBoxType* boxType = GetInputBoxType();
    boxType->LoadResources(false);
    instructions = text;
    // Reset first, so a missing part, or text that measures nothing, adds no width or height.
    instructionsWidth = 0;
    instructionsHeight = 0;
    if (VXEntity2DGUIElement* part = boxType->GetPart(VXEntityInputBoxType::kInstructions)) {
        part->SetString(VXEntity2DGUIText::kPropertyText, text);
        // Updated before its width and height are read, so the sizes read next follow the new
        // text.
        part->Update(0.0f);
        part->GetInt(VXEntity2DGUIText::kPropertyWidth, &instructionsWidth);
        part->GetInt(VXEntity2DGUIText::kPropertyHeight, &instructionsHeight);
    }
    // The gap below the instructions is added only when they take some height.
    if (instructionsHeight != 0) instructionsHeight += kGap;
    Resize();
}

void VXEntityInputBox::SetInput(int32_t newMaxLength, const std::string& initial) {
    VXEntityInputBoxType* boxType = GetInputBoxType();
    boxType->LoadResources(false);
    // Clamped to 0..4096, so the measuring string below holds at most 4096 characters.
    maxLength = std::clamp(newMaxLength, 0, kLongestInput);
    VXEntity2DGUIElement* framePart = boxType->GetPart(VXEntityInputBoxType::kInputFrame);
    const int32_t frameWidth = VXPartWidth(framePart);
    const int32_t frameHeight = VXPartHeight(framePart);
    int32_t fieldWidth = 0;
    int32_t fieldHeight = 0;
    if (VXEntity2DGUIElement* field = boxType->GetPart(VXEntityInputBoxType::kInput)) {
        // The widest character stands in for every character, so any text of maxLength fits.
        field->SetInt(VXEntity2DGUIText::kPropertyMaxLength, maxLength);
        // With maxLength 32 the field is measured holding 32 'W's. The initial text then replaces
        // them.
        field->SetString(VXEntity2DGUIText::kPropertyText, std::string(static_cast<size_t>(maxLength), 'W'));
        field->Update(0.0f);
        field->GetInt(VXEntity2DGUIText::kPropertyWidth, &fieldWidth);
        field->GetInt(VXEntity2DGUIText::kPropertyHeight, &fieldHeight);
        field->SetString(VXEntity2DGUIText::kPropertyText, initial);
        // Typing continues the initial text rather than going in front of it.
        if (VXEntity2DGUIText* text = VXPartAsText(field))
            text->SetCursor(static_cast<uint32_t>(initial.size()));
    }
    input = initial;
    // The row takes whichever is larger, the field or the frame, plus kGap. A field of 200 by 10
    // in a frame of 180 by 16 gives 200 + kGap by 16 + kGap.
    inputWidth = std::max(fieldWidth, frameWidth) + kGap;
    inputHeight = std::max(fieldHeight, frameHeight) + kGap;
    Resize();
}

void VXEntityInputBox::LayoutButtons() {
    GetInputBoxType()->LoadResources(false);
    MeasureButtons(VXEntityInputBoxType::kOKButton, VXEntityInputBoxType::kCancelButton);
    Resize();
}

void VXEntityInputBox::Resize() {
    // For example, rows of 100x20, 150x26 and 120x30 give content of 150x76, to which the dialog
    // chrome is added.
    const int32_t contentWidth = std::max({buttonsWidth, instructionsWidth, inputWidth});
    const int32_t contentHeight = instructionsHeight + inputHeight + buttonsHeight;
    SetSize(contentWidth + GetHorizontalChrome(), contentHeight + GetVerticalChrome());
}

void VXEntityInputBox::SetSize(int32_t newWidth, int32_t newHeight) {
    VXEntityInputBoxType* boxType = GetInputBoxType();
    boxType->LoadResources(false);
    const int32_t boxWidth = std::max(newWidth, kMinimumWidth);
    const int32_t boxHeight = std::max(newHeight, kMinimumHeight);
    const VXPoint origin = GetClientOrigin();
    // Offsets are relative to the client origin, so the box centre is moved by the origin.
    offsets[VXEntityInputBoxType::kInstructions] = {boxWidth / 2 - origin.x, 0};

    VXEntity2DGUIElement* framePart = boxType->GetPart(VXEntityInputBoxType::kInputFrame);
    // The frame is centred across the box, directly below the instructions and their gap.
    const VXPoint frameAt{(boxWidth - VXPartWidth(framePart)) / 2 - origin.x, instructionsHeight};
    offsets[VXEntityInputBoxType::kInputFrame] = frameAt;

    int32_t fontHeight = kFallbackFontHeight;
    VXEntity2DGUIElement* field = boxType->GetPart(VXEntityInputBoxType::kInput);
    VXEntity2DGUIElement* font = field != nullptr ? field->GetFont() : nullptr;
    // The fallback applies when there is no field or font, and also when the font does not answer
    // for line height.
    if (font == nullptr || !font->GetInt(VXEntity2DGUIFont::kPropertyLineHeight, &fontHeight)) {
        fontHeight = kFallbackFontHeight;
    }
    // The field starts kGap inside the frame's left edge and is centred vertically. A frame 20
    // high with an 8-pixel font puts the field 6 pixels down.
    offsets[VXEntityInputBoxType::kInput] = {frameAt.x + kGap,
                                             frameAt.y + (VXPartHeight(framePart) - fontHeight) / 2};

    // The buttons go below the instructions row and the input row.
    PlaceButtons(VXEntityInputBoxType::kOKButton, VXEntityInputBoxType::kCancelButton, boxWidth,
                 instructionsHeight + inputHeight);
    VXEntityPartsDialog::SetSize(boxWidth, boxHeight);
}

bool VXEntityInputBox::Draw() {
    return DrawParts(instructions);
}

bool VXEntityInputBox::OnKeyDown(int32_t key) {
    // The base handler runs first. Its result is ignored, and the box reports every key as
    // handled.
    VXEntityPartsDialog::OnKeyDown(key);
    if (key == kVXKeyEnter) {
        Close(kResultOK);
        return true;
    }
    if (key == kVXKeyEscape) {
        Close(kResultCancel);
        return true;
    }
    if (VXEntity2DGUIText* field = VXPartAsText(GetInputBoxType()->GetPart(VXEntityInputBoxType::kInput))) {
        // Pushed again before each key, because SetInt only stores the length in the box.
        field->SetInt(VXEntity2DGUIText::kPropertyMaxLength, maxLength);
        field->OnKey(key);
        // Copied back after every key, so GetString for the input returns what has been typed so
        // far.
        field->GetString(VXEntity2DGUIText::kPropertyGetText, &input);
    }
    return true;
}

bool VXEntityInputBox::OnMouseUp(const VXPoint& point, int32_t button) {
    const int32_t clicked =
        ClickedButton(VXEntityInputBoxType::kOKButton, VXEntityInputBoxType::kCancelButton);
    // A negative value means no button was hit. The OK slot closes with OK; any other button slot
    // closes with Cancel.
    if (clicked >= 0) Close(clicked == VXEntityInputBoxType::kOKButton ? kResultOK : kResultCancel);
    return VXEntityPartsDialog::OnMouseUp(point, button);
}
