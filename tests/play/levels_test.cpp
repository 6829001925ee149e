// The shipped levels: compiled from data/boards by the pipeline's boards step, read back through an
// archive the way the game asks for them, and played to their goal by the automatic player.

#include "support/entity_fixture.h"

#include "assets.h"
#include "files/archive_manager.h"
#include "files/loose_file_manager.h"
#include "play/auto_player.h"
#include "play/board_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// TESSARINE_SOURCE_DIR is a macro supplied to the build; the level designs are read from its
// data/boards folder.
const std::string kBoardsFolder = std::string(TESSARINE_SOURCE_DIR) + "/data/boards";

// Rows 0-10 empty, then the given two bottom rows.
std::string Design(const std::string& row11, const std::string& row12) {
    // Eleven rows of 21 dots after the heading line, then the two given rows, 13 rows in all.
    std::string text = "# test level\n";
    for (int i = 0; i < 11; ++i) text += std::string(21, '.') + "\n";
    return text + row11 + "\n" + row12 + "\n";
}

void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode writes the newlines as they are.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(LevelsTest, ShippedLevelsLoadThroughTheArchiveStableAndWinnable) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(assets::CompileBoards(kBoardsFolder, bytes, error)) << error;

    TempFolder folder;
    WriteText(folder.Path() + "/staging/Boards/BoardsFree.mq", std::string(bytes.begin(), bytes.end()));
    const std::string archive = folder.Path() + "/Boards.vxa";
    {
        VXFileSystem writerFiles;
        writerFiles.AddManager(std::make_unique<VXLooseFileManager>(), "");
        VXArchiveManager writer(&writerFiles, "");
        writer.SetRoot(folder.Path() + "/staging/");
        // Expects 1 for the one file listed.
        ASSERT_EQ(writer.WriteArchive(archive, {"Boards/BoardsFree.mq"}), 1);
    }
    ScopedLog log;
    VXFileSystem fileSystem;
    fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), "");
    // The archive manager comes after the loose file manager and reads the archive written above.
    fileSystem.AddManager(std::make_unique<VXArchiveManager>(&fileSystem, archive), "");
    VXScopedFileSystem current(&fileSystem);

    std::vector<MQBoard> boards;
    // Asked for with a backslash path, the way the game names the file.
    ASSERT_TRUE(LoadBoards("Boards\\BoardsFree.mq", boards)) << log.Text();
    ASSERT_EQ(boards.size(), 9u);
    uint32_t sum = 0;
    for (const MQBoard& board : boards) sum += BoardBodySum(board);
    // The nine boards together must reach the same body total the boards format requires.
    EXPECT_EQ(sum, kMQBoardsBodySum);

    for (size_t i = 0; i < boards.size(); ++i) {
        const MQBoard& board = boards[i];
        EXPECT_TRUE(MQIsStable(board)) << "level " << i + 1;
        const MQPlayResult result = MQPlayLevel(board, MQDifficulty::Medium, 200);
        EXPECT_TRUE(result.won) << "level " << i + 1 << ": cut " << result.cut << " of " << result.goal;
        EXPECT_GT(result.goal, 0u);
        EXPECT_GE(result.moves, 1u) << "level " << i + 1;
        // Adds each level's triangle count, goal and moves to the test report.
        RecordProperty("level" + std::to_string(i + 1),
                       std::to_string(board.CountTriangles()) + " triangles, goal " +
                           std::to_string(result.goal) + ", " + std::to_string(result.moves) + " moves");
    }
}

TEST(LevelsTest, BoardsStepRefusesBrokenDesigns) {
    const std::string floor = "7.7.7.7.7.7.7.7.7.7.7";
    struct Case {
        const char* name;
        std::string design;
        const char* error;
    };
    // Each broken design must fail to compile with an error holding the given text.
    const Case cases[] = {
        {"floating down triangle", Design("1" + std::string(20, '.'), std::string(21, '.')), "no support"},
        {"group of four at the start", Design("1111" + std::string(17, '.'), floor), "no support or a group"},
        {"short row", Design(std::string(20, '.'), floor), "21 characters"},
        {"unknown character", Design("x" + std::string(20, '.'), floor), "unknown character"},
        {"stable but the wrong sum", Design(std::string(21, '.'), floor), "add up to 111"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the compile sees only that case's level01.txt.
        TempFolder folder;
        WriteText(folder.Path() + "/level01.txt", c.design);
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(assets::CompileBoards(folder.Path(), bytes, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}
