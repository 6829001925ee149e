/*
 * Checks the message box and input box dialogs built from text definitions: how they size
 * themselves from text, buttons and frame, where they place their parts, which keys and clicks
 * close them with which result, and what they draw. SetUp registers a bitmap and the definitions
 * before Start, so every test creates boxes from the same fake text, 60 by 20 button images, frame
 * and monospaced font. Message boxes come from a helper that sets text and button flags and marks
 * the result open, so a test can tell a box that answered from one that did not.
 */
#include "support/widget_fixture.h"

namespace guitest {
namespace {

// A box that has not closed keeps this result.
constexpr int32_t kOpen = -1;

class DialogsTest : public WidgetTest {
protected:
    void SetUp() override {
        // The bitmap is 32 wide to hold the four 8-pixel glyphs of the Mono font's chars line, and
        // 10 high to match its charheight.
        files = {{"font.bmp", BytesOf([](VXBuffer& buffer) {
                      return VXWriteBitmapFile(buffer, SolidBitmap(32, 10, 0x7FFF));
                  })}};
        // Every button type uses the 60 by 20 Btn60 image, which fixes the button sizes the tests
        // expect; Empty defines no parts at all.
        definitions = {
            "class faketext\ntype Words\n",
            "class fakeimage\ntype Btn60\nwidth 60\nheight 20\n",
            "class fakeimage\ntype FieldFrame\nwidth 100\nheight 16\n",
            "class button\ntype OK\nMainImageEnt fakeimage,Btn60\n",
            "class button\ntype Yes\nMainImageEnt fakeimage,Btn60\n",
            "class button\ntype No\nMainImageEnt fakeimage,Btn60\n",
            "class button\ntype Cancel\nMainImageEnt fakeimage,Btn60\n",
            "class VXVectorFrame\ntype Frame\nHasTitle 1\n",
            "class font\ntype Mono\nimage font.bmp\nchars Wabc\ncharwidth 8\ncharheight 10\noffsetx 1\n",
            "class text\ntype Field\nFontEnt font,Mono\n",
            "class VXMessageBox\ntype Plain\nTextEnt faketext,Words\nOKButtonEnt button,OK\n"
            "YesButtonEnt button,Yes\nNoButtonEnt button,No\nCancelButtonEnt button,Cancel\n",
            "class VXMessageBox\ntype Framed\nFrameEnt VXVectorFrame,Frame\nTextEnt faketext,Words\n"
            "OKButtonEnt button,OK\nYesButtonEnt button,Yes\nNoButtonEnt button,No\n"
            "CancelButtonEnt button,Cancel\n",
            "class VXMessageBox\ntype Empty\n",
            "class VXInputBox\ntype Input\nInstructionsEnt faketext,Words\nInputFrameEnt "
            "fakeimage,FieldFrame\n"
            "InputEnt text,Field\nOKButtonEnt button,OK\nCancelButtonEnt button,Cancel\n",
        };
        Start();
    }

    // Returns the null pointer unchanged when Make fails, leaving each caller's ASSERT_NE to stop
    // the test. The result is set to kOpen last, so any later change comes from a key or click.
    std::unique_ptr<VXEntityMessageBox> Message(const std::string& typeName, const std::string& text,
                                                int32_t flags) {
        auto box = Make<VXEntityMessageBox>("VXMessageBox", typeName);
        if (box == nullptr) return box;
        box->SetText(text);
        box->SetButtons(flags);
        box->SetResult(kOpen);
        return box;
    }
};

struct SizeCase {
    const char* typeName;
    int32_t textChars; // the stand-in text measures 7 pixels per character, 12 high
    int32_t flags;
    int32_t buttonsWidth;
    int32_t buttonsHeight;
    int32_t width;
    int32_t height;
};

TEST_F(DialogsTest, MessageBoxSizesToTextAndButtons) {
    // One 60-high-20 button plus 10 gives a row 30 high; four buttons are 4 * 60 + 3 * 10 = 270
    // wide and Yes with No 2 * 60 + 10 = 130. No row expects a box narrower than 150 or lower than
    // 50, and the frame adds 20 to the width and 32 to the height.
    const SizeCase cases[] = {
        {"Plain", 18, 1, 60, 30, 150, 50},   // 126 wide text raised to the minimum width
        {"Plain", 30, 1, 60, 30, 210, 50},   // the text is wider than the buttons
        {"Plain", 2, 15, 270, 30, 270, 50},  // four buttons with 10 pixels between them
        {"Plain", 18, 0, 0, 0, 150, 50},     // no buttons
        {"Framed", 18, 1, 60, 30, 150, 74},  // 126 + 20 chrome; 12 + 30 + 32 chrome
        {"Framed", 30, 6, 130, 30, 230, 74}, // 210 + 20
        {"Empty", 30, 15, 0, 0, 150, 50},    // nothing defined: everything counts as 0
    };
    for (const SizeCase& c : cases) {
        // At 7 pixels per 'x', 18 characters measure 126 and 30 measure 210.
        auto box = Message(c.typeName, std::string(static_cast<size_t>(c.textChars), 'x'), c.flags);
        ASSERT_NE(box, nullptr);
        VXRect rect;
        box->GetRect(&rect);
        EXPECT_EQ(box->GetButtonsWidth(), c.buttonsWidth) << c.typeName << " " << c.flags;
        EXPECT_EQ(box->GetButtonsHeight(), c.buttonsHeight) << c.typeName << " " << c.flags;
        EXPECT_EQ(rect.Width(), c.width) << c.typeName << " " << c.textChars << " " << c.flags;
        EXPECT_EQ(rect.Height(), c.height) << c.typeName << " " << c.textChars << " " << c.flags;
    }
}

TEST_F(DialogsTest, MessageBoxLaysOutTheButtonRowCentred) {
    auto box = Message("Framed", std::string(30, 'x'), 6); // Yes and No in a 230-wide box
    ASSERT_NE(box, nullptr);
    // Row x = (230 - 130) / 2 - 10 (client origin), y = text height + 10.
    EXPECT_EQ(box->GetOffset(VXEntityMessageBoxType::kYesButton).x, 40);
    EXPECT_EQ(box->GetOffset(VXEntityMessageBoxType::kYesButton).y, 22);
    EXPECT_EQ(box->GetOffset(VXEntityMessageBoxType::kNoButton).x, 110);
    EXPECT_EQ(box->GetOffset(VXEntityMessageBoxType::kText).x, 230 / 2 - 10);
}

TEST_F(DialogsTest, MessageBoxKeysAnswerOnlyForShownButtons) {
    struct KeyCase {
        int32_t flags;
        int32_t key;
        int32_t result;
    };
    // Flags 6 answer Y and N in either case with 2 and 3 and Escape with 0 but ignore Enter; flags
    // 9 answer Enter with 1 and Escape with 4 but ignore Y and N. Other keys leave the box open,
    // yet every key is expected to be reported as handled.
    const KeyCase cases[] = {
        {6, 'Y', 2}, {6, 'y', 2},      {6, 'N', 3},      {6, 'n', 3},     {6, 13, kOpen},
        {6, 27, 0},  {9, 13, 1},       {9, 27, 4},       {9, 'y', kOpen}, {9, 'n', kOpen},
        {0, 27, 0},  {15, 'q', kOpen}, {15, 200, kOpen}, {15, 5, kOpen},
    };
    for (const KeyCase& c : cases) {
        auto box = Message("Plain", "Sure?", c.flags);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->OnKeyDown(c.key));
        EXPECT_EQ(box->GetResult(), c.result) << "flags " << c.flags << " key " << c.key;
    }
}

TEST_F(DialogsTest, MessageBoxClickOnAButtonClosesWithItsSlot) {
    auto box = Message("Plain", std::string(30, 'x'), 6);
    ASSERT_NE(box, nullptr);
    box->SetPos({200, 100});
    box->Update(10.0f);
    const VXPoint no = box->GetOffset(VXEntityMessageBoxType::kNoButton);
    // The click aims at the centre of the 60 by 20 No button: box position plus offset, then 30
    // right and 10 down.
    MoveMouse(200 + no.x + 30, 100 + no.y + 10);
    EXPECT_TRUE(box->OnMouseUp({VXMouse().x, VXMouse().y}, 1));
    EXPECT_EQ(box->GetResult(), 3);

    auto other = Message("Plain", std::string(30, 'x'), 6);
    ASSERT_NE(other, nullptr);
    other->SetPos({200, 100});
    other->Update(10.0f);
    MoveMouse(205, 105); // inside the box, on no button
    EXPECT_TRUE(other->OnMouseUp({205, 105}, 1));
    // A click inside the box but off every button is still handled and leaves the result open.
    EXPECT_EQ(other->GetResult(), kOpen);
}

TEST_F(DialogsTest, SceneStylePropertiesDriveTheMessageBox) {
    auto box = Make<VXEntityMessageBox>("VXMessageBox", "Plain");
    ASSERT_NE(box, nullptr);
    // Text and buttons are set through property ids, as a scene does; the 13 characters then
    // measure 7 * 13.
    EXPECT_TRUE(box->SetString(VXEntityDialogBox::kPropertyMessageText, "Are you sure?"));
    EXPECT_TRUE(box->SetInt(VXEntityDialogBox::kPropertyMessageButtons, 6));
    EXPECT_EQ(box->GetText(), "Are you sure?");
    EXPECT_TRUE(box->IsShown(VXEntityMessageBoxType::kYesButton));
    EXPECT_FALSE(box->IsShown(VXEntityMessageBoxType::kOKButton));
    EXPECT_EQ(box->GetTextWidth(), 7 * 13);
}

TEST_F(DialogsTest, InputFieldIsSizedForTheLongestText) {
    auto box = Make<VXEntityInputBox>("VXInputBox", "Input");
    ASSERT_NE(box, nullptr);
    box->SetInstructions("Name:");
    box->SetInput(32, "ab");
    // 32 "W" of 9 pixels each, not the width of "ab"; the field font is 10 + 1 high, the frame 16.
    EXPECT_EQ(box->GetInputWidth(), 32 * 9 + 10);
    EXPECT_EQ(box->GetInputHeight(), 16 + 10);
    // Input and instructions each carry 10 pixels of spacing, while this button row stays at the
    // 20-pixel image height, unlike the message box's 30.
    EXPECT_EQ(box->GetInstructionsHeight(), 12 + 10);
    EXPECT_EQ(box->GetButtonsWidth(), 130);
    EXPECT_EQ(box->GetButtonsHeight(), 20);
    EXPECT_EQ(box->GetInput(), "ab");
    VXRect rect;
    box->GetRect(&rect);
    // The field's 298 is the widest part; the height stacks instructions, input and buttons, 22 +
    // 26 + 20 = 68.
    EXPECT_EQ(rect.Width(), 298);
    EXPECT_EQ(rect.Height(), 22 + 26 + 20);
    // The field sits 10 pixels into its centred frame, vertically centred on the font's line height.
    const VXPoint frame = box->GetOffset(VXEntityInputBoxType::kInputFrame);
    // (298 - 100) / 2 = 99 centres the 100-wide frame, which puts the field at 109 and 22 + 3 =
    // 25.
    EXPECT_EQ(frame.x, (298 - 100) / 2);
    EXPECT_EQ(frame.y, 22);
    EXPECT_EQ(box->GetOffset(VXEntityInputBoxType::kInput).x, frame.x + 10);
    EXPECT_EQ(box->GetOffset(VXEntityInputBoxType::kInput).y, frame.y + (16 - 10) / 2);
    EXPECT_EQ(box->GetOffset(VXEntityInputBoxType::kOKButton).y, 22 + 26);
}

TEST_F(DialogsTest, InputBoxTypesIntoTheFieldAndAnswersEnterAndEscape) {
    auto box = Make<VXEntityInputBox>("VXInputBox", "Input");
    ASSERT_NE(box, nullptr);
    // As a scene raises it.
    box->SetString(VXEntityDialogBox::kPropertyInstructions, "Name:");
    box->SetInt(VXEntityDialogBox::kPropertyInputMaxLength, 4);
    box->SetString(VXEntityDialogBox::kPropertyInput, "ab");
    box->SetResult(kOpen);
    // With a limit of 4, "ab" plus c and a fills the field, so the b is dropped although the key
    // still counts as handled.
    for (int32_t key : {'c', 'a', 'b'}) EXPECT_TRUE(box->OnKeyDown(key));
    EXPECT_EQ(box->GetInput(), "abca"); // the fifth character is refused
    EXPECT_EQ(box->GetResult(), kOpen);
    // Key 8 removes the last character, leaving "abc"; Escape then closes with 4.
    EXPECT_TRUE(box->OnKeyDown(8));
    EXPECT_TRUE(box->OnKeyDown(27));
    EXPECT_EQ(box->GetResult(), 4);
    std::string typed;
    EXPECT_TRUE(box->GetString(VXEntityDialogBox::kPropertyInput, &typed));
    EXPECT_EQ(typed, "abc"); // Escape leaves the text as typed

    box->SetResult(kOpen);
    // Enter closes the input box with 3, the OK button's result, not the 1 a message box gives.
    EXPECT_TRUE(box->OnKeyDown(13));
    EXPECT_EQ(box->GetResult(), 3);
}

TEST_F(DialogsTest, InputBoxButtonsCloseWithOkAndCancel) {
    // Each pass clicks the centre of one 60 by 20 button; OK answers 3 and Cancel 4, as Enter and
    // Escape do.
    for (auto [slot, result] :
         {std::pair{VXEntityInputBoxType::kOKButton, 3}, std::pair{VXEntityInputBoxType::kCancelButton, 4}}) {
        auto box = Make<VXEntityInputBox>("VXInputBox", "Input");
        ASSERT_NE(box, nullptr);
        box->SetInput(8, "");
        box->SetPos({100, 100});
        box->SetResult(kOpen);
        box->Update(10.0f);
        const VXPoint at = box->GetOffset(slot);
        MoveMouse(100 + at.x + 30, 100 + at.y + 10);
        EXPECT_TRUE(box->OnMouseUp({VXMouse().x, VXMouse().y}, 1));
        EXPECT_EQ(box->GetResult(), result);
    }
}

TEST_F(DialogsTest, BoxesDrawTheirPartsWhereTheyArePlaced) {
    auto box = Message("Plain", "Hello", 1);
    ASSERT_NE(box, nullptr);
    box->SetPos({40, 60});
    box->Update(10.0f);
    // The log is cleared just before Draw so it holds only this box's drawing.
    DrawLog().clear();
    EXPECT_TRUE(box->Draw());
    EXPECT_EQ(DrawLog(), std::vector<std::string>{"Btn60"}); // only the OK button is shown
    VXRect rect;
    box->GetType()->LoadResources(false);
    auto* boxType = static_cast<VXEntityMessageBoxType*>(box->GetType());
    // After drawing, the OK part's rect starts at the box position plus the OK offset.
    boxType->GetPart(VXEntityMessageBoxType::kOKButton)->GetRect(&rect);
    EXPECT_EQ(rect.left, 40 + box->GetOffset(VXEntityMessageBoxType::kOKButton).x);
    EXPECT_EQ(rect.top, 60 + box->GetOffset(VXEntityMessageBoxType::kOKButton).y);
}

} // namespace
} // namespace guitest
