#pragma once
// "scrollingsprite": the sprite's image tiled over a fixed box and scrolled at a constant speed.

#include <cstdint>
#include <memory>

#include "gui/sprite.h"

class VXEntity2DGUIScrollingSprite;

class VXEntity2DGUIScrollingSpriteType
    : public VXEntityTypeOf<VXEntity2DGUIScrollingSprite, VXEntity2DGUISpriteType> {
public:
    explicit VXEntity2DGUIScrollingSpriteType(VXEntityDefinition& definition);

    int32_t GetBoxWidth() const { return boxWidth; }
    int32_t GetBoxHeight() const { return boxHeight; }
    float GetHorizontalSpeed() const { return horizontalSpeed; }
    float GetVerticalSpeed() const { return verticalSpeed; }

protected:
    int32_t boxWidth = 0;         // "BoxWidth": the drawn box
    int32_t boxHeight = 0;        // "BoxHeight"
    float horizontalSpeed = 0.0f; // "HorizScrollSpeed", pixels per second
    float verticalSpeed = 0.0f;   // "VertScrollSpeed", pixels per second
};

class VXEntity2DGUIScrollingSprite : public VXEntity2DGUISprite {
public:
    explicit VXEntity2DGUIScrollingSprite(VXEntityBaseType* type) : VXEntity2DGUISprite(type) {}

    bool Update(float elapsedMs) override;
    void Invalidate() override;

    float GetScrollX() const { return scrollX; }
    float GetScrollY() const { return scrollY; }
    VXEntity2DGUIScrollingSpriteType* GetScrollingType() const {
        return static_cast<VXEntity2DGUIScrollingSpriteType*>(type);
    }

protected:
    int32_t DrawOnce() override;

    float scrollX = 0.0f; // 0 <= scroll < image size once the image is known
    float scrollY = 0.0f;
};
