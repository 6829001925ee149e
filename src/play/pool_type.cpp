/*
 * Loads and draws the shared parts of a pool. The type reads its picture size from the definition.
 * On loading it allocates a 16-bit picture of that size and fills its 256-entry colour table from
 * the palette file, over built-in fallbacks. The element takes its size from the type and draws
 * the picture at its own position.
 */
#include "play/pool_type.h"

#include <algorithm>
#include <utility>

#include "base/globals.h"
#include "entity/definition.h"
#include "files/file_system.h"
#include "render/image_formats.h"
#include "render/screen.h"

MQEntityPoolType::MQEntityPoolType(VXEntityDefinition& definition, std::string paletteFile)
    : VXEntity2DGUIElementType(definition), paletteFile(std::move(paletteFile)) {
    if (definition.FindKey("Width")) definition.ReadInts(&width, 1);
    if (definition.FindKey("Height")) definition.ReadInts(&height, 1);
    // A negative size from the definition becomes 0, and DrawBitmap later refuses to draw at that
    // size.
    width = std::max(width, 0);
    height = std::max(height, 0);
}

std::array<uint16_t, 256> MQEntityPoolType::ScreenColours(const VXPixelFormat& format) const {
    std::array<uint16_t, 256> pixels{};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint16_t>(format.Pack(colours[i].red, colours[i].green, colours[i].blue));
    return pixels;
}

void MQEntityPoolType::LoadTypeResources() {
    VXAllocateBitmap(bitmap, 16, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // The fallbacks go in first, so every entry the file does not supply still has a colour.
    for (int32_t i = 0; i < 256; ++i) colours[static_cast<size_t>(i)] = FallbackColour(i);
    // A refused file leaves the table as it is, a short one only its first entries replaced.
    if (VXFileHandle file = VXOpenForReading(paletteFile)) ReadPaletteFile(*file, colours.data(), 256);
    // The file's fourth byte is a flag, not an opacity.
    for (VXBitmapPaletteEntry& entry : colours) entry.alpha = 255;
}

void MQEntityPoolType::UnloadTypeResources() {
    bitmap = VXBitmap();
}

MQEntityPool::MQEntityPool(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    visible = false;
    // Without a pool type, the element keeps its default size and DrawBitmap returns without
    // drawing.
    if (MQEntityPoolType* poolType = GetPoolType()) {
        poolType->LoadResources(false);
        width = poolType->GetWidth();
        height = poolType->GetHeight();
    }
}

void MQEntityPool::DrawBitmap(bool transparent) {
    VXScreen2D* screen = VXGetScreen();
    MQEntityPoolType* poolType = GetPoolType();
    if (screen == nullptr || poolType == nullptr || width <= 0 || height <= 0) return;
    screen->AddDirtyRect({x, x + width, y, y + height}, false);
    screen->DrawBitmap(poolType->GetBitmap(), x, y, 0, 0, -1, -1, transparent);
}
