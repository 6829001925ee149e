// The play scene's side of its effects: what the particles ask of the scene (sounds, a caught jewel, a
// disturbed pool), the play field drawn over the scene's elements, and the text fields.

#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "gui/font.h"
#include "play/abacus.h"
#include "play/formation.h"
#include "play/game_scene.h"
#include "play/lava_pool.h"
#include "render/screen.h"

// Connects the play scene to its particle effects and draws what lies over the scene's elements.
// The hooks returned here let effects call back into the scene: a caught jewel counts an abacus
// bead, shows hint 1 and raises the jewel counter; a disturbance ripples the pool; a sound name
// reaches the game type's players. View packs a snapshot of the rules, mode and glow for each
// draw. DrawTop chooses, by the shown state, between the pool alone, the level-end or intro
// particles, and the whole play field. RefreshTexts gathers the scene's counters and text elements
// for the shared text refresher.
MQEffectHooks MQEntityGameScene::Hooks() {
    MQEffectHooks hooks;
    hooks.jewelCaught = [this] {
        if (MQEntityAbacus* abacus = Abacus()) abacus->CountBead();
        ShowHint(1);
        ++jewelCount;
    };
    hooks.disturbHalf = [this](float x, float y, float amplitude) { DisturbPool(x, y, amplitude, false); };
    hooks.disturbRing = [this](float x, float y, float amplitude) { DisturbPool(x, y, amplitude, true); };
    hooks.playSound = [this](const std::string& name) {
        MQEntityGameSceneType* gameType = GetGameType();
        // A name beginning with Drip carries its variant as the digits after those four letters,
        // so "Drip3" plays drip 3; atoi gives 0 when no digits follow.
        if (name.rfind("Drip", 0) == 0) {
            gameType->PlayDrip(std::atoi(name.c_str() + 4));
            return;
        }
        // Any other name is looked up in the sound name table; a name not in it plays nothing.
        for (int32_t i = 0; i < MQGS_Count; ++i) {
            if (name == MQEntityGameSceneType::kSoundNames[i]) {
                gameType->PlaySound(static_cast<MQGameSound>(i));
                return;
            }
        }
    };
    return hooks;
}

// Only the lava pool ripples; (x, y) is a screen point, the pool's own position makes it the pool's.
void MQEntityGameScene::DisturbPool(float x, float y, float amplitude, bool fullRing) {
    auto* lava = dynamic_cast<MQEntityLavaPool*>(CurrentPool());
    if (lava == nullptr) return;
    VXPoint at;
    lava->GetPos(&at);
    // Example: a screen point at (300, 250) over a pool placed at (100, 200) becomes (200, 50) in
    // the pool.
    const float poolX = x - static_cast<float>(at.x), poolY = y - static_cast<float>(at.y);
    if (fullRing) {
        lava->DisturbRing(poolX, poolY, amplitude, 0.0f);
    } else {
        lava->DisturbHalf(poolX, poolY, amplitude, 0.0f);
    }
}

MQPlayArea MQEntityGameScene::PlayArea() const {
    return MQPlayArea{kPlayAreaX, kPlayAreaY, kPlayAreaWidth, kPlayAreaHeight};
}

VXEntity2DGUIElement* MQEntityGameScene::CurrentPool() const {
    return Element(mode == MQPlayMode::Action ? MQGE_FirePool : MQGE_LavaPool);
}

void MQEntityGameScene::DrawPool() {
    VXEntity2DGUIElement* pool = CurrentPool();
    if (pool != nullptr && pool->IsVisible()) pool->Draw();
}

MQPlayView MQEntityGameScene::View() {
    MQPlayView view;
    view.origin = {kPlayAreaX, kPlayAreaY};
    view.bottomTimerLength = rules.GetBottomTimerLength();
    view.mode = mode;
    view.glow = effects.GetGlow();
    view.growing = rules.GetGrowing();
    view.falling = rules.GetFalling();
    view.scoreFont = dynamic_cast<VXEntity2DGUIFont*>(GetGameType()->GetScoreFont());
    view.drawPool = [this] { DrawPool(); };
    return view;
}

void MQEntityGameScene::DrawTop() {
    // While paused, the scene keeps drawing what the state before the pause showed.
    const MQGameState shown = state == MQGameState::Paused ? savedState : state;
    if (IsMenuState(shown)) {
        DrawPool();
    } else if (shown == MQGameState::LevelEnd || shown == MQGameState::LevelIntro) {
        // The effect elements draw the board's particles with the top layer; the real board shows only
        // under a formed formation.
        if (VXScreen2D* screen = VXGetScreen()) {
            MQPlayEffectResources& resources = GetGameType()->GetEffectResources();
            const MQPlayView view = View();
            const auto* formation = dynamic_cast<MQEntityFormation*>(Element(MQGE_Formation));
            if (shown == MQGameState::LevelIntro && formation != nullptr && formation->IsFormed())
                effects.DrawBoard(*screen, resources, rules.GetBoard(), view);
            effects.DrawEffects(*screen, resources, view);
        }
    } else {
        DrawPlayField();
    }
    // Every branch ends in the base scene's own top-layer drawing.
    VXEntity2DScene::DrawTop();
}

void MQEntityGameScene::DrawPlayField() {
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr) return;
    MQEntityGameSceneType* gameType = GetGameType();
    MQPlayEffectResources& resources = gameType->GetEffectResources();
    // Lost triangle images are reloaded before the board or effects use them.
    if (resources.TrianglesLost()) resources.Load(true);
    const MQPlayView view = View();
    effects.DrawBoard(*screen, resources, rules.GetBoard(), view);
    effects.DrawEffects(*screen, resources, view);
    // The highlight marks the cursor's cell, drawn in the possible style only for a Possible mark.
    if (const MQCursorMark mark = GetCursorMark(); mark != MQCursorMark::None)
        effects.DrawHighlight(*screen, resources, cursor, cursor.col, cursor.row,
                              mark == MQCursorMark::Possible, view);
    // Last, over the rim of its landing place.
    if (const MQPiece* held = rules.GetHeld(); held != nullptr && !modal) {
        // The held piece follows the mouse and is hidden while a modal dialog is up.
        const VXMouseState& now = VXMouse();
        effects.DrawHeld(*screen, resources, *held, {now.x, now.y});
    }
}

void MQEntityGameScene::DrawBoardInto(VXImage& picture) {
    VXScreen2D* screen = VXGetScreen();
    const VXImageListHandle& triSet = GetGameType()->GetEffectResources().triSet;
    if (screen == nullptr || triSet == nullptr) return;
    std::vector<const VXImage*> frames;
    // One frame per image id, in the tile set's own order.
    for (const int32_t id : triSet->imageIds) frames.push_back(screen->FindImage(id));
    rules.GetBoard().DrawInto(picture, frames, 0, 0);
}

void MQEntityGameScene::RefreshTexts() {
    MQPlayTextValues values;
    values.shownScore = shownScore;
    // A negative level index reads play-order entry 0; an index past the play order's end is shown
    // as itself, e.g. index 5 with three entries gives 5.
    const size_t position = levelIndex >= 0 ? static_cast<size_t>(levelIndex) : 0;
    values.playOrderEntry = position < playOrder.size() ? playOrder[position] : levelIndex;
    values.jewelCount = jewelCount;
    values.goal = rules.GetTally().goal;
    MQPlayTextElements elements;
    elements.score = Element(MQGE_ScoreTxt);
    elements.level = Element(MQGE_LevelTxt);
    elements.triCur = Element(MQGE_TriCurTxt);
    elements.triGoal = Element(MQGE_TriGoalTxt);
    elements.abacus = Element(MQGE_Abacus);
    MQRefreshPlayTexts(values, elements);
}
