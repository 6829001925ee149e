#pragma once
// "animsprite": the frames of an image list played at a frame rate, each optionally blended through its
// own 8-bit alpha map. The type holds the list, so every anim sprite of one type shares it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/element.h"
#include "render/types.h"
#include "resources/resource_cache.h"

class VXEntity2DGUIAnimSprite;

class VXEntity2DGUIAnimSpriteType : public VXEntityTypeOf<VXEntity2DGUIAnimSprite, VXEntity2DGUIElementType> {
public:
    explicit VXEntity2DGUIAnimSpriteType(VXEntityDefinition& definition);
    ~VXEntity2DGUIAnimSpriteType() override;

    // Takes a new image list for every anim sprite of this type, falling back to the definition's one.
    bool ChangeImage(const std::string& fileName);

    VXImageListEntry* GetImageList() const { return imageList.get(); }
    int32_t GetFrameCount() const;
    // Screen id, width and height of a frame; -1 and 0 for a frame that is not there.
    int32_t GetFrameId(uint32_t frame) const;
    uint32_t GetFrameWidth(uint32_t frame) const;
    uint32_t GetFrameHeight(uint32_t frame) const;
    // The frame's alpha map, or null.
    const VXBitmap* GetAlphaMap(uint32_t frame) const;
    const std::string& GetImageFile() const { return imageListFile; }
    int32_t GetXOffset() const { return xOffset; }
    int32_t GetYOffset() const { return yOffset; }
    int32_t GetCycleTime() const { return cycleTime; }
    bool IsTransparent() const { return transparent; }
    float GetFrameRate() const { return frameRate; }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

    std::string imageListFile;           // "image"; changed by ChangeImage
    std::string definitionImageListFile; // "image" as read
    VXImageListHandle imageList;         // while loaded
    int32_t xOffset = 0;                 // "xoffset"
    int32_t yOffset = 0;                 // "yoffset"
    int32_t cycleTime = 0;               // "AnimCycleTime"; kept, not used
    bool transparent = false;            // "transparent"
    std::string alphaImageFile;          // "alphaimage": an image list of 8-bit maps, one per frame
    std::vector<VXBitmap> alphaMaps;     // owned; empty without maps
    float frameRate = 0.0f;              // "FrameRate", frames per second
};

class VXEntity2DGUIAnimSprite : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kPropertyImageWidth = 769;
    static constexpr int32_t kPropertyImageHeight = 770;
    static constexpr int32_t kPropertyImageFile = 771;
    static constexpr int32_t kPropertyFrame = 774;
    static constexpr int32_t kPropertyPlaying = 897;

    explicit VXEntity2DGUIAnimSprite(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}

    bool SetUInt(int32_t id, uint32_t value) override;
    bool SetString(int32_t id, const std::string& value) override;
    bool GetUInt(int32_t id, uint32_t* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    bool Click(const VXPoint& point) override;
    void Invalidate() override;

    uint32_t GetFrame() const { return frame; }
    // Clamped to the last frame.
    void SetFrame(uint32_t value);
    float GetFrameTime() const { return frameTime; }
    bool IsPlaying() const { return playing; }
    void SetPlaying(bool play) { playing = play; }
    VXEntity2DGUIAnimSpriteType* GetAnimType() const {
        return static_cast<VXEntity2DGUIAnimSpriteType*>(type);
    }

private:
    bool EnsureImage();
    int32_t DrawOnce();

    uint32_t frame = 0;     // the frame shown
    float frameTime = 0.0f; // position in frames; its integer part is the frame
    bool playing = true;
};
