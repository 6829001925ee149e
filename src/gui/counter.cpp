/*
 * Implements a numeric display drawn from a list of digit pictures, where the value of a digit is
 * the index of its picture. The type reads the image file, transparency, digit count, spacing and
 * an optional alpha image from the definition and holds the pictures and alpha maps while loaded.
 * Each counter keeps its value and one digit per position. Update splits the value into digits and
 * invalidates only when one changed. Draw loads the pictures on demand, places the least
 * significant digit rightmost and reloads once when a draw fails.
 */
#include "gui/counter.h"

#include <algorithm>

#include "base/globals.h"
#include "files/file.h"
#include "files/file_system.h"
#include "gui/sprite.h"
#include "render/image_formats.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

VXEntity2DGUICounterType::VXEntity2DGUICounterType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    if (definition.FindKey("image")) definition.ReadString(&imageFile);
    int32_t flag = 0;
    if (definition.FindKey("transparent") && definition.ReadInts(&flag, 1)) transparent = flag != 0;
    if (definition.FindKey("numdigits")) definition.ReadInts(&digitCount, 1);
    // Out-of-range counts are clamped, so -3 becomes 0 and the counter then draws nothing.
    digitCount = std::clamp(digitCount, 0, kMaxDigits);
    if (definition.FindKey("Spacing")) definition.ReadInts(&spacing, 1);
    if (definition.FindKey("AlphaImage")) definition.ReadString(&alphaImageFile);
}

VXEntity2DGUICounterType::~VXEntity2DGUICounterType() {
    UnloadResources();
}

void VXEntity2DGUICounterType::LoadTypeResources() {
    if (VXResourceCache* cache = VXGetResourceCache(); cache != nullptr && !imageFile.empty()) {
        imageList = cache->HoldImageList(imageFile, dither ? VXLOAD_DITHER : 0u);
    }
    alphaMaps = VXReadAlphaMapList(alphaImageFile);
}

void VXEntity2DGUICounterType::UnloadTypeResources() {
    imageList.reset();
    alphaMaps.clear();
}

const VXBitmap* VXEntity2DGUICounterType::GetAlphaMap(uint32_t frame) const {
    // Only 8-bit maps are used; any other frame is drawn without one.
    if (frame >= alphaMaps.size() || alphaMaps[frame].bitsPerPixel != 8) return nullptr;
    // A map of another size than its picture would make the masked draw refuse every time.
    if (imageList == nullptr || frame >= imageList->widths.size() ||
        alphaMaps[frame].width != imageList->widths[frame] ||
        alphaMaps[frame].height != imageList->heights[frame]) {
        return nullptr;
    }
    return &alphaMaps[frame];
}

uint32_t VXEntity2DGUICounterType::GetDigitWidth() const {
    // Every digit is placed using the width of the first picture.
    return imageList != nullptr && !imageList->widths.empty() ? imageList->widths[0] : 0;
}

uint32_t VXEntity2DGUICounterType::GetDigitHeight() const {
    return imageList != nullptr && !imageList->heights.empty() ? imageList->heights[0] : 0;
}

VXEntity2DGUICounter::VXEntity2DGUICounter(VXEntityBaseType* type)
    : VXEntity2DGUIElement(type),
      digits(static_cast<size_t>(static_cast<VXEntity2DGUICounterType*>(type)->GetDigitCount()), 0) {}

bool VXEntity2DGUICounter::SetInt(int32_t id, int32_t newValue) {
    if (id != kPropertyValue) return VXEntity2DGUIElement::SetInt(id, newValue);
    // A negative value is kept as its unsigned bits: -1 becomes 4294967295, which three digits
    // show as 295, while GetInt still answers -1.
    value = static_cast<uint32_t>(newValue);
    return true;
}

bool VXEntity2DGUICounter::GetInt(int32_t id, int32_t* out) {
    if (id != kPropertyValue) return VXEntity2DGUIElement::GetInt(id, out);
    if (out != nullptr) *out = static_cast<int32_t>(value);
    return true;
}

bool VXEntity2DGUICounter::GetUInt(int32_t id, uint32_t* out) {
    if (id != kPropertyDigitWidth && id != kPropertyDigitHeight)
        return VXEntity2DGUIElement::GetUInt(id, out);
    VXEntity2DGUICounterType* counterType = GetCounterType();
    // Loads on demand so the size can be asked for before the first draw.
    if (counterType->GetImageList() == nullptr) counterType->LoadResources(false);
    if (out != nullptr) {
        *out = id == kPropertyDigitWidth ? counterType->GetDigitWidth() : counterType->GetDigitHeight();
    }
    return true;
}

bool VXEntity2DGUICounter::Update(float elapsedMs) {
    // Dividing step by step keeps every digit count free of overflow; high digits beyond the value are 0.
    uint32_t rest = value;
    bool changed = false;
    for (uint8_t& digit : digits) {
        // With value 1234 and six digits this gives {4, 3, 2, 1, 0, 0}; with three digits it gives
        // {4, 3, 2} and the thousands are dropped.
        const auto next = static_cast<uint8_t>(rest % 10u);
        changed = changed || next != digit;
        digit = next;
        rest /= 10u;
    }
    if (changed) Invalidate();
    return VXEntity2DGUIElement::Update(elapsedMs);
}

bool VXEntity2DGUICounter::DrawDigits() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUICounterType* counterType = GetCounterType();
    VXImageListEntry* list = counterType->GetImageList();
    if (screen == nullptr || list == nullptr) return false;
    // Distance from one digit's left edge to the next: picture width plus spacing.
    const int32_t step = static_cast<int32_t>(counterType->GetDigitWidth()) + counterType->GetSpacing();
    const auto count = static_cast<int32_t>(digits.size());
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t frame = digits[static_cast<size_t>(i)];
        // A list with fewer than ten pictures simply has nothing to show for the missing digits.
        if (frame >= list->imageIds.size()) continue;
        // digits[0] is the least significant and goes rightmost: with three digits and a step of
        // 20 it lands at x + 40 and digits[2] at x.
        const int32_t at = x + step * (count - 1 - i);
        const VXBitmap* map = counterType->GetAlphaMap(frame);
        const int32_t id = list->imageIds[frame];
        const int32_t drawn = map != nullptr
                                  ? screen->DrawImageMasked(id, at, y, 0, 0, -1, -1, map)
                                  : screen->DrawImage(id, at, y, 0, 0, -1, -1, counterType->IsTransparent());
        // A failed draw is remembered but the remaining digits are still drawn.
        ok = ok && drawn != 0;
    }
    return ok;
}

bool VXEntity2DGUICounter::Draw() {
    VXEntity2DGUICounterType* counterType = GetCounterType();
    if (counterType->GetImageList() == nullptr) counterType->LoadResources(false);
    // False only when the pictures cannot be loaded; a hidden counter with pictures answers true.
    if (counterType->GetImageList() == nullptr) return false;
    if (!visible) return true;
    if (!DrawDigits()) {
        // The screen may have been re-created since the pictures were loaded.
        counterType->LoadResources(true);
        Invalidate();
        DrawDigits();
    }
    return true;
}

void VXEntity2DGUICounter::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    VXEntity2DGUICounterType* counterType = GetCounterType();
    if (screen == nullptr || counterType->GetImageList() == nullptr || digits.empty()) return;
    const auto w = static_cast<int32_t>(counterType->GetDigitWidth());
    // With three digits 16 wide and spacing 2 the right edge is x + 2 × 18 + 16 = x + 52.
    const int32_t right = x + (static_cast<int32_t>(digits.size()) - 1) * (w + counterType->GetSpacing()) + w;
    const VXRect rect{x, right, y, y + static_cast<int32_t>(counterType->GetDigitHeight())};
    screen->AddDirtyRect(rect, counterType->IsTransparent());
}
