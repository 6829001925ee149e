#pragma once
// "MQLoadingScene": the first scene. Its progress bar follows the loading thread's progress smoothly and,
// once loading is done and the bar is full, the scene asks the game for the play scene.

#include <cstdint>
#include <memory>

#include "gui/named_elements.h"
#include "gui/scene.h"

class VXGame;

class MQEntityLoadingScene;

class MQEntityLoadingSceneType : public VXEntityTypeOf<MQEntityLoadingScene, VXEntityNamedSceneType> {
public:
    explicit MQEntityLoadingSceneType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
        named.Read(kProgressBar, definition, elements);
    }

    // The "ProgressBar" element's entity, or null when it was not defined or did not load.
    VXEntity2DGUIElement* GetProgressBar() const { return GetElement(kProgressBar); }

private:
    static constexpr const char* kProgressBar = "ProgressBar";
};

class MQEntityLoadingScene : public VXEntity2DScene {
public:
    static constexpr float kStartSpeed = 0.05f; // fraction per second
    static constexpr float kMinSpeed = 0.08f;   // the floor of the decay while ahead of the target
    static constexpr int32_t kPropertyFraction = 784;

    explicit MQEntityLoadingScene(VXEntityBaseType* type);

    bool Update(float elapsedMs) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;

    float GetShown() const { return shown; }
    float GetSpeed() const { return speed; }

    // The fraction the bar heads for: 1 when loading is done or nothing is counted, else count / total.
    static float TargetOf(const VXGame& game);

private:
    float shown = 0.0f;        // fraction of the bar shown, 0..1; never moves down
    float speed = kStartSpeed; // rate towards the target, fraction per second
};
