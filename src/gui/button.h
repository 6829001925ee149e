#pragma once
// A clickable element drawn from up to four image entities (normal, pressed, highlighted, disabled) with
// three sounds (mouse enters, click, press). Scenes detect clicks by calling Click from their mouse
// handlers. The image entities and sounds belong to the type and are shared by all its buttons.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "entity/definition.h"
#include "gui/element.h"
#include "resources/resource_cache.h"

class VXEntity2DGUIButton;

class VXEntity2DGUIButtonType : public VXEntityTypeOf<VXEntity2DGUIButton, VXEntity2DGUIElementType> {
public:
    enum Image { kMainImage = 0, kDownImage, kHighlightImage, kDisabledImage, kImageCount };
    enum Sound { kContentSound = 0, kClickSound, kDownSound, kSoundCount };

    explicit VXEntity2DGUIButtonType(VXEntityDefinition& definition);
    ~VXEntity2DGUIButtonType() override;

    bool IsA(uint32_t classCode) override;

    // Null when the reference is missing, names nothing or the type is not loaded.
    VXEntity2DGUIElement* GetImage(Image which) const { return images[which].get(); }
    bool IsHighlightAsFrame() const { return highlightAsFrame; }
    // Starts one playback of the sound that ends by itself; false when it is not loaded or cannot play.
    bool PlaySound(Sound which);

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

private:
    std::array<VXEntityRef, kImageCount> imageRefs;                        // "MainImageEnt" ...
    std::array<std::unique_ptr<VXEntity2DGUIElement>, kImageCount> images; // made by the load
    bool highlightAsFrame = true;                                          // "HighlightAsFrame"
    std::array<std::string, kSoundCount> soundFiles;                       // "ContentSound" ...
    std::array<VXSoundHandle, kSoundCount> sounds;                         // while loaded
};

class VXEntity2DGUIButton : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kPropertyStuckDown = 2305;

    explicit VXEntity2DGUIButton(VXEntityBaseType* type);

    bool SetUInt(int32_t id, uint32_t value) override;
    bool GetUInt(int32_t id, uint32_t* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    void SetPos(const VXPoint& point) override;
    bool Click(const VXPoint& point) override;
    bool IsOver(const VXPoint& point) override;
    void Invalidate() override;

    // Hovered with the left mouse button held, or stuck down.
    bool IsPressed() const;
    bool IsHovered() const { return hovered; }
    bool IsStuckDown() const { return stuckDown; }
    // A toggle button keeps its state buttons from showing tooltips of their own.
    void ResetHoverTime() { hoverTime = 0.0f; }
    VXEntity2DGUIButtonType* GetButtonType() const { return static_cast<VXEntity2DGUIButtonType*>(type); }

private:
    bool IsInsideHit(const VXPoint& point) const;
    // Moves the image to the button, gives it the button's alpha and draws it; false without an image.
    bool DrawImage(VXEntity2DGUIElement* image);
    void InvalidateImage(VXEntity2DGUIElement* image);

    VXRect hit;                    // from the main image's size at the last update
    bool hovered = false;          // the mouse is strictly inside the hit rectangle
    bool changed = false;          // hovering changed since the highlight was last invalidated
    bool stuckDown = false;        // shows the down image while not hovered
    bool hoverSoundPlayed = false; // once per entry
    bool downSoundPlayed = false;  // once per entry
};
