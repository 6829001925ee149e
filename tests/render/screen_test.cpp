/*
 * Checks the dirty-region rules, the screen's use of them, and then the screen's image records.
 * Rectangles are left, right, top, bottom with right and bottom exclusive. A region grows the
 * first rectangle it touches and holds at most 99. The screen replaces an overflowing region with
 * one whole-screen rectangle. Image ids come from a counter that only rises, and screen locks
 * nest.
 */
#include <gtest/gtest.h>

#include "render/dirty_region.h"
#include "render/image_formats.h"
#include "support/screen_fixture.h"

using rendertest::MakeImage;
using rendertest::ScreenTest;
using rendertest::SolidImage;

namespace {

const VXRect kWhole{0, ScreenTest::kWidth, 0, ScreenTest::kHeight};

// A shared edge or corner counts as touching, and the first touched rectangle becomes the bounding
// box of both. The bridging case grows (0,10,0,10) to (0,21,0,10) and leaves (20,30,0,10) alone
// rather than merging the two.
TEST(DirtyRegionTest, MergesIntoFirstTouchingRectangle) {
    struct Case {
        const char* name;
        VXRect added;
        int32_t count;
        VXRect first;
    };
    // Held: (0,10,0,10) then (20,30,0,10).
    const Case cases[] = {
        {"SharedEdge", {10, 15, 0, 10}, 2, {0, 15, 0, 10}},
        {"CornerTouch", {10, 12, 10, 12}, 2, {0, 12, 0, 12}},
        {"Overlap", {5, 8, 5, 20}, 2, {0, 10, 0, 20}},
        {"BridgesBothGrowsFirstOnly", {9, 21, 0, 5}, 2, {0, 21, 0, 10}},
        {"Apart", {12, 18, 0, 10}, 3, {0, 10, 0, 10}},
    };
    for (const Case& c : cases) {
        VXDirtyRegion region;
        ASSERT_TRUE(VXRegionAddRect(region, VXRect{0, 10, 0, 10}));
        ASSERT_TRUE(VXRegionAddRect(region, VXRect{20, 30, 0, 10}));
        EXPECT_TRUE(VXRegionAddRect(region, c.added)) << c.name;
        EXPECT_EQ(region.count, c.count) << c.name;
        EXPECT_EQ(region.rects[0], c.first) << c.name;
        EXPECT_EQ(region.rects[1], (VXRect{20, 30, 0, 10})) << c.name;
    }
}

// Clip intersects the query with each rectangle and returns the box around the pieces: (5,25,5,25)
// cuts (5,10,5,10) and (20,25,20,25), whose box is the query again.
TEST(DirtyRegionTest, ClipIsBoundingBoxOfIntersections) {
    VXDirtyRegion region;
    VXRegionAddRect(region, VXRect{0, 10, 0, 10});
    VXRegionAddRect(region, VXRect{20, 30, 20, 30});
    EXPECT_EQ(VXRegionClip(region, VXRect{5, 25, 5, 25}), (VXRect{5, 25, 5, 25}));
    EXPECT_EQ(VXRegionClip(region, VXRect{5, 15, 5, 15}), (VXRect{5, 10, 5, 10}));
    EXPECT_TRUE(VXRegionClip(region, VXRect{11, 19, 0, 40}).IsEmpty());
    EXPECT_TRUE(VXRegionClip(VXDirtyRegion{}, VXRect{0, 5, 0, 5}).IsEmpty());
}

// 99 disjoint 2x2 rectangles that touch nothing else.
void FillWith99(VXScreen2D& screen) {
    screen.ClearDirtyRegion();
    for (int32_t i = 0; i < 99; ++i) {
        // Sixteen to a row, 4 apart, so 2-pixel gaps keep them from touching; 99 fill six rows and
        // three of a seventh.
        const int32_t x = (i % 16) * 4, y = (i / 16) * 4;
        ASSERT_EQ(screen.AddDirtyRect(VXRect{x, x + 2, y, y + 2}, false), 1);
    }
    ASSERT_EQ(screen.GetDirtyRegion().count, 99);
}

TEST_F(ScreenTest, FullRegionOverflowsToWholeScreenUnlessItMerges) {
    FillWith99(screen);
    // It shares the edge x = 2 with (0,2,0,2), so it merges and the count stays at 99.
    EXPECT_EQ(screen.AddDirtyRect(VXRect{2, 3, 0, 1}, false), 1); // touches the first one
    EXPECT_EQ(screen.GetDirtyRegion().count, 99);
    EXPECT_EQ(screen.GetDirtyRegion().rects[0], (VXRect{0, 3, 0, 2}));

    // A 100th rectangle would not fit, so the whole region becomes the screen.
    EXPECT_EQ(screen.AddDirtyRect(VXRect{60, 62, 44, 46}, false), 1); // touches nothing
    ASSERT_EQ(screen.GetDirtyRegion().count, 1);
    EXPECT_EQ(screen.GetDirtyRegion().rects[0], kWhole);
}

TEST_F(ScreenTest, AddDirtyRectKeepsToTheScreen) {
    screen.ClearDirtyRegion();
    EXPECT_EQ(screen.AddDirtyRect(VXRect{100, 200, 0, 10}, false), 1);
    // Off-screen rectangles are accepted with 1 but clip to nothing and take no slot, while empty
    // ones, right not past left, return 0.
    EXPECT_EQ(screen.AddDirtyRect(VXRect{-20, -10, -5, 5}, true), 1);
    EXPECT_EQ(screen.GetDirtyRegion().count, 0);
    EXPECT_EQ(screen.AddDirtyRect(VXRect{5, 5, 0, 10}, false), 0); // empty
    EXPECT_EQ(screen.AddDirtyRect(VXRect{5, 4, 0, 10}, false), 0);
    EXPECT_EQ(screen.GetDirtyRegion().count, 0);

    FillSurface(0x7FFF);
    // Clipped to (0,3,40,kHeight). With true the surface is blackened there too, so 3 * 8 pixels
    // lose the fill, (2, 47) among them.
    EXPECT_EQ(screen.AddDirtyRect(VXRect{-5, 3, 40, 100}, true), 1);
    ASSERT_EQ(screen.GetDirtyRegion().count, 1);
    EXPECT_EQ(screen.GetDirtyRegion().rects[0], (VXRect{0, 3, 40, kHeight}));
    EXPECT_EQ(CountChanged(0x7FFF), 3 * 8);
    EXPECT_EQ(Pixel(2, 47), 0);
}

TEST_F(ScreenTest, AddDirtyRegionCopiesOrOverflows) {
    VXDirtyRegion other;
    VXRegionAddRect(other, VXRect{0, 2, 0, 2});
    VXRegionAddRect(other, VXRect{10, 12, 10, 12});
    screen.ClearDirtyRegion();
    screen.AddDirtyRect(VXRect{30, 32, 30, 32}, false);
    // Rectangles that touch nothing are copied one by one, giving 3.
    screen.AddDirtyRegion(other);
    EXPECT_EQ(screen.GetDirtyRegion().count, 3);

    // Counts together above 99 give the whole screen, even if the rectangles would have merged.
    FillWith99(screen);
    VXDirtyRegion one;
    VXRegionAddRect(one, VXRect{0, 1, 0, 1});
    screen.AddDirtyRegion(one);
    ASSERT_EQ(screen.GetDirtyRegion().count, 1);
    EXPECT_EQ(screen.GetDirtyRegion().rects[0], kWhole);
}

TEST_F(ScreenTest, AddDirtyRegionOffsetMovesAndRaisesEdges) {
    VXDirtyRegion other;
    VXRegionAddRect(other, VXRect{5, 10, 5, 10});
    screen.ClearDirtyRegion();
    // Offset (-7, 3) moves (5,10,5,10) to (-2,3,8,13), and the left edge is raised to 0.
    screen.AddDirtyRegionOffset(other, VXPoint{-7, 3});
    ASSERT_EQ(screen.GetDirtyRegion().count, 1);
    EXPECT_EQ(screen.GetDirtyRegion().rects[0], (VXRect{0, 3, 8, 13}));
    // Moved wholly above the screen it collapses to nothing and takes no slot.
    screen.AddDirtyRegionOffset(other, VXPoint{0, -20});
    EXPECT_EQ(screen.GetDirtyRegion().count, 1);
}

TEST_F(ScreenTest, ClearBlackensAndMarksEverything) {
    FillSurface(0x7FFF);
    screen.ClearDirtyRegion();
    ASSERT_TRUE(screen.Clear());
    EXPECT_EQ(CountChanged(), 0);
    // The region was emptied just before, so this single whole-screen rectangle is Clear's own.
    ASSERT_EQ(screen.GetDirtyRegion().count, 1);
    EXPECT_EQ(screen.GetDirtyRegion().rects[0], kWhole);
}

TEST_F(ScreenTest, LockNestsAndDescribesTheSurface) {
    VXLockInfo info;
    ASSERT_TRUE(screen.Lock(&info));
    EXPECT_EQ(info.bytesPerPixel, 2u);
    EXPECT_EQ(info.width, static_cast<uint32_t>(kWidth));
    // Pitch is the width times the two bytes of a 16-bit pixel.
    EXPECT_EQ(info.pitch, static_cast<uint32_t>(kWidth * 2));
    EXPECT_EQ(info.bits, reinterpret_cast<uint8_t*>(screen.GetSurfacePixels()));
    ASSERT_TRUE(screen.Lock(nullptr));
    EXPECT_EQ(screen.GetLockCount(), 2u);
    EXPECT_EQ(screen.Unlock(), 1);
    EXPECT_EQ(screen.Unlock(), 1);
    // An Unlock with no lock held still returns 1 and leaves the count at 0.
    EXPECT_EQ(screen.Unlock(), 1);
    EXPECT_EQ(screen.GetLockCount(), 0u);
}

TEST(ScreenLifecycleTest, NothingDrawsOrLoadsBeforeCreate) {
    VXMemoryScreen2D screen;
    VXLockInfo info;
    EXPECT_FALSE(screen.Lock(&info));
    EXPECT_FALSE(screen.Clear());
    EXPECT_EQ(screen.FillRect(VXRect{0, 5, 0, 5}, VXColour(0xFFFFFFFFu)), 0);
    EXPECT_EQ(screen.BlitImage(*SolidImage(2, 2, 1), 0, 0, 0, 0, -1, -1, false), 0);
    VXBitmap bitmap;
    ASSERT_TRUE(VXAllocateBitmap(bitmap, 24, 2, 2));
    int32_t id = -1;
    EXPECT_FALSE(screen.LoadImage(bitmap, id, 0));
    EXPECT_FALSE(screen.Present());
}

TEST_F(ScreenTest, ImageIdsAreNeverReused) {
    VXBitmap bitmap;
    ASSERT_TRUE(VXAllocateBitmap(bitmap, 24, 3, 2));
    bitmap.name = "pic.bmp";
    int32_t ids[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(screen.LoadImage(bitmap, ids[0], 0));
    ASSERT_TRUE(screen.LoadImage(bitmap, ids[1], 0));
    // The second free of the same id fails, and ids keep rising to 2 and 3 even after
    // FreeAllImages.
    EXPECT_TRUE(screen.FreeImage(ids[1]));
    EXPECT_FALSE(screen.FreeImage(ids[1]));
    ASSERT_TRUE(screen.AddImage(SolidImage(1, 1, 1), ids[2]));
    screen.FreeAllImages();
    ASSERT_TRUE(screen.LoadImage(bitmap, ids[3], 0));
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 2);
    EXPECT_EQ(ids[3], 3);
    EXPECT_FALSE(screen.HasImage(0));
    EXPECT_TRUE(screen.HasImage(3));
    VXImage* image = nullptr;
    ASSERT_TRUE(screen.GetImage(3, image));
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);

    int32_t unused = -1;
    EXPECT_FALSE(screen.AddImage(nullptr, unused));
    VXBitmap broken; // depth 0 cannot be converted
    EXPECT_FALSE(screen.LoadImage(broken, unused, 0));
    ASSERT_TRUE(screen.AddImage(SolidImage(1, 1, 1), unused));
    EXPECT_EQ(unused, 4); // a refused load used up no id
}

TEST_F(ScreenTest, ImageRecordOperations) {
    auto made = SolidImage(4, 2, 7);
    made->name = "gem.bmp";
    const int32_t id = Add(std::move(made));
    std::string name;
    EXPECT_TRUE(screen.GetImageName(id, name));
    EXPECT_EQ(name, "gem.bmp");
    EXPECT_TRUE(screen.SetImageHotSpot(id, VXPoint{2, 1}));
    EXPECT_EQ(screen.FindImage(id)->hotSpotX, 2);
    EXPECT_EQ(screen.FindImage(id)->hotSpotY, 1);

    VXLockInfo info;
    // LockImage refuses a null info; the pitch is 4 pixels times 2 bytes, 8.
    EXPECT_FALSE(screen.LockImage(id, nullptr));
    ASSERT_TRUE(screen.LockImage(id, &info));
    EXPECT_EQ(info.pitch, 8u);
    EXPECT_EQ(info.height, 2u);
    EXPECT_EQ(screen.FindImage(id)->lockCount, 1u);
    EXPECT_TRUE(screen.UnlockImage(id));
    // A second UnlockImage after one lock still succeeds, and the count stays at 0.
    EXPECT_TRUE(screen.UnlockImage(id));
    EXPECT_EQ(screen.FindImage(id)->lockCount, 0u);

    const int32_t unknown = id + 100;
    VXImage* image = nullptr;
    EXPECT_FALSE(screen.GetImage(unknown, image));
    // A failed GetImage leaves the pointer null.
    EXPECT_EQ(image, nullptr);
    EXPECT_FALSE(screen.GetImageName(unknown, name));
    EXPECT_FALSE(screen.SetImageHotSpot(unknown, VXPoint{}));
    EXPECT_FALSE(screen.LockImage(unknown, &info));
    EXPECT_FALSE(screen.UnlockImage(unknown));
    EXPECT_FALSE(screen.HalveImage(unknown));
}

TEST_F(ScreenTest, HalveImageKeepsEverySecondPixel) {
    std::vector<uint16_t> pixels(15);
    for (uint16_t i = 0; i < 15; ++i) pixels[i] = static_cast<uint16_t>(100 + i);
    auto made = MakeImage(5, 3, pixels);
    made->hotSpotX = 3;
    made->name = "big.bmp";
    const int32_t id = Add(std::move(made));

    VXLockInfo info;
    ASSERT_TRUE(screen.LockImage(id, &info));
    // A locked image cannot be halved.
    EXPECT_FALSE(screen.HalveImage(id));
    screen.UnlockImage(id);

    ASSERT_TRUE(screen.HalveImage(id));
    const VXImage* halved = screen.FindImage(id);
    ASSERT_NE(halved, nullptr);
    // 5 by 3 halves to 2 by 1, rounding down, keeping the first row's even columns 100 and 102;
    // hot spot x becomes 0 and the name is emptied.
    EXPECT_EQ(halved->width, 2u);
    EXPECT_EQ(halved->height, 1u);
    EXPECT_EQ(halved->pixels, (std::vector<uint16_t>{100, 102}));
    EXPECT_EQ(halved->hotSpotX, 0);
    EXPECT_TRUE(halved->name.empty());
}

TEST_F(ScreenTest, DestroyFreesImagesAndToggleRecreates) {
    const int32_t id = Add(SolidImage(2, 2, 1));
    EXPECT_FALSE(screen.IsFullScreen());
    // Toggling re-creates the screen: every image is freed while the width and title are kept.
    EXPECT_TRUE(screen.ToggleFullScreen());
    EXPECT_TRUE(screen.IsFullScreen());
    EXPECT_FALSE(screen.HasImage(id)); // re-creation frees every image
    EXPECT_EQ(screen.GetWidth(), kWidth);
    EXPECT_EQ(screen.GetTitle(), "test");
    // After Destroy the screen reports not created and has no surface.
    EXPECT_EQ(screen.Destroy(), 1);
    EXPECT_FALSE(screen.IsCreated());
    EXPECT_EQ(screen.GetSurfacePixels(), nullptr);
}

} // namespace
