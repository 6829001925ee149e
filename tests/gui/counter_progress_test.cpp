/*
 * Tests the digit counter and the progress bar by drawing onto the fixture's screen and reading
 * pixels back. The pictures are built in memory and served as files: ten digits of distinct solid
 * colours in an image list, and gradient bitmaps whose pixel values encode column and row. A pixel
 * read therefore tells which digit, or which part of the bar, landed where. Before each draw the
 * tests mark the whole 640 x 480 screen dirty, then check the shown digits, the overlap and dirty
 * area of tight spacing, fraction clamping, and which part of each bar orientation is shown.
 */
#include <cmath>
#include <limits>

#include "gui/counter.h"
#include "gui/progress_bar.h"
#include "support/widget_fixture.h"

namespace guitest {
namespace {

// Digit d is a 4 x 6 picture of one colour, different for every digit.
uint16_t DigitColour(uint32_t digit) {
    // Digit 0 gets 0x0421 and digit 9 gets 0x294A. No colour is zero, so no digit matches an
    // untouched pixel, and no two digits share a colour.
    return static_cast<uint16_t>(0x0421 * (digit + 1));
}

std::string DigitList() {
    std::vector<VXBitmap> digits;
    // Each digit is named by its own number, and the list is written to bytes so that it can be
    // served as digits.img.
    for (uint32_t d = 0; d < 10; ++d) digits.push_back(SolidBitmap(4, 6, DigitColour(d), std::to_string(d)));
    return BytesOf([&](VXBuffer& buffer) { return VXWriteImageList(buffer, digits); });
}

// A bar picture whose column c has colour c + 1, so the drawn columns tell which part was taken.
std::string GradientBitmap(uint32_t width, uint32_t height) {
    VXBitmap bitmap = SolidBitmap(width, height, 0);
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t col = 0; col < width; ++col) {
            // Row 0 holds c + 1 in column c, so it is never zero, and each row adds 0x0400. For
            // example, row 7, column 0 gives 1 + 0x0400 * 7, which the vertical bar test expects.
            const auto value = static_cast<uint16_t>(col + 1 + 0x0400 * row);
            // Two bytes per pixel, low byte first.
            bitmap.Row(row)[col * 2] = static_cast<uint8_t>(value & 0xFF);
            bitmap.Row(row)[col * 2 + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    return BytesOf([&](VXBuffer& buffer) { return VXWriteBitmapFile(buffer, bitmap); });
}

class CounterTest : public WidgetTest {
protected:
    void SetUp() override {
        files = {{"digits.img", DigitList()}};
        // Score shows three digits 5 pixels apart: 4 wide plus spacing 1. Tight shows two digits
        // overlapping by 2. Blank names an image file that does not exist.
        definitions = {
            "class Counter\ntype Score\nimage digits.img\nnumdigits 3\nSpacing 1\n",
            "class Counter\ntype Tight\nimage digits.img\nnumdigits 2\nSpacing -2\ntransparent 1\n",
            "class Counter\ntype Blank\nimage nothing.img\nnumdigits 3\n"};
        Start();
    }

    // The digits visible on the screen, left to right, read from each digit's top-left pixel.
    std::string Shown(int32_t left, int32_t top, int32_t count, int32_t step) {
        std::string shown;
        for (int32_t i = 0; i < count; ++i) {
            // Each digit is read from its top-left pixel, and a pixel of no digit colour reads as
            // '?'.
            const uint16_t pixel = Pixel(left + i * step, top);
            char digit = '?';
            for (uint32_t d = 0; d < 10; ++d) {
                if (pixel == DigitColour(d)) digit = static_cast<char>('0' + d);
            }
            shown += digit;
        }
        return shown;
    }
};

TEST_F(CounterTest, ShowsAFixedNumberOfDigits) {
    // The last three decimal digits are shown, padded with zeros. The -1 case shows 295, the last
    // three digits of 4294967295, which is -1 as an unsigned 32-bit number. GetInt still returns
    // -1.
    const std::pair<int32_t, const char*> cases[] = {{1234, "234"}, {7, "007"}, {0, "000"}, {-1, "295"}};
    for (const auto& [value, expected] : cases) {
        auto counter = Make<VXEntity2DGUICounter>("Counter", "Score");
        ASSERT_NE(counter, nullptr);
        counter->SetPos({20, 30});
        EXPECT_TRUE(counter->SetInt(VXEntity2DGUICounter::kPropertyValue, value));
        int32_t back = 0;
        EXPECT_TRUE(counter->GetInt(VXEntity2DGUICounter::kPropertyValue, &back));
        EXPECT_EQ(back, value);
        counter->Update(10.0f);
        screen.AddDirtyRect({0, 640, 0, 480}, true);
        EXPECT_TRUE(counter->Draw());
        EXPECT_EQ(Shown(20, 30, 3, 5), expected) << value;
        // Column 35 is 20 + 3 * 5, the first column after the third digit.
        EXPECT_EQ(Pixel(35, 30), 0) << "nothing beyond the last digit";
    }
}

TEST_F(CounterTest, ReportsDigitSizeAndMarksItsArea) {
    auto counter = Make<VXEntity2DGUICounter>("Counter", "Tight");
    ASSERT_NE(counter, nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    // The digit size comes from the digit pictures, 4 x 6.
    EXPECT_TRUE(counter->GetUInt(VXEntity2DGUICounter::kPropertyDigitWidth, &width));
    EXPECT_TRUE(counter->GetUInt(VXEntity2DGUICounter::kPropertyDigitHeight, &height));
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 6u);

    counter->SetPos({100, 50});
    screen.ClearDirtyRegion();
    counter->Invalidate();
    const VXDirtyRegion& region = screen.GetDirtyRegion();
    // Invalidate adds exactly one rect, covering both overlapping digits.
    ASSERT_EQ(region.count, 1);
    // Two digits overlapping by two pixels: 100 .. 100 + (4 - 2) + 4.
    EXPECT_EQ(region.rects[0], (VXRect{100, 106, 50, 56}));

    counter->SetInt(VXEntity2DGUICounter::kPropertyValue, 42);
    counter->Update(10.0f);
    screen.AddDirtyRect({0, 640, 0, 480}, true);
    counter->Draw();
    // The tens digit is drawn last and covers the first two columns of the units digit.
    EXPECT_EQ(Shown(100, 50, 2, 4), "42");
}

TEST_F(CounterTest, WithoutPicturesItDrawsNothing) {
    auto counter = Make<VXEntity2DGUICounter>("Counter", "Blank");
    ASSERT_NE(counter, nullptr);
    counter->SetInt(VXEntity2DGUICounter::kPropertyValue, 5);
    counter->Update(10.0f);
    EXPECT_FALSE(counter->Draw());
    // Digits are listed units first, so 5 gives 5, 0, 0. They are worked out even when nothing can
    // be drawn.
    EXPECT_EQ(counter->GetDigits(), (std::vector<uint8_t>{5, 0, 0}));
}

class ProgressBarTest : public WidgetTest {
protected:
    void SetUp() override {
        // The horizontal bar is 101 x 3. The vertical one is 2 x 10.
        files = {{"bar.bmp", GradientBitmap(101, 3)}, {"column.bmp", GradientBitmap(2, 10)}};
        definitions = {"class progressbar\ntype Bar\nimage bar.bmp\n",
                       "class progressbar\ntype Reverse\nimage bar.bmp\nreverse 1\n",
                       "class progressbar\ntype Column\nimage column.bmp\nvertical 1\n",
                       "class progressbar\ntype ColumnUp\nimage column.bmp\nvertical 1\nreverse 1\n"};
        Start();
    }

    std::unique_ptr<VXEntity2DGUIProgressBar> DrawBar(const std::string& typeName, float fraction) {
        auto bar = Make<VXEntity2DGUIProgressBar>("progressbar", typeName);
        if (bar == nullptr) return bar;
        bar->SetPos({10, 20});
        bar->SetFloat(VXEntity2DGUIProgressBar::kPropertyFraction, fraction);
        bar->Update(10.0f);
        screen.AddDirtyRect({0, 640, 0, 480}, true);
        bar->Draw();
        return bar;
    }
};

TEST_F(ProgressBarTest, FractionIsClampedToZeroToOne) {
    auto bar = Make<VXEntity2DGUIProgressBar>("progressbar", "Bar");
    ASSERT_NE(bar, nullptr);
    const std::pair<float, float> cases[] = {
        {1.5f, 1.0f}, {-2.0f, 0.0f}, {0.3f, 0.3f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [value, expected] : cases) {
        EXPECT_TRUE(bar->SetFloat(VXEntity2DGUIProgressBar::kPropertyFraction, value));
        float stored = -1.0f;
        EXPECT_TRUE(bar->GetFloat(VXEntity2DGUIProgressBar::kPropertyFraction, &stored));
        // The exact float comparison holds because 0.3f is stored unchanged.
        EXPECT_EQ(stored, expected) << value;
    }
}

TEST_F(ProgressBarTest, HorizontalBarShowsTheLeftPart) {
    auto bar = DrawBar("Bar", 0.5f);
    ASSERT_NE(bar, nullptr);
    // Half of 101 columns is 50.5, and 50 are shown.
    EXPECT_EQ(bar->GetShownWidth(), 50);
    EXPECT_EQ(bar->GetShownHeight(), 3);
    // Screen column 10 holds picture column 0 (value 1), and column 59 holds picture column 49
    // (value 50). Column 60 is untouched.
    EXPECT_EQ(Pixel(10, 20), 1);
    EXPECT_EQ(Pixel(59, 20), 50);
    EXPECT_EQ(Pixel(60, 20), 0);
}

TEST_F(ProgressBarTest, ReversedBarShowsTheRightPartInPlace) {
    auto bar = DrawBar("Reverse", 0.25f);
    ASSERT_NE(bar, nullptr);
    // 0.25 of 101 is 25.25, and 25 are shown. They are the rightmost picture columns, 76 to 100
    // (values 77 to 101), drawn at screen x 86 to 110.
    EXPECT_EQ(bar->GetShownWidth(), 25);
    EXPECT_EQ(Pixel(10 + 75, 20), 0);
    EXPECT_EQ(Pixel(10 + 76, 20), 77);
    EXPECT_EQ(Pixel(10 + 100, 20), 101);
    EXPECT_EQ(Pixel(10, 20), 0);
}

TEST_F(ProgressBarTest, VerticalBarsCutTheHeight) {
    auto down = DrawBar("Column", 0.5f);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->GetShownWidth(), 2);
    // Half of 10 rows is 5, so screen rows 20 to 24 are drawn and row 25 is blank.
    EXPECT_EQ(down->GetShownHeight(), 5);
    EXPECT_NE(Pixel(10, 24), 0);
    EXPECT_EQ(Pixel(10, 25), 0);

    screen.AddDirtyRect({0, 640, 0, 480}, true);
    auto up = DrawBar("ColumnUp", 0.3f);
    ASSERT_NE(up, nullptr);
    // Reversed vertically at 0.3, the bottom 3 picture rows (7 to 9) are drawn in place at screen
    // rows 27 to 29, and row 26 stays blank.
    EXPECT_EQ(Pixel(10, 26), 0);
    EXPECT_EQ(Pixel(10, 27), 1 + 0x0400 * 7);
    EXPECT_EQ(Pixel(10, 29), 1 + 0x0400 * 9);
}

TEST_F(ProgressBarTest, EmptyBarDrawsNothing) {
    auto bar = DrawBar("Bar", 0.0f);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetShownWidth(), 0);
    // A zero fraction shows no columns, so all 101 stay blank.
    for (int32_t col = 10; col < 111; ++col) EXPECT_EQ(Pixel(col, 20), 0) << col;
}

} // namespace
} // namespace guitest
