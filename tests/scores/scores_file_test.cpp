#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scores/high_score_state.h"
#include "support/scoped_log.h"
#include "support/temp_folder.h"

namespace {

class ScoresFileTest : public ::testing::Test {
protected:
    ScoresFileTest() {
        table.Insert(MQHighScore(900, 31, 2, 1, "Ann"), false);
        table.Insert(MQHighScore(450, 12, 0, 0, "Bartholomew"), false);
        table.Insert(MQHighScore(70, 3, 1, 0, "Cy"), false);
    }

    std::string Path(const std::string& suffix = "") const { return folder.Path("Scores.mq" + suffix); }

    // What a fresh run reads from the folder.
    std::vector<std::string> LoadedRows(bool* read = nullptr) const {
        VXHighScoreList list;
        MQHighScore prototype(0, 0, 0, 0, "");
        const bool loaded = list.Load(Path(), prototype);
        if (read != nullptr) *read = loaded;
        return Rows(list);
    }

    static std::vector<std::string> Rows(const VXHighScoreList& list) {
        std::vector<std::string> rows;
        for (size_t i = 0; i < list.GetCount(); ++i) {
            const auto* entry = dynamic_cast<const MQHighScore*>(list.GetEntry(i));
            rows.push_back(entry->name + "/" + std::to_string(entry->score) + "/" +
                           std::to_string(entry->level) + "/" + std::to_string(entry->difficulty) + "/" +
                           std::to_string(entry->mode));
        }
        return rows;
    }

    // Saved twice, as two runs would: the file and its backup both hold the table.
    void SaveTwice() {
        ASSERT_TRUE(table.Save(Path()));
        ASSERT_TRUE(table.Save(Path()));
        ASSERT_EQ(folder.Read("Scores.mq.bak"), folder.Read("Scores.mq"));
    }

    void RemoveKeptFiles() const {
        for (const auto& item : std::filesystem::directory_iterator(folder.Root())) {
            if (item.path().filename().string().find(".damaged") != std::string::npos)
                std::filesystem::remove(item.path());
        }
    }

    support::ScopedLog log;
    support::TempFolder folder;
    VXHighScoreList table;
};

// Every way the file can be cut short or have one byte changed: the table comes back whole from the backup,
// never partly or with a changed name, and the damaged file is kept.
TEST_F(ScoresFileTest, DamagedFileFallsBackToTheWholeTableAndIsKept) {
    SaveTwice();
    const std::vector<std::string> whole = Rows(table);
    const std::string good = folder.Read("Scores.mq");
    std::vector<std::string> damaged;
    for (size_t length = 0; length < good.size(); ++length) damaged.push_back(good.substr(0, length));
    for (size_t i = 0; i < good.size(); ++i) {
        damaged.push_back(good);
        damaged.back()[i] = static_cast<char>(~good[i]);
    }
    for (size_t n = 0; n < damaged.size(); ++n) {
        SCOPED_TRACE(n < good.size() ? "cut to " + std::to_string(n)
                                     : "byte " + std::to_string(n - good.size()));
        folder.Write("Scores.mq", damaged[n]);
        bool read = false;
        EXPECT_EQ(LoadedRows(&read), whole);
        EXPECT_TRUE(read);
        EXPECT_EQ(folder.Read("Scores.mq.damaged"), damaged[n]) << "kept, not overwritten";
        RemoveKeptFiles();
    }
}

// Without a backup or the list of good files (a table from before they were kept), the file's own checksum
// still refuses a cut file: the table starts empty, the file is kept aside once, and saving never touches it.
TEST_F(ScoresFileTest, DamagedFileWithoutBackupStartsEmptyAndIsNeverOverwritten) {
    ASSERT_TRUE(table.Save(Path()));
    const std::string good = folder.Read("Scores.mq");
    std::filesystem::remove(Path(".check"));
    for (size_t length = 1; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        folder.Write("Scores.mq", good.substr(0, length));
        bool read = true;
        EXPECT_TRUE(LoadedRows(&read).empty());
        // Cut inside the first word, the file reads as the empty table it might have been.
        EXPECT_EQ(read, length < 4);
        RemoveKeptFiles();
    }

    const std::string logBefore = log.Text();
    folder.Write("Scores.mq", good.substr(0, 10));
    VXHighScoreList list;
    MQHighScore prototype(0, 0, 0, 0, "");
    EXPECT_FALSE(list.Load(Path(), prototype));
    const std::string logged = log.Text().substr(logBefore.size());
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("Scores.mq.damaged"), std::string::npos) << logged;
    list.Insert(MQHighScore(5, 1, 0, 0, "Dee"), false);
    ASSERT_TRUE(list.Save(Path()));
    EXPECT_EQ(folder.Read("Scores.mq.damaged"), good.substr(0, 10));
    EXPECT_EQ(LoadedRows(), std::vector<std::string>{"Dee/5/1/0/0"});
}

TEST_F(ScoresFileTest, SaveInterruptedBeforeTheRenameLeavesThePreviousTable) {
    SaveTwice();
    const std::vector<std::string> before = Rows(table);
    table.Insert(MQHighScore(1000, 40, 3, 1, "Eve"), true);
    table.SetFailBeforeRenameForTest(true);
    EXPECT_FALSE(table.Save(Path()));
    EXPECT_EQ(LoadedRows(), before);
    EXPECT_FALSE(folder.Exists("Scores.mq.damaged"));

    table.SetFailBeforeRenameForTest(false);
    ASSERT_TRUE(table.Save(Path()));
    EXPECT_EQ(LoadedRows(), Rows(table));
}

TEST_F(ScoresFileTest, MissingFileOrPathGivesAnEmptyTableQuietly) {
    VXHighScoreList list;
    MQHighScore prototype(0, 0, 0, 0, "");
    list.Insert(MQHighScore(5, 1, 0, 0, "Old"), false);
    EXPECT_FALSE(list.Load(Path(), prototype));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_FALSE(list.Load("", prototype));
    EXPECT_FALSE(list.Save(""));
    EXPECT_TRUE(log.Text().empty());
}

} // namespace
