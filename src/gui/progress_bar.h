#pragma once
// "progressbar": a sprite that shows only a fraction of its image, horizontally or vertically, growing
// from the left/top or, reversed, from the right/bottom edge (the loading screen's progress).

#include <cstdint>
#include <memory>

#include "gui/sprite.h"

class VXEntity2DGUIProgressBar;

class VXEntity2DGUIProgressBarType
    : public VXEntityTypeOf<VXEntity2DGUIProgressBar, VXEntity2DGUISpriteType> {
public:
    explicit VXEntity2DGUIProgressBarType(VXEntityDefinition& definition);

    bool IsVertical() const { return vertical; }
    bool IsReversed() const { return reverse; }

private:
    bool vertical = false; // "vertical": the fraction applies to the height
    bool reverse = false;  // "reverse": the bar grows from the right (or bottom) edge
};

class VXEntity2DGUIProgressBar : public VXEntity2DGUISprite {
public:
    static constexpr int32_t kPropertyFraction = 784;

    explicit VXEntity2DGUIProgressBar(VXEntityBaseType* type);

    bool SetFloat(int32_t id, float value) override;
    bool GetFloat(int32_t id, float* out) override;
    bool Update(float elapsedMs) override;

    float GetFraction() const { return fraction; }
    int32_t GetShownWidth() const { return shownWidth; }
    int32_t GetShownHeight() const { return shownHeight; }
    VXEntity2DGUIProgressBarType* GetBarType() const {
        return static_cast<VXEntity2DGUIProgressBarType*>(type);
    }

protected:
    int32_t DrawOnce() override;

private:
    float fraction = 0.0f;  // 0..1
    int32_t shownWidth = 0; // part of the image shown, from the last update
    int32_t shownHeight = 0;
};
