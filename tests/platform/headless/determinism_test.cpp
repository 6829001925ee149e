// The real tessarine executable, run headless twice on the same script, draws the same pictures: a game
// started from the menu, a level whose big group is cut at once (the stones above it splash into the
// pool), the level's end and the next level's start, first in Puzzle, then in Action. Any randomness not
// drawn from the seeded generator, or anything tied to the wall clock, shows as a difference. The
// first run's pictures are kept in the build's screenshots/determinism folder for people to look at.

#include "support/board_rows.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/file_settings_manager.h"
#include "engine/frame.h"
#include "files/buffer.h"
#include "game/options.h"
#include "play/board_file.h"

using support::TempFolder;

namespace {

const std::string kBinary = TESSARINE_BINARY_DIR "/tessarine";
const std::string kArchive = TESSARINE_BINARY_DIR "/share/tessarine/Tessarine.vxa";
const std::string kScript = TESSARINE_SOURCE_DIR "/tests/data/headless/level_flow.txt";
const std::string kKeptPictures = TESSARINE_BINARY_DIR "/screenshots/determinism/";

// The first level: rows 7-10 one group, cut as the level starts, which meets the goal at the menu's
// difficulty in both modes; the stones of row 6 then fall where the floor has no cells and splash into the
// pool. The second level waits for the player. Boards after them are never played; they bring the byte sum
// to what the loader demands.
std::string BoardsFile() {
    std::vector<std::string> rows(kMQBoardRows, "");
    rows[6] = std::string(17, '.') + "3434";
    for (size_t row = 7; row <= 10; ++row) rows[row] = std::string(kMQBoardCols, '2');
    rows[11] = ".1...1...1...1";
    rows[12] = "717.717.717.717";
    std::vector<MQBoard> boards{BoardOf(rows), BoardOf(DoomedBottomRows())};
    uint32_t sum = 0;
    for (const MQBoard& board : boards) sum += BoardBodySum(board);
    while (sum < kMQBoardsBodySum) {
        MQBoard padding;
        sum += BoardBodySum(padding);
        for (int32_t cell = 0; cell < kMQBoardCells && sum < kMQBoardsBodySum; ++cell) {
            const uint32_t kind = std::min<uint32_t>(kMQBoardsBodySum - sum, 6);
            padding.SetKind(cell / kMQBoardCols, cell % kMQBoardCols, static_cast<int32_t>(kind));
            sum += kind;
        }
        boards.push_back(padding);
    }
    VXBuffer buffer;
    EXPECT_EQ(sum, kMQBoardsBodySum);
    EXPECT_TRUE(WriteBoards(buffer, boards));
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.Tell());
}

// Settings without hints and the goal warning, whose boxes would wait for a click.
void WriteQuietSettings(const std::string& folder) {
    VXFileSettingsManager settings(kVXCompanyName, kVXProductName, folder, folder);
    MQOptions options;
    options.showHints = 0;
    options.showWarning = 0;
    ASSERT_TRUE(MQSaveOptions(settings, options, ""));
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HeadlessDeterminism : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << kBinary << " is not built";
        ASSERT_TRUE(std::filesystem::exists(kArchive)) << kArchive << " is not built";
        folder.Write("data/Resources/Boards/BoardsFree.mq", BoardsFile());
        std::filesystem::create_symlink(kArchive, folder.Path("data/Tessarine.vxa"));
    }

    // Runs the script with fresh settings; its exit code, or -1 when it did not exit normally.
    int Run(const std::string& name, const std::string& screenshots) {
        const std::string settings = folder.Path(name + "-settings");
        WriteQuietSettings(settings);
        const std::string command = "'" + kBinary + "' --headless --script '" + kScript + "' --data-dir '" +
                                    folder.Path("data") + "' --screenshots '" + screenshots +
                                    "' --settings-dir '" + settings + "' >/dev/null 2>'" +
                                    folder.Path(name + "-stderr.txt") + "'";
        const int status = std::system(command.c_str());
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder folder;
};

TEST_F(HeadlessDeterminism, TwoRunsOfOneScriptDrawTheSamePictures) {
    std::filesystem::remove_all(kKeptPictures);
    ASSERT_EQ(Run("first", kKeptPictures), 0) << folder.Read("first-stderr.txt");
    ASSERT_EQ(Run("second", folder.Path("second")), 0) << folder.Read("second-stderr.txt");

    const std::vector<std::string> names = FileNames(kKeptPictures);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(FileNames(folder.Path("second")), names);
    std::set<std::string> pictures;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string first = Bytes(kKeptPictures + name);
        ASSERT_GT(first.size(), 640u * 480u * 2u);
        EXPECT_TRUE(first == Bytes(folder.Path("second/" + name))) << "the runs drew different pictures";
        // Each picture shows a moment of its own; a run stuck on one screen would repeat itself.
        EXPECT_TRUE(pictures.insert(first).second) << "the same as an earlier picture";
    }
}

} // namespace
