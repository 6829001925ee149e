/*
 * Checks the high score table's ranking, its new-entry mark, its file reader and writer, and an
 * entry's upload and download records. FileOf builds test files from plain Record values, so
 * reading is checked against the byte layout rather than against VXHighScoreList's own writer.
 * Each ranking case reads such bytes through ReadImage, may insert one entry, and compares the
 * ranked scores. Round trips confirm that FileBytes writes the same layout and that reading it
 * back restores every field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scores/high_score_state.h"
#include "support/temp_folder.h"

namespace {

// One file record as the format lays it out, written here by hand so the reader is checked against the
// format rather than against its own writer.
struct Record {
    std::string name;
    uint32_t score = 0;
    int32_t mode = 0;
    int32_t difficulty = 0;
    // Level defaults to 1, so Ranked records carry mode 0, difficulty 0 and level 1.
    int32_t level = 1;
};

// Appends the word least significant byte first, so 256 becomes the bytes 00 01 00 00.
void PutWord(std::string& bytes, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(static_cast<uint8_t>(word >> (8 * i)));
}

// Each record is a length word, the name's bytes, then score, mode, difficulty and level words,
// and one checksum word ends the file: the wrapping uint32 sum of every length and number. For
// {"Ann", 5} that is 3+5+0+0+1 = 9, and an empty list is just a zero checksum.
std::string FileOf(const std::vector<Record>& records) {
    std::string bytes;
    uint32_t checksum = 0;
    for (const Record& r : records) {
        const auto length = static_cast<uint32_t>(r.name.size());
        PutWord(bytes, length);
        bytes += r.name;
        const uint32_t numbers[4] = {r.score, static_cast<uint32_t>(r.mode),
                                     static_cast<uint32_t>(r.difficulty), static_cast<uint32_t>(r.level)};
        for (uint32_t n : numbers) PutWord(bytes, n);
        checksum += length + numbers[0] + numbers[1] + numbers[2] + numbers[3];
    }
    PutWord(bytes, checksum);
    return bytes;
}

// Each record is named "P" plus its score.
std::vector<Record> Ranked(const std::vector<uint32_t>& scores) {
    std::vector<Record> records;
    for (uint32_t score : scores) records.push_back({"P" + std::to_string(score), score});
    return records;
}

std::vector<uint32_t> ScoresOf(const VXHighScoreList& list) {
    std::vector<uint32_t> scores;
    for (size_t i = 0; i < list.GetCount(); ++i) scores.push_back(list.GetEntry(i)->score);
    return scores;
}

// With an MQHighScore as prototype, entries read back cast to MQHighScore, as the dynamic_cast
// checks below confirm.
bool ReadImage(VXHighScoreList& list, const std::string& bytes) {
    MQHighScore prototype(0, 0, 0, 0, "");
    return list.ReadRecords(bytes, prototype);
}

// Scores at or above this bit would be negative as int32, so they show whether ranking compares
// scores unsigned.
constexpr uint32_t kTopBit = 0x80000000u;

// The table's ranking rules and the records of one entry, each case from a stored file through one Insert.
TEST(HighScoreListTest, RanksInsertsAndRecordsTheTableEdgeCases) {
    // MQHighScore takes score, level, difficulty, mode and name: 3456 points at level 12,
    // difficulty 2, mode 1, an order unlike Record's fields.
    const MQHighScore ann(3456, 12, 2, 1, "Ann");
    const std::vector<uint32_t> tenDown = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    const std::vector<Record> full = Ranked(tenDown);
    // Worked cases: 10 into a table whose tenth is 10 lands at index 9 and pushes the stored 10
    // out, so the score list is unchanged; 80 into 100,90,80,70 lands at index 3 behind the stored
    // 80; kTopBit+1 and kTopBit rank above kTopBit-1; eleven records read in any order are cut to
    // the best ten.
    const struct {
        const char* what;
        std::vector<Record> stored; // the file the table is read from
        std::optional<MQHighScore> inserted;
        int32_t newIndex; // where the insert lands; -1 when it did not make the table
        std::vector<uint32_t> after;
        std::string upload; // the inserted entry's upload record for key 0, when checked
    } cases[] = {
        {"the first insert into an empty table",
         {},
         ann,
         0,
         {3456},
         // game code, 15 spaces, name in 32, level in 3, score in 10, code, difficulty, mode
         "0" + std::string(15, ' ') + "Ann" + std::string(29, ' ') + "12 " + "3456      " + "7TYWUKX6" +
             "21"},
        {"a tie at the tenth place displaces the stored tenth", full, MQHighScore(10, 1, 0, 0, "New"), 9,
         tenDown, ""},
        {"below a full table does not make it", full, MQHighScore(9, 1, 0, 0, "New"), -1, tenDown, ""},
        {"an equal score goes behind the stored one",
         Ranked({100, 90, 80, 70}),
         MQHighScore(80, 1, 0, 0, "New"),
         3,
         {100, 90, 80, 80, 70},
         ""},
        {"a full table drops its last entry for a better score",
         full,
         MQHighScore(95, 1, 0, 0, "New"),
         1,
         {100, 95, 90, 80, 70, 60, 50, 40, 30, 20},
         ""},
        {"scores compare unsigned: the top bit ranks first",
         Ranked({kTopBit - 1, 5, kTopBit + 1}),
         MQHighScore(kTopBit, 1, 0, 0, "New"),
         1,
         {kTopBit + 1, kTopBit, kTopBit - 1, 5},
         ""},
        {"eleven records in any order keep the ten best",
         Ranked({1, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}),
         std::nullopt,
         -1,
         {110, 100, 90, 80, 70, 60, 50, 40, 30, 20},
         ""},
    };
    // Each case starts from a fresh list read from its own stored file, so cases share no state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VXHighScoreList list;
        ASSERT_TRUE(ReadImage(list, FileOf(c.stored)));
        EXPECT_EQ(list.IndexOfNew(), -1) << "nothing read from the file is new";
        if (c.inserted) {
            VXHighScore* stored = list.Insert(*c.inserted, true);
            // Insert returns the stored entry, or null exactly when the score misses the table.
            EXPECT_EQ(stored == nullptr, c.newIndex < 0);
            EXPECT_EQ(list.IndexOfNew(), c.newIndex);
            if (stored != nullptr) {
                // The returned pointer is the entry at the new index itself.
                EXPECT_EQ(list.GetEntry(static_cast<size_t>(c.newIndex)), stored);
                EXPECT_EQ(stored->name, c.inserted->name);
                EXPECT_NE(dynamic_cast<MQHighScore*>(stored), nullptr) << "the copy keeps its class";
            }
        }
        EXPECT_EQ(ScoresOf(list), c.after);
        // The upload record is 1+15+32+3+10+8+1+1 = 71 characters and must match
        // kUploadRecordLength; its eight-character code field is compared as given.
        if (!c.upload.empty()) {
            ASSERT_NE(list.GetEntry(0), nullptr);
            EXPECT_EQ(list.GetEntry(0)->ToRecord(0), c.upload);
            EXPECT_EQ(c.upload.size(), MQHighScore::kUploadRecordLength);
        }
    }
}

// Trace: A 50 is marked at 0; B 70 is marked at 0 and pushes A to 1; C 60, inserted unmarked,
// clears the mark; D 40 lands last of 70,60,50,40 and is marked at 3.
TEST(HighScoreListTest, OnlyTheLatestInsertStaysMarkedNew) {
    VXHighScoreList list;
    list.Insert(MQHighScore(50, 1, 0, 0, "A"), true);
    list.Insert(MQHighScore(70, 1, 0, 0, "B"), true);
    list.Insert(MQHighScore(60, 1, 0, 0, "C"), false);
    EXPECT_EQ(list.IndexOfNew(), -1) << "an unmarked insert clears the earlier mark";
    list.Insert(MQHighScore(40, 1, 0, 0, "D"), true);
    EXPECT_EQ(list.IndexOfNew(), 3);
}

// What the reader makes of records the game never writes, and how an entry comes back from the file.
TEST(HighScoreFileTest, RecordsReadAsTheFormatSays) {
    // Builds a length word followed by arbitrary bytes with no checksum, for reads that stop
    // inside a record.
    const auto lengthOnly = [](uint32_t length, const std::string& rest) {
        std::string bytes;
        PutWord(bytes, length);
        return bytes + rest;
    };
    // Two records of 4+3+16 = 23 bytes fill 46 bytes and their true checksum is 3+5+1+3+6+1 = 19,
    // so the appended 1 fails the check; the "Bo" name, stored with length 5, stops at its zero
    // byte.
    const struct {
        const char* what;
        std::string bytes;
        bool read;
        std::vector<std::string> names;
    } cases[] = {
        {"a file of zero bytes is an empty table", "", true, {}},
        {"the empty table", FileOf({}), true, {}},
        {"a name ends at its first zero byte", FileOf({{std::string("Bo\0xy", 5), 7}}), true, {"Bo"}},
        {"a wrong checksum drops every record",
         FileOf({{"Ann", 5}, {"Bob", 6}}).substr(0, 46) + std::string("\x01\0\0\0", 4),
         false,
         {}},
        {"a record with an empty name ends the reading", FileOf({{"Ann", 4}, {"", 5}}), false, {}},
        {"a name of 256 bytes ends the reading", lengthOnly(256, std::string(300, 'x')), false, {}},
        {"a file cut inside a name", lengthOnly(5, "Ann"), false, {}},
    };
    // A read that returns false leaves the list empty even when good records came before the bad
    // one, as the empty-name and checksum cases show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VXHighScoreList list;
        EXPECT_EQ(ReadImage(list, c.bytes), c.read);
        std::vector<std::string> names;
        for (size_t i = 0; i < list.GetCount(); ++i) names.push_back(list.GetEntry(i)->name);
        EXPECT_EQ(names, c.names);
    }

    // Every field of an entry comes back, and the writer lays the bytes out as the format says.
    VXHighScoreList list;
    // A score above the int32 range and a non-ASCII name check that both survive the file
    // unchanged.
    list.Insert(MQHighScore(kTopBit + 7, 34, 3, 1, "Zoë"), false);
    list.Insert(MQHighScore(12, 2, 1, 0, "Al"), false);
    // Record order is name, score, mode, difficulty, level, so Zoë's 34, 3, 1 becomes level 34,
    // difficulty 3, mode 1.
    EXPECT_EQ(list.FileBytes(), FileOf({{"Zoë", kTopBit + 7, 1, 3, 34}, {"Al", 12, 0, 1, 2}}));
    // An empty list writes only the zero checksum word.
    EXPECT_EQ(VXHighScoreList().FileBytes(), std::string(4, '\0'));
    VXHighScoreList back;
    ASSERT_TRUE(ReadImage(back, list.FileBytes()));
    ASSERT_EQ(back.GetCount(), 2u);
    const auto* first = dynamic_cast<const MQHighScore*>(back.GetEntry(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Zoë");
    EXPECT_EQ(first->score, kTopBit + 7);
    EXPECT_EQ(first->level, 34);
    EXPECT_EQ(first->difficulty, 3);
    EXPECT_EQ(first->mode, 1);
}

// A name the file could not hold would cost the whole table on the next load, so it is written readable.
TEST(HighScoreFileTest, NamesAreWrittenSoTheTableReadsBack) {
    // The reader refuses both an empty name and an overlong one, yet this file reads back whole:
    // the empty name returns as "HRW" and the 300-byte one is cut to kMaxNameBytes.
    VXHighScoreList list;
    list.Insert(MQHighScore(30, 1, 0, 0, ""), false);
    list.Insert(MQHighScore(20, 1, 0, 0, std::string(300, 'n')), false);
    VXHighScoreList back;
    ASSERT_TRUE(ReadImage(back, list.FileBytes()));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.GetEntry(0)->name, "HRW");
    EXPECT_EQ(back.GetEntry(1)->name, std::string(MQHighScore::kMaxNameBytes, 'n'));
}

TEST(HighScoreRecordTest, DownloadRecordsAndVerificationCodes) {
    // 46 characters are one short of the 47 the fields need (32 name, 3 level, 10 score, 1
    // difficulty, 1 mode), so FromRecord fails and leaves the entry untouched.
    MQHighScore entry(1, 1, 1, 1, "old");
    EXPECT_FALSE(entry.FromRecord(std::string(46, '1'))) << "one character short";
    EXPECT_EQ(entry.name, "old");
    const std::string name = "Mia" + std::string(29, ' ');
    // Fields are read by position: 32 name characters, level " 9x", score "4000000000", difficulty
    // "3", mode "0"; anything after them is ignored.
    ASSERT_TRUE(entry.FromRecord(name + " 9x" + "4000000000" + "3" + "0" + "trailing"));
    EXPECT_EQ(entry.name, name) << "taken as it stands";
    EXPECT_EQ(entry.level, 9) << "the number stops at the first other character";
    EXPECT_EQ(entry.score, 4000000000u);
    EXPECT_EQ(entry.difficulty, 3);
    EXPECT_EQ(entry.mode, 0);

    // Worked out independently of this code; the digits past the score's length draw on without re-seeding.
    const struct {
        uint32_t score;
        int32_t key;
        const char* code;
    } codes[] = {{3456, 1234, "ZGRF5UTN"}, {0, 0, "AUNH5ZKH"}, {4294967295u, -1, "4HNRRNRH"}};
    for (const auto& c : codes) EXPECT_EQ(MQHighScore::VerificationCode(c.score, c.key), c.code) << c.score;
}

} // namespace
