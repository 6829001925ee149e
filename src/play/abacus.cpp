#include "play/abacus.h"

#include <algorithm>
#include <cmath>

#include "base/globals.h"
#include "entity/definition.h"
#include "gui/sprite.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

namespace {

constexpr float kBeadSpeed = 0.3f; // pixels per ms
constexpr float kMaxStep = 2.0f;   // pixels per collision test, so a bead never jumps a slot
constexpr uint32_t kCapacity = static_cast<uint32_t>(MQEntityAbacus::kRows * MQEntityAbacus::kSlots);

} // namespace

MQEntityAbacusType::MQEntityAbacusType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {}

MQEntityAbacusType::~MQEntityAbacusType() {
    UnloadResources();
}

void MQEntityAbacusType::LoadTypeResources() {
    if (VXResourceCache* cache = VXGetResourceCache()) {
        frame = cache->HoldImage(kFrameFile, 0);
        bead = cache->HoldImage(kBeadFile, 0);
    }
    alphaMap = VXReadAlphaMap(kAlphaFile);
    // A map of another size could never be drawn through: every frame would fail and reload.
    if (alphaMap != nullptr && frame != nullptr &&
        (alphaMap->width != frame->width || alphaMap->height != frame->height)) {
        alphaMap.reset();
    }
}

void MQEntityAbacusType::UnloadTypeResources() {
    frame.reset();
    bead.reset();
    alphaMap.reset();
}

MQEntityAbacus::MQEntityAbacus(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    MQEntityAbacusType* abacusType = GetAbacusType();
    if (abacusType == nullptr) return;
    abacusType->LoadResources(false);
    if (const VXImageEntry* frame = abacusType->GetFrame()) {
        width = static_cast<int32_t>(frame->width);
        height = static_cast<int32_t>(frame->height);
    }
}

uint32_t MQEntityAbacus::GetSlot(int32_t row, int32_t slot) const {
    if (row < 0 || row >= kRows || slot < 0 || slot >= kSlots) return kEmpty;
    return grid[static_cast<size_t>(row)][static_cast<size_t>(slot)];
}

void MQEntityAbacus::SetBeads(uint32_t count) {
    goal = count;
    for (auto& row : grid) row.fill(kEmpty);
    moving.clear();
    counted = 0;
    started = 0;
    // The grid holds 210 beads. A larger goal (a full board on Hard asks for 280) is shown at a scale:
    // each bead then stands for beadScale triangles, and beads slide in proportion to the jewels.
    beadScale = count > kCapacity ? (count + kCapacity - 1) / kCapacity : 1;
    beadTotal = (count + beadScale - 1) / beadScale;
    // Rows 0-4 take a sixth each (at least one), the last row the rest.
    std::array<uint32_t, kRows> perRow{};
    uint32_t left = beadTotal;
    for (int32_t row = 0; row < kRows - 1; ++row) {
        perRow[static_cast<size_t>(row)] = std::min(std::max(beadTotal / 6, 1u), left);
        left -= perRow[static_cast<size_t>(row)];
    }
    perRow[kRows - 1] = left;
    // Goals such as 209 (34 per row, 39 left) would overrun the last rod; its surplus goes one bead
    // each to the rods above, which always have room because the whole goal fits the grid.
    for (size_t row = 0; perRow[kRows - 1] > kSlots && row < kRows - 1; ++row) {
        if (perRow[row] >= kSlots) continue;
        ++perRow[row];
        --perRow[kRows - 1];
    }
    for (size_t row = 0; row < kRows; ++row) {
        for (uint32_t slot = 0; slot < perRow[row] && slot < static_cast<uint32_t>(kSlots); ++slot) {
            grid[row][slot] = kNeeded;
        }
    }
    Invalidate();
}

void MQEntityAbacus::CountBead() {
    if (counted < goal) ++counted;
    // With a scale of 1 this starts exactly one bead per jewel; the last bead goes with the last jewel.
    const uint64_t due = goal == 0 ? 0 : static_cast<uint64_t>(counted) * beadTotal / goal;
    while (started < due) {
        ++started;
        StartBead();
    }
}

void MQEntityAbacus::StartBead() {
    for (int32_t row = 0; row < kRows; ++row) {
        auto& slots = grid[static_cast<size_t>(row)];
        for (int32_t slot = kSlots - 1; slot >= 0; --slot) {
            if (slots[static_cast<size_t>(slot)] != kNeeded) continue;
            slots[static_cast<size_t>(slot)] = kEmpty;
            moving.push_back({static_cast<float>(kSlotPitch * slot), row});
            Invalidate();
            return;
        }
    }
}

void MQEntityAbacus::MoveBeads(float elapsedMs) {
    if (moving.empty()) return;
    const float travel = kBeadSpeed * elapsedMs;
    for (auto it = moving.begin(); it != moving.end();) {
        auto& slots = grid[static_cast<size_t>(it->row)];
        bool parked = false;
        for (float left = travel; left > 0.0f && !parked; left -= kMaxStep) {
            it->x += std::min(left, kMaxStep);
            const auto slot = static_cast<int64_t>(it->x / static_cast<float>(kSlotPitch));
            if (slot > kSlots - 1) {
                slots[kSlots - 1] = kCounted;
                parked = true;
            } else if (slots[static_cast<size_t>(slot)] != kEmpty) {
                // Rests against the bead it ran into; never left of the track.
                slots[static_cast<size_t>(std::max<int64_t>(slot - 1, 0))] = kCounted;
                parked = true;
            }
        }
        it = parked ? moving.erase(it) : it + 1;
    }
    Invalidate();
}

void MQEntityAbacus::FadeBeads(float elapsedMs) {
    if (beadFadeRate == 0.0f) return;
    // Limited before the cast: a rate set by hand may be anything.
    const auto delta = static_cast<int32_t>(std::clamp(beadFadeRate * elapsedMs, -256.0f, 256.0f));
    const int32_t before = beadAlpha;
    if (delta > 0) {
        beadAlpha += delta;
        if (beadAlpha >= 255) {
            beadAlpha = 255;
            beadFadeRate = 0.0f;
        }
    } else if (-delta <= beadAlpha) {
        beadAlpha += delta;
    } else {
        beadAlpha = 0;
        beadFadeRate = 0.0f;
    }
    if (beadAlpha != before) Invalidate();
}

bool MQEntityAbacus::Update(float elapsedMs) {
    if (type != nullptr) type->LoadResources(false);
    MoveBeads(elapsedMs);
    FadeBeads(elapsedMs);
    return VXEntity2DGUIElement::Update(elapsedMs);
}

int32_t MQEntityAbacus::DrawFrame() {
    VXScreen2D* screen = VXGetScreen();
    MQEntityAbacusType* abacusType = GetAbacusType();
    const int32_t id = abacusType->GetFrame()->imageId;
    if (const VXBitmap* map = abacusType->GetAlphaMap()) {
        return screen->DrawImageMasked(id, x, y, 0, 0, -1, -1, map);
    }
    return screen->DrawImage(id, x, y, 0, 0, -1, -1, true);
}

bool MQEntityAbacus::Draw() {
    VXScreen2D* screen = VXGetScreen();
    MQEntityAbacusType* abacusType = GetAbacusType();
    if (screen == nullptr || abacusType == nullptr) return false;
    // Without a frame file there is nothing to reload; trying every tick would only reread the disk.
    if (abacusType->GetFrame() != nullptr && DrawFrame() != 1) {
        // The screen lost its images (a display change): read them again and retry once.
        abacusType->LoadResources(true);
        Invalidate();
        if (abacusType->GetFrame() != nullptr) DrawFrame();
    }
    const VXImageEntry* bead = abacusType->GetBead();
    if (bead == nullptr || beadAlpha <= 0) return true;
    const int32_t beadId = bead->imageId;
    auto drawBead = [&](int32_t left, int32_t top) {
        if (beadAlpha >= 255) {
            screen->DrawImage(beadId, left, top, 0, 0, -1, -1, true);
        } else {
            screen->DrawImageAlpha(beadId, left, top, 0, 0, -1, -1, beadAlpha, true);
        }
    };
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            if (grid[static_cast<size_t>(row)][static_cast<size_t>(slot)] == kEmpty) continue;
            drawBead(x + kTrackLeft + kSlotPitch * slot, y + kRowOffsets[static_cast<size_t>(row)]);
        }
    }
    for (const MovingBead& sliding : moving) {
        drawBead(x + kTrackLeft + static_cast<int32_t>(sliding.x),
                 y + kRowOffsets[static_cast<size_t>(sliding.row)]);
    }
    return true;
}

void MQEntityAbacus::FadeIn(float durationMs) {
    if (durationMs > 0.0f) {
        beadFadeRate = static_cast<float>(255 - beadAlpha) / durationMs;
    } else {
        beadFadeRate = 0.0f; // no time to fade over
        SetAlpha(255);
    }
}

void MQEntityAbacus::FadeOut(float durationMs) {
    if (durationMs > 0.0f) {
        beadFadeRate = static_cast<float>(-beadAlpha) / durationMs;
    } else {
        beadFadeRate = 0.0f;
        SetAlpha(0);
    }
}

void MQEntityAbacus::SetAlpha(int32_t newAlpha) {
    newAlpha = std::clamp(newAlpha, 0, 255);
    if (newAlpha != beadAlpha) Invalidate();
    beadAlpha = newAlpha;
}

int32_t MQEntityAbacus::GetAlpha() {
    return beadAlpha;
}

void MQEntityAbacus::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr || width <= 0 || height <= 0) return;
    screen->AddDirtyRect({x, x + width, y, y + height}, false);
}
