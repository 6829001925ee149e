/*
 * Tests for the 16-bit memory screen's drawing calls and for the pixel blend helpers they rely on.
 * Each screen test runs on the ScreenTest fixture's screen, using its FillSurface, SetPixel, Pixel
 * and CountChanged helpers, and compares the result either with exact pixel values or with the set
 * of lit coordinates that Lit collects. The stamp and blend tests restate the arithmetic in small
 * reference functions. They then sweep weights and sampled pixel values and require the library to
 * agree with the reference on every sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "render/blend.h"
#include "support/screen_fixture.h"

using rendertest::ScreenTest;

namespace {

// Alpha sits in the top byte, as the alpha-0 and 0x80 fills further down show; kHalfWhite's weight
// of 0x80 leaves each 5-bit channel of black at 15, giving 0x7FFF halved to 0x3DEF.
const VXColour kWhite(0xFFFFFFFFu);
const VXColour kHalfWhite(0x80FFFFFFu);

// Scans the surface row by row with the width as stride and records (x, y) for every pixel that
// differs from background; a set makes the comparison independent of drawing order.
std::set<std::pair<int32_t, int32_t>> Lit(const VXMemoryScreen2D& screen, uint16_t background = 0) {
    std::set<std::pair<int32_t, int32_t>> lit;
    const uint16_t* p = screen.GetSurfacePixels();
    for (int32_t y = 0; y < screen.GetHeight(); ++y)
        for (int32_t x = 0; x < screen.GetWidth(); ++x)
            if (p[y * screen.GetWidth() + x] != background) lit.insert({x, y});
    return lit;
}

using Points = std::set<std::pair<int32_t, int32_t>>;

// DrawLine draws from the start point up to but not including the end point, stepping in either
// direction, and drops pixels that fall off the screen one by one.
TEST_F(ScreenTest, LineLeavesOutItsEndPoint) {
    struct Case {
        VXPoint from, to;
        Points expected;
    };
    // For (0,0) to (1,3) x advances a third of a pixel per step, so after two steps it is still
    // below one and the line never leaves column 0; equal end points draw nothing.
    const Case cases[] = {
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}}},
        {{3, 0}, {0, 0}, {{3, 0}, {2, 0}, {1, 0}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {0, 2}}}, // 85/256 steps stay in column 0
        {{5, 5}, {5, 5}, {}},
        {{-2, 1}, {2, 1}, {{0, 1}, {1, 1}}}, // off-screen pixels are skipped, not clamped
    };
    for (const Case& c : cases) {
        FillSurface(0);
        // DrawLine reports 1 even when nothing or only part of the line lands on the screen.
        EXPECT_EQ(screen.DrawLine(c.from, c.to, kWhite), 1);
        EXPECT_EQ(Lit(screen), c.expected)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }
}

// Unlike DrawLine, the horizontal and vertical forms count both ends, draw nothing when a is
// greater than b, and clip the span to the screen instead of refusing it.
TEST_F(ScreenTest, HorizontalAndVerticalLinesIncludeBothEnds) {
    struct Case {
        bool horizontal;
        int32_t fixed, a, b;
        int32_t count;
    };
    // A span from -5 to 3 clips to 0..3, four pixels; the 60..99 and 40..99 spans keep only the
    // pixels from their start up to the right or bottom edge, and a fixed row or column outside
    // the screen draws nothing.
    const Case cases[] = {
        {true, 3, 2, 5, 4},    {true, 3, 5, 2, 0},    {true, -1, 0, 5, 0},      {true, kHeight, 0, 5, 0},
        {true, 3, -5, 3, 4},   {true, 3, 60, 99, 4},  {true, 3, -10, -5, 0},    {true, 3, kWidth, 99, 0},
        {false, 3, 2, 5, 4},   {false, 3, 5, 2, 0},   {false, kWidth, 0, 5, 0}, {false, 3, -5, 3, 4},
        {false, 3, 40, 99, 8}, {false, 3, 60, 70, 0},
    };
    for (const Case& c : cases) {
        FillSurface(0);
        // fixed is the row for DrawHLine and the column for DrawVLine, as the kHeight and kWidth
        // cases show.
        const int32_t r = c.horizontal ? screen.DrawHLine(c.fixed, c.a, c.b, kWhite)
                                       : screen.DrawVLine(c.fixed, c.a, c.b, kWhite);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(CountChanged(), c.count) << c.horizontal << " " << c.fixed << " " << c.a << ".." << c.b;
    }
}

// Clearing the dirty region first shows that all three line calls still write pixels with no
// region set.
TEST_F(ScreenTest, LinesBlendBelowFullAlphaAndIgnoreTheDirtyRegion) {
    screen.ClearDirtyRegion();
    FillSurface(0);
    ASSERT_EQ(screen.DrawHLine(1, 0, 3, kHalfWhite), 1);
    // Half white over black blends each channel from 0 towards 31 by 128/256, landing at 15 in all
    // three.
    EXPECT_EQ(Pixel(2, 1), 0x3DEF);
    ASSERT_EQ(screen.DrawVLine(10, 0, 3, VXColour(0xFF0000FFu)), 1);
    EXPECT_EQ(Pixel(10, 3), 0x001F);
    ASSERT_EQ(screen.DrawLine(VXPoint{20, 0}, VXPoint{20, 2}, kHalfWhite), 1);
    EXPECT_EQ(Pixel(20, 1), 0x7FFF); // DrawLine ignores alpha
}

// DrawRect's right and bottom values are inclusive: the 0..10 outline is 11 pixels a side, and 4 *
// 11 - 4 shared corners gives the 40 changed pixels.
TEST_F(ScreenTest, RectOutlineIncludesRightAndBottomEdges) {
    ASSERT_EQ(screen.DrawRect(VXRect{0, 10, 0, 10}, kWhite), 1);
    EXPECT_EQ(Pixel(10, 0), 0x7FFF);
    EXPECT_EQ(Pixel(0, 10), 0x7FFF);
    EXPECT_EQ(Pixel(10, 10), 0x7FFF);
    EXPECT_EQ(Pixel(5, 5), 0);
    EXPECT_EQ(Pixel(11, 10), 0);
    EXPECT_EQ(CountChanged(), 40);
}

TEST_F(ScreenTest, FillRectFillsBlendsAndKeepsToTheRegion) {
    FillSurface(0);
    // FillRect excludes the right and bottom edges: columns 2..4 by rows 1..2 make the 6 changed
    // pixels.
    ASSERT_EQ(screen.FillRect(VXRect{2, 5, 1, 3}, kWhite), 1);
    EXPECT_EQ(CountChanged(), 6);
    EXPECT_EQ(Pixel(4, 2), 0x7FFF);
    ASSERT_EQ(screen.FillRect(VXRect{2, 5, 1, 3}, VXColour(0x00000000u)), 1);
    EXPECT_EQ(Pixel(4, 2), 0x7FFF); // alpha 0 leaves pixels alone
    ASSERT_EQ(screen.FillRect(VXRect{2, 5, 1, 3}, VXColour(0x80000000u)), 1);
    // Black at weight 0x80 over white takes each channel from 31 down to 15, the same 0x3DEF the
    // half-white line gave on black.
    EXPECT_EQ(Pixel(4, 2), 0x3DEF);
    // A rectangle far larger than the screen is clipped to it rather than refused.
    ASSERT_EQ(screen.FillRect(VXRect{-10, 1000, -10, 1000}, kWhite), 1);
    EXPECT_EQ(CountChanged(), kWidth * kHeight);

    // Clipped to the dirty region, and it does not widen the region even when tracking is off.
    FillSurface(0);
    screen.ClearDirtyRegion();
    screen.SetDirtyTracking(false);
    // With tracking off, the region is set by hand to 0..4 square; the fill is cut to its overlap
    // with that region, columns and rows 2..3, four pixels.
    screen.AddDirtyRect(VXRect{0, 4, 0, 4}, false);
    ASSERT_EQ(screen.FillRect(VXRect{2, 10, 2, 10}, kWhite), 1);
    EXPECT_EQ(CountChanged(), 4);
}

TEST_F(ScreenTest, BevelFrameDependsOnLightEqualsDark) {
    const VXColour fill(0xFF000000u), light(0xFFFFFFFFu), dark(0xFF0000FFu);
    const uint16_t lightPixel = 0x7FFF, darkPixel = 0x001F;
    FillSurface(0x1111);
    // The bevel keeps FillRect's exclusive edges (column 6 keeps 0x1111): light runs along the top
    // row and left column, dark along the right column and bottom row, the fill covers the inside,
    // and the top-right and bottom-left corners take the fill colour.
    ASSERT_EQ(screen.DrawBevel(VXRect{0, 6, 0, 4}, fill, light, dark), 1);
    EXPECT_EQ(Pixel(0, 0), lightPixel);
    EXPECT_EQ(Pixel(4, 0), lightPixel);
    EXPECT_EQ(Pixel(5, 0), 0); // top-right corner is left to the fill
    EXPECT_EQ(Pixel(0, 3), 0); // and so is bottom-left
    EXPECT_EQ(Pixel(5, 1), darkPixel);
    EXPECT_EQ(Pixel(1, 3), darkPixel);
    EXPECT_EQ(Pixel(5, 3), darkPixel);
    EXPECT_EQ(Pixel(2, 2), 0);
    EXPECT_EQ(Pixel(6, 0), 0x1111);

    // With light equal to dark the two corners are drawn in that colour too, while the inside
    // stays filled.
    ASSERT_EQ(screen.DrawBevel(VXRect{0, 6, 0, 4}, fill, light, light), 1);
    EXPECT_EQ(Pixel(5, 0), lightPixel);
    EXPECT_EQ(Pixel(0, 3), lightPixel);
    EXPECT_EQ(Pixel(2, 2), 0);
}

TEST_F(ScreenTest, ModulateRectScalesNonZeroPixelsToTheEdge) {
    FillSurface(0x7FFF);
    SetPixel(kWidth - 1, kHeight - 1, 0);
    // Width and height of -1 run the rectangle to the right and bottom edges; each colour channel
    // of 0x80 halves a channel of 31 to 15.
    ASSERT_EQ(screen.ModulateRect(10, 20, -1, -1, VXColour(0xFF808080u)), 1);
    EXPECT_EQ(Pixel(9, 30), 0x7FFF);
    EXPECT_EQ(Pixel(10, 20), 0x3DEF);
    EXPECT_EQ(Pixel(kWidth - 2, kHeight - 1), 0x3DEF);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0);
    // The count is the whole modulated area: the one pixel left at 0 is counted too, since it also
    // differs from 0x7FFF.
    EXPECT_EQ(CountChanged(0x7FFF), (kWidth - 10) * (kHeight - 20));
}

// Each stamp is drawn whole or not at all: Pixel and Plus need a one-pixel margin from every edge
// and Cross a two-pixel margin, so a stamp that would touch or cross the border leaves the surface
// untouched.
TEST_F(ScreenTest, StampsBlendTheirShapeInsideTheirBounds) {
    using Stamp = void (VXBlendStamps::*)(int32_t, int32_t, VXBlendStamps::Ink) const;
    const Points pixel = {{0, 0}};
    const Points plus = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const Points cross = {{0, 0},  {-1, 0}, {1, 0},   {0, -1}, {0, 1},  {-2, 0}, {2, 0},
                          {0, -2}, {0, 2},  {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const Points none;
    struct Case {
        const char* name;
        Stamp stamp;
        int32_t x, y;
        const Points& shape; // offsets from (x, y)
    };
    const Case cases[] = {
        {"Pixel", &VXBlendStamps::Pixel, 5, 5, pixel},
        {"PixelAtEdge", &VXBlendStamps::Pixel, 0, 5, none},
        {"PixelLastInside", &VXBlendStamps::Pixel, kWidth - 2, kHeight - 2, pixel},
        {"PixelPastRight", &VXBlendStamps::Pixel, kWidth - 1, 5, none},
        {"Plus", &VXBlendStamps::Plus, 5, 5, plus},
        {"PlusAtEdge", &VXBlendStamps::Plus, 5, kHeight - 1, none},
        {"PlusFirstInside", &VXBlendStamps::Plus, 1, 1, plus},
        {"Cross", &VXBlendStamps::Cross, 5, 5, cross},
        {"CrossTooClose", &VXBlendStamps::Cross, 1, 5, none},
        {"CrossLastInside", &VXBlendStamps::Cross, kWidth - 3, kHeight - 3, cross},
        {"CrossFarOff", &VXBlendStamps::Cross, -40000, 5, none},
    };
    for (const Case& c : cases) {
        FillSurface(0);
        VXLockInfo info;
        ASSERT_TRUE(screen.Lock(&info));
        (VXBlendStamps(info).*c.stamp)(c.x, c.y, VXBlendStamps::MakeInk(256, 255, 255, 255));
        screen.Unlock();
        Points expected;
        for (const auto& [dx, dy] : c.shape) expected.insert({c.x + dx, c.y + dy});
        EXPECT_EQ(Lit(screen), expected) << c.name;
        if (!expected.empty()) {
            EXPECT_EQ(Pixel(c.x, c.y), 0x7FFF) << c.name;
        }
    }
    // A surface that is not 16-bit takes nothing.
    FillSurface(0);
    VXLockInfo info;
    ASSERT_TRUE(screen.Lock(&info));
    // The lock info is altered after locking, so the stamps see a 4-byte surface and must write
    // nothing.
    info.bytesPerPixel = 4;
    VXBlendStamps(info).Cross(5, 5, VXBlendStamps::MakeInk(256, 255, 255, 255));
    screen.Unlock();
    EXPECT_EQ(CountChanged(), 0);
}

// The stamp rule as first written: 8-bit channels through the pixel format, (old * (256 - a) + new * a) >> 8.
uint16_t ReferenceStamp(uint16_t old, int32_t a, uint32_t r, uint32_t g, uint32_t b) {
    const VXPixelFormat f = VXPixelFormat::RGB555();
    // Weights below 0 act as 0 and above 256 as 256, and new channels above 255 are capped at 255,
    // before the old and new 8-bit channels are mixed and packed back.
    const auto w = static_cast<uint32_t>(std::clamp(a, 0, 256));
    const auto mix = [w](uint32_t o, uint32_t n) { return (o * (256 - w) + std::min(n, 255u) * w) >> 8; };
    return static_cast<uint16_t>(f.Pack(mix(f.Red(old), r), mix(f.Green(old), g), mix(f.Blue(old), b)));
}

// The weight sweep runs two steps past each end of 0..256 and the colours include channels above
// 255, so clamping and capping are checked as well as the mix itself.
TEST_F(ScreenTest, StampMatchesTheEightBitRuleForEveryWeight) {
    struct Colour {
        uint32_t r, g, b;
    };
    const Colour colours[] = {{0, 0, 0}, {255, 255, 255}, {300, 7, 128}, {1, 254, 31}, {200, 0, 1000}};
    VXLockInfo info;
    ASSERT_TRUE(screen.Lock(&info));
    const VXBlendStamps stamps(info);
    int32_t mismatches = 0;
    for (int32_t a = -2; a <= 258; ++a)
        for (const Colour& c : colours)
            for (int32_t old = 0; old < 0x8000; old += 0x0123) {
                SetPixel(5, 5, static_cast<uint16_t>(old));
                stamps.Pixel(5, 5, VXBlendStamps::MakeInk(a, c.r, c.g, c.b));
                // The comparison yields a bool, so each sample adds 0 or 1 to the mismatch count.
                mismatches += Pixel(5, 5) != ReferenceStamp(static_cast<uint16_t>(old), a, c.r, c.g, c.b);
            }
    // Half weight of (255, 0, 64) on black: red 127 -> 15, blue 32 -> 4.
    SetPixel(5, 5, 0);
    stamps.Pixel(5, 5, VXBlendStamps::MakeInk(128, 255, 0, 64));
    screen.Unlock();
    EXPECT_EQ(mismatches, 0);
    // Mixing 255 at weight 128 over 0 gives (255 * 128) >> 8 = 127, and packing keeps its top five
    // bits, 15; blue 64 mixes to 32 and packs to 4.
    EXPECT_EQ(Pixel(5, 5), (15 << 10) | 4);
}

// The blend rule as written on masked channel values in place, with a sign-keeping shift.
uint16_t ReferenceBlend(int32_t d, int32_t s, int32_t a) {
    int32_t out = 0;
    // Each channel is blended where it sits: the difference is scaled by a / 256, added back to
    // the old channel and masked again, which drops fractional bits below the channel. For green,
    // a difference of 32 at weight 128 adds 16, which the mask removes. A negative difference
    // shifts towards minus infinity, so -1 * 128 >> 8 is -1.
    for (const int32_t m : {0x7C00, 0x03E0, 0x001F}) out |= (((((s & m) - (d & m)) * a) >> 8) + (d & m)) & m;
    return static_cast<uint16_t>(out);
}

TEST(BlendRuleTest, MatchesTheMaskedChannelRuleForEveryWeight) {
    int32_t mismatches = 0;
    for (int32_t a = 0; a <= 256; ++a)
        for (int32_t d = 0; d < 0x8000; d += 0x0123)
            for (int32_t s = 0; s < 0x8000; s += 0x0457)
                mismatches += vxpixel::Blend(static_cast<uint32_t>(d), static_cast<uint32_t>(s), a) !=
                              ReferenceBlend(d, s, a);
    EXPECT_EQ(mismatches, 0);
    // Weight 256 returns the source exactly and weight 0 the destination exactly.
    EXPECT_EQ(vxpixel::Blend(0x1234, 0x7FFF, 256), 0x7FFF);
    EXPECT_EQ(vxpixel::Blend(0x1234, 0x7FFF, 0), 0x1234);
}

// BlendFull behaves like Blend at weight 255, not 256, so a full source over a darker pixel stops
// one step short in each channel.
TEST(BlendRuleTest, FullCoverIsTheBlendAtWeight255) {
    int32_t mismatches = 0;
    for (uint32_t d = 0; d < 0x8000; d += 3)
        for (uint32_t s = 0; s < 0x8000; s += 0x0107)
            mismatches += vxpixel::BlendFull(d, s) != vxpixel::Blend(d, s, 255);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(vxpixel::BlendFull(0x7FFF, 0x7FFF), 0x7FFF);
    // Over black each channel of 31 blends to 31 * 255 >> 8 = 30, and 30 in all three 5-bit fields
    // is 0x7BDE; full over full stays 0x7FFF because the difference is zero.
    EXPECT_EQ(vxpixel::BlendFull(0, 0x7FFF), 0x7BDE);
}

} // namespace
