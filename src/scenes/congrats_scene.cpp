/*
 * Plays the music when the scene is created. Any key or mouse release sends the game on to the
 * high scores scene, and the base scene still receives that key or release.
 */
#include "scenes/congrats_scene.h"

#include "base/globals.h"
#include "engine/game.h"

MQEntityCongratsScene::MQEntityCongratsScene(VXEntityBaseType* type) : VXEntity2DScene(type) {
    if (VXGame* game = VXGetGame()) game->PlayMusic(kMusicTrack, kMusicFadeInMs);
}

void MQEntityCongratsScene::LeadOn() {
    // -1: the game picks the page transition.
    if (VXGame* game = VXGetGame()) game->RequestScene("MQHighScoresScene", "highscores", -1);
}

bool MQEntityCongratsScene::OnKeyDown(int32_t key) {
    LeadOn();
    return VXEntity2DScene::OnKeyDown(key);
}

bool MQEntityCongratsScene::OnMouseUp(const VXPoint& point, int32_t button) {
    LeadOn();
    return VXEntity2DScene::OnMouseUp(point, button);
}
