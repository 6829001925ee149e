#pragma once
// "MQMenuDoor": the curtain between the play scene's menu and a running game. Closing, the door drops
// over its area, lower edge first, accelerating; opening, it slides back up, slowly gathering speed.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/element.h"
#include "resources/resource_cache.h"

class MQEntityMenuDoor;

class MQEntityMenuDoorType : public VXEntityTypeOf<MQEntityMenuDoor, VXEntity2DGUIElementType> {
public:
    explicit MQEntityMenuDoorType(VXEntityDefinition& definition);
    ~MQEntityMenuDoorType() override;

    const std::string& GetImageFile() const { return imageFile; }
    VXImageEntry* GetImage() const { return image.get(); }
    // 0 while no picture is loaded, so a door without one closes and opens at once.
    uint32_t GetImageWidth() const;
    uint32_t GetImageHeight() const;

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

private:
    std::string imageFile; // "image"; empty when absent
    VXImageHandle image;   // while loaded
};

class MQEntityMenuDoor : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kOpen = 0;
    static constexpr int32_t kClosing = 1;
    static constexpr int32_t kClosed = 2;
    static constexpr int32_t kOpening = 3;
    static constexpr float kCloseStartSpeed = 0.1f;     // pixels per ms
    static constexpr float kCloseAcceleration = 0.002f; // pixels per ms, per ms
    static constexpr float kOpenAcceleration = 0.0003f;

    explicit MQEntityMenuDoor(VXEntityBaseType* type);

    void Close();
    void Open();
    int32_t GetState() const { return state; }

    bool Update(float elapsedMs) override;
    bool Draw() override;
    void Invalidate() override;

    float GetOffset() const { return offset; }
    float GetSpeed() const { return speed; }
    MQEntityMenuDoorType* GetDoorType() const { return static_cast<MQEntityMenuDoorType*>(type); }

private:
    // Rows of the picture showing, limited to the picture.
    int32_t ShownRows() const;

    int32_t state = kOpen;
    float offset = 0.0f; // rows of the picture showing
    float speed = 0.06f; // pixels per ms of the door's lower edge
};
