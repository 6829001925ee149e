/*
 * Checks the software blitter's draw calls on a 15-bit pixel surface, one rule at a time. A
 * parameterised suite draws one source pixel over one destination pixel and compares the result
 * for copy, alpha, additive, modulate, tint and masked draws. Separate tests then cover the
 * surrounding machinery: hot spots, source rectangles where -1 means "to the image edge", screen
 * and dirty-region clipping, flipping, raw bitmaps, nearest-below scaling, tiling and the
 * standalone CopyImageRect. Pixel value 0 acts as the key colour throughout, and a draw call
 * returns 1 when it ran even if nothing changed, 0 when it refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/blend.h"
#include "render/image_copy.h"
#include "support/screen_fixture.h"

using rendertest::AlphaMap;
using rendertest::MakeImage;
using rendertest::ScreenTest;
using rendertest::SolidImage;

namespace {

// One source pixel s drawn at (3, 2) over a destination pixel d.
struct PixelCase {
    // Appears in the generated test name, so each case must have a distinct name made only of
    // valid identifier characters.
    std::string name;
    uint16_t d;
    uint16_t s;
    // Performs the draw under test on the given screen and image id; its return value must be 1.
    std::function<int32_t(VXScreen2D&, int32_t id)> draw;
    uint16_t expected;
};

// Every channel at 0x80, so modulating by it scales each 5-bit field by 128/256: 31 becomes 15,
// giving 0x3DEF.
const VXColour kHalfGrey(0xFF808080u);
// Full green: as a tint it adds 31 to the middle field, 0x3E0.
const VXColour kGreen(0xFF00FF00u);
// 1x1 masks for the masked rules; a weight of 255 is not a full copy because blending shifts by 8,
// so 31 becomes 30.
const VXBitmap kMap128 = AlphaMap(1, 1, 128);
const VXBitmap kMap255 = AlphaMap(1, 1, 255);
const VXBitmap kMap0 = AlphaMap(1, 1, 0);

// Each parameter runs on a fresh ScreenTest fixture, so the surface and image list start over per
// case.
class PixelRuleTest : public ScreenTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelRuleTest, AppliesRule) {
    const PixelCase& c = GetParam();
    // Fills the whole surface with d, so any pixel other than (3, 2) that differs from d was
    // written by mistake.
    FillSurface(c.d);
    const int32_t id = Add(SolidImage(1, 1, c.s));
    EXPECT_EQ(c.draw(screen, id), 1);
    // Printed in hex on failure, because the expected values are read as three 5-bit fields.
    EXPECT_EQ(Pixel(3, 2), c.expected) << std::hex << Pixel(3, 2);
    // The image is 1x1, so the pixel to its right must keep d; this catches a draw that runs one
    // column too far.
    EXPECT_EQ(Pixel(4, 2), c.d); // nothing beside it
}

// Every helper draws the whole image (source origin 0,0, size -1,-1) at (3, 2); t is the
// transparent flag that skips key pixels.
int32_t Plain(VXScreen2D& s, int32_t id, bool t) {
    return s.DrawImage(id, 3, 2, 0, 0, -1, -1, t);
}
// a is the constant alpha. Per the cases: 0 and below keep d, 128 halves (31 to 15), 255 gives 30,
// and 300 or 0xFFFF copies. With t set, 0xFFFF adds the source instead, per field, saturating at
// 31: 16+16 gives 0x7FFF, 16+1 gives 0x4631.
int32_t Alpha(VXScreen2D& s, int32_t id, int32_t a, bool t) {
    return s.DrawImageAlpha(id, 3, 2, 0, 0, -1, -1, a, t);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PixelRuleTest,
    ::testing::Values(
        PixelCase{"CopyOpaque", 0x5555, 0x1234, [](auto& s, int32_t id) { return Plain(s, id, false); }, 0x1234},
        PixelCase{"CopyKeySkipped", 0x5555, 0, [](auto& s, int32_t id) { return Plain(s, id, true); }, 0x5555},
        PixelCase{"CopyKeyOpaque", 0x5555, 0, [](auto& s, int32_t id) { return Plain(s, id, false); }, 0},
        PixelCase{"AlphaHalfOverBlack", 0, 0x7FFF, [](auto& s, int32_t id) { return Alpha(s, id, 128, false); },
                  0x3DEF},
        PixelCase{"AlphaHalfTowardBlack", 0x7FFF, 0, [](auto& s, int32_t id) { return Alpha(s, id, 128, false); },
                  0x3DEF},
        PixelCase{"AlphaZero", 0x1234, 0x7FFF, [](auto& s, int32_t id) { return Alpha(s, id, 0, false); }, 0x1234},
        PixelCase{"AlphaNegative", 0x1234, 0x7FFF, [](auto& s, int32_t id) { return Alpha(s, id, -5, false); },
                  0x1234},
        PixelCase{"Alpha255NotQuite", 0, 0x7FFF, [](auto& s, int32_t id) { return Alpha(s, id, 255, false); },
                  0x7BDE},
        PixelCase{"Alpha300Copies", 0x1234, 0x7FFF, [](auto& s, int32_t id) { return Alpha(s, id, 300, false); },
                  0x7FFF},
        PixelCase{"AlphaAddSaturates", 0x4210, 0x4210,
                  [](auto& s, int32_t id) { return Alpha(s, id, 0xFFFF, true); }, 0x7FFF},
        PixelCase{"AlphaAdds", 0x4210, 0x0421, [](auto& s, int32_t id) { return Alpha(s, id, 0xFFFF, true); },
                  0x4631},
        PixelCase{"AlphaFFFFOpaqueCopies", 0x4210, 0x0421,
                  [](auto& s, int32_t id) { return Alpha(s, id, 0xFFFF, false); }, 0x0421},
        PixelCase{"ModulateHalf", 0, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageModulated(id, 3, 2, 0, 0, -1, -1, false, kHalfGrey); },
                  0x3DEF},
        PixelCase{"ModulateAlphaWeighs", 0, 0x7FFF,
                  [](auto& s, int32_t id) {
                      // The colour's alpha byte of 0x80 weighs the result like a half grey, so
                      // white over black lands on 15 per field.
                      return s.DrawImageModulated(id, 3, 2, 0, 0, -1, -1, false, VXColour(0x80FFFFFFu));
                  },
                  0x3DEF},
        PixelCase{"ModulateRedOnly", 0, 0x7FFF,
                  [](auto& s, int32_t id) {
                      // Only red survives: 31 scaled by 255 gives 30, hence 0x7800, with green and
                      // blue at 0.
                      return s.DrawImageModulated(id, 3, 2, 0, 0, -1, -1, false, VXColour(0xFFFF0000u));
                  },
                  0x7800},
        PixelCase{"TintWraps", 0, 0x03C0,
                  [](auto& s, int32_t id) { return s.DrawImageTinted(id, 3, 2, 0, 0, -1, -1, false, kGreen); },
                  0x03A0},
        PixelCase{"TintKeySkipped", 0x1111, 0,
                  [](auto& s, int32_t id) { return s.DrawImageTinted(id, 3, 2, 0, 0, -1, -1, true, kGreen); },
                  0x1111},
        PixelCase{"AdditiveSaturates", 0x03C0, 0x03E0,
                  [](auto& s, int32_t id) { return s.DrawImageAdditive(id, 3, 2, 0, 0, -1, -1, 256); }, 0x03E0},
        PixelCase{"AdditiveHalf", 0x4210, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageAdditive(id, 3, 2, 0, 0, -1, -1, 128); }, 0x7FFF},
        PixelCase{"AdditiveHalfOverBlack", 0, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageAdditive(id, 3, 2, 0, 0, -1, -1, 128); }, 0x3DEF},
        PixelCase{"AdditiveLevelLimited", 0, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageAdditive(id, 3, 2, 0, 0, -1, -1, 999); }, 0x7FFF},
        PixelCase{"AdditiveSkipsKey", 0x1111, 0,
                  [](auto& s, int32_t id) { return s.DrawImageAdditive(id, 3, 2, 0, 0, -1, -1, 256); }, 0x1111},
        PixelCase{"MaskedHalf", 0, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageMasked(id, 3, 2, 0, 0, -1, -1, &kMap128); }, 0x3DEF},
        PixelCase{"MaskedZeroKeeps", 0x1234, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageMasked(id, 3, 2, 0, 0, -1, -1, &kMap0); }, 0x1234},
        PixelCase{"MaskedSkipsKey", 0x1234, 0,
                  [](auto& s, int32_t id) { return s.DrawImageMasked(id, 3, 2, 0, 0, -1, -1, &kMap255); }, 0x1234},
        PixelCase{"MaskedAlphaHalf", 0, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageMaskedAlpha(id, 3, 2, 0, 0, -1, -1, &kMap255, 128); },
                  0x3DEF},
        PixelCase{"MaskedAlphaLimitedTo255", 0, 0x7FFF,
                  [](auto& s, int32_t id) { return s.DrawImageMaskedAlpha(id, 3, 2, 0, 0, -1, -1, &kMap255, 300); },
                  0x7BDE},
        PixelCase{"MaskedModulated", 0, 0x7FFF,
                  [](auto& s, int32_t id) {
                      // Modulation to 30, then the 255 mask weight to 29, so red reads 0x7400.
                      return s.DrawImageMaskedModulated(id, 3, 2, 0, 0, -1, -1, &kMap255, VXColour(0xFFFF0000u));
                  },
                  0x7400},
        PixelCase{"MaskedTinted", 0, 0x03C0,
                  [](auto& s, int32_t id) {
                      // The tint wraps green to 29, then the 255 mask weight takes it to 28, which
                      // is 0x0380.
                      return s.DrawImageMaskedTinted(id, 3, 2, 0, 0, -1, -1, &kMap255, kGreen);
                  },
                  0x0380}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

// Contrasts the two additive paths on the same green field of 30.
TEST_F(ScreenTest, TintWrapsWhereAdditiveSaturates) {
    // Green already near full: a full green tint wraps to a low value, full light stays at the top.
    const int32_t id = Add(SolidImage(1, 1, 0x03C0));
    // Transparent is set, but the source is not the key, so the tint still applies: 30 + 31 = 61
    // wraps to 29.
    ASSERT_EQ(screen.DrawImageTinted(id, 0, 0, 0, 0, -1, -1, true, kGreen), 1);
    SetPixel(1, 0, 0x03C0);
    const int32_t light = Add(SolidImage(1, 1, 0x03E0));
    // Level 256 adds the full 31, which saturates at 31 rather than wrapping.
    ASSERT_EQ(screen.DrawImageAdditive(light, 1, 0, 0, 0, -1, -1, 256), 1);
    EXPECT_LT(Pixel(0, 0) & 0x3E0, 0x03C0);
    EXPECT_EQ(Pixel(1, 0) & 0x3E0, 0x03E0);
}

TEST_F(ScreenTest, HotSpotPlacesTopLeft) {
    auto image = SolidImage(10, 10, 0x1234);
    image->hotSpotX = 5;
    image->hotSpotY = 5;
    // The hot spot is subtracted from the draw position, so (5, 5) minus (5, 5) puts the top-left
    // corner at (0, 0) and covers exactly 100 pixels.
    ASSERT_EQ(screen.BlitImage(*image, 5, 5, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(0, 0), 0x1234);
    EXPECT_EQ(Pixel(9, 9), 0x1234);
    EXPECT_EQ(CountChanged(), 100);
}

TEST_F(ScreenTest, SourceSizeMinusOneReachesTheEdge) {
    struct Case {
        int32_t srcX, srcY, srcW, srcH, columns, rows;
    };
    // Each case lists the columns and rows it should cover. Width or height -1 runs to the image
    // edge (srcX 4 leaves 6 columns); a size of 20 is cut to the 10 the image has; a source origin
    // at the right edge leaves 0 columns but the call still returns 1.
    for (const Case c : {Case{4, 0, -1, -1, 6, 10}, Case{0, 3, -1, -1, 10, 7}, Case{4, 3, 2, -1, 2, 7},
                         Case{0, 0, 20, 3, 10, 3}, Case{10, 0, -1, -1, 0, 0}}) {
        FillSurface(0);
        ASSERT_EQ(
            screen.BlitImage(*SolidImage(10, 10, 0x7FFF), 20, 20, c.srcX, c.srcY, c.srcW, c.srcH, false), 1);
        EXPECT_EQ(CountChanged(), c.columns * c.rows) << c.srcX << "," << c.srcY;
        if (c.columns > 0) {
            // Probes the last covered pixel, so a rectangle short by one row or column fails here
            // and not only in the count.
            EXPECT_EQ(Pixel(20 + c.columns - 1, 20 + c.rows - 1), 0x7FFF);
        }
    }
}

TEST_F(ScreenTest, SourceRectanglePicksPixels) {
    // Source pixel for destination (cx, cy) is (srcX + cx - left, srcY + cy - top).
    std::vector<uint16_t> pixels(16);
    for (uint16_t i = 0; i < 16; ++i) pixels[i] = static_cast<uint16_t>(i + 1);
    const int32_t id = Add(MakeImage(4, 4, pixels));
    // Source rectangle (1, 2) of size 2x2 in a 4x4 image holding 1..16 row by row: (1, 2) holds 10
    // and (2, 3) holds 15.
    ASSERT_EQ(screen.DrawImage(id, 10, 10, 1, 2, 2, 2, false), 1);
    EXPECT_EQ(Pixel(10, 10), 10); // (1, 2)
    EXPECT_EQ(Pixel(11, 11), 15); // (2, 3)
    EXPECT_EQ(CountChanged(), 4);
}

TEST_F(ScreenTest, BlitsClipToScreenEdges) {
    const int32_t id = Add(SolidImage(10, 10, 0x7FFF));
    EXPECT_EQ(screen.DrawImage(id, -5, -5, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(screen.DrawImage(id, kWidth - 5, kHeight - 5, 0, 0, -1, -1, true), 1);
    EXPECT_EQ(screen.DrawImageAlpha(id, kWidth + 100, 0, 0, 0, -1, -1, 128, false), 1);
    // The first two draws each leave a 5x5 corner on screen (25 + 25); the alpha draw lies wholly
    // off screen yet still returns 1.
    EXPECT_EQ(CountChanged(), 50);
    // A source corner outside the image never reads outside it.
    FillSurface(0);
    // A negative source corner shifts the destination by the same amount instead of reading before
    // the image, so the full 10x10 lands at (3, 2) and (2, 2) stays clear.
    EXPECT_EQ(screen.DrawImage(id, 0, 0, -3, -2, -1, -1, false), 1);
    EXPECT_EQ(CountChanged(), 100);
    EXPECT_EQ(Pixel(3, 2), 0x7FFF);
    EXPECT_EQ(Pixel(2, 2), 0);
}

TEST_F(ScreenTest, UnknownIdsAndShortImagesDrawNothing) {
    const VXBitmap map = AlphaMap(1, 1, 255);
    // Id 42 was never added, so every draw variant refuses it and returns 0.
    EXPECT_EQ(screen.DrawImage(42, 0, 0, 0, 0, -1, -1, false), 0);
    EXPECT_EQ(screen.DrawImageAlpha(42, 0, 0, 0, 0, -1, -1, 128, false), 0);
    EXPECT_EQ(screen.DrawImageTinted(42, 0, 0, 0, 0, -1, -1, false, kGreen), 0);
    EXPECT_EQ(screen.DrawImageMasked(42, 0, 0, 0, 0, -1, -1, &map), 0);
    EXPECT_EQ(screen.DrawImageTiled(42, 0, 0, 10, 10, false), 0);
    EXPECT_EQ(screen.DrawImageScaled(42, 0, 0, 5, 5, 0, 0, -1, -1, false), 0);
    VXImage shortImage;
    shortImage.width = 10;
    shortImage.height = 10;
    // Five pixels for a declared 10x10 image: the blit checks the pixel count against width times
    // height and draws nothing.
    shortImage.pixels.assign(5, 0x7FFF);
    EXPECT_EQ(screen.BlitImage(shortImage, 0, 0, 0, 0, -1, -1, false), 0);
    EXPECT_EQ(CountChanged(), 0);
}

TEST_F(ScreenTest, MaskedDrawNeedsMapOfImageSize) {
    const int32_t id = Add(SolidImage(4, 3, 0x7FFF));
    const VXBitmap wrongWidth = AlphaMap(5, 3, 255);
    const VXBitmap wrongHeight = AlphaMap(4, 2, 255);
    VXBitmap wrongDepth = AlphaMap(4, 3, 255);
    wrongDepth.bitsPerPixel = 16;
    const VXBitmap right = AlphaMap(4, 3, 255);
    // The map must match the image's width and height, use 8 bits per pixel and be present; each
    // mismatch, and a null map, make every masked variant return 0 without drawing.
    for (const VXBitmap* map : {&wrongWidth, &wrongHeight, static_cast<const VXBitmap*>(&wrongDepth),
                                static_cast<const VXBitmap*>(nullptr)}) {
        EXPECT_EQ(screen.DrawImageMasked(id, 0, 0, 0, 0, -1, -1, map), 0);
        EXPECT_EQ(screen.DrawImageMaskedAlpha(id, 0, 0, 0, 0, -1, -1, map, 255), 0);
        EXPECT_EQ(screen.DrawImageMaskedModulated(id, 0, 0, 0, 0, -1, -1, map, kGreen), 0);
        EXPECT_EQ(screen.DrawImageMaskedTinted(id, 0, 0, 0, 0, -1, -1, map, kGreen), 0);
    }
    EXPECT_EQ(CountChanged(), 0);
    EXPECT_EQ(screen.DrawImageMasked(id, 0, 0, 0, 0, -1, -1, &right), 1);
    EXPECT_EQ(CountChanged(), 12);
}

TEST_F(ScreenTest, MaskedDrawReadsMapAtSourcePixel) {
    const int32_t id = Add(SolidImage(4, 1, 0x7FFF));
    VXBitmap map = AlphaMap(4, 1, 0);
    // Only the map entry at source column 2 is opaque; drawing from source x 2 puts that column at
    // screen x 0, showing the map is indexed by source position and not by screen position.
    map.data[2] = 255;
    ASSERT_EQ(screen.DrawImageMasked(id, 0, 0, 2, 0, -1, -1, &map), 1);
    EXPECT_EQ(Pixel(0, 0), 0x7BDE); // source column 2
    EXPECT_EQ(Pixel(1, 0), 0);
}

// Rows of runs of 0 and 255 with edge weights between, key pixels inside the runs and a clip that starts
// and ends inside runs: every masked draw matches its per-pixel rule.
TEST_F(ScreenTest, MaskedDrawsMatchTheirPixelRuleAcrossRuns) {
    constexpr uint32_t kW = 12, kH = 4;
    // Rows mix long runs of 0 and 255 with partial weights (128, 17, 1, 254, 200, 90) so full,
    // empty and blended pixels sit side by side.
    const uint8_t weights[kH][kW] = {{0, 0, 255, 255, 255, 128, 255, 255, 0, 17, 255, 255},
                                     {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
                                     {1, 254, 255, 0, 255, 0, 0, 0, 200, 255, 255, 0},
                                     {255, 0, 0, 0, 0, 0, 0, 0, 0, 90, 255, 255}};
    VXBitmap map = AlphaMap(kW, kH, 0);
    std::vector<uint16_t> pixels(kW * kH);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            map.Row(y)[x] = weights[y][x];
            // Gives each pixel a distinct 15-bit value so a pixel read from the wrong source
            // column or row shows up as a mismatch.
            pixels[y * kW + x] = static_cast<uint16_t>((x * 0x0C63u + y * 0x1111u + 0x0421u) & 0x7FFF);
        }
    // Index 3 is row 0, column 3 and index kW + 7 is row 1, column 7; both have weight 255, so key
    // skipping is tested where the mask alone would draw.
    pixels[3] = 0; // keys inside a run of 255
    pixels[kW + 7] = 0;
    const int32_t id = Add(MakeImage(kW, kH, pixels));
    const auto background = [](int32_t x, int32_t y) {
        // A varied background per pixel, so a wrongly skipped or wrongly drawn pixel differs from
        // its expected value.
        return static_cast<uint16_t>((x * 0x0A5Fu + static_cast<uint32_t>(y) * 0x3C0Fu) & 0x7FFF);
    };
    using Draw = std::function<int32_t(VXScreen2D&, const VXBitmap*)>;
    using Rule = std::function<uint16_t(uint16_t d, uint16_t s, int32_t m)>;
    // Factors for the modulate rule, computed once with the same helpers the blitter exposes in
    // render/blend.h.
    const vxpixel::Factors red = vxpixel::FactorsOf(VXColour(0xFFFF4000u));
    const uint16_t tint = vxpixel::TintPixel(vxpixel::FactorsOf(kGreen));
    // Source columns 1..10 land at screen x 4..13; with kAt 4 the clip starts and ends inside runs
    // of the weight rows.
    constexpr int32_t kSrcX = 1, kSrcW = 10, kAt = 4;
    const struct {
        const char* name;
        Draw draw;
        Rule rule;
    } cases[] = {
        {"Masked",
         [&](VXScreen2D& sc, const VXBitmap* m) {
             return sc.DrawImageMasked(id, kAt, 1, kSrcX, 0, kSrcW, -1, m);
         },
         [](uint16_t d, uint16_t s, int32_t m) { return vxpixel::Blend(d, s, m); }},
        {"MaskedAlpha",
         [&](VXScreen2D& sc, const VXBitmap* m) {
             // The expected rule scales the weight as (m * 200) >> 8 before blending, so weight
             // 255 with alpha 200 blends at 199.
             return sc.DrawImageMaskedAlpha(id, kAt, 1, kSrcX, 0, kSrcW, -1, m, 200);
         },
         [](uint16_t d, uint16_t s, int32_t m) { return vxpixel::Blend(d, s, (m * 200) >> 8); }},
        {"MaskedModulated",
         [&](VXScreen2D& sc, const VXBitmap* m) {
             return sc.DrawImageMaskedModulated(id, kAt, 1, kSrcX, 0, kSrcW, -1, m, VXColour(0xFFFF4000u));
         },
         [&](uint16_t d, uint16_t s, int32_t m) { return vxpixel::Blend(d, vxpixel::Scale(s, red), m); }},
        {"MaskedTinted",
         [&](VXScreen2D& sc, const VXBitmap* m) {
             return sc.DrawImageMaskedTinted(id, kAt, 1, kSrcX, 0, kSrcW, -1, m, kGreen);
         },
         [&](uint16_t d, uint16_t s, int32_t m) { return vxpixel::Blend(d, vxpixel::Tint(s, tint), m); }},
    };
    for (const auto& c : cases) {
        // Repaints the whole surface before each case, so one case's output cannot satisfy the
        // next.
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) SetPixel(x, y, background(x, y));
        ASSERT_EQ(c.draw(screen, &map), 1) << c.name;
        int32_t mismatches = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                uint16_t expected = background(x, y);
                // Inverts the draw's mapping: screen x maps to source column x - 4 + 1 and screen
                // y to source row y - 1 (the draw is at y 1).
                const int32_t col = x - kAt + kSrcX, row = y - 1;
                if (x >= kAt && x < kAt + kSrcW && row >= 0 && row < static_cast<int32_t>(kH)) {
                    const uint16_t s = pixels[static_cast<size_t>(row) * kW + static_cast<size_t>(col)];
                    const int32_t m = weights[row][col];
                    // Key pixels keep the background in every variant; other pixels inside the
                    // drawn area follow the case's own blend rule.
                    if (s != 0) expected = c.rule(expected, s, m);
                }
                // Counting mismatches over the whole surface also catches writes outside the drawn
                // rectangle.
                mismatches += Pixel(x, y) != expected;
            }
        EXPECT_EQ(mismatches, 0) << c.name;
    }
}

TEST_F(ScreenTest, FlippedTakesRowsFromTheImageBottom) {
    const int32_t id = Add(MakeImage(1, 3, {1, 2, 3}));
    // A 1x3 image holding 1, 2, 3 top to bottom is drawn bottom row first.
    ASSERT_EQ(screen.DrawImageFlipped(id, 0, 0, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(0, 0), 3);
    EXPECT_EQ(Pixel(0, 1), 2);
    EXPECT_EQ(Pixel(0, 2), 1);
    // The flip mirrors within the whole image, not within the source rectangle.
    ASSERT_EQ(screen.DrawImageFlipped(id, 5, 0, 0, 1, -1, 2, false), 1);
    EXPECT_EQ(Pixel(5, 0), 2);
    EXPECT_EQ(Pixel(5, 1), 1);
}

TEST_F(ScreenTest, DrawBitmapUsesRawValuesWithoutHotSpot) {
    VXBitmap bitmap;
    bitmap.bitsPerPixel = 16;
    bitmap.width = 2;
    bitmap.height = 2;
    // Values are read as little-endian 16-bit words, so bytes 0x34, 0x12 give 0x1234; the second
    // row starts at byte offset 4.
    bitmap.data = {0x34, 0x12, 0x00, 0x00, 0xFF, 0x7F, 0x01, 0x00};
    bitmap.rowStart = {0, 4};
    // Transparent is set, so the zero word at (2, 1) is skipped as the key.
    ASSERT_EQ(screen.DrawBitmap(bitmap, 1, 1, 0, 0, -1, -1, true), 1);
    EXPECT_EQ(Pixel(1, 1), 0x1234);
    EXPECT_EQ(Pixel(2, 1), 0); // key skipped
    EXPECT_EQ(Pixel(1, 2), 0x7FFF);
    EXPECT_EQ(Pixel(2, 2), 0x0001);
    // A second row starting at byte 6 would need bytes 6..9 of an 8-byte buffer, so the call
    // refuses it.
    bitmap.rowStart = {0, 6}; // second row would run past the data
    EXPECT_EQ(screen.DrawBitmap(bitmap, 1, 1, 0, 0, -1, -1, false), 0);
    // Only 16 bits per pixel is accepted here.
    bitmap.bitsPerPixel = 8;
    EXPECT_EQ(screen.DrawBitmap(bitmap, 1, 1, 0, 0, -1, -1, false), 0);
}

TEST_F(ScreenTest, ScaledSamplesNearestBelow) {
    const int32_t up = Add(MakeImage(2, 2, {1, 2, 3, 4}));
    // Each destination pixel takes source x * srcW / dstW rounded down: 2 to 4 doubles each pixel
    // and each row.
    ASSERT_EQ(screen.DrawImageScaled(up, 0, 0, 4, 4, 0, 0, -1, -1, false), 1);
    const uint16_t expectedUp[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), expectedUp[y][x]) << x << "," << y;

    std::vector<uint16_t> pixels(16);
    for (uint16_t i = 0; i < 16; ++i) pixels[i] = static_cast<uint16_t>(i + 1);
    const int32_t down = Add(MakeImage(4, 4, pixels));
    // Shrinking 4 to 2 takes source columns and rows 0 and 2, giving 1, 3, 9 and 11; nothing is
    // drawn past the 2x2 target.
    ASSERT_EQ(screen.DrawImageScaled(down, 10, 0, 2, 2, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(10, 0), 1);
    EXPECT_EQ(Pixel(11, 0), 3);
    EXPECT_EQ(Pixel(10, 1), 9);
    EXPECT_EQ(Pixel(11, 1), 11);
    EXPECT_EQ(Pixel(12, 0), 0);
}

TEST_F(ScreenTest, ScaledSourceOriginStaysInsideTheSourceRectangle) {
    const int32_t id = Add(MakeImage(4, 1, {1, 2, 3, 4}));
    // Width -1 from srcX 2 leaves columns holding 3 and 4; stretched to 4 they each fill two
    // pixels, and sampling never falls back to columns 0 and 1.
    ASSERT_EQ(screen.DrawImageScaled(id, 0, 0, 4, 1, 2, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(0, 0), 3);
    EXPECT_EQ(Pixel(1, 0), 3);
    EXPECT_EQ(Pixel(2, 0), 4);
    EXPECT_EQ(Pixel(3, 0), 4);
    // Zero-sized destinations draw nothing and still report that they ran.
    EXPECT_EQ(screen.DrawImageScaled(id, 0, 5, 0, 3, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(CountChanged(), 4);
}

// Rows that sample the same source row may be copied from the row above, but not through keys: under a
// key each row keeps its own background. A dirty rectangle starting between two such rows still draws both.
TEST_F(ScreenTest, ScaledRowsRepeatingASourceRowKeepTheirOwnBackgroundUnderKeys) {
    // Gives each row its own background, 0x100 + y, so a row copied from the one above would show
    // the wrong value.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) SetPixel(x, y, static_cast<uint16_t>(0x100 + y));
    const int32_t id = Add(MakeImage(2, 2, {0, 7, 8, 0}));
    // Rows 0 and 1 both sample source row 0, whose key pixel sits on the left; with transparent
    // set, each keeps its own background there.
    ASSERT_EQ(screen.DrawImageScaled(id, 0, 0, 4, 4, 0, 0, -1, -1, true), 1);
    const uint16_t expected[4][4] = {
        {0x100, 0x100, 7, 7}, {0x101, 0x101, 7, 7}, {8, 8, 0x102, 0x102}, {8, 8, 0x103, 0x103}};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), expected[y][x]) << x << "," << y;

    screen.ClearDirtyRegion();
    // VXRect is left, right, top, bottom with exclusive ends, so this dirty area is x 10..13 and y
    // 1..3; row 1 shares its source row with row 0, which lies outside it.
    screen.AddDirtyRect(VXRect{10, 14, 1, 4}, false);
    ASSERT_EQ(screen.DrawImageScaled(id, 10, 0, 4, 4, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(10, 0), 0x100); // above the dirty rectangle
    EXPECT_EQ(Pixel(13, 1), 7);
    EXPECT_EQ(Pixel(10, 2), 8);
    EXPECT_EQ(Pixel(10, 3), 8);
    // Transparent is off in this draw, so the key value 0 is written like any other pixel.
    EXPECT_EQ(Pixel(13, 3), 0);
}

TEST_F(ScreenTest, ScaledToOwnSizeIsAPlainBlitWithHotSpot) {
    auto image = SolidImage(3, 3, 0x1234);
    image->hotSpotX = 1;
    image->hotSpotY = 1;
    // Drawn at its own size, the hot spot (1, 1) moves the 3x3 copy to (4, 4)..(6, 6).
    ASSERT_EQ(screen.BlitImageScaled(*image, 5, 5, 3, 3, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(4, 4), 0x1234);
    EXPECT_EQ(Pixel(7, 7), 0);
}

TEST_F(ScreenTest, TilingCoversTheRectangle) {
    const int32_t id = Add(MakeImage(3, 2, {1, 2, 3, 4, 5, 6}));
    // A 3x2 image repeated over a 7x3 rectangle: 21 pixels, the last column holds a partial tile,
    // and nothing is drawn outside.
    ASSERT_EQ(screen.DrawImageTiled(id, 0, 0, 7, 3, false), 1);
    EXPECT_EQ(CountChanged(), 21);
    EXPECT_EQ(Pixel(4, 1), 5);
    EXPECT_EQ(Pixel(6, 2), 1);
    EXPECT_EQ(Pixel(7, 0), 0);
    EXPECT_EQ(Pixel(0, 3), 0);

    FillSurface(0);
    // The source offset applies only to the first tile in each direction (2x1 taken from source
    // (1, 1)); later tiles start at the image origin, so x 2 restarts at column 0 and y 1 at row
    // 0.
    ASSERT_EQ(screen.DrawImageTiledOffset(id, 1, 1, 0, 0, 7, 3, false), 1);
    EXPECT_EQ(CountChanged(), 21);
    EXPECT_EQ(Pixel(0, 0), 5); // first copy starts at source (1, 1)
    EXPECT_EQ(Pixel(2, 0), 4);
    EXPECT_EQ(Pixel(0, 1), 2);
    EXPECT_EQ(Pixel(6, 2), 5);

    FillSurface(0x7FFF);
    // A black tile drawn at alpha 128 over white halves each field to 15; transparent is off, so
    // the key value is still drawn.
    ASSERT_EQ(screen.DrawImageTiledAlpha(Add(SolidImage(2, 2, 0)), 0, 0, 5, 5, 128, false), 1);
    EXPECT_EQ(Pixel(4, 4), 0x3DEF);
    EXPECT_EQ(Pixel(5, 5), 0x7FFF);
}

TEST_F(ScreenTest, TilingWithOffsetPastTheImageEnds) {
    const int32_t id = Add(SolidImage(3, 2, 0x7FFF));
    // An x offset equal to the image width leaves no columns, so nothing is drawn though the call
    // returns 1.
    EXPECT_EQ(screen.DrawImageTiledOffset(id, 3, 0, 0, 0, 10, 10, false), 1);
    EXPECT_EQ(CountChanged(), 0);
}

TEST_F(ScreenTest, DrawingClipsToBoundingBoxOfDirtyIntersections) {
    screen.ClearDirtyRegion();
    screen.AddDirtyRect(VXRect{0, 10, 0, 10}, false);
    screen.AddDirtyRect(VXRect{20, 30, 20, 30}, false);
    const int32_t id = Add(SolidImage(40, 40, 0x7FFF));
    // Each dirty rectangle is intersected with the image and the draw clips to the bounding box of
    // those pieces, 0..30 on each axis, so 30x30 = 900 pixels including the gap between them.
    ASSERT_EQ(screen.DrawImage(id, 0, 0, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(15, 15), 0x7FFF); // inside the box though in neither rectangle
    EXPECT_EQ(Pixel(29, 29), 0x7FFF);
    EXPECT_EQ(Pixel(30, 30), 0);
    EXPECT_EQ(CountChanged(), 900);

    FillSurface(0);
    screen.ClearDirtyRegion();
    // With the dirty region empty, the draw clips to nothing yet still reports that it ran.
    EXPECT_EQ(screen.DrawImage(id, 0, 0, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(CountChanged(), 0);
}

TEST_F(ScreenTest, TrackingOffLetsMarkedOperationsDrawAnywhere) {
    screen.ClearDirtyRegion();
    screen.SetDirtyTracking(false);
    const int32_t id = Add(SolidImage(2, 2, 0x7FFF));
    // Constant alpha does not widen the region, so with nothing dirty it draws nothing.
    EXPECT_EQ(screen.DrawImageAlpha(id, 50, 40, 0, 0, -1, -1, 256, false), 1);
    EXPECT_EQ(CountChanged(), 0);
    // A plain draw with tracking off still draws, and the region then reads as one rectangle
    // covering the whole screen.
    EXPECT_EQ(screen.DrawImage(id, 50, 40, 0, 0, -1, -1, false), 1);
    EXPECT_EQ(Pixel(51, 41), 0x7FFF);
    ASSERT_EQ(screen.GetDirtyRegion().count, 1);
    EXPECT_EQ(screen.GetDirtyRegion().rects[0], (VXRect{0, kWidth, 0, kHeight}));
}

TEST(CopyImageRectTest, CutsToBothImages) {
    struct Case {
        const char* name;
        int32_t x, y, srcX, srcY, w, h;
        int32_t changed;
        int32_t probeX, probeY;
        uint16_t probe;
    };
    // Source 4x4 holds 1..16; destination 5x5 of zeros.
    const Case cases[] = {
        {"Inside", 1, 1, 0, 0, 2, 2, 4, 2, 2, 6},
        {"LimitedToSource", 0, 0, 2, 2, 10, 10, 4, 1, 1, 16},
        {"NegativeCutsLeftTop", -1, -2, 0, 0, 4, 4, 6, 0, 0, 10},
        {"PastRightBottom", 3, 3, 0, 0, 4, 4, 4, 4, 4, 6},
        {"NothingLeft", 5, 0, 0, 0, 4, 4, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> pixels(16);
        for (uint16_t i = 0; i < 16; ++i) pixels[i] = static_cast<uint16_t>(i + 1);
        auto source = MakeImage(4, 4, pixels);
        auto dest = SolidImage(5, 5, 0);
        // The copy is cut against both images; each case gives the number of non-zero destination
        // pixels and one probe. For example, placing at (-1, -2) drops source column 0 and rows
        // 0..1, leaving 3x2 = 6 pixels with source (1, 2), value 10, at (0, 0).
        EXPECT_EQ(CopyImageRect(*dest, *source, c.x, c.y, c.srcX, c.srcY, c.w, c.h, false), 1) << c.name;
        int32_t changed = 0;
        for (uint16_t p : dest->pixels) changed += p != 0;
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(dest->pixels[c.probeY * 5 + c.probeX], c.probe) << c.name;
    }
}

TEST(CopyImageRectTest, TransparentSkipsKey) {
    auto source = MakeImage(2, 1, {0, 7});
    auto dest = SolidImage(2, 1, 3);
    // With transparent set the key 0 leaves 3 in place; without it the 0 is copied over.
    CopyImageRect(*dest, *source, 0, 0, 0, 0, 2, 1, true);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{3, 7}));
    CopyImageRect(*dest, *source, 0, 0, 0, 0, 2, 1, false);
    EXPECT_EQ(dest->pixels, (std::vector<uint16_t>{0, 7}));
}

} // namespace
