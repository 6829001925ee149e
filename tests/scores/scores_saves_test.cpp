// A high score table that cannot be saved says so once, with the path and the reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scores/high_score_state.h"
#include "support/scoped_log.h"
#include "support/temp_folder.h"

namespace {

// A save that fails twice must print only one line on stderr naming the path and the system's
// reason, write the same line to the log, and leave the blocking file as it was.
TEST(ScoresSaves, AFailedSaveIsToldOnceAndLeavesWhatStandsThere) {
    support::ScopedLog log;
    support::TempFolder folder;
    // A plain file named blocked stands where the score file's folder should be, so the system
    // refuses the path with Not a directory.
    folder.Write("blocked", "a file where the folder should be");
    const std::string path = folder.Path("blocked/Scores.mq");
    VXHighScoreList table;
    table.Insert(MQHighScore(900, 31, 2, 1, "Ann"), false);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(table.Save(path));
    table.Insert(MQHighScore(950, 32, 2, 1, "Bo"), false);
    EXPECT_FALSE(table.Save(path));
    const std::string said = testing::internal::GetCapturedStderr();

    const std::string line = "High scores cannot be saved to " + path + ": Not a directory";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_NE(log.Text().find(line), std::string::npos) << log.Text();
    EXPECT_EQ(folder.Read("blocked"), "a file where the folder should be");
}

} // namespace
