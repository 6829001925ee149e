// Sprites, scrolling sprites and anim sprites drawing into a memory screen.
#include "gui/sprite.h"
#include "gui/sprite_anim.h"
#include "support/gui_text_fixture.h"

namespace {

constexpr Rgb kWhite{248, 248, 248};
constexpr Rgb kRed{248, 0, 0};
constexpr Rgb kBlue{0, 0, 248};

// Every test here gets the GuiWorld screen, cache and registry, plus five bitmaps stored in its
// in-memory files before any sprite type is defined.
class SpriteTest : public GuiWorld {
protected:
    void SetUp() override {
        GuiWorld::SetUp();
        // 4 x 3: the top row red, the rest blue, and a black (transparent) pixel at (3, 2).
        PutBitmap("arrow.bmp", Picture(4, 3, [](uint32_t x, uint32_t y) {
                      // Rgb{} is all zero; the Arrow definition with transparent 1 in the first
                      // test skips this pixel when drawing.
                      if (x == 3 && y == 2) return Rgb{};
                      return y == 0 ? kRed : kBlue;
                  }));
        PutBitmap("wide.bmp", Picture(6, 2, [](uint32_t, uint32_t) { return kWhite; }));
        PutBitmap("white.bmp", Picture(4, 3, [](uint32_t, uint32_t) { return kWhite; }));
        // This 4 x 3 alpha map matches white.bmp in size; the 2 x 2 one below does not, which the
        // size-mismatch test relies on.
        PutBitmap("clear.bmp", AlphaMap(4, 3, 0));
        PutBitmap("small_alpha.bmp", AlphaMap(2, 2, 0));
    }
};

TEST_F(SpriteTest, DrawsAtOffsetAndTakesTheImageSize) {
    // The sprite draws at pos plus offset: with pos (10, 20) and offsets 5, 7 its top-left picture
    // pixel lands at (15, 27).
    ASSERT_NE(Define("class sprite\ntype Arrow\nimage arrow.bmp\nxoffset 5\nyoffset 7\ntransparent 1\n"),
              nullptr);
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "Arrow", "GUIE");
    ASSERT_NE(sprite, nullptr);
    uint32_t width = 0;
    ASSERT_TRUE(
        sprite->GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width)); // loads the type on demand
    EXPECT_EQ(width, 4u);
    sprite->SetPos({10, 20});
    // Filling the area first makes skipped or untouched pixels read green instead of zero.
    screen.FillRect({0, 40, 0, 40}, VXColour(0xFF00F800)); // green behind the sprite
    ASSERT_TRUE(sprite->Draw());
    VXRect rect;
    sprite->GetRect(&rect);
    // The reported rectangle is pos plus image size, left 10, right 14, top 20, bottom 23, without
    // the 5, 7 drawing offset.
    EXPECT_EQ(rect, (VXRect{10, 14, 20, 23}));
    EXPECT_EQ(Pixel(15, 27), PixelOf(248, 0, 0));
    EXPECT_EQ(Pixel(15, 28), PixelOf(0, 0, 248));
    // (15 + 3, 27 + 2) is picture pixel (3, 2), the black one.
    EXPECT_EQ(Pixel(18, 29), PixelOf(0, 248, 0)); // the black pixel is transparent
    EXPECT_EQ(Pixel(14, 27), PixelOf(0, 248, 0)); // nothing left of the offset position
}

TEST_F(SpriteTest, FlippedDrawsRowsUpsideDown) {
    Define("class sprite\ntype Arrow\nimage arrow.bmp\n");
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "Arrow", "GUIE");
    EXPECT_FALSE(
        sprite->SetUInt(VXEntity2DGUISprite::kPropertyFlipped, 1)); // taken, but the set answers false
    uint32_t flipped = 0;
    ASSERT_TRUE(sprite->GetUInt(VXEntity2DGUISprite::kPropertyFlipped, &flipped));
    EXPECT_EQ(flipped, 1u);
    ASSERT_TRUE(sprite->Draw());
    // With no pos or offset set, the red top row of the 3-row picture lands on row 2 and a blue
    // row on row 0.
    EXPECT_EQ(Pixel(0, 2), PixelOf(248, 0, 0));
    EXPECT_EQ(Pixel(0, 0), PixelOf(0, 0, 248));
}

// Alpha below 255 wins over the alpha map; at 255 a fully clear map hides the picture.
TEST_F(SpriteTest, AlphaBelowOpaqueIgnoresTheAlphaMap) {
    Define("class sprite\ntype Ghost\nimage white.bmp\nalphaimage clear.bmp\n");
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "Ghost", "GUIE");
    ASSERT_TRUE(sprite->Draw());
    EXPECT_EQ(Pixel(1, 1), 0); // map value 0 everywhere: nothing shows
    sprite->SetAlpha(128);
    ASSERT_TRUE(sprite->Draw());
    const uint16_t half = Pixel(1, 1);
    const VXPixelFormat format = screen.GetPixelFormat();
    // Blending white 248 at 128 of 255 over the black left by the first draw gives about 248 x 128
    // / 255, roughly 124; the 112 to 136 window allows for the coarse channels of a 16-bit pixel.
    EXPECT_GE(format.Red(half), 112u);
    EXPECT_LE(format.Red(half), 136u);
}

TEST_F(SpriteTest, AlphaMapOfAnotherSizeIsDroppedAndTheImageDrawsPlainly) {
    Define("class sprite\ntype Odd\nimage white.bmp\nalphaimage small_alpha.bmp\n");
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "Odd", "GUIE");
    ASSERT_TRUE(sprite->Draw());
    auto* spriteType = sprite->GetSpriteType();
    // After the first draw the type holds no alpha map at all, so the 4 x 3 picture draws
    // unblended.
    EXPECT_EQ(spriteType->GetAlphaMap(), nullptr);
    EXPECT_EQ(Pixel(1, 1), PixelOf(248, 248, 248));
}

TEST_F(SpriteTest, LostScreenImagesAreReloadedAndDrawnOnce) {
    Define("class sprite\ntype Arrow\nimage arrow.bmp\n");
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "Arrow", "GUIE");
    ASSERT_TRUE(sprite->Draw());
    // Clearing first means the red pixel at (0, 0) can only come from the draw made after the
    // images were freed.
    ClearSurface();
    screen.FreeAllImages(); // what a display-mode change does
    ASSERT_TRUE(sprite->Draw());
    EXPECT_EQ(Pixel(0, 0), PixelOf(248, 0, 0));
}

TEST_F(SpriteTest, MissingImageDrawsNothingAndReportsIt) {
    Define("class sprite\ntype None\nimage nothing.bmp\n");
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "None", "GUIE");
    EXPECT_FALSE(sprite->Draw());
    // With no image the refresh set answers false as well.
    EXPECT_FALSE(sprite->SetUInt(VXEntity2DGUISprite::kPropertyRefresh, 0));
    // Starting at 7 shows that the getter writes 0 for a missing image rather than leaving the
    // value alone.
    uint32_t width = 7;
    EXPECT_TRUE(sprite->GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width));
    EXPECT_EQ(width, 0u);
}

TEST_F(SpriteTest, ImageChangeShowsInEverySpriteOfTheTypeAndFallsBack) {
    Define("class sprite\ntype Arrow\nimage arrow.bmp\n");
    auto first = Create<VXEntity2DGUISprite>("sprite", "Arrow", "GUIE");
    auto second = Create<VXEntity2DGUISprite>("sprite", "Arrow", "GUIE");
    // The image file lives on the shared type, so setting it through first changes what second
    // reports: 6, the width of wide.bmp.
    ASSERT_TRUE(first->SetString(VXEntity2DGUISprite::kPropertyImageFile, "wide.bmp"));
    uint32_t width = 0;
    ASSERT_TRUE(second->GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width));
    EXPECT_EQ(width, 6u);
    // A file that yields no image falls back to the definition's picture.
    ASSERT_TRUE(second->SetString(VXEntity2DGUISprite::kPropertyImageFile, "missing.bmp"));
    ASSERT_TRUE(first->GetUInt(VXEntity2DGUISprite::kPropertyImageWidth, &width));
    EXPECT_EQ(width, 4u);
    // The failed file leaves the type's file name at the definition's arrow.bmp, and both sprites
    // are back to width 4.
    EXPECT_EQ(first->GetSpriteType()->GetImageFile(), "arrow.bmp");
}

TEST_F(SpriteTest, ClickIncludesBothEdges) {
    Define("class sprite\ntype Arrow\nimage arrow.bmp\nxoffset 2\n");
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "Arrow", "GUIE");
    sprite->SetPos({10, 10});
    sprite->Draw();
    // The click area runs from pos.x + xoffset = 12 to 12 + 4 = 16 and from y 10 to 10 + 3 = 13,
    // both ends included, so the 4-pixel-wide image accepts 5 columns.
    EXPECT_TRUE(sprite->Click({12, 10}));
    EXPECT_TRUE(sprite->Click({16, 13}));
    EXPECT_FALSE(sprite->Click({11, 10}));
    EXPECT_FALSE(sprite->Click({17, 13}));
    EXPECT_FALSE(sprite->Click({12, 14}));
}

TEST_F(SpriteTest, InvalidateMarksTheImageAtItsOffset) {
    Define("class sprite\ntype Arrow\nimage arrow.bmp\nxoffset 2\nyoffset 3\n");
    auto sprite = Create<VXEntity2DGUISprite>("sprite", "Arrow", "GUIE");
    sprite->SetPos({10, 10});
    sprite->Draw();
    screen.ClearDirtyRegion();
    sprite->Invalidate();
    // The dirty box is the image at pos plus offset: left 10 + 2 = 12, right 12 + 4 = 16, top 10 +
    // 3 = 13, bottom 13 + 3 = 16.
    EXPECT_EQ(DirtyBounds(), (VXRect{12, 16, 13, 16}));
}

TEST_F(SpriteTest, ScrollingWrapsIntoTheImageAndNeverGoesNegative) {
    PutBitmap("band.bmp", Picture(64, 2, [](uint32_t x, uint32_t) {
                  return Rgb{static_cast<uint8_t>(x * 2), 0, 0};
              }));
    Define("class scrollingsprite\ntype Band\nimage band.bmp\nBoxWidth 100\nBoxHeight 2\nHorizScrollSpeed "
           "-30\n");
    auto band = Create<VXEntity2DGUIScrollingSprite>("scrollingsprite", "Band", "GUIE");
    // Each 10 ms update moves the scroll by -0.3, as -30 per second gives; from 0 the first step
    // wraps by the image width 64 to 63.7, then it falls by 0.3 per step.
    const float expected[] = {63.7f, 63.4f, 63.1f};
    for (float value : expected) {
        band->Update(10.0f);
        EXPECT_NEAR(band->GetScrollX(), value, 1e-3f);
    }
    // 300 more steps, 90 pixels in all, cross zero again, and the value must stay inside [0, 64)
    // after each one.
    for (int i = 0; i < 300; ++i) {
        band->Update(10.0f);
        ASSERT_GE(band->GetScrollX(), 0.0f);
        ASSERT_LT(band->GetScrollX(), 64.0f);
    }
}

TEST_F(SpriteTest, ScrollingDrawsTheTileFromTheScrollOffsetAcrossTheBox) {
    PutBitmap("band.bmp", Picture(8, 1, [](uint32_t x, uint32_t) {
                  // Column x is red 8 + 24x, so every column of the 8-pixel tile has its own
                  // colour.
                  return Rgb{static_cast<uint8_t>(8 + x * 24), 0, 0};
              }));
    Define("class scrollingsprite\ntype Band\nimage band.bmp\nBoxWidth 20\nBoxHeight 1\nHorizScrollSpeed "
           "3000\n");
    auto band = Create<VXEntity2DGUIScrollingSprite>("scrollingsprite", "Band", "GUIE");
    band->Update(0.0f);
    band->Update(1.0f); // 3 pixels
    ASSERT_EQ(static_cast<int>(band->GetScrollX()), 3);
    ClearSurface();
    ASSERT_TRUE(band->Draw());
    // From scroll 3 the box shows columns 3 to 7 at x 0 to 4; copies of the tile then start at x 5
    // and x 13, so x 19 shows column 19 - 13 = 6.
    EXPECT_EQ(Pixel(0, 0), PixelOf(8 + 3 * 24, 0, 0));
    EXPECT_EQ(Pixel(5, 0), PixelOf(8, 0, 0)); // the next copy starts at column 0
    EXPECT_EQ(Pixel(19, 0), PixelOf(8 + 6 * 24, 0, 0));
    EXPECT_EQ(Pixel(20, 0), 0); // the box ends
    screen.ClearDirtyRegion();
    band->Invalidate();
    // Invalidate covers the whole 20 x 1 box, not the 8-pixel tile.
    EXPECT_EQ(DirtyBounds(), (VXRect{0, 20, 0, 1}));
}

// Each test starts with a Spin sprite over four 2-pixel-high frames, frame i being 2 + i wide and
// red 8 + 60i, at 10 frames per second.
class AnimSpriteTest : public GuiWorld {
protected:
    void SetUp() override {
        GuiWorld::SetUp();
        const VXPixelFormat format = VXPixelFormat::RGB555();
        std::vector<VXBitmap> frames;
        for (uint32_t i = 0; i < 4; ++i) {
            // format.Pack gives a 5-5-5 value, matching the 15-bit frames that Frame writes.
            frames.push_back(Frame(2 + i, 2, static_cast<uint16_t>(format.Pack(8 + 60 * i, 0, 0)), "f"));
        }
        PutList("spin.img", frames);
        Define("class animsprite\ntype Spin\nimage spin.img\nFrameRate 10\nAnimCycleTime 5\n");
        spin = Create<VXEntity2DGUIAnimSprite>("animsprite", "Spin", "GUIE");
        ASSERT_NE(spin, nullptr);
        spin->Update(0.0f); // loads the list
    }
    std::unique_ptr<VXEntity2DGUIAnimSprite> spin;
};

// At 10 frames per second a frame lasts 100 ms, so four 25 ms ticks step it once.
TEST_F(AnimSpriteTest, AdvancesOneFrameEvery100MsAndWraps) {
    // 25 ms ticks add exactly a quarter frame each.
    std::vector<uint32_t> seen;
    for (int tick = 0; tick < 20; ++tick) {
        spin->Update(25.0f);
        // Readings after ticks 3, 7, 11, 15 and 19 see frames 1, 2, 3, then 0 after the wrap from
        // the last of four, then 1.
        if (tick % 4 == 3) seen.push_back(spin->GetFrame());
        if (tick % 4 == 2) {
            ASSERT_EQ(spin->GetFrame(), seen.size() % 4); // not a tick early
        }
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 0, 1}));
    EXPECT_EQ(spin->GetAnimType()->GetCycleTime(), 5);
}

TEST_F(AnimSpriteTest, DisabledHiddenOrStoppedSpritesDoNotAdvance) {
    spin->SetDisabled(true);
    // 200 ms at 10 frames per second would be two frames, yet the frame stays 0.
    for (int tick = 0; tick < 20; ++tick) spin->Update(10.0f);
    EXPECT_EQ(spin->GetFrame(), 0u);
    spin->SetDisabled(false);
    spin->SetVisible(false);
    for (int tick = 0; tick < 20; ++tick) spin->Update(10.0f);
    EXPECT_EQ(spin->GetFrame(), 0u);
    spin->SetVisible(true);
    // The set answers false, yet the updates that follow still leave the frame at 0.
    EXPECT_FALSE(spin->SetUInt(VXEntity2DGUIAnimSprite::kPropertyPlaying, 0));
    for (int tick = 0; tick < 20; ++tick) spin->Update(10.0f);
    EXPECT_EQ(spin->GetFrame(), 0u);
}

TEST_F(AnimSpriteTest, SettingTheFrameClampsAndDrawsThatFrame) {
    // 99 is past the last of four frames, so it clamps to 3, and the reported width becomes that
    // frame's 2 + 3 = 5.
    ASSERT_TRUE(spin->SetUInt(VXEntity2DGUIAnimSprite::kPropertyFrame, 99));
    uint32_t frame = 0, width = 0;
    ASSERT_TRUE(spin->GetUInt(VXEntity2DGUIAnimSprite::kPropertyFrame, &frame));
    ASSERT_TRUE(spin->GetUInt(VXEntity2DGUIAnimSprite::kPropertyImageWidth, &width));
    EXPECT_EQ(frame, 3u);
    EXPECT_EQ(width, 5u);
    ClearSurface();
    ASSERT_TRUE(spin->Draw());
    // x 4 is the last column of the 5-wide frame 3, red 8 + 60 x 3 = 188; x 5 lies outside it and
    // stays cleared.
    EXPECT_EQ(Pixel(4, 1), PixelOf(8 + 180, 0, 0));
    EXPECT_EQ(Pixel(5, 1), 0);
}

TEST_F(AnimSpriteTest, ImageListChangeFallsBackToTheDefinitionsList) {
    // The set reports true even though nowhere.img yields no list; the type keeps spin.img and its
    // four frames.
    EXPECT_TRUE(spin->SetString(VXEntity2DGUIAnimSprite::kPropertyImageFile, "nowhere.img"));
    EXPECT_EQ(spin->GetAnimType()->GetImageFile(), "spin.img");
    EXPECT_EQ(spin->GetAnimType()->GetFrameCount(), 4);
}

} // namespace
