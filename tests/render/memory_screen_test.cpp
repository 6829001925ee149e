/*
 * Exercises the in-memory 2D screen. Create checks the settings and fills in their mask fields.
 * Present copies only dirty rectangles from the drawing surface into a separate presented picture,
 * and it is refused while any Lock is outstanding. SaveScreenshot writes that presented picture,
 * not the surface, as a 24-bit bitmap. The ScreenTest fixture supplies a created screen and the
 * drawing helpers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "files/file.h"
#include "render/image_formats.h"
#include "support/screen_fixture.h"

using rendertest::ScreenTest;

namespace {

// Null settings, 32 bits per pixel and zero width are each refused before the 16-bit screen is
// accepted; blueLoss 3 is the bits dropped from an 8-bit channel to reach 5.
TEST(MemoryScreenCreateTest, RefusesWhatItCannotDraw) {
    VXMemoryScreen2D screen;
    EXPECT_FALSE(screen.Create(nullptr, "t"));
    VXScreenSettings settings;
    settings.pixelFormat.bitsPerPixel = 32;
    EXPECT_FALSE(screen.Create(&settings, "t"));
    settings.pixelFormat.bitsPerPixel = 16;
    settings.width = 0;
    EXPECT_FALSE(screen.Create(&settings, "t"));
    settings.width = 640;
    settings.pixelFormat.redMask = 0; // Create fills the masks in
    ASSERT_TRUE(screen.Create(&settings, "Tessarine"));
    EXPECT_EQ(settings.pixelFormat.redMask, 0x7C00u);
    EXPECT_EQ(settings.pixelFormat.redShift, 10u);
    EXPECT_EQ(settings.pixelFormat.blueLoss, 3u);
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetPresented().size(), 640u * 480u);
    // Locked screens are neither re-created nor presented.
    ASSERT_TRUE(screen.Lock(nullptr));
    EXPECT_FALSE(screen.Create(&settings, "again"));
    EXPECT_FALSE(screen.Present());
    screen.Unlock();
    EXPECT_TRUE(screen.Present());
}

TEST_F(ScreenTest, PresentCopiesOnlyDirtyRectangles) {
    ASSERT_TRUE(screen.Present()); // the whole black screen, marked by Create
    EXPECT_EQ(screen.GetDirtyRegion().count, 0);
    FillSurface(0x7FFF);
    // Rectangles are left, right, top, bottom with right and bottom exclusive. The first lights 3
    // by 2 pixels, so (2, 1) is lit and (5, 1) is not. The second is clipped at the screen's edges
    // to 4 by 8, giving 6 + 32 = 38.
    screen.AddDirtyRect(VXRect{2, 5, 1, 3}, false);
    screen.AddDirtyRect(VXRect{60, 70, 40, 50}, false);
    ASSERT_TRUE(screen.Present());
    EXPECT_EQ(screen.GetDirtyRegion().count, 0);
    int32_t lit = 0;
    for (uint16_t p : screen.GetPresented()) lit += p == 0x7FFF;
    EXPECT_EQ(lit, 3 * 2 + 4 * 8);
    EXPECT_EQ(screen.GetPresented()[1 * kWidth + 2], 0x7FFF);
    EXPECT_EQ(screen.GetPresented()[1 * kWidth + 5], 0);

    const uint32_t presents = screen.GetPresentCount();
    ASSERT_TRUE(screen.Present()); // nothing dirty: nothing copied
    EXPECT_EQ(screen.GetPresentCount(), presents);
}

TEST_F(ScreenTest, TwoLocksNeedTwoUnlocksBeforePresent) {
    ASSERT_TRUE(screen.Lock(nullptr));
    ASSERT_TRUE(screen.Lock(nullptr));
    screen.Unlock();
    EXPECT_FALSE(screen.Present());
    screen.Unlock();
    EXPECT_TRUE(screen.Present());
}

TEST_F(ScreenTest, CursorAndWindowStateAreRecorded) {
    // Hiding twice still returns 1, and one ShowCursor(true) shows the cursor again, so calls are
    // not counted.
    EXPECT_EQ(screen.ShowCursor(false), 1);
    EXPECT_EQ(screen.ShowCursor(false), 1);
    EXPECT_TRUE(screen.IsCursorHidden());
    screen.ShowCursor(true);
    EXPECT_FALSE(screen.IsCursorHidden());
    screen.SetCursorPos(VXPoint{12, 34});
    VXPoint at;
    screen.GetCursorPos(at);
    EXPECT_EQ(at.x, 12);
    EXPECT_EQ(at.y, 34);
    screen.Minimise(true); // windowed: no effect
    EXPECT_FALSE(screen.IsMinimised());
}

TEST_F(ScreenTest, ScreenshotWritesThePresentedPicture) {
    FillSurface(0x7C00); // red, drawn but not yet presented over the black of Create
    screen.ClearDirtyRegion();
    // Only pixel (0, 0) is presented, so the red fill stays on the surface and the screenshot is
    // black apart from that blue pixel.
    screen.AddDirtyRect(VXRect{0, 1, 0, 1}, false);
    SetPixel(0, 0, 0x001F); // blue
    ASSERT_TRUE(screen.Present());
    const auto path = std::filesystem::temp_directory_path() / "tessarine_render_screenshot.bmp";
    ASSERT_TRUE(screen.SaveScreenshot(path.string()));

    std::FILE* stream = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    VXBitmap bitmap;
    bool read;
    {
        VXFileLE file(stream);
        // The file object goes out of scope before fclose, so it is gone before its stream closes.
        read = LoadBitmapFile(file, bitmap, 0);
    }
    std::fclose(stream);
    std::filesystem::remove(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(bitmap.bitsPerPixel, 24u);
    ASSERT_EQ(bitmap.width, static_cast<uint32_t>(kWidth));
    ASSERT_EQ(bitmap.height, static_cast<uint32_t>(kHeight));
    const uint8_t* top = bitmap.Row(0);
    EXPECT_EQ(top[0], 0xFF); // blue, green, red of pixel (0, 0)
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(top[5], 0); // pixel (1, 0) was never presented
    EXPECT_FALSE(screen.SaveScreenshot("/nonexistent-dir/x.bmp"));
}

} // namespace
