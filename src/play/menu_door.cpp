/*
 * Drives a door picture that slides down over its area and back up again. The type reads the
 * "image" key and holds that picture from the resource cache while its resources are loaded, and
 * each door takes its size from it. Close and Open only set the starting speed, offset and state
 * and mark the area. Update moves the offset each tick and settles the state, and Draw shows the
 * strip of picture that the offset selects.
 */
#include "play/menu_door.h"

#include <algorithm>

#include "base/globals.h"
#include "entity/definition.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

MQEntityMenuDoorType::MQEntityMenuDoorType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    if (definition.FindKey("image")) definition.ReadString(&imageFile);
}

MQEntityMenuDoorType::~MQEntityMenuDoorType() {
    UnloadResources();
}

void MQEntityMenuDoorType::LoadTypeResources() {
    if (VXResourceCache* cache = VXGetResourceCache()) image = cache->HoldImage(imageFile, 0);
}

void MQEntityMenuDoorType::UnloadTypeResources() {
    image.reset();
}

uint32_t MQEntityMenuDoorType::GetImageWidth() const {
    return image != nullptr ? image->width : 0;
}

uint32_t MQEntityMenuDoorType::GetImageHeight() const {
    return image != nullptr ? image->height : 0;
}

MQEntityMenuDoor::MQEntityMenuDoor(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    if (MQEntityMenuDoorType* doorType = GetDoorType()) {
        doorType->LoadResources(false);
        width = static_cast<int32_t>(doorType->GetImageWidth());
        height = static_cast<int32_t>(doorType->GetImageHeight());
    }
}

void MQEntityMenuDoor::Close() {
    speed = kCloseStartSpeed;
    offset = 0.0f;
    state = kClosing;
    Invalidate();
}

void MQEntityMenuDoor::Open() {
    speed = 0.0f;
    state = kOpening;
    // Opening starts fully down and at rest. Without a type the offset is 0, so the next Update
    // finishes at once.
    offset = GetDoorType() != nullptr ? static_cast<float>(GetDoorType()->GetImageHeight()) : 0.0f;
    Invalidate();
}

bool MQEntityMenuDoor::Update(float elapsedMs) {
    MQEntityMenuDoorType* doorType = GetDoorType();
    if (doorType != nullptr) doorType->LoadResources(false);
    const uint32_t imageHeight = doorType != nullptr ? doorType->GetImageHeight() : 0;
    if (state == kClosing) {
        // Speed grows by kCloseAcceleration times the step, after the move. At 16 ms steps the
        // first tick shows 1.6 rows and leaves the speed at 0.132.
        offset += speed * elapsedMs;
        speed += elapsedMs * kCloseAcceleration;
        // Compared as unsigned: an offset that truncates below zero counts as fully down too.
        if (static_cast<uint32_t>(static_cast<int64_t>(offset)) >= imageHeight) state = kClosed;
        Invalidate();
    } else if (state == kOpening) {
        offset -= speed * elapsedMs;
        // Speed starts at 0, so the first tick of opening does not move. At 16 ms steps it then
        // gains 0.0048 per tick.
        speed += elapsedMs * kOpenAcceleration;
        if (offset <= 0.0f) state = kOpen;
        // Also on the last step: the strip drawn before must be repainted without the door.
        Invalidate();
    }
    return VXEntity2DGUIElement::Update(elapsedMs);
}

int32_t MQEntityMenuDoor::ShownRows() const {
    const auto imageHeight = static_cast<int32_t>(GetDoorType()->GetImageHeight());
    // The float is clamped before the cast, so an offset left past the picture by the last closing
    // step cannot overflow int32. The result stays within 0 ... imageHeight. Draw calls this only
    // after checking the type.
    return std::clamp(static_cast<int32_t>(std::clamp(offset, 0.0f, 65536.0f)), 0, imageHeight);
}

bool MQEntityMenuDoor::Draw() {
    VXScreen2D* screen = VXGetScreen();
    MQEntityMenuDoorType* doorType = GetDoorType();
    if (screen == nullptr || doorType == nullptr || doorType->GetImage() == nullptr) return false;
    const int32_t id = doorType->GetImage()->imageId;
    const auto imageHeight = static_cast<int32_t>(doorType->GetImageHeight());
    if (state == kClosed) return screen->DrawImage(id, x, y, 0, 0, -1, -1, true) == 1;
    if (state == kClosing || state == kOpening) {
        // The lower edge of the picture shows first, so the door comes down from above.
        const int32_t rows = ShownRows();
        if (rows <= 0) return true;
        // Source rows start at imageHeight - rows. With a 200-row picture and 50 rows showing,
        // rows 150..199 are drawn at y..y+49.
        return screen->DrawImage(id, x, y, 0, imageHeight - rows, -1, rows, true) == 1;
    }
    return true;
}

void MQEntityMenuDoor::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    MQEntityMenuDoorType* doorType = GetDoorType();
    if (screen == nullptr || doorType == nullptr) return;
    width = static_cast<int32_t>(doorType->GetImageWidth());
    height = static_cast<int32_t>(doorType->GetImageHeight());
    if (width <= 0 || height <= 0) return;
    screen->AddDirtyRect({x, x + width, y, y + height}, false);
}
