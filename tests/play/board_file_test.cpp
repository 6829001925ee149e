// The boards file loader: its five messages, the boards it keeps, and lengths bounded by the file.

#include "play/board_file.h"
#include "support/entity_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void PutU32(std::string& out, uint32_t v) {
    // Writes v in little-endian order, lowest byte first.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 13 x 21 body (rows as given) with the first kind set, plus extra trailing bytes.
std::string Body(uint32_t rows, int8_t firstKind, const std::string& trailing = "") {
    // The body is the row count, the column count 21, and then 273 = 13 × 21 kind bytes. The kind
    // count stays 273 even when rows says 12.
    std::string body;
    PutU32(body, rows);
    PutU32(body, 21);
    body.append(273, '\0');
    // Offset 8 is the first kind byte, right after the two 4-byte counts.
    body[8] = static_cast<char>(firstKind);
    return body + trailing;
}

uint32_t Sum(const std::string& bytes) {
    uint32_t sum = 0;
    // Each byte is added as unsigned, so a negative kind counts as its byte value.
    for (char c : bytes) sum += static_cast<uint8_t>(c);
    return sum;
}

// Trailing bytes that bring the bodies up to the wanted total.
std::string PadTo(uint32_t wanted, uint32_t have) {
    // Appends bytes of at most 255 that together make up wanted − have. Body(13, 3) sums to 13 +
    // 21 + 3 = 37, so reaching 3450 takes thirteen 255s and then 98. If have is already at or
    // above wanted, nothing is added.
    std::string pad;
    while (have < wanted) {
        const uint32_t step = std::min<uint32_t>(255, wanted - have);
        pad.push_back(static_cast<char>(step));
        have += step;
    }
    return pad;
}

struct Entry {
    uint32_t length;
    std::string body;
};

std::string File(uint32_t tag, uint8_t version, uint8_t count, const std::vector<Entry>& entries) {
    // The layout is a 4-byte tag, a version byte and a count byte, then for each entry a 4-byte
    // declared length followed by the body.
    std::string out;
    PutU32(out, tag);
    out.push_back(static_cast<char>(version));
    out.push_back(static_cast<char>(count));
    for (const Entry& e : entries) {
        PutU32(out, e.length);
        out += e.body;
    }
    return out;
}

Entry Whole(const std::string& body) {
    // The declared length matches the body exactly.
    return Entry{static_cast<uint32_t>(body.size()), body};
}

// One valid body whose bytes add up to exactly 3450.
std::string ValidBody(int8_t firstKind) {
    const std::string body = Body(13, firstKind);
    return body + PadTo(kMQBoardsBodySum, Sum(body));
}

struct LoadCase {
    const char* name;
    std::string bytes;
    bool present;        // the file exists at all
    const char* message; // expected log line, null for success
    size_t boards;       // boards in the list afterwards
};

} // namespace

TEST(BoardFileTest, LoaderMessagesAndKeptBoards) {
    const std::string valid = ValidBody(3);
    const std::string firstHalf = Body(13, 2);
    const std::string twelveRows = Body(12, 1);
    // The padding makes the two bodies together sum to exactly kMQBoardsBodySum, so the second
    // board can fail only because it has 12 rows.
    const std::string twelvePadded = twelveRows + PadTo(kMQBoardsBodySum, Sum(firstHalf) + Sum(twelveRows));
    // A loader that logs a message returns false, but it may still keep the boards it read before
    // the failure. The one-short sum keeps its board, the declared-too-short length keeps none,
    // and a length far past the end still loads, because the file's end bounds it.
    const LoadCase cases[] = {
        {"missing file", "", false, "Loading Board File: Unable to open file", 0},
        {"refused tag", File(kMQBoardsRefusedTag, 0, 1, {Whole(valid)}), true,
         "Loading Board File: Unrecognized file format", 0},
        {"too short for a header", std::string("\x01\x02\x03", 3), true,
         "Loading Board File: Unrecognized file format", 0},
        {"version 1", File(kMQBoardsTag, 1, 1, {Whole(valid)}), true,
         "Loading Board File: Unrecognized file version", 0},
        {"no boards, sum 0", File(0, 0, 0, {}), true, "Loading Board File: Board file corrupted!", 0},
        {"twelve rows after a good board", File(kMQBoardsTag, 0, 2, {Whole(firstHalf), Whole(twelvePadded)}),
         true, "Loading Board File: Error loading board!", 1},
        {"count beyond the entries present", File(kMQBoardsTag, 0, 3, {Whole(valid)}), true,
         "Loading Board File: Error loading board!", 1},
        {"a body declared shorter than a board", File(kMQBoardsTag, 0, 1, {Entry{8, valid}}), true,
         "Loading Board File: Error loading board!", 0},
        {"sum one short",
         File(kMQBoardsTag, 0, 1, {Whole(Body(13, 3) + PadTo(kMQBoardsBodySum - 1, Sum(Body(13, 3))))}), true,
         "Loading Board File: Board file corrupted!", 1},
        {"valid, any tag but the refused one", File(0x12345678, 0, 1, {Whole(valid)}), true, nullptr, 1},
        {"length far past the end", File(kMQBoardsTag, 0, 1, {Entry{0xFFFFFFF0u, valid}}), true, nullptr, 1},
    };
    for (const LoadCase& c : cases) {
        // Each case gets its own log, and a file system that holds the file only when present.
        ScopedLog log;
        VXFileSystem fileSystem;
        std::vector<std::pair<std::string, std::string>> files;
        if (c.present) files.emplace_back("Boards\\BoardsFree.mq", c.bytes);
        // The memory manager is mounted at the root, and the scoped file system makes it the
        // current one while LoadBoards runs.
        fileSystem.AddManager(std::make_unique<MemoryFileManager>(files), "");
        VXScopedFileSystem current(&fileSystem);
        std::vector<MQBoard> boards;
        const bool loaded = LoadBoards("Boards\\BoardsFree.mq", boards);
        EXPECT_EQ(loaded, c.message == nullptr) << c.name;
        EXPECT_EQ(boards.size(), c.boards) << c.name;
        const std::string text = log.Text();
        if (c.message) {
            // The message is the whole log, ending in a carriage return and line feed.
            EXPECT_EQ(text, std::string(c.message) + "\r\n") << c.name;
        } else {
            EXPECT_TRUE(text.empty()) << c.name << ": " << text;
        }
    }
}

TEST(BoardFileTest, LoadedBoardsAppendAndKeepTheirKinds) {
    MQBoard first;
    // Kinds are set at the first and last cells, (0, 0) and (12, 20).
    first.SetKind(0, 0, 5);
    first.SetKind(12, 20, 7);
    MQBoard second;
    second.SetKind(6, 9, -3); // kept as read
    std::vector<MQBoard> written{first, second};
    // Balance the sum with the second board's kinds: both bodies count 34 for their sizes.
    const uint32_t have = BoardBodySum(first) + BoardBodySum(second);
    uint32_t missing = kMQBoardsBodySum - have;
    // Kinds of at most 100 are written into the second board row by row, starting at (0, 0), until
    // the bodies sum to kMQBoardsBodySum.
    for (int32_t i = 0; missing > 0; ++i) {
        const uint32_t step = std::min<uint32_t>(100, missing);
        written[1].SetKind(i / kMQBoardCols, i % kMQBoardCols, static_cast<int32_t>(step));
        missing -= step;
    }
    VXBuffer buffer;
    ASSERT_TRUE(WriteBoards(buffer, written));
    // The bytes are taken from the buffer's start up to its current write position.
    const std::string bytes(reinterpret_cast<const char*>(buffer.GetData()), buffer.Tell());

    ScopedLog log;
    VXFileSystem fileSystem;
    fileSystem.AddManager(std::make_unique<MemoryFileManager>(
                              std::vector<std::pair<std::string, std::string>>{{"b.mq", bytes}}),
                          "");
    VXScopedFileSystem current(&fileSystem);
    std::vector<MQBoard> boards(1); // boards already in the list stay first
    // The two loaded boards are appended at indices 1 and 2.
    ASSERT_TRUE(LoadBoards("b.mq", boards));
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[1].KindAt(0, 0), 5);
    EXPECT_EQ(boards[1].KindAt(12, 20), 7);
    EXPECT_EQ(boards[2].KindAt(6, 9), -3);
    // Cell (0, 0) of the second board was overwritten by the balancing loop, and it reads back
    // with that value.
    EXPECT_EQ(boards[2].KindAt(0, 0), written[1].KindAt(0, 0));
    EXPECT_TRUE(log.Text().empty());
}

TEST(BoardFileTest, WriterRefusesMoreBoardsThanTheCountHolds) {
    VXBuffer buffer;
    // 256 boards do not fit in the file's single count byte.
    EXPECT_FALSE(WriteBoards(buffer, std::vector<MQBoard>(256)));
}
