#pragma once
// "MQSetCompleteScene": a dialog scene telling the total score, this set's score and the best score for
// the set, closed with its OK button, Enter or Escape (result 0).

#include <cstdint>

#include "gui/named_elements.h"
#include "gui/scene.h"

class MQEntitySetCompleteScene;

class MQEntitySetCompleteSceneType : public VXEntityTypeOf<MQEntitySetCompleteScene, VXEntityNamedSceneType> {
public:
    static constexpr const char* kTotalScore = "TotalScore";
    static constexpr const char* kSetScore = "SetScore";
    static constexpr const char* kBestScore = "BestScore";
    static constexpr const char* kOKButton = "OKButton";

    explicit MQEntitySetCompleteSceneType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;
};

class MQEntitySetCompleteScene : public VXEntity2DScene {
public:
    explicit MQEntitySetCompleteScene(VXEntityBaseType* type);

    void Setup(int32_t totalScore, int32_t setScore, int32_t bestScore, int32_t firstLevel,
               int32_t lastLevel);

    bool OnKeyDown(int32_t key) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;

private:
    MQEntitySetCompleteSceneType* GetSetCompleteType() const {
        return static_cast<MQEntitySetCompleteSceneType*>(type);
    }
    void CloseBox();
};
