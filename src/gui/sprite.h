#pragma once
// "sprite": one image from the resource cache, drawn at the element position plus an offset, optionally
// flipped, faded or blended through an 8-bit alpha map. The type holds the image, so every sprite of one
// type shares it, and changing the image (property 771) changes it for all of them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/element.h"
#include "render/types.h"
#include "resources/resource_cache.h"

class VXEntity2DGUISprite;

// Reads an 8-bit alpha map through the current file system; null when it cannot be opened or read.
std::unique_ptr<VXBitmap> VXReadAlphaMap(const std::string& fileName);
// Reads an image list of per-frame alpha maps. Pictures that are not 8-bit are left empty so the indices
// still match the frames; empty when the list cannot be opened or read.
std::vector<VXBitmap> VXReadAlphaMapList(const std::string& fileName);

class VXEntity2DGUISpriteType : public VXEntityTypeOf<VXEntity2DGUISprite, VXEntity2DGUIElementType> {
public:
    explicit VXEntity2DGUISpriteType(VXEntityDefinition& definition);
    ~VXEntity2DGUISpriteType() override;

    // Takes a new image file for every sprite of this type; falls back to the definition's file when the
    // new one yields no image. True also when the file is the current one (then nothing happens).
    bool ChangeImage(const std::string& fileName);

    VXImageEntry* GetImage() const { return image.get(); }
    // The image's screen id, or -1 while none is loaded.
    int32_t GetImageId() const;
    uint32_t GetImageWidth() const;
    uint32_t GetImageHeight() const;
    const VXBitmap* GetAlphaMap() const { return alphaMap.get(); }
    const std::string& GetImageFile() const { return imageFile; }
    bool IsTransparent() const { return transparent; }
    int32_t GetXOffset() const { return xOffset; }
    int32_t GetYOffset() const { return yOffset; }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

    std::string imageFile;              // "image"; changed by ChangeImage
    std::string definitionImageFile;    // "image" as read; the fallback of ChangeImage
    VXImageHandle image;                // while loaded; empty until loaded
    std::string alphaImageFile;         // "alphaimage"; empty: no alpha map
    std::unique_ptr<VXBitmap> alphaMap; // owned; null without a usable map
    bool transparent = false;           // "transparent": pixel value 0 is not drawn
    int32_t xOffset = 0;                // "xoffset": drawing offset from the element position
    int32_t yOffset = 0;                // "yoffset"
};

class VXEntity2DGUISprite : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kPropertyImageWidth = 769;
    static constexpr int32_t kPropertyImageHeight = 770;
    static constexpr int32_t kPropertyImageFile = 771;
    static constexpr int32_t kPropertyRefresh = 772;
    static constexpr int32_t kPropertyFlipped = 773;

    explicit VXEntity2DGUISprite(VXEntityBaseType* type);

    bool SetUInt(int32_t id, uint32_t value) override;
    bool SetString(int32_t id, const std::string& value) override;
    bool GetUInt(int32_t id, uint32_t* out) override;
    bool Draw() override;
    bool Click(const VXPoint& point) override;
    void Invalidate() override;

    bool IsFlipped() const { return flipped; }
    void SetFlipped(bool flip) { flipped = flip; }
    VXEntity2DGUISpriteType* GetSpriteType() const { return static_cast<VXEntity2DGUISpriteType*>(type); }

protected:
    // Loads the type when its image is missing; false when there still is none.
    bool EnsureImage();
    // One drawing call of the whole image the way the sprite's state asks for; the screen's result.
    virtual int32_t DrawOnce();

    bool flipped = false; // drawn upside down
};
