/*
 * Tests VXBuffer, an in-memory file with a size, a position and a status that becomes OK once
 * storage exists. Allocate sets an exact size and fill byte, while writes past the end grow the
 * storage in 1024-byte steps. Reads that do not fit answer 3 and leave the position where it was.
 * A seek whose target falls outside the buffer fails and also keeps the position. Find looks only
 * at matches that start before the position, and strings are stored as a 4-byte length followed by
 * their characters.
 */
#include "base/log.h"
#include "files/buffer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Allocate with fill byte 0 sets the size to exactly the byte count, and the bytes are then copied
// over. An ASSERT failure here returns from the helper only, not from the calling test.
void Fill(VXBuffer& buffer, const std::string& bytes) {
    ASSERT_TRUE(buffer.Allocate(static_cast<uint32_t>(bytes.size()), 0));
    std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
}

// Before anything is allocated, the status is FAILED and the data pointer is null. A byte read
// answers 3, the same value that reads which do not fit return.
TEST(Buffer, NewBufferHasNothing) {
    VXBuffer buffer;
    EXPECT_EQ(buffer.GetStatus(), VXFILE_FAILED);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.ReadU8(), 3);
    EXPECT_EQ(buffer.Checksum(), 0u);
}

// With 3 bytes, the 4- and 8-byte reads do not fit: they answer 3 converted to their type and
// leave the position at 0. The 2-byte and 1-byte reads then fit.
TEST(Buffer, ReadsThatDoNotFitAnswerThreeAndStayPut) {
    VXBuffer buffer;
    Fill(buffer, std::string("\x01\x02\x03", 3));
    EXPECT_EQ(buffer.ReadU32(), 3u);
    EXPECT_EQ(buffer.Tell(), 0u);
    EXPECT_EQ(buffer.ReadFloat(), 3.0f);
    EXPECT_EQ(buffer.ReadDouble(), 3.0);
    // 0x0201 from the bytes 01 02 shows little-endian order.
    EXPECT_EQ(buffer.ReadU16(), 0x0201);
    EXPECT_EQ(buffer.ReadU8(), 3);
    EXPECT_TRUE(buffer.IsEOF());
    uint8_t untouched = 0xAA;
    EXPECT_EQ(buffer.ReadU8(), 3);
    // At the end, ReadBytes also answers 3 and leaves the destination byte untouched.
    EXPECT_EQ(buffer.ReadBytes(1, &untouched), 3u);
    EXPECT_EQ(untouched, 0xAA);
    EXPECT_EQ(buffer.Tell(), 3u);
    EXPECT_EQ(buffer.GetStatus(), VXFILE_OK); // reads never change the status
}

TEST(Buffer, WritesGrowInSteps) {
    VXBuffer buffer;
    const char ten[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(buffer.WriteBytes(10, ten), 10u);
    // GetSize reports the grown storage, 1024, not the 10 bytes written; Tell shows how far
    // writing got.
    EXPECT_EQ(buffer.GetSize(), 1024u);
    EXPECT_EQ(buffer.Tell(), 10u);
    EXPECT_EQ(buffer.GetStatus(), VXFILE_OK);

    std::string big(3000, 'x');
    EXPECT_EQ(buffer.WriteBytes(static_cast<uint32_t>(big.size()), big.data()), 3000u);
    // 3010 bytes are needed, so the storage grows to 3072, which is 3 × 1024.
    EXPECT_EQ(buffer.GetSize(), 3072u);
    EXPECT_EQ(std::memcmp(buffer.GetData(), ten, 10), 0); // growing keeps what was written

    EXPECT_EQ(buffer.WriteBytes(0, ten), 0u);
    // A null source writes nothing and answers 3; the position stays at 3010.
    EXPECT_EQ(buffer.WriteBytes(4, nullptr), 3u);
    EXPECT_EQ(buffer.Tell(), 3010u);
}

TEST(Buffer, ScalarsRoundTripLittleEndian) {
    VXBuffer buffer;
    EXPECT_EQ(buffer.WriteU32(0x11223344), 4u);
    EXPECT_EQ(buffer.WriteS16(-2), 2u);
    EXPECT_EQ(buffer.WriteS8(-3), 1u);
    EXPECT_EQ(buffer.WriteU16(0xBEEF), 2u);
    EXPECT_EQ(buffer.WriteS32(-123456), 4u);
    EXPECT_EQ(buffer.WriteFloat(1.5f), 4u);
    EXPECT_EQ(buffer.WriteDouble(-0.25), 8u);
    const uint8_t* data = buffer.GetData();
    // Bytes 0 and 3 show little-endian order, and -2 as a 16-bit value is FE FF.
    EXPECT_EQ(data[0], 0x44);
    EXPECT_EQ(data[3], 0x11);
    EXPECT_EQ(data[4], 0xFE);
    EXPECT_EQ(data[5], 0xFF);

    // The writes left the position at the end, so reading back needs a seek to 0.
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 0));
    EXPECT_EQ(buffer.ReadU32(), 0x11223344u);
    EXPECT_EQ(buffer.ReadS16(), -2);
    EXPECT_EQ(buffer.ReadS8(), -3);
    EXPECT_EQ(buffer.ReadU16(), 0xBEEF);
    EXPECT_EQ(buffer.ReadS32(), -123456);
    EXPECT_EQ(buffer.ReadFloat(), 1.5f);
    EXPECT_EQ(buffer.ReadDouble(), -0.25);
}

// On a buffer, ReadBlock16 returns all zeros without moving and WriteBlock16 writes nothing.
TEST(Buffer, Block16IsNotSupported) {
    VXBuffer buffer;
    Fill(buffer, std::string(16, '\x7F'));
    VXBlock16 block = buffer.ReadBlock16();
    for (uint8_t byte : block.bytes) EXPECT_EQ(byte, 0);
    EXPECT_EQ(buffer.Tell(), 0u);
    EXPECT_EQ(buffer.WriteBlock16(block), 0u);
}

struct SeekCase {
    VXSeekOrigin origin;
    int32_t offset;
    bool moved;
    uint32_t position; // afterwards; the start position is 4 in a 16-byte buffer
};

TEST(Buffer, SeekAnswersTrueWhenItMoved) {
    using enum VXSeekOrigin;
    // Start and Current accept targets from 0 to 15 only: Current 12 would reach 16 and is
    // refused. End also accepts 16 itself. Every refused seek leaves the position at 4.
    const SeekCase cases[] = {
        {Start, 0, true, 0},   {Start, 15, true, 15},  {Start, 16, false, 4},   {Start, -1, false, 4},
        {Current, 3, true, 7}, {Current, -4, true, 0}, {Current, -5, false, 4}, {Current, 12, false, 4},
        {End, 0, true, 16},    {End, -16, true, 0},    {End, -17, false, 4},    {End, 1, false, 4},
    };
    for (const SeekCase& c : cases) {
        VXBuffer buffer;
        Fill(buffer, std::string(16, 'a'));
        ASSERT_TRUE(buffer.Seek(Start, 4));
        const int origin = static_cast<int>(c.origin);
        EXPECT_EQ(buffer.Seek(c.origin, c.offset), c.moved) << origin << "," << c.offset;
        EXPECT_EQ(buffer.Tell(), c.position) << origin << "," << c.offset;
    }
}

// The refused seek leaves the position at 0, so the byte lands inside the existing 4 bytes and the
// size does not grow.
TEST(Buffer, SeekFromTheEndNeverLetsAWriteGrowWildly) {
    VXBuffer buffer;
    Fill(buffer, "abcd");
    EXPECT_FALSE(buffer.Seek(VXSeekOrigin::End, 100000));
    EXPECT_EQ(buffer.WriteU8(1), 1u);
    EXPECT_EQ(buffer.GetSize(), 4u);
}

// Find returns the index of a match that starts before the position, even if the match runs past
// it. At position 3, "HTTP" at index 2 counts, but "\r\n\r\n" at index 14 does not until the
// position passes 14.
TEST(Buffer, FindLooksOnlyBeforeThePosition) {
    VXBuffer buffer;
    Fill(buffer, "xxHTTP/1.0 200\r\n\r\nbody");
    EXPECT_EQ(buffer.Find("HTTP"), -1); // position 0: nothing searched yet
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 3));
    EXPECT_EQ(buffer.Find("HTTP"), 2);
    EXPECT_EQ(buffer.Find("\r\n\r\n"), -1);
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 20));
    EXPECT_EQ(buffer.Find("\r\n\r\n"), 14);
    EXPECT_EQ(buffer.Find("nothing"), -1);
}

TEST(Buffer, AllocateGrowClearChecksum) {
    VXBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(4, 0xFF));
    EXPECT_EQ(buffer.GetStatus(), VXFILE_OK);
    // The checksum is the plain byte sum: 4 × 0xFF = 1020.
    EXPECT_EQ(buffer.Checksum(), 4u * 0xFF);
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 2));
    // Grow adds to the current size (4 + 6 = 10) and keeps the old bytes and the position.
    EXPECT_EQ(buffer.Grow(6), 10u);
    EXPECT_EQ(buffer.GetSize(), 10u);
    EXPECT_EQ(buffer.Tell(), 2u);
    EXPECT_EQ(buffer.GetData()[3], 0xFF);
    // After Clear the checksum is 0 and the position is unchanged.
    buffer.Clear();
    EXPECT_EQ(buffer.Checksum(), 0u);
    EXPECT_EQ(buffer.Tell(), 2u);

    // The sum wraps at 32 bits.
    ASSERT_TRUE(buffer.Allocate(16843010, 0xFF)); // 0xFF * 16843010 = 2^32 + 254
    EXPECT_EQ(buffer.Checksum(), 254u);
    // Allocate resets the position to 0.
    EXPECT_EQ(buffer.Tell(), 0u);

    // A zero-size allocation still succeeds with status OK.
    ASSERT_TRUE(buffer.Allocate(0, 0));
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetStatus(), VXFILE_OK);
}

TEST(Buffer, StringsRoundTrip) {
    VXBuffer buffer;
    EXPECT_EQ(buffer.WriteString(""), 4u);
    // The length takes 4 bytes and there is no terminator: 4 + 9 = 13, so the two strings end at
    // 17.
    EXPECT_EQ(buffer.WriteString("Tessarine"), 13u);
    EXPECT_EQ(buffer.Tell(), 17u);
    EXPECT_EQ(std::memcmp(buffer.GetData(), "\0\0\0\0\x09\0\0\0Tess", 12), 0);
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 0));
    EXPECT_EQ(buffer.ReadString(), "");
    EXPECT_EQ(buffer.Tell(), 4u);
    EXPECT_EQ(buffer.ReadString(), "Tessarine");
    EXPECT_EQ(buffer.Tell(), 17u);
}

// The cases are a length of 6 with only 3 characters left, a huge length, and a length cut short
// after 3 bytes. Each must read as "" without moving past the end.
TEST(Buffer, StringLengthsBeyondTheBlockAreRefusedWithoutALogLine) {
    support::TempFolder folder;
    // The final check looks for log.txt in the folder given to VXScopedLogFolder.
    VXScopedLogFolder log(folder.Root() + "/");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"length past the end", std::string("\x06\0\0\0abc", 7)},
        {"huge length", std::string("\xF0\xFF\xFF\xFF"
                                    "abc",
                                    7)},
        {"length itself cut short", std::string("\x03\0\0", 3)},
    };
    for (const Case& c : cases) {
        VXBuffer buffer;
        Fill(buffer, c.bytes);
        EXPECT_EQ(buffer.ReadString(), "") << c.what;
        EXPECT_LE(buffer.Tell(), buffer.GetSize()) << c.what;
    }
    EXPECT_FALSE(folder.Exists("log.txt"));
}

} // namespace
