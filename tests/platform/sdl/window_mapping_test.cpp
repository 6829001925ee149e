/*
 * Checks VXComputeWindowMapping, which places the 640x480 picture in a window given its drawable
 * size in pixels, its size in points and the window mode. It also checks the VXScreenToWindow and
 * VXWindowToScreen conversions between window points and picture coordinates. Every kCases row
 * runs through both parameterized tests. The expected rectangles show windowed mode using the
 * largest whole multiple of 640x480 in points that fits, or shrinking to 4:3 when even 1x does not
 * fit. Full screen takes the largest 4:3 area.
 */
#include "platform/sdl/window_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table row; name also becomes the test's suffix.
struct MappingCase {
    const char* name;
    int32_t drawableWidth, drawableHeight; // pixels
    int32_t windowWidth, windowHeight;     // points
    VXWindowMode mode;
    VXRect expected; // left, right, top, bottom in pixels
};

constexpr VXWindowMode kWindowed = VXWindowMode::Windowed;
constexpr VXWindowMode kFull = VXWindowMode::FullScreen;

// Worked row "bordered_125": a 800x600-point window at 1000x750 pixels fits 1x in points, 640
// points or 800 pixels, centred at (1000-800)/2 = 100 and (750-600)/2 = 75.
const MappingCase kCases[] = {
    {"exact_100", 640, 480, 640, 480, kWindowed, {0, 640, 0, 480}},
    {"double_100", 1280, 960, 1280, 960, kWindowed, {0, 1280, 0, 960}},
    {"integer_centred_100", 1000, 800, 1000, 800, kWindowed, {180, 820, 160, 640}},
    {"integer_x2_with_border_100", 1300, 1000, 1300, 1000, kWindowed, {10, 1290, 20, 980}},
    {"wide_window_integer_100", 2000, 500, 2000, 500, kWindowed, {680, 1320, 10, 490}},
    {"small_window_letterboxed_100", 500, 240, 500, 240, kWindowed, {90, 410, 0, 240}},
    {"small_window_4_3_100", 320, 240, 320, 240, kWindowed, {0, 320, 0, 240}},
    {"exact_125", 800, 600, 640, 480, kWindowed, {0, 800, 0, 600}},
    {"bordered_125", 1000, 750, 800, 600, kWindowed, {100, 900, 75, 675}},
    {"exact_150", 960, 720, 640, 480, kWindowed, {0, 960, 0, 720}},
    {"exact_200", 1280, 960, 640, 480, kWindowed, {0, 1280, 0, 960}},
    {"integer_x2_with_border_200", 2600, 2000, 1300, 1000, kWindowed, {20, 2580, 40, 1960}},
    {"small_window_letterboxed_200", 1000, 480, 500, 240, kWindowed, {180, 820, 0, 480}},
    {"full_hd_pillarboxed", 1920, 1080, 1920, 1080, kFull, {240, 1680, 0, 1080}},
    {"full_5_4_letterboxed", 1280, 1024, 1280, 1024, kFull, {0, 1280, 32, 992}},
    {"full_4_3_stretched", 800, 600, 800, 600, kFull, {0, 800, 0, 600}},
    {"full_uhd_200", 3840, 2160, 1920, 1080, kFull, {480, 3360, 0, 2160}},
    {"full_150", 2880, 1620, 1920, 1080, kFull, {360, 2520, 0, 1620}},
    {"minimised", 0, 0, 0, 0, kWindowed, {0, 0, 0, 0}},
};

class WindowMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WindowMappingTest, PictureLiesWhereExpected) {
    const MappingCase& c = GetParam();
    const VXWindowMapping m =
        VXComputeWindowMapping(c.drawableWidth, c.drawableHeight, c.windowWidth, c.windowHeight, c.mode);
    EXPECT_EQ(m.destination, c.expected) << m.destination.left << "," << m.destination.right << ","
                                         << m.destination.top << "," << m.destination.bottom;
    // A minimised window has no picture, so the shape and bounds checks do not apply.
    if (m.destination.IsEmpty()) return;
    // The picture keeps 4:3 within a pixel of rounding, and lies inside the drawable.
    EXPECT_NEAR(m.destination.Width() * 3.0, m.destination.Height() * 4.0, 4.0);
    EXPECT_GE(m.destination.left, 0);
    EXPECT_GE(m.destination.top, 0);
    EXPECT_LE(m.destination.right, c.drawableWidth);
    EXPECT_LE(m.destination.bottom, c.drawableHeight);
}

TEST_P(WindowMappingTest, MouseAndPictureAgree) {
    const MappingCase& c = GetParam();
    const VXWindowMapping m =
        VXComputeWindowMapping(c.drawableWidth, c.drawableHeight, c.windowWidth, c.windowHeight, c.mode);
    if (m.destination.IsEmpty()) {
        EXPECT_EQ(VXWindowToScreen(m, VXPoint{5, 5}).x, 0); // no picture: nothing to point at, no crash
        return;
    }
    // Enlarged when the picture is at least 640 window points wide, that is pixels scaled by
    // windowWidth/drawableWidth; each screen pixel then covers a whole window point, so the round
    // trip is exact.
    const bool enlarged = m.destination.Width() * c.windowWidth >= 640 * c.drawableWidth;
    // Screen coordinates at the corners and around the middle of the 640x480 picture.
    for (int32_t y : {0, 1, 239, 240, 478, 479}) {
        for (int32_t x : {0, 1, 319, 320, 638, 639}) {
            const VXPoint window = VXScreenToWindow(m, VXPoint{x, y});
            // The point lies inside the window and over the picture.
            EXPECT_GE(window.x, 0);
            EXPECT_LT(window.x, c.windowWidth);
            EXPECT_GE(window.y, 0);
            EXPECT_LT(window.y, c.windowHeight);
            const VXPoint back = VXWindowToScreen(m, window);
            if (enlarged) {
                EXPECT_EQ(back.x, x) << c.name << " at " << x << "," << y;
                EXPECT_EQ(back.y, y) << c.name << " at " << x << "," << y;
            } else {
                // A reduced picture drops pixels; the cursor still lands next to where it was put.
                EXPECT_NEAR(back.x, x, 2) << c.name;
                EXPECT_NEAR(back.y, y, 2) << c.name;
            }
        }
    }
    // Every window point over the picture maps into the screen; points left of and above it map to
    // negative coordinates, as a captured mouse reports them.
    for (int32_t wy = 0; wy < c.windowHeight; wy += 7) {
        for (int32_t wx = 0; wx < c.windowWidth; wx += 7) {
            const VXPoint s = VXWindowToScreen(m, VXPoint{wx, wy});
            const double px = (wx + 0.5) * c.drawableWidth / c.windowWidth;
            const double py = (wy + 0.5) * c.drawableHeight / c.windowHeight;
            const bool inside = px >= m.destination.left && px < m.destination.right &&
                                py >= m.destination.top && py < m.destination.bottom;
            // A point is over the picture exactly when it maps inside 0..639 by 0..479.
            EXPECT_EQ(inside, s.x >= 0 && s.x < 640 && s.y >= 0 && s.y < 480)
                << c.name << " window " << wx << "," << wy << " -> " << s.x << "," << s.y;
        }
    }
    // Only a picture with a margin on its left has window points left of it.
    if (m.destination.left > 0) {
        EXPECT_LT(VXWindowToScreen(m, VXPoint{0, c.windowHeight / 2}).x, 0);
    }
    // A point left of the window itself, as a captured mouse can report, maps left of the picture.
    EXPECT_LT(VXWindowToScreen(m, VXPoint{-3, 0}).x, 0);
}

// Names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Modes, WindowMappingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MappingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WindowMapping, IntegerFactorGrowsOnlyWhenTheWholeMultipleFits) {
    // Just below twice the size stays at 1x in a window; full screen always stretches.
    const VXWindowMapping windowed = VXComputeWindowMapping(1279, 959, 1279, 959, VXWindowMode::Windowed);
    // 2x would need 1280 points, one more than the window has.
    EXPECT_EQ(windowed.destination.Width(), 640);
    const VXWindowMapping full = VXComputeWindowMapping(1279, 959, 1279, 959, VXWindowMode::FullScreen);
    EXPECT_EQ(full.destination.Width(), 1279);
}

} // namespace
