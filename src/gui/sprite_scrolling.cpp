/*
 * Tiles a sprite type's image over a fixed box and scrolls it at a constant speed. The type adds
 * box size and speeds to the plain sprite type and keeps its image loading. The element keeps
 * fractional scroll offsets. Update advances and wraps them, DrawOnce tiles the image from their
 * integer parts, and Invalidate marks the box rather than the image.
 */
#include "gui/sprite_scrolling.h"

#include <cmath>

#include "base/globals.h"
#include "entity/definition.h"
#include "render/screen.h"

namespace {

// Wraps a scroll position into 0 <= value < size.
float WrapScroll(float value, float size) {
    // size must be positive, and the only caller checks this first. Example: -3 in a 100-pixel
    // image becomes 97.
    if (!std::isfinite(value)) return 0.0f;
    float wrapped = std::fmod(value, size);
    if (wrapped < 0.0f) wrapped += size;
    return wrapped;
}

} // namespace

VXEntity2DGUIScrollingSpriteType::VXEntity2DGUIScrollingSpriteType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    if (definition.FindKey("BoxWidth")) definition.ReadInts(&boxWidth, 1);
    if (definition.FindKey("BoxHeight")) definition.ReadInts(&boxHeight, 1);
    if (definition.FindKey("HorizScrollSpeed")) definition.ReadFloats(&horizontalSpeed, 1);
    if (definition.FindKey("VertScrollSpeed")) definition.ReadFloats(&verticalSpeed, 1);
}

// The base Update runs first. Example: 30 pixels per second over 50 ms adds 1.5 pixels. A
// zero-sized image is skipped, since wrapping needs a positive size.
bool VXEntity2DGUIScrollingSprite::Update(float elapsedMs) {
    const bool result = VXEntity2DGUISprite::Update(elapsedMs);
    VXEntity2DGUIScrollingSpriteType* scrollType = GetScrollingType();
    if (scrollType == nullptr || scrollType->GetImage() == nullptr) return result;
    const float imageWidth = static_cast<float>(scrollType->GetImageWidth());
    const float imageHeight = static_cast<float>(scrollType->GetImageHeight());
    if (imageWidth <= 0.0f || imageHeight <= 0.0f) return result;
    // Only the integer parts are drawn, so a move of less than one pixel marks nothing dirty.
    const int32_t oldX = static_cast<int32_t>(scrollX);
    const int32_t oldY = static_cast<int32_t>(scrollY);
    scrollX = WrapScroll(scrollX + scrollType->GetHorizontalSpeed() * elapsedMs * 0.001f, imageWidth);
    scrollY = WrapScroll(scrollY + scrollType->GetVerticalSpeed() * elapsedMs * 0.001f, imageHeight);
    if (static_cast<int32_t>(scrollX) != oldX || static_cast<int32_t>(scrollY) != oldY) Invalidate();
    return result;
}

// Flipping, fading and the alpha map are not used here; only the type's transparency flag is.
int32_t VXEntity2DGUIScrollingSprite::DrawOnce() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUIScrollingSpriteType* scrollType = GetScrollingType();
    if (screen == nullptr || scrollType == nullptr) return 0;
    return screen->DrawImageTiledOffset(scrollType->GetImageId(), static_cast<int32_t>(scrollX),
                                        static_cast<int32_t>(scrollY), x + scrollType->GetXOffset(),
                                        y + scrollType->GetYOffset(), scrollType->GetBoxWidth(),
                                        scrollType->GetBoxHeight(), scrollType->IsTransparent());
}

void VXEntity2DGUIScrollingSprite::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUIScrollingSpriteType* scrollType = GetScrollingType();
    if (screen == nullptr || scrollType == nullptr || scrollType->GetImage() == nullptr) return;
    VXRect rect;
    rect.left = x + scrollType->GetXOffset();
    rect.top = y + scrollType->GetYOffset();
    rect.right = rect.left + scrollType->GetBoxWidth();
    rect.bottom = rect.top + scrollType->GetBoxHeight();
    screen->AddDirtyRect(rect, false);
}
