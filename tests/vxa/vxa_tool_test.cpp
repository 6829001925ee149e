/*
 * Tests the tessarine-vxa command-line tool from outside, by running the built executable through
 * the shell and checking its exit status, standard output, standard error and the files it leaves
 * behind. Each test gets its own TempFolder, which holds the input trees, the archives and the
 * captured output. RunTool is the only way the tests reach the tool, and VxaTool's SetUp stops
 * every test early when the executable has not been built.
 */
#include "support/archive_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using support::TempFolder;

namespace {

#ifdef _WIN32
// The path is fixed at compile time from TESSARINE_BINARY_DIR, so the tests only work against that
// build tree.
const std::string kTool = std::string(TESSARINE_BINARY_DIR) + "/tools/vxa/tessarine-vxa.exe";
#else
const std::string kTool = std::string(TESSARINE_BINARY_DIR) + "/tools/vxa/tessarine-vxa";
#endif

// status is the raw std::system return value, so the tests compare it only with zero.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Arguments are pasted into the command unquoted, so callers quote each path themselves. Every
// call overwrites out.txt and err.txt, so each result is read back right away.
ToolRun RunTool(const TempFolder& folder, const std::string& arguments) {
    std::string command = "\"" + kTool + "\" " + arguments + " >\"" + folder.Path("out.txt") + "\" 2>\"" +
                          folder.Path("err.txt") + "\"";
    int status = std::system(command.c_str());
    return {status, folder.Read("out.txt"), folder.Read("err.txt")};
}

class VxaTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this check, a missing build would show up only as puzzling nonzero statuses.
        ASSERT_TRUE(std::filesystem::exists(kTool)) << "build tessarine-vxa first: " << kTool;
    }
    TempFolder folder;
};

TEST_F(VxaTool, PacksListsAndExtracts) {
    folder.Write("data/Images/Gui/Abacus.bmp", "BM-abacus");
    folder.Write("data/LoadingScene.ent", "Type LoadingScene");
    folder.Write("data/empty.txt", "");
    ToolRun pack =
        RunTool(folder, "pack \"" + folder.Path("game.vxa") + "\" \"" + folder.Path("data") + "\"");
    ASSERT_EQ(pack.status, 0) << pack.err;

    ToolRun list = RunTool(folder, "list \"" + folder.Path("game.vxa") + "\"");
    ASSERT_EQ(list.status, 0) << list.err;
    size_t abacus = list.out.find("Images/Gui/Abacus.bmp");
    size_t scene = list.out.find("LoadingScene.ent");
    size_t empty = list.out.find("empty.txt");
    ASSERT_NE(abacus, std::string::npos) << list.out;
    ASSERT_NE(scene, std::string::npos) << list.out;
    ASSERT_NE(empty, std::string::npos) << list.out;
    // The expected order is byte order of the stored names: 'I' (Images) < 'L' (LoadingScene) <
    // 'e' (empty), so uppercase sorts before lowercase.
    EXPECT_LT(abacus, scene); // sorted
    EXPECT_LT(scene, empty);

    ToolRun extract =
        RunTool(folder, "extract \"" + folder.Path("game.vxa") + "\" \"" + folder.Path("copy") + "\"");
    ASSERT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(folder.Read("copy/Images/Gui/Abacus.bmp"), "BM-abacus");
    EXPECT_EQ(folder.Read("copy/LoadingScene.ent"), "Type LoadingScene");
    // A zero-byte entry must still produce a file, so only its existence is checked.
    EXPECT_TRUE(folder.Exists("copy/empty.txt"));

    // Packing is deterministic.
    ToolRun again =
        RunTool(folder, "pack \"" + folder.Path("again.vxa") + "\" \"" + folder.Path("data") + "\"");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(folder.Read("again.vxa"), folder.Read("game.vxa"));
}

TEST_F(VxaTool, BadArchivesAreReportedOnStandardError) {
    folder.Write("data/a.ent", "alpha");
    ASSERT_EQ(
        RunTool(folder, "pack \"" + folder.Path("good.vxa") + "\" \"" + folder.Path("data") + "\"").status,
        0);
    std::string good = folder.Read("good.vxa");
    // The first half of a valid archive serves as a truncated input.
    folder.Write("truncated.vxa", good.substr(0, good.size() / 2));
    folder.Write("garbage.vxa", "definitely not an archive");

    // missing.vxa is never written. Each case must fail with the tool's prefix and the offending
    // file name on standard error.
    for (const char* name : {"truncated.vxa", "garbage.vxa", "missing.vxa"}) {
        ToolRun list = RunTool(folder, std::string("list \"") + folder.Path(name) + "\"");
        EXPECT_NE(list.status, 0) << name;
        EXPECT_NE(list.err.find("tessarine-vxa:"), std::string::npos) << name;
        EXPECT_NE(list.err.find(name), std::string::npos) << list.err;
    }
}

TEST_F(VxaTool, ExtractNeverWritesOutsideTheTargetFolder) {
    folder.Write("hostile.vxa",
                 BuildArchive({{"Images\\Lava2.pal", "palette"},
                               {"../escaped.txt", "no"},
                               {"/tmp/absolute.txt", "no"},
                               {"images/lava2.PAL", "a repeated name is served by its first entry"}}));
    ToolRun extract =
        RunTool(folder, "extract \"" + folder.Path("hostile.vxa") + "\" \"" + folder.Path("out") + "\"");
    EXPECT_NE(extract.status, 0);
    EXPECT_NE(extract.err.find("../escaped.txt"), std::string::npos) << extract.err;
    // The backslash in "Images\Lava2.pal" becomes a folder separator on extraction.
    EXPECT_EQ(folder.Read("out/Images/Lava2.pal"), "palette");
    EXPECT_FALSE(folder.Exists("escaped.txt"));
    // The case-variant duplicate must not be written as a second file, and the overall failure
    // must not stop the valid entry from being extracted.
    EXPECT_FALSE(folder.Exists("out/images/lava2.PAL"));
}

TEST_F(VxaTool, HelpAndBadUsage) {
    ToolRun help = RunTool(folder, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("pack ARCHIVE DIR"), std::string::npos);
    // Both an unknown command and an empty argument list must exit nonzero.
    EXPECT_NE(RunTool(folder, "frobnicate").status, 0);
    EXPECT_NE(RunTool(folder, "").status, 0);
}

} // namespace
