#pragma once
// What the lava pool and the fire pool share: a Width x Height picture ("Width", "Height", 32 each by
// default) the pool paints into every frame, a table of 256 colours read from a palette file, and an
// element of the picture's size that starts hidden and draws the picture at its position.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/element.h"
#include "render/types.h"

class MQEntityPoolType : public VXEntity2DGUIElementType {
public:
    MQEntityPoolType(VXEntityDefinition& definition, std::string paletteFile);

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // Blue, green, red, alpha 255.
    const std::array<VXBitmapPaletteEntry, 256>& GetColours() const { return colours; }
    // 16 bits, in the screen's pixel format; empty until loaded.
    VXBitmap& GetBitmap() { return bitmap; }
    // The colour table in the screen's pixel format.
    std::array<uint16_t, 256> ScreenColours(const VXPixelFormat& format) const;

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;
    // Entry i when the palette file cannot be read.
    virtual VXBitmapPaletteEntry FallbackColour(int32_t i) const = 0;

private:
    std::string paletteFile;
    int32_t width = 32;
    int32_t height = 32;
    std::array<VXBitmapPaletteEntry, 256> colours{};
    VXBitmap bitmap;
};

// A pool type that keeps one Cell per picture pixel, rows from the top, sized with the picture.
template <typename Entity, typename Cell>
class MQEntityPoolTypeOf : public VXEntityTypeOf<Entity, MQEntityPoolType> {
public:
    MQEntityPoolTypeOf(VXEntityDefinition& definition, std::string paletteFile)
        : VXEntityTypeOf<Entity, MQEntityPoolType>(definition, std::move(paletteFile)) {}

    // Empty until loaded.
    std::vector<Cell>& GetCells() { return cells; }
    Cell& At(int32_t col, int32_t row) { return cells[static_cast<size_t>(row * this->GetWidth() + col)]; }

protected:
    void LoadTypeResources() override {
        MQEntityPoolType::LoadTypeResources();
        cells.assign(static_cast<size_t>(this->GetWidth()) * static_cast<size_t>(this->GetHeight()), Cell{});
    }
    void UnloadTypeResources() override {
        cells.clear();
        MQEntityPoolType::UnloadTypeResources();
    }

private:
    std::vector<Cell> cells;
};

class MQEntityPool : public VXEntity2DGUIElement {
public:
    explicit MQEntityPool(VXEntityBaseType* type);

protected:
    MQEntityPoolType* GetPoolType() const { return static_cast<MQEntityPoolType*>(type); }
    // Marks the element's rectangle for redraw and draws the picture there; with transparent, pixels of
    // value 0 leave the screen as it is.
    void DrawBitmap(bool transparent);
};
