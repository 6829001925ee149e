/*
 * The type registers three text elements and the OK button. Setup writes one score line into each
 * text, and an OK click, Enter or Escape closes the owning dialog with result 0.
 */
#include "scenes/set_complete_scene.h"

#include <string>
#include <utility>

#include "gui/dialog_box.h"
#include "gui/text.h"

namespace {} // namespace

MQEntitySetCompleteSceneType::MQEntitySetCompleteSceneType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    for (const char* name : {kTotalScore, kSetScore, kBestScore, kOKButton})
        named.Read(name, definition, elements);
}

bool MQEntitySetCompleteSceneType::IsA(uint32_t classCode) {
    // Accepts "MQSC" and every code the base scene type accepts.
    return classCode == VXClassCode("MQSC") || VXEntity2DSceneType::IsA(classCode);
}

MQEntitySetCompleteScene::MQEntitySetCompleteScene(VXEntityBaseType* type) : VXEntity2DScene(type) {}

void MQEntitySetCompleteScene::Setup(int32_t totalScore, int32_t setScore, int32_t bestScore,
                                     int32_t firstLevel, int32_t lastLevel) {
    // For example, Setup(1200, 300, 450, 11, 20) gives the SetScore line "Your score for this
    // set(Levels 11 to 20) is: 300".
    const std::pair<const char*, std::string> lines[] = {
        {MQEntitySetCompleteSceneType::kTotalScore, "Your total score is: " + std::to_string(totalScore)},
        {MQEntitySetCompleteSceneType::kSetScore,
         "Your score for this set(Levels " + std::to_string(firstLevel) + " to " + std::to_string(lastLevel) +
             ") is: " + std::to_string(setScore)},
        {MQEntitySetCompleteSceneType::kBestScore,
         "Your best score for this set is: " + std::to_string(bestScore)}};
    for (const auto& [name, line] : lines) {
        // A missing text element is skipped. Calling Setup again replaces the lines.
        if (VXEntity2DGUIElement* text = GetSetCompleteType()->GetElement(name))
            text->SetString(VXEntity2DGUIText::kPropertyText, line);
    }
}

void MQEntitySetCompleteScene::CloseBox() {
    if (VXEntityDialogBox* box = GetOwningDialog()) box->Close(0);
}

bool MQEntitySetCompleteScene::OnKeyDown(int32_t key) {
    // Keys other than Enter and Escape go to the base scene unhandled here.
    if (key != kVXKeyEnter && key != kVXKeyEscape) return VXEntity2DScene::OnKeyDown(key);
    CloseBox();
    return true;
}

bool MQEntitySetCompleteScene::OnMouseUp(const VXPoint& point, int32_t button) {
    VXEntity2DGUIElement* ok = GetSetCompleteType()->GetElement(MQEntitySetCompleteSceneType::kOKButton);
    // The click is consumed only when the OK element exists and accepts it; otherwise the base
    // scene gets it.
    if (ok == nullptr || !ok->Click(point)) return VXEntity2DScene::OnMouseUp(point, button);
    CloseBox();
    return true;
}
