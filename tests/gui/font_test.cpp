// Fonts: glyph grid lookup, advances, "nolowercase", tint, justification, truncation and wrapping.
#include "gui/font.h"
#include "support/gui_text_fixture.h"

namespace {

// Cells of 8 x 10 in a 16-pixel-wide grid: A red, B green, C blue, * white, _ yellow.
class FontTest : public GuiWorld {
protected:
    // Puts the glyph bitmap in place, defines Upper on the same image with nolowercase set,
    // creates the Glyphs font and clears the surface, so each test starts from a blank screen.
    void SetUp() override {
        GuiWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(PutGlyphFont());
        ASSERT_NE(Define("class font\ntype Upper\nimage glyphs.bmp\nchars ABC\ncharwidth 8\ncharheight 10\n"
                         "nolowercase 1\n"),
                  nullptr);
        font = Create<VXEntity2DGUIFont>("font", "Glyphs", "FONT");
        ASSERT_NE(font, nullptr);
        ClearSurface();
    }
    std::unique_ptr<VXEntity2DGUIFont> font;
};

TEST_F(FontTest, GlyphsComeFromTheirGridCell) {
    font->DrawText("AC", {100, 100}, 1, 255, nullptr);
    EXPECT_EQ(Pixel(100, 100), PixelOf(248, 0, 0));
    EXPECT_EQ(Pixel(109, 100), PixelOf(0, 0, 248)); // "C" from the second row, one advance on
    EXPECT_EQ(Pixel(109, 110), 0);                  // only one cell high
}

TEST_F(FontTest, CharactersMissingFromTheMapDrawGlyphZero) {
    font->DrawText("Z", {0, 0}, 1, 255, nullptr);
    EXPECT_EQ(Pixel(0, 0), PixelOf(248, 0, 0));
}

TEST_F(FontTest, AdvancesLineHeightAndTrailingSpaces) {
    EXPECT_EQ(font->MeasureText("AB", false), 13); // 9 by default, "B" overridden to 4
    EXPECT_EQ(font->MeasureText("AB  ", false), 13);
    // Trailing spaces count only when the second argument is true: 13 + 2 * 9 = 31. Text of only
    // spaces measures 0 without it.
    EXPECT_EQ(font->MeasureText("AB  ", true), 31);
    EXPECT_EQ(font->MeasureText("", false), 0);
    EXPECT_EQ(font->MeasureText("   ", false), 0);
    int32_t advance = 0, lineHeight = 0;
    ASSERT_TRUE(font->GetInt(VXEntity2DGUIFont::kPropertyAdvance, &advance));
    ASSERT_TRUE(font->GetInt(VXEntity2DGUIFont::kPropertyLineHeight, &lineHeight));
    EXPECT_EQ(advance, 9);
    // The line height of 12 exceeds the 10-pixel cell.
    EXPECT_EQ(lineHeight, 12);
    EXPECT_EQ(font->LineHeight(), 12);
}

TEST_F(FontTest, NoLowerCaseDrawsAndMeasuresLettersAsUpperCase) {
    auto upper = Create<VXEntity2DGUIFont>("font", "Upper", "FONT");
    // With nolowercase, "abc" measures as "ABC" and "c" draws the blue C cell.
    EXPECT_EQ(upper->MeasureText("abc", false), upper->MeasureText("ABC", false));
    upper->DrawText("c", {0, 0}, 1, 255, nullptr);
    EXPECT_EQ(Pixel(0, 0), PixelOf(0, 0, 248));
    // Without the switch a lower-case letter is not in the map: glyph 0.
    font->DrawText("c", {20, 0}, 1, 255, nullptr);
    EXPECT_EQ(Pixel(20, 0), PixelOf(248, 0, 0));
}

TEST_F(FontTest, JustificationMovesTheStart) {
    struct Case {
        int32_t justify;
        int32_t start;
    };
    // "AB" measures 13: left starts at 100, right ends there and starts at 87, centred starts at
    // 100 - 13 / 2 = 94 in integer division.
    for (const Case& c : {Case{1, 100}, Case{2, 87}, Case{3, 94}}) {
        ClearSurface();
        font->DrawText("AB ", {100, 0}, c.justify, 255, nullptr); // the trailing space is not measured
        EXPECT_EQ(Pixel(c.start, 0), PixelOf(248, 0, 0)) << c.justify;
        EXPECT_EQ(Pixel(c.start - 1, 0), 0) << c.justify;
    }
}

TEST_F(FontTest, TintScalesGlyphsAndAlphaBlends) {
    const VXColour redOnly = VXColour::FromRGBA(255, 0, 0, 255);
    font->DrawText("AC", {0, 0}, 1, 255, &redOnly);
    // Red is only checked to stay near full; at alpha 128 white over black gives about half,
    // checked within a range.
    EXPECT_GE(screen.GetPixelFormat().Red(Pixel(0, 0)), 232u);
    EXPECT_EQ(Pixel(9, 0), 0); // blue scaled by a tint without blue
    font->DrawText("*", {0, 20}, 1, 128, nullptr);
    const uint32_t red = screen.GetPixelFormat().Red(Pixel(0, 20));
    EXPECT_GE(red, 112u);
    EXPECT_LE(red, 136u);
}

TEST_F(FontTest, TruncateKeepsThePrefixBelowTheLimit) {
    // The kept prefix must measure strictly below the limit: "AB" at 13 survives 14 but not 13,
    // and "ABA" at 22 fits neither.
    EXPECT_EQ(font->Truncate("ABAB", 14), "AB");
    EXPECT_EQ(font->Truncate("ABAB", 13), "A");
    EXPECT_EQ(font->Truncate("ABAB", 0), "");
    EXPECT_EQ(font->Truncate("AB", 100), "AB");
}

TEST(WrapText, BreaksLines) {
    struct Case {
        const char* text;
        int32_t maxChars;
        const char* prefix;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 8, "", {"hello ", "world"}}, {"abcdefghij", 4, "", {"abcd", "efgh", "ij"}},
        {"ab\r\ncd", 10, "", {"ab", "cd"}},          {"ab\r\r\ncd", 10, "", {"ab", "", "cd"}},
        {"abcd\refg", 4, "", {"abcd", "efg"}}, // a full line ends at the CR without a blank line
        {"one two three", 0, "", {"one two three"}}, {"", 5, "", {}},
        {"abcdef", 4, "-", {"abcd", "-ef"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VXWrapText(c.text, c.maxChars, c.prefix), c.lines) << c.text;
    }
}

TEST(WrapText, LineStartsPointIntoTheText) {
    std::vector<size_t> starts;
    const auto lines = VXWrapTextWithStarts("ab\r\ncd ef", 4, "", &starts);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd ", "ef"}));
    // Starts index the original text past the CR LF: 'c' sits at 4 and 'e' at 7.
    EXPECT_EQ(starts, (std::vector<size_t>{0, 4, 7}));
}

} // namespace
