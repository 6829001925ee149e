/*
 * Loads one image per sprite type, with an optional 8-bit alpha map, and draws it for each sprite
 * element. The type reads its keys once. LoadTypeResources then takes the image from the resource
 * cache and reads the map from a file. Sprites reach the image only through their type and load it
 * on demand in EnsureImage. Draw copies the image size into the element, and DrawOnce picks
 * flipped, faded, masked or plain drawing. Invalidate marks the image rectangle, so callers
 * invalidate before and after any change to the picture.
 */
#include "gui/sprite.h"

#include "base/globals.h"
#include "entity/definition.h"
#include "files/file.h"
#include "files/file_system.h"
#include "render/image_formats.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

std::unique_ptr<VXBitmap> VXReadAlphaMap(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    VXFileHandle file = VXOpenForReading(fileName);
    if (!file) return nullptr;
    auto map = std::make_unique<VXBitmap>();
    const bool read = LoadBitmapFile(*file, *map, 0);
    // Only an 8-bit picture can serve as per-pixel alpha.
    if (!read || map->bitsPerPixel != 8) return nullptr;
    return map;
}

std::vector<VXBitmap> VXReadAlphaMapList(const std::string& fileName) {
    std::vector<VXBitmap> maps;
    if (fileName.empty()) return maps;
    VXFileHandle file = VXOpenForReading(fileName);
    if (!file) return maps;
    uint32_t count = 0;
    // When the read fails the list is cleared, so the caller gets either the whole list or
    // nothing, whatever LoadImageList left behind.
    if (!LoadImageList(*file, count, maps, 0)) maps.clear();
    for (VXBitmap& map : maps) {
        // Replacing the entry instead of erasing it keeps entry i paired with frame i. Users still
        // check each entry's depth and size before drawing through it.
        if (map.bitsPerPixel != 8) map = VXBitmap();
    }
    return maps;
}

// Every key is optional and a missing one keeps the member's default. A flag only changes when an
// integer could be read, and nonzero means true.
VXEntity2DGUISpriteType::VXEntity2DGUISpriteType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    if (definition.FindKey("image")) definition.ReadString(&imageFile);
    // Copied right after reading, so it holds the definition's file, or empty without the key.
    // ChangeImage falls back to this and not to the file that was current before.
    definitionImageFile = imageFile;
    if (definition.FindKey("alphaimage")) definition.ReadString(&alphaImageFile);
    if (definition.FindKey("xoffset")) definition.ReadInts(&xOffset, 1);
    if (definition.FindKey("yoffset")) definition.ReadInts(&yOffset, 1);
    int32_t flag = 0;
    if (definition.FindKey("transparent") && definition.ReadInts(&flag, 1)) transparent = flag != 0;
}

VXEntity2DGUISpriteType::~VXEntity2DGUISpriteType() {
    UnloadResources();
}

// Without a resource cache the handle is left as it was. The map is only checked when both it and
// the image exist, so it survives unchecked if the image failed to load.
void VXEntity2DGUISpriteType::LoadTypeResources() {
    if (VXResourceCache* cache = VXGetResourceCache()) {
        image = cache->HoldImage(imageFile, dither ? VXLOAD_DITHER : 0u);
    }
    if (!alphaImageFile.empty()) {
        alphaMap = VXReadAlphaMap(alphaImageFile);
        // A map of another size could never be drawn through and would only make every draw fail.
        if (alphaMap != nullptr && image != nullptr &&
            (alphaMap->width != image->width || alphaMap->height != image->height)) {
            alphaMap.reset();
        }
    }
}

void VXEntity2DGUISpriteType::UnloadTypeResources() {
    image.reset();
    alphaMap.reset();
}

// Every path returns true, so compare GetImageFile afterwards to learn whether the new file was
// taken. Example: after changing to b, asking for a missing c ends on the definition's file, not
// on b.
bool VXEntity2DGUISpriteType::ChangeImage(const std::string& fileName) {
    if (fileName == imageFile) return true;
    UnloadResources();
    imageFile = fileName;
    LoadResources(false);
    if (image == nullptr) {
        imageFile = definitionImageFile;
        LoadResources(true);
    }
    return true;
}

int32_t VXEntity2DGUISpriteType::GetImageId() const {
    return image != nullptr ? image->imageId : -1;
}

uint32_t VXEntity2DGUISpriteType::GetImageWidth() const {
    return image != nullptr ? image->width : 0;
}

uint32_t VXEntity2DGUISpriteType::GetImageHeight() const {
    return image != nullptr ? image->height : 0;
}

VXEntity2DGUISprite::VXEntity2DGUISprite(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}

// The image lives on the type, so one sprite's load serves every sprite of that type.
bool VXEntity2DGUISprite::EnsureImage() {
    VXEntity2DGUISpriteType* spriteType = GetSpriteType();
    if (spriteType == nullptr) return false;
    if (spriteType->GetImage() == nullptr) spriteType->LoadResources(false);
    return spriteType->GetImage() != nullptr;
}

// Refresh fails without an image, since Invalidate would mark nothing then. Flipping only stores
// the flag, which takes effect from the next Draw.
bool VXEntity2DGUISprite::SetUInt(int32_t id, uint32_t value) {
    switch (id) {
    case kPropertyRefresh:
        if (GetSpriteType() == nullptr || GetSpriteType()->GetImage() == nullptr) return false;
        Invalidate();
        Invalidate();
        return true;
    case kPropertyFlipped:
        flipped = value != 0;
        return false;
    default:
        return VXEntity2DGUIElement::SetUInt(id, value);
    }
}

bool VXEntity2DGUISprite::SetString(int32_t id, const std::string& value) {
    if (id != kPropertyImageFile) return VXEntity2DGUIElement::SetString(id, value);
    VXEntity2DGUISpriteType* spriteType = GetSpriteType();
    if (spriteType == nullptr) return false;
    if (value == spriteType->GetImageFile()) return true;
    Invalidate(); // the old picture's area, which the new one may not cover
    spriteType->ChangeImage(value);
    Invalidate();
    return true;
}

// EnsureImage runs first, so width and height are the image's even before the first Draw. Without
// an image they read 0, yet the call still returns true.
bool VXEntity2DGUISprite::GetUInt(int32_t id, uint32_t* out) {
    switch (id) {
    case kPropertyImageWidth:
    case kPropertyImageHeight:
    case kPropertyFlipped: {
        EnsureImage();
        VXEntity2DGUISpriteType* spriteType = GetSpriteType();
        uint32_t value = 0;
        if (id == kPropertyFlipped) {
            value = flipped ? 1u : 0u;
        } else if (spriteType != nullptr) {
            value = id == kPropertyImageWidth ? spriteType->GetImageWidth() : spriteType->GetImageHeight();
        }
        if (out != nullptr) *out = value;
        return true;
    }
    default:
        return VXEntity2DGUIElement::GetUInt(id, out);
    }
}

// Flipped wins over fading and the alpha map, so a flipped sprite with alpha 128 is drawn flipped
// and unfaded. Fading wins over the map. Returning 0 when there is no screen or type sends Draw
// down its retry path.
int32_t VXEntity2DGUISprite::DrawOnce() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUISpriteType* spriteType = GetSpriteType();
    if (screen == nullptr || spriteType == nullptr) return 0;
    const int32_t id = spriteType->GetImageId();
    const int32_t left = x + spriteType->GetXOffset();
    const int32_t top = y + spriteType->GetYOffset();
    const bool transparent = spriteType->IsTransparent();
    if (flipped) return screen->DrawImageFlipped(id, left, top, 0, 0, -1, -1, transparent);
    if (alpha < 255) return screen->DrawImageAlpha(id, left, top, 0, 0, -1, -1, alpha, transparent);
    if (const VXBitmap* map = spriteType->GetAlphaMap()) {
        return screen->DrawImageMasked(id, left, top, 0, 0, -1, -1, map);
    }
    return screen->DrawImage(id, left, top, 0, 0, -1, -1, transparent);
}

// Returns false only when there is still no image. Width and height are taken before the
// visibility check, so a hidden sprite still reports and hit-tests its real size.
bool VXEntity2DGUISprite::Draw() {
    if (!EnsureImage()) return false;
    VXEntity2DGUISpriteType* spriteType = GetSpriteType();
    width = static_cast<int32_t>(spriteType->GetImageWidth());
    height = static_cast<int32_t>(spriteType->GetImageHeight());
    if (!visible) return true;
    if (DrawOnce() != 1) {
        // The screen lost its images (a display change): read them again and retry once.
        spriteType->LoadResources(true);
        Invalidate();
        if (spriteType->GetImage() != nullptr) DrawOnce();
    }
    return true;
}

// Both bounds are inclusive and use the width and height set by the last Draw. A sprite 10 pixels
// wide at left 0 takes clicks at x 0 through 10.
bool VXEntity2DGUISprite::Click(const VXPoint& point) {
    VXEntity2DGUISpriteType* spriteType = GetSpriteType();
    const int32_t left = x + (spriteType != nullptr ? spriteType->GetXOffset() : 0);
    const int32_t top = y + (spriteType != nullptr ? spriteType->GetYOffset() : 0);
    return left <= point.x && point.x <= left + width && top <= point.y && point.y <= top + height;
}

// The rectangle comes from the image size rather than the element's width and height, so it is
// right even before the first Draw. Without an image nothing is marked.
void VXEntity2DGUISprite::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUISpriteType* spriteType = GetSpriteType();
    if (screen == nullptr || spriteType == nullptr || spriteType->GetImage() == nullptr) return;
    VXRect rect;
    rect.left = x + spriteType->GetXOffset();
    rect.top = y + spriteType->GetYOffset();
    rect.right = rect.left + static_cast<int32_t>(spriteType->GetImageWidth());
    rect.bottom = rect.top + static_cast<int32_t>(spriteType->GetImageHeight());
    screen->AddDirtyRect(rect, false);
}
