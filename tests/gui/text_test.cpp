// Text widgets: editing filters, password and window display, wrapping measures, the cursor blink,
// FPS text and MultiText.
#include "gui/element.h"
#include "gui/text.h"
#include "support/gui_text_fixture.h"

namespace {

// Each test gets the glyph font stored and a cleared surface, so unpainted pixels read 0.
class TextTest : public GuiWorld {
protected:
    void SetUp() override {
        GuiWorld::SetUp();
        // ASSERT_NO_FATAL_FAILURE stops SetUp if storing the font fails.
        ASSERT_NO_FATAL_FAILURE(PutGlyphFont());
        ClearSurface();
    }
    // A text type with the given extra keys, and one text of it.
    std::unique_ptr<VXEntity2DGUIText> MakeText(const std::string& keys) {
        // The counter gives each call its own type name, T1, T2 and so on, so one test can make
        // texts of several definitions.
        const std::string name = "T" + std::to_string(++made);
        EXPECT_NE(Define("class text\ntype " + name + "\nFontEnt font,Glyphs\n" + keys), nullptr);
        auto text = Create<VXEntity2DGUIText>("text", name, "TEXT");
        EXPECT_NE(text, nullptr);
        if (text != nullptr) text->Update(0.0f);
        return text;
    }
    static void Type(VXEntity2DGUIText& text, const std::string& keys) {
        // The cast to uint8_t keeps chars above 127 from turning into negative key codes.
        for (char c : keys) text.OnKey(static_cast<uint8_t>(c));
    }
    int made = 0;
};

TEST_F(TextTest, TypingFilters) {
    struct Case {
        const char* keys;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"IPAddress 1\n", "1234", "123"},
        {"IPAddress 1\n", "1..2", "1.2"},
        {"IPAddress 1\n", ".1", "1"},
        {"IPAddress 1\n", "1.2.3.4.5", "1.2.3.45"},
        {"IPAddress 1\n", "12a.3", "12.3"},
        {"NumbersOnly 1\n", "a1b2 3", "123"},
        {"", "a1 b~", "a1 b~"},
    };
    for (const Case& c : cases) {
        auto text = MakeText(c.keys);
        Type(*text, c.typed);
        std::string value;
        ASSERT_TRUE(text->GetString(VXEntity2DGUIText::kPropertyGetText, &value));
        EXPECT_EQ(value, c.expected) << c.keys << c.typed;
    }
}

TEST_F(TextTest, MaximumLengthStopsTypingAndCutsTheText) {
    auto text = MakeText("DefaultText ABCDE\n");
    // Setting the length cuts the existing "ABCDE" to "ABC"; a key typed at the limit then answers
    // false and adds nothing.
    ASSERT_TRUE(text->SetInt(VXEntity2DGUIText::kPropertyMaxLength, 3));
    EXPECT_EQ(text->GetText(), "ABC");
    EXPECT_FALSE(text->OnKey('A'));
    EXPECT_EQ(text->GetText(), "ABC");
}

TEST_F(TextTest, CursorKeysAndDeletion) {
    auto text = MakeText("DefaultText abc\n");
    int32_t cursor = -1;
    EXPECT_TRUE(text->OnKey(8)); // backspace at position 0 deletes nothing
    EXPECT_EQ(text->GetText(), "abc");
    // The cursor starts at 0, and key 265 takes it to the end, 3.
    text->OnKey(265);
    ASSERT_TRUE(text->GetInt(VXEntity2DGUIText::kPropertyCursor, &cursor));
    EXPECT_EQ(cursor, 3);
    text->OnKey(258); // right stops at the end
    EXPECT_EQ(text->GetCursor(), 3u);
    text->OnKey(259);
    // Key 259 left the cursor at 2, so backspace removes "b" and the cursor drops to 1, where X
    // then goes in.
    text->OnKey(8); // deletes the character before the cursor
    EXPECT_EQ(text->GetText(), "ac");
    EXPECT_EQ(text->GetCursor(), 1u);
    text->OnKey('X');
    EXPECT_EQ(text->GetText(), "aXc");
    text->OnKey(264);
    // Key 264 puts the cursor at 0, so key 263 removes the "a" there.
    text->OnKey(263); // delete at the cursor
    EXPECT_EQ(text->GetText(), "Xc");
    text->OnKey(265);
    text->OnKey(8);
    EXPECT_EQ(text->GetText(), "X");
    EXPECT_EQ(text->GetCursor(), 1u);
    text->SetText("");
    EXPECT_EQ(text->GetCursor(), 0u); // never beyond the text
}

TEST_F(TextTest, PasswordShowsStarsAndPlacesTheCursorOnThem) {
    auto text = MakeText("Password 1\nDefaultText secret\n");
    text->SetColour(VXColour(0x00000000u)); // untinted
    text->OnKey(265);
    size_t column = 0;
    // After key 265 the cursor is at the end of "secret", so on the six stars it sits at column 6.
    EXPECT_EQ(text->GetShownText(&column), "******");
    EXPECT_EQ(column, 6u);
    ASSERT_TRUE(text->SetInt(VXEntity2DGUIText::kPropertyEditing, 1));
    text->SetPos({50, 50});
    ASSERT_TRUE(text->Draw());
    EXPECT_EQ(Pixel(50, 50), PixelOf(248, 248, 248));
    EXPECT_EQ(Pixel(50 + 6 * 9 - 1, 50), PixelOf(248, 248, 0)); // "_" after six stars
    int32_t width = 0;
    ASSERT_TRUE(text->GetInt(VXEntity2DGUIText::kPropertyWidth, &width));
    // Width counts the shown stars: six cells of 9 pixels.
    EXPECT_EQ(width, 6 * 9);
}

TEST_F(TextTest, WindowShowsThePartAroundTheCursor) {
    struct Case {
        uint32_t cursor;
        const char* shown;
        size_t column;
    };
    auto text = MakeText("WindowSize 10\nDefaultText abcdefghijklmnop\n");
    // With a window of 10, "... " marks a cut start and " ..." a cut end, and the column counts
    // those 4 marker characters: at cursor 12, "k" (index 10) is at column 4, so the cursor lands
    // at 6; at cursor 8 the window "... hi ..." puts it between h and i, at column 5.
    for (const Case& c : {Case{16, "... klmnop", 10}, Case{0, "abcdef ...", 0}, Case{8, "... hi ...", 5},
                          Case{12, "... klmnop", 6}}) {
        text->SetCursor(c.cursor);
        size_t column = 99;
        EXPECT_EQ(text->GetShownText(&column), c.shown) << c.cursor;
        EXPECT_EQ(column, c.column) << c.cursor;
    }
    text->SetText("short");
    // Text that fits the window shows as it is, and a null column pointer is accepted.
    EXPECT_EQ(text->GetShownText(nullptr), "short");
}

TEST_F(TextTest, WrappedMeasuresAndLineMoves) {
    auto wrapped = MakeText("WrapWidth 5\nDefaultText AB AB AB\n");
    // The break keeps the space at the end of each line, so lines start at 0, 3 and 6.
    EXPECT_EQ(wrapped->GetLines(), (std::vector<std::string>{"AB ", "AB ", "AB"}));
    int32_t width = 0, height = 0;
    ASSERT_TRUE(wrapped->GetInt(VXEntity2DGUIText::kPropertyWidth, &width));
    ASSERT_TRUE(wrapped->GetInt(VXEntity2DGUIText::kPropertyHeight, &height));
    EXPECT_EQ(width, 13);
    // Lines are 13 high with 2 between them: 3 x 13 + 2 x 2 = 43, and a single line is just 13.
    EXPECT_EQ(height, 15 * 3 - 2);
    wrapped->OnKey(265);
    wrapped->OnKey(256); // up keeps the column
    // From the end, cursor 8 is column 2 of the third line; up keeps column 2, giving 3 + 2 = 5,
    // then 0 + 2 = 2, and key 257 goes back to 5.
    EXPECT_EQ(wrapped->GetCursor(), 5u);
    wrapped->OnKey(256);
    EXPECT_EQ(wrapped->GetCursor(), 2u);
    wrapped->OnKey(257);
    EXPECT_EQ(wrapped->GetCursor(), 5u);

    auto single = MakeText("DefaultText AB\n");
    ASSERT_TRUE(single->GetInt(VXEntity2DGUIText::kPropertyHeight, &height));
    EXPECT_EQ(height, 13);
}

TEST_F(TextTest, CursorBlinksWithA400MsPeriod) {
    auto text = MakeText("DefaultText AB\n");
    text->SetEditing(true);
    for (int tick = 1; tick <= 120; ++tick) {
        text->Update(10.0f);
        // The cursor is hidden for ticks 1 to 20 and shown for ticks 21 to 40, 200 ms each, so one
        // period is 40 ticks of 10 ms.
        EXPECT_EQ(text->IsCursorShown(), (tick - 1) % 40 >= 20) << tick;
    }
    text->Update(1.0e9f); // a long stall still leaves the timer inside the period
    EXPECT_GE(text->GetBlinkTimer(), 0.0f);
    EXPECT_LT(text->GetBlinkTimer(), 400.0f);
}

TEST_F(TextTest, DrawsJustifiedAndClicksStrictlyInside) {
    auto text = MakeText("DefaultText AB\nDefaultJustify 2\n");
    text->SetColour(VXColour(0x00000000u));
    text->SetPos({100, 40});
    ASSERT_TRUE(text->Draw());
    EXPECT_EQ(Pixel(87, 40), PixelOf(248, 0, 0));
    EXPECT_EQ(Pixel(96, 40), PixelOf(0, 248, 0));
    // Click width: length x cell width = 16, right-justified from x.
    EXPECT_TRUE(text->Click({85, 45}));
    // Clicks count only strictly inside: x 84 and x 100 are the box edges and y 40 is its top, and
    // each answers false.
    EXPECT_FALSE(text->Click({84, 45}));
    EXPECT_FALSE(text->Click({100, 45}));
    EXPECT_FALSE(text->Click({90, 40}));
}

TEST_F(TextTest, WithoutAFontNothingDraws) {
    Define("class text\ntype Bare\nDefaultText AB\n");
    auto text = Create<VXEntity2DGUIText>("text", "Bare", "TEXT");
    text->Update(0.0f);
    // With no FontEnt key the text has no font, and Draw answers false.
    EXPECT_FALSE(text->Draw());
    EXPECT_EQ(text->GetFont(), nullptr);
}

TEST(FormatInteger, OnlyOneIntegerConversionIsFilled) {
    struct Case {
        const char* format;
        int32_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"%d fps", 60, "60 fps"}, {"%05d", 42, "00042"}, {"%s %d", 7, "%s 7"},
        {"100%%", 1, "100%"},     {"%d %d", 3, "3 %d"},  {"%n%", 5, "%n%"},
    };
    // Only the first integer conversion is filled, keeping its flags and width ("%05d" gives
    // "00042"); "%%" becomes "%", and other conversions such as %s and %n stay as written.
    for (const Case& c : cases) EXPECT_EQ(VXFormatInteger(c.format, c.value), c.expected) << c.format;
}

TEST_F(TextTest, FpsTextShowsTheSmoothedRateOnlyWhenSwitchedOn) {
    Define("class FPSText\ntype Rate\nFontEnt font,Glyphs\nDefaultText %d\n");
    auto fps = Create<VXEntity2DGUIFPSText>("FPSText", "Rate", "TEXT");
    ASSERT_NE(fps, nullptr);
    // Before the rate is switched on, the update leaves the text empty.
    fps->Update(10.0f);
    EXPECT_EQ(fps->GetText(), "");
    VXSetFrameRateShown(true);
    // 400 updates of 10 ms each settle the smoothed rate at 1000 / 10 = 100.
    for (int i = 0; i < 400; ++i) fps->Update(10.0f);
    VXSetFrameRateShown(false);
    // Switching off does not clear the text; the next update does.
    EXPECT_EQ(fps->GetText(), "100");
    fps->Update(10.0f);
    EXPECT_EQ(fps->GetText(), "");
}

TEST_F(TextTest, MultiTextSetsTheFirstLineInTheTitleFont) {
    Define("class font\ntype Title\nimage glyphs.bmp\nchars ABC\ncharwidth 8\ncharheight 10\noffsety 8\n");
    // The "\\n" in the source puts a backslash-n pair into the definition text, and the text
    // splits there into three lines.
    Define("class MultiText\ntype Story\nTitleFontEnt font,Title\nMainFontEnt font,Glyphs\n"
           "DefaultText A\\nC\\nA\n");
    auto story = Create<VXEntity2DGUIMultiText>("MultiText", "Story", "GUIE");
    ASSERT_NE(story, nullptr);
    story->SetInt(VXEntity2DGUIElement::kPropertyAlpha, 0); // colour alpha 0: untinted
    story->SetPos({0, 200});
    story->Update(0.0f);
    EXPECT_EQ(story->GetLines(), (std::vector<std::string>{"A", "C", "A"}));
    ASSERT_TRUE(story->Draw());
    // The first line uses the title font, so the first A is at y 200 and the C below it at 220.
    EXPECT_EQ(Pixel(0, 200), PixelOf(248, 0, 0));
    EXPECT_EQ(Pixel(0, 220), PixelOf(0, 0, 248)); // title line height 18 + 2
    EXPECT_EQ(Pixel(0, 234), PixelOf(248, 0, 0)); // main line height 12 + 2
    // Row 232 falls in the 2-pixel gap under the C line, so nothing is drawn there.
    EXPECT_EQ(Pixel(0, 232), 0);
    EXPECT_NE(story->GetFont(), nullptr);
}

TEST_F(TextTest, ClassCodes) {
    Define("class text\ntype Plain\nFontEnt font,Glyphs\n");
    Define("class FPSText\ntype Rate\nFontEnt font,Glyphs\n");
    // Creation fails when the requested class code is not one the type answers to: a text is no
    // FONT, a font is a GUIE but not a TEXT, and an FPSText counts as TEXT.
    EXPECT_EQ(registry.CreateEntity("text", "Plain", VXClassCode("FONT")), nullptr);
    EXPECT_NE(registry.CreateEntity("FPSText", "Rate", VXClassCode("TEXT")), nullptr);
    EXPECT_NE(registry.CreateEntity("font", "Glyphs", VXClassCode("GUIE")), nullptr);
    EXPECT_EQ(registry.CreateEntity("font", "Glyphs", VXClassCode("TEXT")), nullptr);
}

} // namespace
