/*
 * Checks how VXEntityDefinition parses definition text. FindKey looks up a key line by line, and
 * the typed reads (ReadString, ReadInts, ReadFloats, ReadColour, ReadEnum, ReadCharAndInt,
 * ReadEntityRef) then convert the value of the last key found. Every read works on that current
 * value, so each test calls FindKey first, and a read made before any successful FindKey fails.
 * Most checks are table-driven: a parameter struct per method, a PrintTo that gives readable
 * failure output, and a TEST_P that builds the definition with DefinitionOf and compares it
 * against the table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <limits>
#include <ostream>

#include "support/entity_fixture.h"

namespace {

// One lookup case: the text to load, the key to search for, whether FindKey should succeed and the
// expected value. name also becomes the gtest case name through the lambda at the end of the
// instantiation, so it must be a unique valid identifier.
struct KeyCase {
    const char* name;
    std::string text;
    const char* key;
    bool found;
    const char* value; // ReadString of the value when found
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class FindKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FindKeyTest, FindsOnlyRealEntries) {
    const KeyCase& c = GetParam();
    VXEntityDefinition definition = DefinitionOf(c.text);
    ASSERT_EQ(definition.FindKey(c.key), c.found);
    // With no key found there is no current value, so the string read is skipped.
    if (!c.found) return;
    std::string value;
    ASSERT_TRUE(definition.ReadString(&value));
    EXPECT_EQ(value, c.value);
}

// The key must be followed by a space, so 'Width=5' and a tab straight after 'image' both miss.
// After the space, further blanks and '=' are skipped, so 'Width =5' gives '5'. Keys compare
// without case. A value runs to CR, LF, NUL or the end, keeping trailing blanks and '#'. A bare
// key at line end is not found, but key plus one space gives an empty value. '#' lines, '@{ ... }'
// blocks and everything after a stray '}' are not searched. The length 17 keeps the NUL inside: 9
// bytes, the NUL, then 7.
INSTANTIATE_TEST_SUITE_P(
    Entries, FindKeyTest,
    ::testing::Values(
        KeyCase{"EqualsRightAfterKey", "Width=5\n", "width", false, ""},
        KeyCase{"SpaceThenEquals", "Width =5\n", "width", true, "5"},
        KeyCase{"SpaceOnly", "width 5\n", "width", true, "5"},
        KeyCase{"BlanksAndEqualsSkipped", "  \tImage  =  foo.bmp\n", "image", true, "foo.bmp"},
        KeyCase{"TabRightAfterKey", "image\tfoo.bmp\n", "image", false, ""},
        KeyCase{"KeyAnyCase", "Image foo\n", "IMAGE", true, "foo"},
        KeyCase{"KeyWithTrailingSpace", "image foo\n", "image ", true, "foo"},
        KeyCase{"CommentLine", "#image foo.bmp\n", "image", false, ""},
        KeyCase{"IndentedCommentLine", "  # image foo.bmp\nx 1\n", "image", false, ""},
        KeyCase{"HashInValueKept", "image foo.bmp # big\n", "image", true, "foo.bmp # big"},
        KeyCase{"TrailingBlanksKept", "image foo.bmp  ", "image", true, "foo.bmp  "},
        KeyCase{"EmptyValue", "image\nwidth 5\n", "image", false, ""},
        KeyCase{"EmptyValueAfterSpace", "image \nwidth 5\n", "image", true, ""},
        KeyCase{"FirstOccurrenceWins", "image a.bmp\nimage b.bmp\n", "image", true, "a.bmp"},
        KeyCase{"KeyMustStartTheWord", "myimage x\n", "image", false, ""},
        KeyCase{"LongerKeyIsNotAMatch", "image_big x\nimage y\n", "image", true, "y"},
        KeyCase{"OnlyTheFirstWordIsAKey", "value 1 image x\n", "image", false, ""},
        KeyCase{"CarriageReturnEndsLine", "x 1\rimage foo\r\n", "image", true, "foo"},
        KeyCase{"CrLfLines", "class sprite\r\ntype Arrow\r\n", "type", true, "Arrow"},
        KeyCase{"InlineKeysHidden", "SubEnt @{\nimage inner.bmp\n}\n", "image", false, ""},
        KeyCase{"KeyAfterInline", "SubEnt @{\nimage inner.bmp\n}\nimage outer.bmp\n", "image", true,
                "outer.bmp"},
        KeyCase{"BraceInCommentIgnored", "# { not a brace\nimage foo.bmp\n", "image", true, "foo.bmp"},
        KeyCase{"StrayCloseBrace", "class sprite\n}\nimage foo.bmp\n", "image", false, ""},
        KeyCase{"KeyBeforeStrayBrace", "image foo.bmp\n}\n", "image", true, "foo.bmp"},
        KeyCase{"EmbeddedNulEndsLine", std::string("image foo\0width 5", 17), "width", true, "5"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A default definition holds no text, and loading zero bytes or a null pointer also fails. On
// failure ReadString empties its output, while ReadInts leaves the array untouched.
TEST(DefinitionTest, EmptyDefinitionFailsEverything) {
    VXEntityDefinition definition;
    EXPECT_FALSE(definition.LoadFromText("", 0));
    EXPECT_FALSE(definition.LoadFromText(nullptr, 5));
    EXPECT_FALSE(definition.FindKey("image"));
    std::string text = "left";
    EXPECT_FALSE(definition.ReadString(&text));
    EXPECT_EQ(text, "");
    int32_t ints[1] = {7};
    EXPECT_FALSE(definition.ReadInts(ints, 1));
    EXPECT_EQ(ints[0], 7);
}

// A failed FindKey leaves no current value either, so the second read still fails and ints[0]
// keeps 7.
TEST(DefinitionTest, ReadsFailUntilAKeyIsFound) {
    VXEntityDefinition definition = DefinitionOf("width 5\n");
    int32_t ints[1] = {7};
    EXPECT_FALSE(definition.ReadInts(ints, 1));
    EXPECT_FALSE(definition.FindKey("height"));
    EXPECT_FALSE(definition.ReadInts(ints, 1));
    EXPECT_EQ(ints[0], 7);
}

// The raw text written after 'text ' and the string ReadString should return for it.
struct StringCase {
    const char* value;
    const char* expected;
};

void PrintTo(const StringCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class ReadStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(ReadStringTest, AppliesQuotesBackslashesAndTabs) {
    // The following 'next 1' line shows the read stops at the newline.
    VXEntityDefinition definition = DefinitionOf(std::string("text ") + GetParam().value + "\nnext 1\n");
    ASSERT_TRUE(definition.FindKey("text"));
    // out starts non-empty so the test shows that ReadString replaces its output rather than
    // appending to it.
    std::string out = "previous";
    ASSERT_TRUE(definition.ReadString(&out));
    EXPECT_EQ(out, GetParam().expected);
}

// A leading quote takes the text up to the next quote or the line end and drops the rest; quotes
// elsewhere stay. Backslash-n becomes CR LF and a double backslash becomes one, so 'a\\nb' written
// with two backslashes ends as 'a\nb' with the n kept. Other backslash pairs and a final backslash
// stay as written, and a real tab is dropped.
INSTANTIATE_TEST_SUITE_P(Values, ReadStringTest,
                         ::testing::Values(StringCase{"\"Hello world\" and more", "Hello world"},
                                           StringCase{"say \"hi\" now", "say \"hi\" now"},
                                           StringCase{"\"unterminated text", "unterminated text"},
                                           StringCase{"\"\" rest", ""}, StringCase{"a\\nb", "a\r\nb"},
                                           StringCase{"a\\\\b", "a\\b"}, StringCase{"a\\\\nb", "a\\nb"},
                                           StringCase{"a\\tb\\", "a\\tb\\"}, StringCase{"a\tb", "ab"},
                                           StringCase{"\"x\\ny\"", "x\r\ny"}));

// expected is the whole three-slot array after the read, since out starts as {7, 7, 7} and
// unwritten slots keep 7.
struct NumberCase {
    const char* value;
    int32_t maxCount;
    std::vector<int32_t> expected; // after starting from {7, 7, 7}
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.value << "\" max " << c.maxCount;
}

class ReadIntsTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadIntsTest, ConvertsLikeAtoi) {
    VXEntityDefinition definition = DefinitionOf(std::string("n ") + GetParam().value + "\n");
    ASSERT_TRUE(definition.FindKey("n"));
    std::vector<int32_t> out = {7, 7, 7};
    ASSERT_TRUE(definition.ReadInts(out.data(), GetParam().maxCount));
    EXPECT_EQ(out, GetParam().expected);
}

// Items are comma separated. Empty items are skipped without using a slot, so '1,,3' fills 1 and
// 3. Non-empty items convert like atoi: '12abc' gives 12 and 'x' gives 0. At most maxCount slots
// are written, and out-of-range values clamp to INT32_MAX or INT32_MIN. The long item is 100
// characters ending in '12'; only its first 99 count, so the final '2' is cut and the result is 1.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadIntsTest,
    ::testing::Values(NumberCase{"1,,3", 3, {1, 3, 7}}, NumberCase{" -4, +5,6,8", 3, {-4, 5, 6}},
                      NumberCase{"12abc,x", 3, {12, 0, 7}}, NumberCase{"1,2,3", 1, {1, 7, 7}},
                      NumberCase{",,", 3, {7, 7, 7}}, NumberCase{"", 3, {7, 7, 7}},
                      NumberCase{"99999999999,-99999999999", 3, {INT32_MAX, INT32_MIN, 7}},
                      // only the first 99 characters of an item count
                      NumberCase{
                          "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                          "00000000000000000012",
                          3,
                          {1, 7, 7}}));

TEST(DefinitionTest, ReadFloatsSkipsEmptyItems) {
    // With a limit of 4 and five items: the empty item is skipped, ' -2e1 ' reads as -20 despite
    // the blanks, '.25x' converts its numeric prefix, and 1e300 overflows a float to infinity. The
    // fifth slot is never written.
    VXEntityDefinition definition = DefinitionOf("speed 1.5,, -2e1 , .25x,1e300\n");
    ASSERT_TRUE(definition.FindKey("speed"));
    float out[5] = {9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(definition.ReadFloats(out, 4));
    EXPECT_FLOAT_EQ(out[0], 1.5f);
    EXPECT_FLOAT_EQ(out[1], -20.0f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    EXPECT_EQ(out[3], std::numeric_limits<float>::infinity()); // too large for a float
    EXPECT_FLOAT_EQ(out[4], 9.0f);
}

TEST(DefinitionTest, ReadColourTakesRedGreenBlueAlpha) {
    VXEntityDefinition definition = DefinitionOf("full 255,128,0,255\nshort 10,20,30\n");
    VXColour colour;
    ASSERT_TRUE(definition.FindKey("full"));
    ASSERT_TRUE(definition.ReadColour(&colour));
    // The numbers are red, green, blue and alpha, packed with alpha in the top byte. 255,128,0,255
    // gives alpha FF, red FF, green 80, blue 00. 10,20,30 gives 0A, 14, 1E under an alpha of 00.
    EXPECT_EQ(colour.value, 0xFFFF8000u);
    ASSERT_TRUE(definition.FindKey("short"));
    ASSERT_TRUE(definition.ReadColour(&colour));
    EXPECT_EQ(colour.value, 0x000A141Eu); // a missing alpha is 0
}

TEST(DefinitionTest, ReadEnumMatchesNamesWithoutCase) {
    // Two entries differ only in case, so a caseless match picks the first in table order: RIGHT
    // gives 2, not 9.
    const VXEnumEntry table[] = {{"Left", 0}, {"Centre", 1}, {"Right", 2}, {"right", 9}};
    // For b, text after the closing quote is ignored. c matches no entry. d's trailing blank makes
    // 'Right ' unequal to every name. Failed reads leave out at -1.
    VXEntityDefinition definition = DefinitionOf("a RIGHT\nb \"Centre\" x\nc middle\nd Right \n");
    int32_t out = -1;
    ASSERT_TRUE(definition.FindKey("a"));
    EXPECT_TRUE(definition.ReadEnum(&out, table, 4));
    EXPECT_EQ(out, 2); // the first equal entry wins
    ASSERT_TRUE(definition.FindKey("b"));
    EXPECT_TRUE(definition.ReadEnum(&out, table, 4));
    EXPECT_EQ(out, 1);
    for (const char* key : {"c", "d"}) { // trailing blanks belong to the value
        out = -1;
        ASSERT_TRUE(definition.FindKey(key));
        EXPECT_FALSE(definition.ReadEnum(&out, table, 4));
        EXPECT_EQ(out, -1);
    }
}

TEST(DefinitionTest, ReadCharAndInt) {
    struct Case {
        const char* value;
        int32_t character;
        int32_t number;
    };
    // The first byte is the character, read unsigned, so 0xE9 gives 233. The number follows the
    // comma. ',,5' takes the first comma as the character and yields 0. 'x' has no comma and keeps
    // the 77 already in out.
    const Case cases[] = {
        {"i,4", 'i', 4}, {"W, -12", 'W', -12}, {",,5", ',', 0}, {"x", 'x', 77}, {"\xE9,3", 0xE9, 3}};
    for (const Case& c : cases) {
        VXEntityDefinition definition = DefinitionOf(std::string("FontWidth1 ") + c.value + "\n");
        ASSERT_TRUE(definition.FindKey("FontWidth1")) << c.value;
        VXCharAndInt out{0, 77};
        ASSERT_TRUE(definition.ReadCharAndInt(&out)) << c.value;
        EXPECT_EQ(out.character, c.character) << c.value;
        EXPECT_EQ(out.value, c.number) << c.value;
    }
}

// ok is the expected result of ReadEntityRef; on failure both names are expected empty, replacing
// the 'old' values.
struct RefCase {
    const char* value;
    bool ok;
    const char* className;
    const char* typeName;
};

void PrintTo(const RefCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class ReadEntityRefTest : public ::testing::TestWithParam<RefCase> {};

TEST_P(ReadEntityRefTest, ParsesClassAndType) {
    VXEntityDefinition definition = DefinitionOf(std::string("FontEnt ") + GetParam().value + "\n");
    ASSERT_TRUE(definition.FindKey("FontEnt"));
    VXEntityRef ref{"old", "old"};
    EXPECT_EQ(definition.ReadEntityRef(&ref), GetParam().ok);
    EXPECT_EQ(ref.className, GetParam().className);
    EXPECT_EQ(ref.typeName, GetParam().typeName);
}

// 'sprite, My_Arrow' drops the blank after the comma and the underscore, giving MyArrow. Exactly
// two non-empty comma-separated names are needed, so one name, an empty side or three names fail.
// Here every value containing '@' fails, whether it follows a name or stands alone without a
// complete block.
INSTANTIATE_TEST_SUITE_P(Values, ReadEntityRefTest,
                         ::testing::Values(RefCase{"sprite, My_Arrow", true, "sprite", "MyArrow"},
                                           RefCase{"sprite,Arrow", true, "sprite", "Arrow"},
                                           RefCase{"sprite", false, "", ""}, RefCase{",Arrow", false, "", ""},
                                           RefCase{"sprite,", false, "", ""}, RefCase{"a,b,c", false, "", ""},
                                           RefCase{"sprite,Arrow@{ class x }", false, "", ""},
                                           RefCase{"@{ class sprite", false, "", ""},
                                           RefCase{"@ nothing", false, "", ""}));

// Loose files are C streams and archived files are buffers.
TEST(DefinitionTest, LoadFromFileReadsTheWholeFileFromEitherStream) {
    const std::string text = "class sprite\ntype Arrow\n";
    std::unique_ptr<VXBuffer> buffer = BufferOf(text);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // The stream is left at its end after writing; the seek below and LoadFromFile take care of
    // the position.
    std::fwrite(text.data(), 1, text.size(), stream);
    VXFileLE looseFile(stream);
    // The same checks run on an in-memory buffer and on a tmpfile-backed VXFileLE.
    for (VXFile* file : {static_cast<VXFile*>(buffer.get()), static_cast<VXFile*>(&looseFile)}) {
        // Seeking to the end first shows that LoadFromFile rewinds by itself instead of reading
        // from the current position.
        ASSERT_TRUE(file->Seek(VXSeekOrigin::End, 0));
        VXEntityDefinition definition;
        ASSERT_TRUE(definition.LoadFromFile(*file)); // reads from the start wherever the position was
        EXPECT_EQ(definition.GetLength(), text.size());
        std::string type;
        ASSERT_TRUE(definition.FindKey("type"));
        definition.ReadString(&type);
        EXPECT_EQ(type, "Arrow");
    }
    std::fclose(stream);
}

// A stream whose size claims far more than it holds.
class OversizedBuffer : public VXBuffer {
public:
    // Reports a size far above the 13 bytes Allocate gives it below, so reading the claimed size
    // cannot succeed.
    uint32_t GetSize() override { return 0xFFFFFF00u; }
};

TEST(DefinitionTest, LoadFromFileRefusesASizeTheFileCannotDeliver) {
    OversizedBuffer file;
    const std::string text = "class sprite\n";
    ASSERT_TRUE(file.Allocate(static_cast<uint32_t>(text.size()), 0));
    std::copy(text.begin(), text.end(), file.GetData());
    // Starting with other text shows that a failed load empties the definition rather than keeping
    // 'class old'.
    VXEntityDefinition definition = DefinitionOf("class old\n");
    EXPECT_FALSE(definition.LoadFromFile(file));
    EXPECT_TRUE(definition.IsEmpty());
    EXPECT_FALSE(definition.FindKey("class"));
}

} // namespace
