// The play scene's side of the rules: the start of a level around MQPlayRules::StartLevel, and what the
// rules report turned into effects, sounds and hints.

#include "base/globals.h"
#include "play/abacus.h"
#include "play/game_scene.h"
#include "render/screen.h"

// Leaves the game Finished for an out-of-range index; otherwise picks the board, resets per-level
// state and starts the rules.
void MQEntityGameScene::StartLevel(int32_t index) {
    levelIndex = index;
    if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(boards.size())) {
        rules.GetBoard().Clear();
        state = MQGameState::Finished;
        RefreshTexts();
        return;
    }
    const size_t position = static_cast<size_t>(levelIndex);
    // playOrder maps a level to a board, and a level without an entry uses its own index: with
    // playOrder {2, 0}, level 3 plays board 3.
    int32_t boardIndex = position < playOrder.size() ? playOrder[position] : levelIndex;
    // A mapped board out of range falls back to levelIndex, which is already checked.
    if (boardIndex < 0 || boardIndex >= static_cast<int32_t>(boards.size())) boardIndex = levelIndex;
    jewelCount = 0;
    // Nothing of the last level (or the closing door's dust) flies on over the new board.
    effects.Clear();
    warned = false;
    cursor.ResetToStoneMask();
    // The rules start before the abacus is set, since its beads come from the new tally's goal.
    rules.StartLevel(boards[static_cast<size_t>(boardIndex)], levelIndex, mode, difficulty);
    if (MQEntityAbacus* abacus = Abacus()) {
        abacus->SetBeads(rules.GetTally().goal);
        // Spreads the alpha still missing up to 255 over 1000 ms: beadAlpha 55 gives 0.2 per ms.
        abacus->beadFadeRate = static_cast<float>(255 - abacus->beadAlpha) / 1000.0f;
    }

    if (VXScreen2D* screen = VXGetScreen()) screen->AddDirtyRect({0, 640, 0, 480}, true);
    if (VXEntity2DGUIElement* banner = Element(MQGE_Completed)) banner->FadeOut(500.0f);
    // The intro state holds only if the formation effect starts; otherwise play begins at once.
    state = StartBoardEffect(MQGE_Formation, MQGS_Formation) ? MQGameState::LevelIntro : MQGameState::Playing;
    RefreshTexts();
}

void MQEntityGameScene::GroupScored(float x, float y, uint32_t points) {
    effects.SpawnScorePopup(x, y, static_cast<float>(points));
    RefreshTexts();
}

void MQEntityGameScene::TriangleCut(float x, float y, bool up, int32_t kind) {
    effects.SpawnCut(x, y, up, kind, Hooks());
}

void MQEntityGameScene::TriangleCrumbled(float x, float y, bool up) {
    effects.SpawnDust(x, y, up);
}

void MQEntityGameScene::CrumbleNear() {
    ShowHint(3);
}

void MQEntityGameScene::StoneLanded() {
    GetGameType()->PlaySound(MQGS_HitStone);
}

void MQEntityGameScene::StoneSplashed(float x, float y) {
    const bool puzzle = mode == MQPlayMode::Puzzle;
    // Only Puzzle mode ripples the pool; other modes get sparks and the lava sound.
    if (puzzle) DisturbPool(x, y, 50.0f, false);
    effects.SpawnSparks(x, y, mode);
    GetGameType()->PlaySound(puzzle ? MQGS_WaterSplashBig : MQGS_LavaSplash);
}

void MQEntityGameScene::StoneSank(float x) {
    // A sinking stone disturbs the pool at the play area's bottom, more weakly (30) than a splash
    // (50).
    DisturbPool(x, static_cast<float>(PlayArea().Bottom()), 30.0f, false);
    ShowHint(2);
}
