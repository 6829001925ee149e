/*
 * Tests VXFileLE and VXFileBE, the file objects that read and write through a C stdio stream. Each
 * test writes its input into an anonymous std::tmpfile stream, wraps it, and inspects the stream
 * afterwards with Contents. Scalars are little-endian on both kinds of stream, and only the
 * 16-byte block differs. A null stream makes every operation fail quietly. The Stream alias closes
 * each temporary stream when it goes out of scope.
 */
#include "files/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct CloseStream {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, CloseStream>;

// Returns the stream rewound to the start, or an empty pointer when tmpfile fails.
Stream StreamWith(const std::string& bytes) {
    Stream stream(std::tmpfile());
    if (stream) {
        std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
        std::rewind(stream.get());
    }
    return stream;
}

// C streams need a flush or a reposition between a write and a following read, so this flushes and
// rewinds first. It leaves the stream position at the end.
std::string Contents(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string bytes;
    int c;
    while ((c = std::fgetc(stream)) != EOF) bytes.push_back(static_cast<char>(c));
    return bytes;
}

// With no stream the status is FAILED: reads give 0 or "", writes give 0, ReadLine returns instead
// of waiting for an end, and Seek is refused.
TEST(FileStream, WithoutAStreamEverythingFails) {
    VXFileLE file(nullptr);
    EXPECT_EQ(file.GetStatus(), VXFILE_FAILED);
    EXPECT_EQ(file.ReadU32(), 0u);
    EXPECT_EQ(file.WriteU32(7), 0u);
    EXPECT_EQ(file.ReadString(), "");
    EXPECT_EQ(file.ReadLine(), ""); // and does not loop forever
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(file.Seek(VXSeekOrigin::Start, 0));
    EXPECT_EQ(file.GetStatus(), VXFILE_FAILED);
}

TEST(FileStream, ScalarsRoundTripLittleEndian) {
    Stream stream = StreamWith("");
    ASSERT_TRUE(stream);
    VXFileLE file(stream.get());
    EXPECT_EQ(file.GetStatus(), VXFILE_OK);
    EXPECT_EQ(file.WriteU32(0x11223344), 4u);
    EXPECT_EQ(file.WriteS16(-2), 2u); // written, not skipped
    EXPECT_EQ(file.WriteS8(-3), 1u);
    EXPECT_EQ(file.WriteU16(0xBEEF), 2u);
    EXPECT_EQ(file.WriteS32(-123456), 4u);
    EXPECT_EQ(file.WriteFloat(1.5f), 4u);
    EXPECT_EQ(file.WriteDouble(-0.25), 8u); // written, not skipped
    EXPECT_EQ(file.WriteU8(9), 1u);
    // 4 + 2 + 1 + 2 + 4 + 4 + 8 + 1 = 26 bytes.
    EXPECT_EQ(file.Tell(), 26u);
    EXPECT_EQ(file.GetSize(), 26u);
    EXPECT_EQ(file.Tell(), 26u); // GetSize keeps the position

    std::string bytes = Contents(stream.get());
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x44\x33\x22\x11\xFE\xFF", 6));

    ASSERT_TRUE(file.Seek(VXSeekOrigin::Start, 0));
    EXPECT_EQ(file.ReadU32(), 0x11223344u);
    EXPECT_EQ(file.ReadS16(), -2);
    EXPECT_EQ(file.ReadS8(), -3);
    EXPECT_EQ(file.ReadU16(), 0xBEEF);
    EXPECT_EQ(file.ReadS32(), -123456);
    EXPECT_EQ(file.ReadFloat(), 1.5f);
    EXPECT_EQ(file.ReadDouble(), -0.25);
    EXPECT_EQ(file.ReadU8(), 9);
    // After the last byte IsEOF is still false; only a read that hits the end sets it.
    EXPECT_FALSE(file.IsEOF());
    EXPECT_EQ(file.ReadU32(), 0u); // a read at the end yields 0
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(file.GetStatus(), VXFILE_OK);
}

TEST(FileStream, SeekAnswersTrueWhenItMoved) {
    Stream stream = StreamWith("abcdef");
    VXFileLE file(stream.get());
    EXPECT_TRUE(file.Seek(VXSeekOrigin::End, -2));
    EXPECT_EQ(file.Tell(), 4u);
    EXPECT_TRUE(file.Seek(VXSeekOrigin::Current, -3));
    EXPECT_EQ(file.Tell(), 1u);
    // A target before the start is refused, and the position stays at 1.
    EXPECT_FALSE(file.Seek(VXSeekOrigin::Start, -5));
    EXPECT_EQ(file.Tell(), 1u);
}

// Unlike VXBuffer, a short read keeps the bytes that did arrive, with the upper bytes zero, and
// moves the position past them.
TEST(FileStream, AValueCutShortKeepsTheBytesThatArrived) {
    Stream stream = StreamWith("\x01\x02");
    VXFileLE file(stream.get());
    EXPECT_EQ(file.ReadU32(), 0x0201u);
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(file.Tell(), 2u);
    EXPECT_EQ(file.GetStatus(), VXFILE_OK);
}

TEST(FileStream, ReadBytesIgnoresEmptyRequests) {
    Stream stream = StreamWith("abc");
    VXFileLE file(stream.get());
    char out[4] = {};
    // A zero count or a null destination reads nothing and does not move.
    EXPECT_EQ(file.ReadBytes(0, out), 0u);
    EXPECT_EQ(file.ReadBytes(2, nullptr), 0u);
    EXPECT_EQ(file.Tell(), 0u);
    // out[3] stays zero from its initializer, so std::string(out) stops after "abc".
    EXPECT_EQ(file.ReadBytes(4, out), 3u);
    EXPECT_EQ(std::string(out), "abc");
}

// "\r\n" and "\n\r" each count as one line end, while "\r\r" gives an empty line between them. A
// final line end adds no extra line, and empty input yields one "".
TEST(FileStream, ReadLineSplitsOnEveryLineEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\n\nc", {"a", "b", "", "c"}},
        {"x\n\ry", {"x", "y"}},
        {"one\r\rtwo\n", {"one", "", "two"}},
        {"last\r\n", {"last"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        Stream stream = StreamWith(c.bytes);
        VXFileLE file(stream.get());
        std::vector<std::string> lines;
        // The loop always reads at least once, and the cap of 10 stops a reader that never reaches
        // the end.
        do {
            lines.push_back(file.ReadLine());
        } while (!file.IsEOF() && lines.size() < 10);
        EXPECT_EQ(lines, c.lines) << "input: " << c.bytes;
    }
}

TEST(FileStream, StringsRoundTrip) {
    Stream stream = StreamWith("");
    VXFileLE file(stream.get());
    EXPECT_EQ(file.WriteString(""), 4u);
    // A 4-byte length and then the characters: 4 + 6 = 10.
    EXPECT_EQ(file.WriteString("Scores"), 10u);
    EXPECT_EQ(Contents(stream.get()), std::string("\0\0\0\0\x06\0\0\0Scores", 14));
    ASSERT_TRUE(file.Seek(VXSeekOrigin::Start, 0));
    EXPECT_EQ(file.ReadString(), "");
    EXPECT_EQ(file.Tell(), 4u);
    EXPECT_EQ(file.ReadString(), "Scores");
}

TEST(FileStream, StringLengthsBeyondTheFileAreRefused) {
    const std::string cases[] = {
        std::string("\x06\0\0\0abc", 7),
        std::string("\xFF\xFF\xFF\x7F"
                    "abc",
                    7), // would be a 2 GiB allocation
        std::string("\xFB\xFF\xFF\xFF"
                    "abc",
                    7), // negative
    };
    for (const std::string& bytes : cases) {
        Stream stream = StreamWith(bytes);
        VXFileLE file(stream.get());
        EXPECT_EQ(file.ReadString(), "");
        // A refused length returns "" but leaves the status OK.
        EXPECT_EQ(file.GetStatus(), VXFILE_OK);
    }
}

// On a VXFileBE stream, ReadBlock16 reverses bytes 0 to 7 and keeps bytes 8 to 15 in order.
TEST(FileStream, BigEndianBlockReversesTheFirstHalf) {
    std::string bytes;
    for (int i = 0; i < 16; ++i) bytes.push_back(static_cast<char>(i));
    Stream stream = StreamWith(bytes);
    VXFileBE file(stream.get());
    VXBlock16 block = file.ReadBlock16();
    const uint8_t expected[16] = {7, 6, 5, 4, 3, 2, 1, 0, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(block.bytes[i], expected[i]) << i;

    // Writing reverses again, so a block read and written back leaves the bytes as they were.
    Stream copy = StreamWith("");
    VXFileBE out(copy.get());
    EXPECT_EQ(out.WriteBlock16(block), 16u);
    EXPECT_EQ(Contents(copy.get()), bytes);

    // The little-endian stream moves blocks unchanged; scalars stay little-endian on both.
    ASSERT_TRUE(file.Seek(VXSeekOrigin::Start, 0));
    // Bytes 00 01 read as 0x0100, so the big-endian stream still reads scalars little-endian.
    EXPECT_EQ(file.ReadU16(), 0x0100);
    // A second wrapper over the same stream needs its own seek back to the start.
    VXFileLE plain(stream.get());
    ASSERT_TRUE(plain.Seek(VXSeekOrigin::Start, 0));
    EXPECT_EQ(plain.ReadBlock16().bytes[0], 0);
}

} // namespace
