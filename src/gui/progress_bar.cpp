/*
 * A sprite that shows only a fraction of its image, filled across or, when vertical, down.
 * SetFloat stores the fraction, clamped to 0 to 1. Update turns the image size and fraction into a
 * shown size and invalidates the element. DrawOnce draws that part of the image, starting from the
 * far edge when reversed, through the type's alpha map if it has one and plainly otherwise.
 */
#include "gui/progress_bar.h"

#include "base/globals.h"
#include "entity/definition.h"
#include "render/screen.h"

VXEntity2DGUIProgressBarType::VXEntity2DGUIProgressBarType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    int32_t flag = 0;
    // If the key is absent or cannot be read, the flag keeps its default.
    if (definition.FindKey("vertical") && definition.ReadInts(&flag, 1)) vertical = flag != 0;
    flag = 0;
    if (definition.FindKey("reverse") && definition.ReadInts(&flag, 1)) reverse = flag != 0;
}

VXEntity2DGUIProgressBar::VXEntity2DGUIProgressBar(VXEntityBaseType* type) : VXEntity2DGUISprite(type) {}

bool VXEntity2DGUIProgressBar::SetFloat(int32_t id, float value) {
    if (id != kPropertyFraction) return VXEntity2DGUISprite::SetFloat(id, value);
    // Written so that NaN ends at 0 too.
    fraction = value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f);
    return true;
}

bool VXEntity2DGUIProgressBar::GetFloat(int32_t id, float* out) {
    if (id != kPropertyFraction) return VXEntity2DGUISprite::GetFloat(id, out);
    // A null pointer is tolerated, and the property still counts as handled.
    if (out != nullptr) *out = fraction;
    return true;
}

bool VXEntity2DGUIProgressBar::Update(float elapsedMs) {
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    GetUInt(kPropertyImageWidth, &imageWidth);
    GetUInt(kPropertyImageHeight, &imageHeight);
    shownWidth = static_cast<int32_t>(imageWidth);
    shownHeight = static_cast<int32_t>(imageHeight);
    if (!GetBarType()->IsVertical()) {
        // The result is truncated. A 200-pixel image at fraction 0.25 shows 50 columns, and at
        // 0.004 it shows none.
        shownWidth = static_cast<int32_t>(static_cast<float>(imageWidth) * fraction);
    } else {
        shownHeight = static_cast<int32_t>(static_cast<float>(imageHeight) * fraction);
    }
    // The element is invalidated on every update, whether or not the shown size changed.
    Invalidate();
    return VXEntity2DGUISprite::Update(elapsedMs);
}

int32_t VXEntity2DGUIProgressBar::DrawOnce() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUIProgressBarType* barType = GetBarType();
    if (screen == nullptr) return 0;
    // Nothing to show is not a failure; a zero-sized source must not trigger the reload.
    if (shownWidth <= 0 || shownHeight <= 0) return 1;
    int32_t srcX = 0;
    int32_t srcY = 0;
    if (barType->IsReversed()) {
        // Reversed bars take the far part of the image. With a width of 200 and 50 shown, columns
        // 150 to 199 are drawn.
        srcX = static_cast<int32_t>(barType->GetImageWidth()) - shownWidth;
        srcY = static_cast<int32_t>(barType->GetImageHeight()) - shownHeight;
    }
    // The shown part stays where it lies in the whole image, so a reversed bar grows from its far edge.
    const int32_t left = x + barType->GetXOffset() + srcX;
    const int32_t top = y + barType->GetYOffset() + srcY;
    const int32_t id = barType->GetImageId();
    if (const VXBitmap* map = barType->GetAlphaMap()) {
        // The alpha map, when present, replaces the type's transparency flag.
        return screen->DrawImageMasked(id, left, top, srcX, srcY, shownWidth, shownHeight, map);
    }
    return screen->DrawImage(id, left, top, srcX, srcY, shownWidth, shownHeight, barType->IsTransparent());
}
