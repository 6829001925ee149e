#pragma once
// "MQWarningBox": the scene inside the box that tells the player the level can no longer be completed. It
// offers to return to the game (result 0, also Escape) or to end it (result 1), and a toggle that stops
// the warning from being shown again.

#include <cstdint>

#include "gui/named_elements.h"
#include "gui/scene.h"

class MQEntityWarningBox;

class MQEntityWarningBoxType : public VXEntityTypeOf<MQEntityWarningBox, VXEntityNamedSceneType> {
public:
    static constexpr const char* kReturnGameButton = "ReturnGameButton";
    static constexpr const char* kEndGameButton = "EndGameButton";
    static constexpr const char* kDontShowButton = "DontShowButton";

    explicit MQEntityWarningBoxType(VXEntityDefinition& definition);
};

class MQEntityWarningBox : public VXEntity2DScene {
public:
    static constexpr int32_t kResultReturn = 0;
    static constexpr int32_t kResultEndGame = 1;

    using VXEntity2DScene::VXEntity2DScene;

    bool OnKeyDown(int32_t key) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;

private:
    void CloseBox(int32_t result);
};
