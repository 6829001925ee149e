/*
 * Drives the loading bar. Each update compares the shown fraction with the fraction of loading
 * done from TargetOf and moves the bar towards it. Once the bar is full and loading has finished,
 * it requests the play scene.
 */
#include "scenes/loading_scene.h"

#include <algorithm>

#include "base/globals.h"
#include "engine/game.h"

MQEntityLoadingScene::MQEntityLoadingScene(VXEntityBaseType* type) : VXEntity2DScene(type) {}

float MQEntityLoadingScene::TargetOf(const VXGame& game) {
    const int32_t total = game.loadingTotal.load();
    // A zero total counts as done, which avoids a division by zero; a count of 30 out of 120 gives
    // 0.25.
    if (game.loadingDone.load() || total == 0) return 1.0f;
    return static_cast<float>(game.loadingCount.load()) / static_cast<float>(total);
}

bool MQEntityLoadingScene::Update(float elapsedMs) {
    VXGame* game = VXGetGame();
    if (game != nullptr) {
        const float target = TargetOf(*game);
        if (target > shown) {
            // The speed grows by 0.5% on each update while the bar is behind.
            speed *= 1.005f;
            shown += elapsedMs / 1000.0f * speed;
        } else if (shown > target) {
            // The count went down (a second pass restarts it): hold still and calm down.
            speed = std::max(kMinSpeed, speed * 0.98f);
        }
        if (shown >= 1.0f && game->loadingDone.load()) game->RequestScene("MQGameScene", "MQGameScene", 0);
    }
    auto* sceneType = static_cast<MQEntityLoadingSceneType*>(type);
    if (VXEntity2DGUIElement* bar = sceneType->GetProgressBar()) bar->SetFloat(kPropertyFraction, shown);
    return VXEntity2DScene::Update(elapsedMs);
}

bool MQEntityLoadingScene::OnMouseUp(const VXPoint& point, int32_t) {
    return VXEntity2DScene::OnMouseUp(point, 1);
}
