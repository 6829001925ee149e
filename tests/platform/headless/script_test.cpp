/*
 * Checks the headless script reader. VXParseScript turns script text into a time-ordered vector of
 * VXScriptAction, and on failure fills a VXScriptError with a line and a message. VXLoadScript
 * reads a file and then parses it. The small builders below make the expected actions, so each
 * case compares whole vectors with operator==. The tests fix four rules: compound commands expand
 * into several actions 10 apart, a failed parse leaves the output vector as it was, expanded
 * actions are ordered by time with ties kept in script order, and nothing is kept past a quit.
 */
#include "platform/headless/script.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using support::TempFolder;

namespace {

using Kind = VXScriptActionKind;

// Line defaults to 1 because each good case is a one-line script. Fields not set here keep
// VXScriptAction's default values, so any parsed action that sets more fields than the builder
// does fails the comparison.
VXScriptAction Make(uint32_t time, Kind kind, int32_t line = 1) {
    VXScriptAction action;
    action.time = time;
    action.kind = kind;
    action.line = line;
    return action;
}

VXScriptAction Mouse(uint32_t time, int32_t x, int32_t y) {
    VXScriptAction action = Make(time, Kind::MouseMove);
    action.x = x;
    action.y = y;
    return action;
}

VXScriptAction Button(uint32_t time, Kind kind, VXMouseButton button) {
    VXScriptAction action = Make(time, kind);
    action.button = button;
    return action;
}

VXScriptAction Key(uint32_t time, Kind kind, VXInputKey key) {
    VXScriptAction action = Make(time, kind);
    action.key = key;
    return action;
}

VXScriptAction Char(uint32_t time, uint32_t character) {
    VXScriptAction action = Make(time, Kind::Character);
    action.character = character;
    return action;
}

VXScriptAction Shot(uint32_t time, const std::string& name) {
    VXScriptAction action = Make(time, Kind::Screenshot);
    action.fileName = name;
    return action;
}

struct GoodLine {
    const char* text;
    std::vector<VXScriptAction> expected;
};

// Each text is parsed as a whole script. For example, "at 1600 click left" becomes ButtonDown at
// 1600 and ButtonUp at 1610, and "at 2100 text Ab1" becomes Characters at 2100, 2110 and 2120.
// Keywords ignore case, and "after" on the first line counts from 0. "#" starts a comment, and a
// trailing \r is dropped. Blank or comment-only input gives no actions. "char Enter" gives 13,
// although "key Enter" is refused below.
TEST(ScriptParser, ParsesEachCommand) {
    const GoodLine cases[] = {
        {"at 1500 mouse 320 240", {Mouse(1500, 320, 240)}},
        {"at 0 mouse -5 32767", {Mouse(0, -5, 32767)}},
        {"at 1600 click left",
         {Button(1600, Kind::ButtonDown, VXMouseButton::Left),
          Button(1610, Kind::ButtonUp, VXMouseButton::Left)}},
        {"at 1600 down right", {Button(1600, Kind::ButtonDown, VXMouseButton::Right)}},
        {"at 1600 up middle", {Button(1600, Kind::ButtonUp, VXMouseButton::Middle)}},
        {"at 2000 key F7",
         {Key(2000, Kind::KeyDown, VXInputKey::F7), Key(2010, Kind::KeyUp, VXInputKey::F7)}},
        {"at 2000 keydown shift", {Key(2000, Kind::KeyDown, VXInputKey::Shift)}},
        {"at 2000 keyup F12", {Key(2000, Kind::KeyUp, VXInputKey::F12)}},
        {"at 2000 key Left",
         {Key(2000, Kind::KeyDown, VXInputKey::Left), Key(2010, Kind::KeyUp, VXInputKey::Left)}},
        {"at 2100 char a", {Char(2100, 'a')}},
        {"at 2100 char 7", {Char(2100, '7')}},
        {"at 2100 char space", {Char(2100, ' ')}},
        {"at 2100 char Enter", {Char(2100, 13)}},
        {"at 2100 char hash", {Char(2100, '#')}},
        {"at 2100 text Ab1", {Char(2100, 'A'), Char(2110, 'b'), Char(2120, '1')}},
        {"at 3000 screenshot menu.bmp", {Shot(3000, "menu.bmp")}},
        {"at 5000 activate", {Make(5000, Kind::Activate)}},
        {"at 5000 deactivate", {Make(5000, Kind::Deactivate)}},
        {"at 9000 quit", {Make(9000, Kind::Quit)}},
        {"AT 9000 QUIT", {Make(9000, Kind::Quit)}},
        {"after 250 quit", {Make(250, Kind::Quit)}},
        {"  at 10\tmouse 1 2   # trailing comment", {Mouse(10, 1, 2)}},
        {"at 10 mouse 1 2\r", {Mouse(10, 1, 2)}},
        {"# only a comment", {}},
        {"", {}},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<VXScriptAction> actions;
        VXScriptError error;
        // An ASSERT returns from the whole test, so one failing case stops the loop. The parser's
        // message is printed with it.
        ASSERT_TRUE(VXParseScript(c.text, &actions, &error)) << error.message;
        EXPECT_EQ(actions, c.expected);
    }
}

struct BadScript {
    const char* text;
    int32_t line;
    const char* messagePart;
};

TEST(ScriptParser, RefusesBadLinesWithTheirLineNumber) {
    const BadScript cases[] = {
        {"mouse 1 2", 1, "at TIME"},
        {"at 100", 1, "missing command"},
        {"at ten mouse 1 2", 1, "bad time"},
        {"at -5 mouse 1 2", 1, "bad time"},
        {"at 1e3 mouse 1 2", 1, "bad time"},
        {"at 99999999999 quit", 1, "bad time"},
        {"at 86400001 quit", 1, "bad time"},
        {"at 86400000 mouse 1 1\nafter 1 quit", 2, "past one day"},
        {"at 10 jump", 1, "unknown command 'jump'"},
        {"at 10 mouse 1", 1, "takes 2 arguments"},
        {"at 10 mouse 1 2 3", 1, "takes 2 arguments"},
        {"at 10 mouse 40000 2", 1, "bad mouse position"},
        {"at 10 mouse x 2", 1, "bad mouse position"},
        {"at 10 click", 1, "takes 1 argument"},
        {"at 10 click centre", 1, "unknown mouse button"},
        {"at 10 key F13", 1, "unknown key"},
        {"at 10 key F0", 1, "unknown key"},
        {"at 10 key Enter", 1, "unknown key"},
        {"at 10 char ab", 1, "unknown character"},
        {"at 10 screenshot ../escape.bmp", 1, "plain file name"},
        {"at 10 screenshot /tmp/x.bmp", 1, "plain file name"},
        {"at 10 screenshot .hidden", 1, "plain file name"},
        {"at 10 quit now", 1, "takes 0 arguments"},
        {"# header\n\nat 500 mouse 1 1\nat 400 mouse 2 2", 4, "before the previous line's 500"},
        {"at 500 quit\nat 600 mouse 1 1", 2, "nothing may follow"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        // The vector is seeded with one action, so the last check shows that a refused script
        // neither clears it nor appends to it.
        std::vector<VXScriptAction> actions{Make(1, Kind::Activate)};
        VXScriptError error;
        ASSERT_FALSE(VXParseScript(c.text, &actions, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
        EXPECT_EQ(actions.size(), 1u); // untouched
    }
}

TEST(ScriptParser, OrdersExpandedActionsByTimeKeepingScriptOrderInTies) {
    const std::string text = "at 100 click left\n"
                             "after 10 mouse 5 6\n" // same time as the click's release
                             "at 110 screenshot a.bmp\n"
                             "at 115 char x\n";
    std::vector<VXScriptAction> actions;
    VXScriptError error;
    ASSERT_TRUE(VXParseScript(text, &actions, &error)) << error.message;
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].kind, Kind::ButtonDown);
    EXPECT_EQ(actions[1].kind, Kind::ButtonUp);
    EXPECT_EQ(actions[1].time, 110u);
    EXPECT_EQ(actions[1].line, 1);
    EXPECT_EQ(actions[2].kind, Kind::MouseMove);
    EXPECT_EQ(actions[2].line, 2);
    EXPECT_EQ(actions[3].kind, Kind::Screenshot);
    EXPECT_EQ(actions[4].time, 115u);
}

// The click's expanded release would fall at 110, after the quit at 100. It is dropped silently
// rather than refused, leaving only the press and the quit.
TEST(ScriptParser, NothingHappensAfterQuitEvenFromAnEarlierClick) {
    std::vector<VXScriptAction> actions;
    VXScriptError error;
    ASSERT_TRUE(VXParseScript("at 100 click left\nat 100 quit\n", &actions, &error));
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, Kind::ButtonDown);
    EXPECT_EQ(actions[1].kind, Kind::Quit);
}

TEST(ScriptParser, LoadsFilesAndNamesTheSourceInErrors) {
    TempFolder folder;
    folder.Write("good.txt", "at 5 mouse 1 2\n");
    folder.Write("bad.txt", "at 5 mouse 1 2\nat 6 fly\n");
    std::vector<VXScriptAction> actions;
    VXScriptError error;
    ASSERT_TRUE(VXLoadScript(folder.Path("good.txt"), &actions, &error));
    EXPECT_EQ(actions, std::vector<VXScriptAction>{Mouse(5, 1, 2)});

    ASSERT_FALSE(VXLoadScript(folder.Path("bad.txt"), &actions, &error));
    EXPECT_EQ(VXFormatScriptError("bad.txt", error), "bad.txt:2: unknown command 'fly'");

    ASSERT_FALSE(VXLoadScript(folder.Path("missing.txt"), &actions, &error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(VXFormatScriptError("missing.txt", error), "missing.txt: cannot be read");
}

// A folder once threw out of the reader and ended the run; a script is read up to its size limit only.
TEST(ScriptParser, RefusesFoldersAndFilesPastTheSizeLimit) {
    TempFolder folder;
    // Sizes: "at 5 mouse 1 2\n" is 15 bytes, plus 1 for "#", kVXScriptMaxBytes - 17 for the filler
    // and 1 for the last newline. That makes exactly kVXScriptMaxBytes, so the limit is inclusive,
    // and large.txt is one byte over it.
    const std::string fits = "at 5 mouse 1 2\n#" + std::string(kVXScriptMaxBytes - 17, 'x') + "\n";
    folder.Write("fits.txt", fits);
    folder.Write("large.txt", fits + "\n");
    std::vector<VXScriptAction> actions;
    VXScriptError error;
    ASSERT_TRUE(VXLoadScript(folder.Path("fits.txt"), &actions, &error));
    EXPECT_EQ(actions, std::vector<VXScriptAction>{Mouse(5, 1, 2)});

    const struct {
        std::string path;
        std::string message;
    } refused[] = {
        {folder.Root(), "cannot be read"},
        {folder.Path("large.txt"), "is too large"},
    };
    for (const auto& [path, message] : refused) {
        // Reset to one action before each load, so the size check shows that a refused load leaves
        // the vector unchanged.
        actions.assign(1, Mouse(1, 1, 1));
        ASSERT_FALSE(VXLoadScript(path, &actions, &error)) << path;
        EXPECT_EQ(error.line, 0) << path;
        EXPECT_EQ(error.message, message) << path;
        EXPECT_EQ(actions.size(), 1u) << path;
    }
}

} // namespace
