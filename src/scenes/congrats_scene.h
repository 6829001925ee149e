#pragma once
// "MQCongratsScene": the full scene shown after the last level of the game is won. It plays the music,
// and any key or click leads on to the high scores, where the pending score is entered.

#include <cstdint>

#include "gui/named_elements.h"
#include "gui/scene.h"

class MQEntityCongratsScene;

// The button only shows where to click: any click leads on.
class MQEntityCongratsSceneType : public VXEntityTypeOf<MQEntityCongratsScene, VXEntityNamedSceneType> {
public:
    explicit MQEntityCongratsSceneType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
        named.Read("OKBtn", definition, elements);
    }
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
