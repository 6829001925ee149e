// The braziers of the congratulations hall: a bronze bowl on a fluted stem, and the bed of coals the flame
// widget above it burns in every frame (an 8-bit heat picture: the flames rise from its hot pixels).

#include <algorithm>
#include <cmath>

#include "assets.h"
#include "render/image_formats.h"

namespace assets {

namespace {

const std::string kArt = "Resources/images/fire/";

// The flame's heat picture has the flame widget's size (data/level_end/congrats.ent); the bowl's rim
// lies kRimRow rows above its bottom edge.
constexpr int kFlameWidth = 64;
constexpr int kFlameHeight = 128;
constexpr int kBrazierWidth = 72;
constexpr int kBrazierHeight = 124;
constexpr int kRimRow = 12;

// Bowl, stem and foot, lit from the top left like the rest of the hall's bronze.
Canvas Brazier() {
    Canvas c(kBrazierWidth, kBrazierHeight);
    const float mid = kBrazierWidth / 2.0f;
    // The bowl: a half ellipse under the rim, shaded across for its roundness.
    const float bowlTop = 5.0f, bowlDepth = 24.0f, bowlHalf = 33.0f;
    for (int y = static_cast<int>(bowlTop); y < static_cast<int>(bowlTop + bowlDepth); ++y) {
        const float t = (y - bowlTop) / bowlDepth;
        const float half = bowlHalf * std::sqrt(std::max(0.0f, 1.0f - t * t));
        for (int x = 0; x < kBrazierWidth; ++x) {
            const float across = (x + 0.5f - mid) / std::max(half, 1.0f);
            const float cover = std::clamp(half - std::fabs(x + 0.5f - mid) + 0.5f, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            const float light = 0.55f + 0.45f * (1.0f - std::fabs(across + 0.35f)) - 0.35f * t;
            c.Blend(x, y, Mix(kBronzeDark, kBronzeLight, std::clamp(light, 0.0f, 1.0f)), cover);
        }
    }
    // Bands round the bowl and its rolled rim.
    for (const float at : {bowlTop + 9.0f, bowlTop + 16.0f}) {
        const float t = (at - bowlTop) / bowlDepth;
        const float half = bowlHalf * std::sqrt(1.0f - t * t) - 1.5f;
        c.Line({mid - half, at}, {mid + half, at}, 1.6f, Scale(kBronzeDark, 0.8f));
        c.Line({mid - half, at - 1.2f}, {mid + half, at - 1.2f}, 0.8f, Rgba::Hex(0xF6D8A0, 0.5f));
    }
    c.Bevel(1, 1, kBrazierWidth - 2, 7, 2, kBronze, kBronzeLight, kBronzeDark, 3.5f);
    // The stem: a fluted column narrowing to a knop, then a stepped foot.
    const int stemTop = static_cast<int>(bowlTop + bowlDepth) - 2, stemBottom = kBrazierHeight - 14;
    for (int y = stemTop; y < stemBottom; ++y) {
        const float t = static_cast<float>(y - stemTop) / static_cast<float>(stemBottom - stemTop);
        const float half = 5.0f + 3.0f * t * t;
        for (int x = 0; x < kBrazierWidth; ++x) {
            const float d = x + 0.5f - mid;
            const float cover = std::clamp(half - std::fabs(d) + 0.5f, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            const float flute = 0.5f + 0.5f * std::cos(d * 1.4f);
            const float light = 0.35f + 0.4f * (1.0f - std::fabs(d / half + 0.35f)) + 0.15f * flute;
            c.Blend(x, y, Mix(kBronzeDark, kBronzeLight, std::clamp(light, 0.0f, 1.0f)), cover);
        }
    }
    c.FillCircle(mid, static_cast<float>(stemTop) + 14.0f, 8.0f, kBronzeDark);
    c.FillCircle(mid - 0.8f, static_cast<float>(stemTop) + 13.2f, 6.8f, kBronze);
    c.FillCircle(mid - 2.5f, static_cast<float>(stemTop) + 11.5f, 2.2f, Rgba::Hex(0xF6D8A0, 0.6f));
    c.Bevel(static_cast<int>(mid) - 16, stemBottom, 32, 6, 2, kBronze, kBronzeLight, kBronzeDark, 2.0f);
    c.Bevel(static_cast<int>(mid) - 24, stemBottom + 6, 48, 7, 2, kBronze, kBronzeLight, kBronzeDark, 2.5f);
    // The glow of the coals on the rim's inner edge.
    for (int x = 6; x < kBrazierWidth - 6; ++x) {
        const float fall = 1.0f - std::fabs((x + 0.5f - mid) / (mid - 6.0f));
        c.Blend(x, 1, Rgba::Hex(0xFFB040), 0.55f * fall);
        c.Blend(x, 2, Rgba::Hex(0xFF8020), 0.35f * fall);
    }
    return c;
}

// The coals: a low mound across the bowl, hottest in its middle, grained so the flames rise in tongues.
// Zero (not burned) outside the mound.
VXBitmap CoalBed() {
    VXBitmap bed;
    VXAllocateBitmap(bed, 8, kFlameWidth, kFlameHeight);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        bed.palette[i] = {v, v, v, 0};
    }
    const float mid = kFlameWidth / 2.0f, half = 25.0f;
    const int bottom = kFlameHeight - kRimRow + 8;
    for (int x = 0; x < kFlameWidth; ++x) {
        const float across = (x + 0.5f - mid) / half;
        if (std::fabs(across) >= 1.0f) continue;
        const float rise = 9.0f * std::sqrt(1.0f - across * across);
        for (int y = bottom - static_cast<int>(rise); y < bottom; ++y) {
            const float grain = FractalNoise(static_cast<float>(x), static_cast<float>(y), 5.0f, 2, 0xC0A1u);
            const float heat = (0.45f + 0.55f * grain) * (1.0f - 0.5f * across * across) * 250.0f;
            bed.Row(static_cast<uint32_t>(y))[x] = static_cast<uint8_t>(std::clamp(heat, 0.0f, 250.0f));
        }
    }
    return bed;
}

} // namespace

bool WriteFireArt(DataSet& set) {
    const Canvas brazier = Brazier();
    return set.WriteBitmap(kArt + "brazier.bmp", ToBitmap24(brazier, true)) &&
           set.WriteBitmap(kArt + "brazier_alpha.bmp", AlphaMap(brazier)) &&
           set.WriteBitmap(kArt + "coal_bed.bmp", CoalBed());
}

} // namespace assets
