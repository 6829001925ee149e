/*
 * The type registers three buttons. Return to Game or Escape closes the owning dialog with 0, and
 * End Game closes it with 1. The Don't Show toggle writes the inverse of its state into
 * showWarning and saves the settings.
 */
#include "scenes/warning_box.h"

#include "base/globals.h"
#include "engine/game.h"
#include "game/options.h"
#include "gui/dialog_box.h"
#include "gui/toggle_button.h"

MQEntityWarningBoxType::MQEntityWarningBoxType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    for (const char* name : {kReturnGameButton, kEndGameButton, kDontShowButton})
        named.Read(name, definition, elements);
}

void MQEntityWarningBox::CloseBox(int32_t result) {
    if (VXEntityDialogBox* box = GetOwningDialog()) box->Close(result);
}

bool MQEntityWarningBox::OnKeyDown(int32_t key) {
    if (key == kVXKeyEscape) CloseBox(kResultReturn);
    // Every key is consumed, so none reaches the base scene, and only Escape acts.
    return true;
}

bool MQEntityWarningBox::OnMouseUp(const VXPoint& point, int32_t button) {
    auto* warningType = static_cast<MQEntityWarningBoxType*>(type);
    auto clicked = [&](const char* name) { return VXAcceptsClick(warningType->GetElement(name), point); };
    if (clicked(MQEntityWarningBoxType::kReturnGameButton)) {
        CloseBox(kResultReturn);
    } else if (clicked(MQEntityWarningBoxType::kEndGameButton)) {
        CloseBox(kResultEndGame);
    } else if (clicked(MQEntityWarningBoxType::kDontShowButton)) {
        int32_t dontShow = 0;
        warningType->GetElement(MQEntityWarningBoxType::kDontShowButton)
            ->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &dontShow);
        // A set toggle (nonzero) turns the warning off (0); a cleared toggle turns it back on (1).
        MQGetOptions().showWarning = dontShow != 0 ? 0 : 1;
        if (VXGame* game = VXGetGame()) game->SaveSettings();
    }
    // The base handler runs after every click, including one that closed the box.
    return VXEntity2DScene::OnMouseUp(point, button);
}
