/*
 * The name entry dialog for a new high score. The type registers a NameEntry text field and an OK
 * button. The scene limits the field's length, shows the stored name or a prompt, and copies the
 * field's text into name after each key it accepts. showingPrompt marks text that has not been
 * typed over yet, so the first typed key clears it. Enter or OK closes the owning dialog with
 * result 0.
 */
#include "scores/high_score_input_scene.h"

#include "gui/dialog_box.h"
#include "gui/text.h"

VXEntityHighScoreInputSceneType::VXEntityHighScoreInputSceneType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    named.Read("NameEntry", definition, elements);
    named.Read("OKButton", definition, elements);
}

bool VXEntityHighScoreInputSceneType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("HSIS") || VXEntity2DSceneType::IsA(classCode);
}

VXEntityHighScoreInputScene::VXEntityHighScoreInputScene(VXEntityBaseType* type) : VXEntity2DScene(type) {
    // The length limit applies only when NameEntry is a text element.
    if (auto* entry = dynamic_cast<VXEntity2DGUIText*>(Element("NameEntry")))
        entry->SetMaxLength(kMaxNameLength);
    SetName(name);
}

VXEntity2DGUIElement* VXEntityHighScoreInputScene::Element(const char* elementName) const {
    const auto* sceneType = static_cast<const VXEntityHighScoreInputSceneType*>(type);
    // A null type gives null instead of being dereferenced.
    return sceneType != nullptr ? sceneType->GetElement(elementName) : nullptr;
}

void VXEntityHighScoreInputScene::SetName(const std::string& text) {
    name = text;
    // This is set even when a name is shown, so the first typed character replaces that name.
    showingPrompt = true;
    auto* entry = dynamic_cast<VXEntity2DGUIText*>(Element("NameEntry"));
    if (entry == nullptr) return;
    // Without a name to offer, the field asks for one.
    entry->SetText(name.empty() ? kPrompt : name);
    // The cursor is placed after the last character of the shown text.
    entry->SetCursor(static_cast<uint32_t>(entry->GetText().size()));
    entry->SetEditing(true);
}

void VXEntityHighScoreInputScene::CloseBox() {
    if (VXEntityDialogBox* box = GetOwningDialog()) box->Close(0);
}

bool VXEntityHighScoreInputScene::OnKeyDown(int32_t key) {
    // Enter closes before the field sees it, so the name is the one copied after the last key.
    if (key == kVXKeyEnter) {
        CloseBox();
        return true;
    }
    auto* entry = dynamic_cast<VXEntity2DGUIText*>(Element("NameEntry"));
    if (entry == nullptr) return false;
    using Text = VXEntity2DGUIText;
    // Backspace, Delete and printable ASCII (32 to 126) edit the text. Any other key except the
    // four cursor keys returns false.
    const bool typed = key == Text::kKeyBackspace || key == Text::kKeyDelete || (key >= 32 && key <= 126);
    const bool moves =
        key == Text::kKeyLeft || key == Text::kKeyRight || key == Text::kKeyHome || key == Text::kKeyEnd;
    if (!typed && !moves) return false;
    // A cursor key starts editing the shown name instead of replacing it.
    if (showingPrompt && typed) entry->SetText({});
    // After any accepted key the text counts as edited.
    showingPrompt = false;
    entry->OnKey(key);
    // The name follows the field after every key it accepts.
    name = entry->GetText();
    return true;
}

bool VXEntityHighScoreInputScene::OnMouseUp(const VXPoint& point, int32_t button) {
    // An accepted click on OK closes the box and is consumed; every other click goes to the base
    // scene.
    if (VXAcceptsClick(Element("OKButton"), point)) {
        CloseBox();
        return true;
    }
    return VXEntity2DScene::OnMouseUp(point, button);
}
