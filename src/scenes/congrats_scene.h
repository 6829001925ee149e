#pragma once
// "MQCongratsScene": the full scene shown after the last level of the game is won. It plays the music,
// and any key or click leads on to the high scores, where the pending score is entered.

#include <cstdint>

#include "gui/scene.h"
#include "scenes/named_elements.h"

class MQEntityCongratsScene;

// The button only shows where to click: any click leads on.
class MQEntityCongratsSceneType : public MQNamedSceneType<MQEntityCongratsScene> {
public:
    enum Element : int32_t { kOKBtn, kElementCount };
    static const char* const kElementNames[kElementCount];

    explicit MQEntityCongratsSceneType(VXEntityDefinition& definition)
        : MQNamedSceneType(definition, kElementNames) {}
};

class MQEntityCongratsScene : public VXEntity2DScene {
public:
    static constexpr int32_t kMusicTrack = 1;
    static constexpr float kMusicFadeInMs = 2000.0f;

    explicit MQEntityCongratsScene(VXEntityBaseType* type);

    bool OnKeyDown(int32_t key) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;

private:
    void LeadOn();
};
