/*
 * Burns the Action-mode pool's flames. Each update fills part of the shared heat grid with fractal
 * noise taken at the pool's time. Every third update (and the first) the grid is painted into the
 * type's 16-bit bitmap, and Draw shows that bitmap. phase records which slice of rows was filled
 * last, so the costly noise is spread over three updates.
 */
#include "play/fire_pool.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/globals.h"
#include "game/options.h"
#include "play/noise.h"
#include "render/screen.h"

namespace {

// Where the three slices of rows begin; the last one runs to the bottom.
constexpr int32_t kSecondSlice = 45;
constexpr int32_t kThirdSlice = 70;
// Noise coordinates per column and per row; the row coordinate also sets how far apart
// neighbouring rows' heat drifts.
constexpr float kColumnScale = 0.02841f;
constexpr float kRowScale = 0.106818f;

} // namespace

MQEntityFirePoolType::MQEntityFirePoolType(VXEntityDefinition& definition)
    : MQEntityPoolTypeOf(definition, kPaletteFile) {}

// Colour i of a missing palette: pure blue, from 128 at i = 0 up to 255 at i = 255.
VXBitmapPaletteEntry MQEntityFirePoolType::FallbackColour(int32_t i) const {
    return {0, 0, static_cast<uint8_t>(128 + i / 2), 255};
}

MQEntityFirePool::MQEntityFirePool(VXEntityBaseType* type) : MQEntityPool(type) {
    MQSeedNoise();
}

bool MQEntityFirePool::Update(float elapsedMs) {
    MQEntityFirePoolType* fireType = GetFireType();
    if (!visible || fireType == nullptr) return VXEntity2DGUIElement::Update(elapsedMs);
    // Loaded before the grid's size is read, since the sizes and the cells come from the loaded
    // type.
    fireType->LoadResources(false);
    const int32_t rows = fireType->GetHeight();
    // From phase 0 it fills rows kFirstRow to the bottom and paints, then goes to 1. Phase 1 fills
    // rows 20-44, phase 2 fills 45-69, and phase 3 falls into the default branch to fill the rest
    // and paint, which brings it back to 1.
    switch (phase) {
    case 1:
        ComputeRows(MQEntityFirePoolType::kFirstRow, kSecondSlice);
        phase = 2;
        break;
    case 2:
        ComputeRows(kSecondSlice, kThirdSlice);
        phase = 3;
        break;
    default: // 0, the first update, does all three slices at once
        if (phase == 0) ComputeRows(MQEntityFirePoolType::kFirstRow, kThirdSlice);
        ComputeRows(kThirdSlice, rows);
        Render();
        phase = 1;
        break;
    }
    // The noise's time coordinate advances by 1 every 3000 ms, so the flames drift slowly.
    time += elapsedMs / 3000.0f;
    return VXEntity2DGUIElement::Update(elapsedMs);
}

void MQEntityFirePool::ComputeRows(int32_t first, int32_t end) {
    MQEntityFirePoolType* fireType = GetFireType();
    const int32_t octaves = MQGetOptions().firePoolOctaves;
    const int32_t columns = fireType->GetWidth();
    // Slices past the grid's last row are cut short, so a grid shorter than 70 rows is still safe.
    end = std::min(end, fireType->GetHeight());
    noiseRow.resize(static_cast<size_t>(columns));
    for (int32_t row = first; row < end; ++row) {
        MQFractalNoiseRow(noiseRow.data(), columns, kColumnScale, static_cast<float>(row) * kRowScale, time,
                          octaves);
        MQHeatCell* cells = &fireType->At(0, row);
        for (int32_t col = 0; col < columns; ++col)
            cells[col].heat = noiseRow[static_cast<size_t>(col)] * 196.0f + 128.0f;
    }
}

// Each cell paints heat / 32 pixels straight above its own; cells further down paint later and so cover
// the flames of the cells above them.
void MQEntityFirePool::Render() {
    MQEntityFirePoolType* fireType = GetFireType();
    VXScreen2D* screen = VXGetScreen();
    VXBitmap& bitmap = fireType->GetBitmap();
    const int32_t columns = fireType->GetWidth();
    const int32_t rows = fireType->GetHeight();
    if (bitmap.data.empty() || screen == nullptr) return;
    const std::array<uint16_t, 256> colours = fireType->ScreenColours(screen->GetPixelFormat());
    // Two bytes per pixel, so one bitmap row holds columns * 2 bytes.
    const auto rowBytes = static_cast<size_t>(columns) * 2;
    for (int32_t row = 0; row < std::min(rows, MQEntityFirePoolType::kFirstRow); ++row)
        std::memset(bitmap.Row(static_cast<uint32_t>(row)), 0, rowBytes);
    for (int32_t row = MQEntityFirePoolType::kFirstRow; row < rows; ++row) {
        const MQHeatCell* cells = &fireType->At(0, row);
        for (int32_t col = 0; col < columns; ++col) {
            const auto v = static_cast<int32_t>(cells[col].heat);
            // Heat outside 0-239 paints nothing. Below 32 the streak length v / 32 is 0, so cool
            // cells paint nothing either.
            if (v < 0 || v >= 240) continue;
            const uint16_t pixel = colours[static_cast<size_t>(v)];
            for (int32_t up = 1; up <= v / 32; ++up) {
                // v is at most 239, so a streak reaches at most 7 rows up. From kFirstRow (20)
                // that ends at row 13, never above the bitmap.
                uint8_t* at = bitmap.Row(static_cast<uint32_t>(row - up)) + static_cast<size_t>(col) * 2;
                at[0] = static_cast<uint8_t>(pixel & 0xFFu); // rows hold little-endian pixels
                at[1] = static_cast<uint8_t>(pixel >> 8);
            }
        }
    }
}

bool MQEntityFirePool::Draw() {
    DrawBitmap(true);
    return true;
}
