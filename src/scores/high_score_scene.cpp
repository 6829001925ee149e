/*
 * Runs the engine's high score scene. The constructor moves the pending result out of its shared
 * slot into the table and shows the congratulation lines. The first Update draws the scene and
 * then opens the name-entry dialog. Closing that dialog, Enter or a click ends the entry through
 * FinishNameEntry. inputMode, newEntry and firstFrame carry this progress between calls;
 * FinishNameEntry clears inputMode, so whichever path comes first decides the name and the later
 * ones do nothing.
 */
#include "scores/high_score_scene.h"

#include <array>
#include <memory>

#include "gui/dialog_scene.h"
#include "gui/text.h"
#include "scores/high_score_input_scene.h"
#include "scores/high_score_state.h"

VXEntityHighScoreSceneType::VXEntityHighScoreSceneType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    // The row numbers start at 1 and include kRows, matching the 1-based element names.
    for (int32_t row = 1; row <= kRows; ++row) {
        named.Read("Name" + std::to_string(row), definition, elements);
        named.Read("Score" + std::to_string(row), definition, elements);
    }
    for (const char* name : {"Congrats", "Congrats2", "Done", "Arrow", "Hourglass"})
        named.Read(name, definition, elements);
}

VXEntityHighScoreScene::VXEntityHighScoreScene(VXEntityBaseType* type) : VXEntity2DScene(type) {
    // The pending score is taken here, so a second scene never inserts it again.
    if (std::unique_ptr<MQHighScore> pending = std::move(MQGetPendingHighScore())) {
        newEntry = VXGetHighScoreList().Insert(*pending, true);
        // A null result means the score did not make the table, so newIndex stays -1 and no name
        // is asked for.
        if (newEntry != nullptr) {
            newIndex = VXGetHighScoreList().IndexOfNew();
            inputMode = true;
            firstFrame = true;
        }
    }
    // Without a game just ended (the menu's button), the lines show their definitions' default texts.
    std::array<std::string, 2>& lines = MQGetCongratulationLines();
    for (size_t line = 0; line < lines.size(); ++line) {
        auto* text = dynamic_cast<VXEntity2DGUIText*>(Element(line == 0 ? "Congrats" : "Congrats2"));
        if (text != nullptr)
            text->SetText(lines[line].empty() ? text->GetTextType()->GetDefaultText() : lines[line]);
    }
    // Clearing the shared lines makes a later visit from the menu show the default texts instead
    // of this game's lines.
    lines = {};
    if (VXEntity2DGUIElement* hourglass = Element("Hourglass")) hourglass->SetVisible(false);
}

VXEntity2DGUIElement* VXEntityHighScoreScene::Element(const std::string& name) const {
    // The static_cast relies on the scene being created from a VXEntityHighScoreSceneType; a scene
    // without a type finds no elements.
    const auto* sceneType = static_cast<const VXEntityHighScoreSceneType*>(type);
    return sceneType != nullptr ? sceneType->GetElement(name) : nullptr;
}

bool VXEntityHighScoreScene::Update(float elapsedMs) {
    if (!firstFrame) return VXEntity2DScene::Update(elapsedMs);
    // The scene is drawn once before the box opens over it.
    VXEntity2DScene::Update(0.0f);
    OpenNameEntry(newEntry != nullptr ? newEntry->name : std::string());
    firstFrame = false;
    return true;
}

void VXEntityHighScoreScene::OpenNameEntry(const std::string& name) {
    std::unique_ptr<VXEntityDialogBox> box;
    // "scoreinputbox" is tried first, and "inputbox" only when that creation returns null.
    for (const char* boxName : {"scoreinputbox", "inputbox"}) {
        if (box == nullptr) box = CreateDialog({"VXDialogScene", boxName}, VXClassCode("DLGS"));
    }
    if (box == nullptr) return;
    // The name is set before the box is added, so it shows from the box's first frame; a box whose
    // inner scene is not 'HSIS' is added without a name.
    if (VXEntityHighScoreInputScene* input = InputSceneOf(box.get())) input->SetName(name);
    // kNameEntryDialog is the id that OnDialogClose checks to recognise this box.
    CentreAndAdd(std::move(box), kNameEntryDialog, DefaultDialogCallback, nullptr);
}

VXEntityHighScoreInputScene* VXEntityHighScoreScene::InputSceneOf(VXEntityDialogBox* dialog) {
    // Both casts below are guarded by IsA checks: 'DLGS' for the dialog and 'HSIS' for its inner
    // scene.
    if (dialog == nullptr || dialog->GetType() == nullptr || !dialog->GetType()->IsA(VXClassCode("DLGS")))
        return nullptr;
    VXEntity2DScene* inner = static_cast<VXEntityDialogScene*>(dialog)->GetScene();
    if (inner == nullptr || !inner->GetType()->IsA(VXClassCode("HSIS"))) return nullptr;
    return static_cast<VXEntityHighScoreInputScene*>(inner);
}

bool VXEntityHighScoreScene::OnDialogClose(VXEntityDialogBox* dialog) {
    // Other dialogs are ignored but still answered with true.
    if (dialog == nullptr || dialog->GetDialogId() != kNameEntryDialog) return true;
    // The typed name is copied only while the entry still waits for one, so a box that closes
    // after Enter or a click keeps the name given then.
    if (VXEntityHighScoreInputScene* input = InputSceneOf(dialog); input != nullptr && inputMode && newEntry)
        newEntry->name = input->GetName();
    FinishNameEntry();
    return true;
}

void VXEntityHighScoreScene::FinishNameEntry() {
    if (!inputMode || newEntry == nullptr) return;
    // An entry confirmed empty gets kDefaultName, so the table never stores it nameless.
    if (newEntry->name.empty()) newEntry->name = kDefaultName;
    newEntry->isNew = false;
    // The shared last name is the name the next pending score carries and the one MQLoadHighScores
    // reads with.
    MQGetLastHighScoreName() = newEntry->name;
    inputMode = false;
}

bool VXEntityHighScoreScene::OnKeyDown(int32_t key) {
    // The base handles keys first, so a key it reports as handled never reaches the Enter check.
    if (VXEntity2DScene::OnKeyDown(key)) return true;
    if (key != kVXKeyEnter) return false;
    FinishNameEntry();
    return true;
}

// A click anywhere names the entry as it stands; the click itself is left to the game's scene.
bool VXEntityHighScoreScene::OnMouseUp(const VXPoint& point, int32_t button) {
    if (VXEntity2DScene::OnMouseUp(point, button)) return true;
    FinishNameEntry();
    return false;
}
