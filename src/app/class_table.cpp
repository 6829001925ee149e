/*
 * Gives the game one fixed list that ties each entity class name to a static prototype object and
 * registers that list with a type registry. The prototypes are namespace-scope objects that live
 * as long as the program, and the table holds only their addresses. MQGetClassTable exposes the
 * array read-only, and MQRegisterEntityClasses walks it front to back. The order of registration
 * is therefore the table's order, not the order the prototypes are declared in.
 */
#include "app/class_table.h"

#include <iterator>

#include "entity/registry.h"
#include "gui/button.h"
#include "gui/counter.h"
#include "gui/dialog_box.h"
#include "gui/dialog_scene.h"
#include "gui/element.h"
#include "gui/font.h"
#include "gui/fps_text.h"
#include "gui/input_box.h"
#include "gui/message_box.h"
#include "gui/multi_text.h"
#include "gui/pfire.h"
#include "gui/progress_bar.h"
#include "gui/scene.h"
#include "gui/sprite.h"
#include "gui/sprite_anim.h"
#include "gui/sprite_scrolling.h"
#include "gui/text.h"
#include "gui/toggle_button.h"
#include "gui/vector_frame.h"
#include "play/abacus.h"
#include "play/erosion.h"
#include "play/fire_pool.h"
#include "play/formation.h"
#include "play/game_scene.h"
#include "play/lava_pool.h"
#include "play/menu_door.h"
#include "scenes/catch_up_scene.h"
#include "scenes/congrats_scene.h"
#include "scenes/high_scores_scene.h"
#include "scenes/hint_box.h"
#include "scenes/loading_scene.h"
#include "scenes/options_scene.h"
#include "scenes/set_complete_scene.h"
#include "scenes/warning_box.h"
#include "scores/high_score_input_scene.h"

// This table is the one place where entity classes are registered: a class that lands in the code joins
// it here, in this order, and nowhere else. The dialog frame and the plain high score scene are used only
// through code and get no class name. The input box is registered as "VXInputBox" (last), because every
// scene's default input box reference names that class: without it no scene could raise an input box.
namespace {

// Each prototype is created before main runs and is never destroyed by the registry. Its address
// stays valid for every registry that receives it.
VXPrototypeOf<VXEntity2DGUIElementType> elementPrototype;
VXPrototypeOf<VXEntity2DSceneType> scenePrototype;
VXPrototypeOf<VXEntity2DGUISpriteType> spritePrototype;
VXPrototypeOf<VXEntity2DGUIScrollingSpriteType> scrollingSpritePrototype;
VXPrototypeOf<VXEntity2DGUIAnimSpriteType> animSpritePrototype;
VXPrototypeOf<VXEntity2DGUIFontType> fontPrototype;
VXPrototypeOf<VXEntity2DGUITextType> textPrototype;
VXPrototypeOf<VXEntity2DGUIMultiTextType> multiTextPrototype;
VXPrototypeOf<VXEntity2DGUIFPSTextType> fpsTextPrototype;
VXPrototypeOf<VXEntity2DGUIButtonType> buttonPrototype;
VXPrototypeOf<VXEntity2DGUIToggleButtonType> toggleButtonPrototype;
VXPrototypeOf<VXEntity2DGUIPFireType> firePrototype;
VXPrototypeOf<VXEntity2DGUICounterType> counterPrototype;
VXPrototypeOf<VXEntity2DGUIProgressBarType> progressBarPrototype;
VXPrototypeOf<VXEntityDialogBoxType> dialogBoxPrototype;
VXPrototypeOf<VXEntityMessageBoxType> messageBoxPrototype;
VXPrototypeOf<VXEntityInputBoxType> inputBoxPrototype;
VXPrototypeOf<VXEntityVectorFrameType> vectorFramePrototype;
VXPrototypeOf<VXEntityDialogSceneType> dialogScenePrototype;
VXPrototypeOf<VXEntityHighScoreInputSceneType> highScoreInputScenePrototype;
VXPrototypeOf<MQEntityHighScoresSceneType> highScoresScenePrototype;
VXPrototypeOf<MQEntityGameSceneType> gameScenePrototype;
VXPrototypeOf<MQEntityLoadingSceneType> loadingScenePrototype;
VXPrototypeOf<MQEntityCongratsSceneType> congratsScenePrototype;
VXPrototypeOf<MQEntityLavaPoolType> lavaPoolPrototype;
VXPrototypeOf<MQEntityErosionType> erosionPrototype;
VXPrototypeOf<MQEntityFormationType> formationPrototype;
VXPrototypeOf<MQEntityFirePoolType> firePoolPrototype;
VXPrototypeOf<MQEntityMenuDoorType> menuDoorPrototype;
VXPrototypeOf<MQEntityAbacusType> abacusPrototype;
VXPrototypeOf<MQEntitySetCompleteSceneType> setCompleteScenePrototype;
VXPrototypeOf<MQEntityCatchUpSceneType> catchUpScenePrototype;
VXPrototypeOf<MQEntityOptionsSceneType> optionsScenePrototype;
VXPrototypeOf<MQEntityHintBoxType> hintBoxPrototype;
VXPrototypeOf<MQEntityWarningBoxType> warningBoxPrototype;

// Declaration order above does not matter. This array alone fixes the registration order, which is
// why the input box can sit last here while its prototype is declared in the middle. Both names
// and prototype pointers are fixed at compile time.
const MQClassEntry kClassTable[] = {
    {"2DGUIElement", &elementPrototype},
    {"2DScene", &scenePrototype},
    {"sprite", &spritePrototype},
    {"scrollingsprite", &scrollingSpritePrototype},
    {"animsprite", &animSpritePrototype},
    {"font", &fontPrototype},
    {"text", &textPrototype},
    {"MultiText", &multiTextPrototype},
    {"FPSText", &fpsTextPrototype},
    {"button", &buttonPrototype},
    {"togglebutton", &toggleButtonPrototype},
    {"PFire", &firePrototype},
    // "ListBox" joins here.
    {"Counter", &counterPrototype},
    {"progressbar", &progressBarPrototype},
    {"VXDialogBox", &dialogBoxPrototype},
    {"VXMessageBox", &messageBoxPrototype},
    {"VXVectorFrame", &vectorFramePrototype},
    {"VXDialogScene", &dialogScenePrototype},
    {"VXHighScoreInputScene", &highScoreInputScenePrototype},
    {"MQHighScoresScene", &highScoresScenePrototype},
    {"MQGameScene", &gameScenePrototype},
    {"MQLoadingScene", &loadingScenePrototype},
    {"MQCongratsScene", &congratsScenePrototype},
    {"MQLavaPool", &lavaPoolPrototype},
    {"MQErosion", &erosionPrototype},
    {"MQFormation", &formationPrototype},
    {"MQFirePool", &firePoolPrototype},
    {"MQMenuDoor", &menuDoorPrototype},
    {"MQOptionsScene", &optionsScenePrototype},
    {"MQAbacus", &abacusPrototype},
    {"MQSetCompleteScene", &setCompleteScenePrototype},
    {"MQCatchUpScene", &catchUpScenePrototype},
    {"HintBoxMQ", &hintBoxPrototype},
    {"MQWarningBox", &warningBoxPrototype},
    {"VXInputBox", &inputBoxPrototype},
};

} // namespace

// A null count is allowed, for callers that only want the pointer. std::size is taken over the
// array itself, so adding or removing an entry needs no other edit. The returned pointer never
// dangles because kClassTable is static.
const MQClassEntry* MQGetClassTable(size_t* count) {
    if (count != nullptr) *count = std::size(kClassTable);
    return kClassTable;
}

// The return value counts only calls to RegisterPrototype that report success. It equals
// std::size(kClassTable) only when no entry is refused. For example, if one name is refused out of
// 35 entries, the result is 34.
size_t MQRegisterEntityClasses(VXEntityTypeRegistry& registry) {
    size_t registered = 0;
    for (const MQClassEntry& entry : kClassTable) {
        // className is a string literal and prototype points at a static, so the registry may keep
        // both without copying them.
        if (registry.RegisterPrototype(entry.prototype, entry.className)) ++registered;
    }
    return registered;
}
