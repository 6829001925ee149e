/*
 * Plays the frames of a cached image list, each optionally blended through its own 8-bit alpha
 * map. The type holds the list and the maps for every anim sprite of that type, while each sprite
 * keeps its own frame index and fractional frameTime. Update advances frameTime by elapsed seconds
 * times the frame rate and wraps it into the frame count. It invalidates only when the shown frame
 * changes. Draw clamps the frame, copies its size into the element and draws it through DrawOnce,
 * retrying once after a reload.
 */
#include "gui/sprite_anim.h"

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "entity/definition.h"
#include "files/file.h"
#include "files/file_system.h"
#include "gui/sprite.h"
#include "render/image_formats.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

// Without FrameRate the rate stays 0, so a playing sprite stays on its frame.
VXEntity2DGUIAnimSpriteType::VXEntity2DGUIAnimSpriteType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    if (definition.FindKey("image")) definition.ReadString(&imageListFile);
    definitionImageListFile = imageListFile;
    if (definition.FindKey("xoffset")) definition.ReadInts(&xOffset, 1);
    if (definition.FindKey("yoffset")) definition.ReadInts(&yOffset, 1);
    if (definition.FindKey("AnimCycleTime")) definition.ReadInts(&cycleTime, 1);
    int32_t flag = 0;
    if (definition.FindKey("transparent") && definition.ReadInts(&flag, 1)) transparent = flag != 0;
    if (definition.FindKey("alphaimage")) definition.ReadString(&alphaImageFile);
    if (definition.FindKey("FrameRate")) definition.ReadFloats(&frameRate, 1);
}

VXEntity2DGUIAnimSpriteType::~VXEntity2DGUIAnimSpriteType() {
    UnloadResources();
}

// The maps are not matched to the frames here. GetAlphaMap checks each one against its frame on
// every call, so a wrong map only costs that frame its mask.
void VXEntity2DGUIAnimSpriteType::LoadTypeResources() {
    if (VXResourceCache* cache = VXGetResourceCache()) {
        imageList = cache->HoldImageList(imageListFile, dither ? VXLOAD_DITHER : 0u);
    }
    if (!alphaImageFile.empty()) alphaMaps = VXReadAlphaMapList(alphaImageFile);
}

void VXEntity2DGUIAnimSpriteType::UnloadTypeResources() {
    imageList.reset();
    alphaMaps.clear();
}

// Follows the same flow as the plain sprite's ChangeImage: it always returns true and falls back
// to the definition's list when the new one yields none.
bool VXEntity2DGUIAnimSpriteType::ChangeImage(const std::string& fileName) {
    if (fileName == imageListFile) return true;
    UnloadResources();
    imageListFile = fileName;
    LoadResources(false);
    if (imageList == nullptr) {
        imageListFile = definitionImageListFile;
        LoadResources(true);
    }
    return true;
}

int32_t VXEntity2DGUIAnimSpriteType::GetFrameCount() const {
    return imageList != nullptr ? imageList->GetFrameCount() : 0;
}

// GetFrameCount is 0 without a list, so this check also keeps imageList from being read while it
// is null. Example: with 4 frames, frame 4 gives -1.
int32_t VXEntity2DGUIAnimSpriteType::GetFrameId(uint32_t frame) const {
    if (frame >= static_cast<uint32_t>(GetFrameCount())) return -1;
    return imageList->imageIds[frame];
}

uint32_t VXEntity2DGUIAnimSpriteType::GetFrameWidth(uint32_t frame) const {
    if (frame >= static_cast<uint32_t>(GetFrameCount())) return 0;
    return imageList->widths[frame];
}

uint32_t VXEntity2DGUIAnimSpriteType::GetFrameHeight(uint32_t frame) const {
    if (frame >= static_cast<uint32_t>(GetFrameCount())) return 0;
    return imageList->heights[frame];
}

// A map list shorter than the frame list leaves the later frames unmasked.
const VXBitmap* VXEntity2DGUIAnimSpriteType::GetAlphaMap(uint32_t frame) const {
    if (frame >= alphaMaps.size()) return nullptr;
    const VXBitmap& map = alphaMaps[frame];
    // A map the masked drawing would refuse is no map: the frame draws plainly instead of failing.
    if (map.bitsPerPixel != 8 || map.width != GetFrameWidth(frame) || map.height != GetFrameHeight(frame)) {
        return nullptr;
    }
    return &map;
}

// A loaded list with no frames counts as no image.
bool VXEntity2DGUIAnimSprite::EnsureImage() {
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    if (animType == nullptr) return false;
    if (animType->GetImageList() == nullptr) animType->LoadResources(false);
    return animType->GetFrameCount() > 0;
}

// Invalidating before and after covers both the old and the new frame's rectangle, and frameTime
// restarts at the start of the chosen frame. Example: with 5 frames, 9 gives frame 4 and frameTime
// 4.0. With no frames, every value gives 0.
void VXEntity2DGUIAnimSprite::SetFrame(uint32_t value) {
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    const int32_t count = animType != nullptr ? animType->GetFrameCount() : 0;
    const uint32_t last = count > 0 ? static_cast<uint32_t>(count - 1) : 0;
    Invalidate();
    frame = std::min(value, last);
    frameTime = static_cast<float>(frame);
    Invalidate();
}

// The frame case loads the list first. Otherwise an unloaded list counts 0 frames and SetFrame
// would clamp every value to 0.
bool VXEntity2DGUIAnimSprite::SetUInt(int32_t id, uint32_t value) {
    switch (id) {
    case kPropertyFrame:
        EnsureImage();
        SetFrame(value);
        return true;
    case kPropertyPlaying:
        playing = value != 0;
        return false;
    default:
        return VXEntity2DGUIElement::SetUInt(id, value);
    }
}

bool VXEntity2DGUIAnimSprite::SetString(int32_t id, const std::string& value) {
    if (id != kPropertyImageFile) return VXEntity2DGUIElement::SetString(id, value);
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    if (animType == nullptr) return false;
    if (value == animType->GetImageFile()) return true;
    Invalidate();
    animType->ChangeImage(value);
    // The new list may hold fewer frames.
    const int32_t count = animType->GetFrameCount();
    // SetFrame(frame) clamps the index again to the new last frame: frame 7 on a 3-frame list
    // becomes 2. With no frames the index is left for Draw to reset.
    if (count > 0 && frame >= static_cast<uint32_t>(count)) SetFrame(frame);
    Invalidate();
    return true;
}

// Width and height are the current frame's. The frame case returns the stored index unchanged.
bool VXEntity2DGUIAnimSprite::GetUInt(int32_t id, uint32_t* out) {
    switch (id) {
    case kPropertyImageWidth:
    case kPropertyImageHeight:
    case kPropertyFrame: {
        EnsureImage();
        VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
        uint32_t value = frame;
        if (id != kPropertyFrame) {
            value = animType == nullptr         ? 0
                    : id == kPropertyImageWidth ? animType->GetFrameWidth(frame)
                                                : animType->GetFrameHeight(frame);
        }
        if (out != nullptr) *out = value;
        return true;
    }
    default:
        return VXEntity2DGUIElement::GetUInt(id, out);
    }
}

// Frames advance only while the sprite is playing, enabled and visible, and the base Update runs
// in every case. Example: a rate of 10 over 250 ms adds 2.5. With 4 frames, frameTime 3.0 becomes
// 5.5, wraps to 1.5 and shows frame 1.
bool VXEntity2DGUIAnimSprite::Update(float elapsedMs) {
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    if (playing && !disabled && visible && animType != nullptr) {
        frameTime += elapsedMs / 1000.0f * animType->GetFrameRate();
        const int32_t count = animType->GetFrameCount();
        if (count > 0) {
            // A non-finite sum, such as one from a non-finite elapsed time, restarts at 0. fmod
            // keeps the value within one cycle.
            frameTime = std::isfinite(frameTime) ? std::fmod(frameTime, static_cast<float>(count)) : 0.0f;
            // A negative rate plays backwards and wraps from the first frame to the last.
            if (frameTime < 0.0f) frameTime += static_cast<float>(count);
            const uint32_t next =
                std::min(static_cast<uint32_t>(frameTime), static_cast<uint32_t>(count - 1));
            if (next != frame) {
                Invalidate();
                frame = next;
                Invalidate();
            }
        }
    }
    return VXEntity2DGUIElement::Update(elapsedMs);
}

// Anim sprites have no flipped drawing. Fading wins over the frame's alpha map, and the map path
// takes no transparency flag.
int32_t VXEntity2DGUIAnimSprite::DrawOnce() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    if (screen == nullptr || animType == nullptr) return 0;
    const int32_t id = animType->GetFrameId(frame);
    const int32_t left = x + animType->GetXOffset();
    const int32_t top = y + animType->GetYOffset();
    if (alpha < 255) return screen->DrawImageAlpha(id, left, top, 0, 0, -1, -1, alpha, true);
    if (const VXBitmap* map = animType->GetAlphaMap(frame)) {
        return screen->DrawImageMasked(id, left, top, 0, 0, -1, -1, map);
    }
    return screen->DrawImage(id, left, top, 0, 0, -1, -1, animType->IsTransparent());
}

bool VXEntity2DGUIAnimSprite::Draw() {
    if (!EnsureImage()) return false;
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    // An index past the end, as left after a list with fewer frames was loaded, restarts at 0.
    if (frame >= static_cast<uint32_t>(animType->GetFrameCount())) frame = 0;
    width = static_cast<int32_t>(animType->GetFrameWidth(frame));
    height = static_cast<int32_t>(animType->GetFrameHeight(frame));
    if (!visible) return true;
    // A frame the list could not convert has no picture; retrying would only read the file again.
    if (animType->GetFrameId(frame) < 0) return true;
    if (DrawOnce() != 1) {
        animType->LoadResources(true);
        Invalidate();
        // The reload may bring fewer frames, so the retry only draws a frame that still exists.
        if (animType->GetFrameCount() > static_cast<int32_t>(frame)) DrawOnce();
    }
    return true;
}

bool VXEntity2DGUIAnimSprite::Click(const VXPoint& point) {
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    const int32_t left = x + (animType != nullptr ? animType->GetXOffset() : 0);
    const int32_t top = y + (animType != nullptr ? animType->GetYOffset() : 0);
    return left <= point.x && point.x <= left + width && top <= point.y && point.y <= top + height;
}

// Uses the current frame's size, which is why a frame change invalidates once before it and once
// after.
void VXEntity2DGUIAnimSprite::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUIAnimSpriteType* animType = GetAnimType();
    if (screen == nullptr || animType == nullptr || animType->GetFrameCount() == 0) return;
    VXRect rect;
    rect.left = x + animType->GetXOffset();
    rect.top = y + animType->GetYOffset();
    rect.right = rect.left + static_cast<int32_t>(animType->GetFrameWidth(frame));
    rect.bottom = rect.top + static_cast<int32_t>(animType->GetFrameHeight(frame));
    screen->AddDirtyRect(rect, false);
}
