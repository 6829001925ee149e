/*
 * The options type registers nine named buttons. The scene copies the current options into the
 * five toggles when it is created and on Refresh. Each Update shows Close or End Game and Return
 * to Game, depending on inGame. A mouse up stores the clicked toggle's state in the options and
 * saves the settings, or closes the owning dialog with a result.
 */
#include "scenes/options_scene.h"

#include "base/globals.h"
#include "engine/event.h"
#include "engine/game.h"
#include "game/options.h"
#include "game/web_page.h"
#include "gui/dialog_box.h"
#include "gui/toggle_button.h"
#include "play/game_scene.h"
#include "sound/sound_manager.h"

namespace {

using Type = MQEntityOptionsSceneType;

} // namespace

MQEntityOptionsSceneType::MQEntityOptionsSceneType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    // Each button is read from the definition under its own name, in this order.
    for (const char* name : {kSoundButton, kFullScreenButton, kHintsButton, kDetailButton, kWarningButton,
                             kEndGameButton, kReturnGameButton, kCloseButton, kWebButton})
        named.Read(name, definition, elements);
}

bool MQEntityOptionsSceneType::IsA(uint32_t classCode) {
    // Accepts "MQOP" and every code the base scene type accepts.
    return classCode == VXClassCode("MQOP") || VXEntity2DSceneType::IsA(classCode);
}

MQEntityOptionsScene::MQEntityOptionsScene(VXEntityBaseType* type) : VXEntity2DScene(type) {
    // The toggles show the stored options as soon as the scene exists.
    Refresh();
}

VXEntity2DGUIElement* MQEntityOptionsScene::Get(const char* name) const {
    return static_cast<MQEntityOptionsSceneType*>(type)->GetElement(name);
}

void MQEntityOptionsScene::Refresh() {
    const MQOptions& options = MQGetOptions();
    const struct {
        const char* name;
        int32_t value;
    } toggles[] = {{Type::kSoundButton, options.soundOn},
                   {Type::kFullScreenButton, options.fullScreen},
                   {Type::kHintsButton, options.showHints},
                   {Type::kDetailButton, options.detail},
                   {Type::kWarningButton, options.showWarning}};
    for (const auto& toggle : toggles) {
        // A toggle whose element is missing is skipped.
        if (VXEntity2DGUIElement* element = Get(toggle.name))
            element->SetInt(VXEntity2DGUIToggleButton::kPropertyState, toggle.value);
    }
}

bool MQEntityOptionsScene::Update(float elapsedMs) {
    // Visibility is set again on every frame, so a later SetInGame shows on the next Update.
    // inGame starts as true.
    if (VXEntity2DGUIElement* close = Get(Type::kCloseButton)) close->SetVisible(!inGame);
    if (VXEntity2DGUIElement* end = Get(Type::kEndGameButton)) end->SetVisible(inGame);
    if (VXEntity2DGUIElement* back = Get(Type::kReturnGameButton)) back->SetVisible(inGame);
    return VXEntity2DScene::Update(elapsedMs);
}

bool MQEntityOptionsScene::Clicked(const char* name, const VXPoint& point) const {
    return VXAcceptsClick(Get(name), point);
}

int32_t MQEntityOptionsScene::StateOf(const char* name) const {
    // The result is 0 when the element is missing or GetInt leaves state unchanged.
    int32_t state = 0;
    if (VXEntity2DGUIElement* element = Get(name))
        element->GetInt(VXEntity2DGUIToggleButton::kPropertyState, &state);
    return state;
}

void MQEntityOptionsScene::CloseBox(int32_t result) {
    // Without an owning dialog nothing happens.
    if (VXEntityDialogBox* box = GetOwningDialog()) box->Close(result);
}

bool MQEntityOptionsScene::OnMouseUp(const VXPoint& point, int32_t button) {
    MQOptions& options = MQGetOptions();
    // The flag starts true so that each toggle branch saves. The full screen branch and the
    // branches that close or open boxes clear it.
    bool changed = true;
    // Only the first button in this chain that accepts the click is handled.
    if (Clicked(Type::kDetailButton, point)) {
        options.SetDetail(StateOf(Type::kDetailButton));
    } else if (Clicked(Type::kHintsButton, point)) {
        options.showHints = StateOf(Type::kHintsButton);
    } else if (Clicked(Type::kSoundButton, point)) {
        options.soundOn = StateOf(Type::kSoundButton);
        // Sound is switched at once, when a sound manager exists.
        if (VXSoundManager* sound = VXGetSoundManager()) sound->SetSoundEnabled(options.soundOn != 0);
    } else if (Clicked(Type::kFullScreenButton, point)) {
        // The game switches the display on F7 at its next tick and saves the choice then.
        options.fullScreen = StateOf(Type::kFullScreenButton);
        if (VXEventQueue* queue = VXGetEventQueue()) queue->Push(VXEvent{VXEVENT_KEY_DOWN, VXKEY_F7});
        changed = false;
    } else if (Clicked(Type::kWarningButton, point)) {
        options.showWarning = StateOf(Type::kWarningButton);
    } else {
        changed = false;
        if (Clicked(Type::kEndGameButton, point)) {
            // Result 1 ends the game; Return to Game and Close both answer 0.
            CloseBox(1);
        } else if (Clicked(Type::kReturnGameButton, point) || Clicked(Type::kCloseButton, point)) {
            CloseBox(0);
        } else if (Clicked(Type::kWebButton, point)) {
            // Only the first of a scene's modal boxes is answered, so the box with the address the player
            // may copy takes this box's place.
            VXEntityDialogBox* box = GetOwningDialog();
            VXEntity2DScene* host = box != nullptr ? box->GetParentScene() : nullptr;
            // This box closes with 0 only when opening the page fails. Without an owning dialog or
            // host scene, nothing happens.
            if (host != nullptr && !MQOpenMakerWebPage(*host, MQDLG_WebPage)) CloseBox(0);
        }
    }
    if (changed) {
        // The settings are saved only after a toggle was stored here, and only when a game object
        // exists.
        if (VXGame* game = VXGetGame()) game->SaveSettings();
    }
    // The base handler runs after every click, including one that closed the box.
    return VXEntity2DScene::OnMouseUp(point, button);
}

bool MQEntityOptionsScene::OnKeyDown(int32_t key) {
    // Enter and Escape are consumed and close with 0; every other key goes to the base scene.
    if (key == kVXKeyEnter || key == kVXKeyEscape) {
        CloseBox(0);
        return true;
    }
    return VXEntity2DScene::OnKeyDown(key);
}
