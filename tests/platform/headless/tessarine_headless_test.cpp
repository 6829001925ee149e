// The real tessarine executable in headless mode.

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

using support::TempFolder;

namespace {

// The binary path is built at compile time by pasting string literals onto the
// TESSARINE_BINARY_DIR macro.
const std::string kBinary = TESSARINE_BINARY_DIR "/tessarine";

// Runs the executable with the given arguments; its exit code, or -1 when it did not exit normally.
int RunTessarine(const std::string& arguments, const std::string& stderrPath) {
    // Standard output is thrown away, and standard error goes to a file that the tests search. The
    // arguments reach the shell exactly as given, so callers quote their own paths.
    const std::string command = "'" + kBinary + "' " + arguments + " >/dev/null 2>'" + stderrPath + "'";
    const int status = std::system(command.c_str());
    // std::system gives -1 when no shell could be run, and WIFEXITED is false after a signal. Both
    // become -1, which matches none of the exit codes 0, 1 or 2 that the tests expect.
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class TessarineHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, so a build without the executable reports
        // skipped rather than failed.
        if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << kBinary << " is not built";
    }
    // The fixture is built anew for each test, so every test gets its own empty folder.
    TempFolder folder;
};

TEST_F(TessarineHeadless, TakesAScreenshotAndQuits) {
    folder.Write("run.txt", "# two pictures of the start\n"
                            "at 100 screenshot start.bmp\n"
                            "at 300 mouse 100 100\n"
                            "at 400 screenshot moved.bmp\n"
                            "at 500 quit\n");
    const int code =
        RunTessarine("--headless --script '" + folder.Path("run.txt") + "' --screenshots '" +
                         folder.Path("shots") + "' --settings-dir '" + folder.Path("settings") + "'",
                     folder.Path("stderr.txt"));
    EXPECT_EQ(code, 0) << folder.Read("stderr.txt");
    for (const char* name : {"shots/start.bmp", "shots/moved.bmp"}) {
        SCOPED_TRACE(name);
        const std::string bytes = folder.Read(name);
        // Three bytes per pixel over 640 by 480 is 921600 bytes, so a larger file holds at least a
        // full picture. "BM" is the BMP signature.
        ASSERT_GT(bytes.size(), 640u * 480u * 3u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
    }
    EXPECT_NE(folder.Read("shots/start.bmp"), folder.Read("shots/moved.bmp")); // the marker moved
}

TEST_F(TessarineHeadless, ABadScriptIsReportedWithItsLineAndFails) {
    folder.Write("bad.txt", "at 100 mouse 1 1\nat 200 wiggle\n");
    const int code = RunTessarine("--headless --script '" + folder.Path("bad.txt") + "' --settings-dir '" +
                                      folder.Path("settings") + "'",
                                  folder.Path("stderr.txt"));
    // Exit code 2 covers bad scripts and bad options. Failed data gives 1, as the last test shows.
    EXPECT_EQ(code, 2);
    EXPECT_NE(folder.Read("stderr.txt").find("bad.txt:2: unknown command 'wiggle'"), std::string::npos)
        << folder.Read("stderr.txt");
}

TEST_F(TessarineHeadless, HeadlessOptionsAreRefusedWithoutTheirCompanions) {
    const struct {
        const char* arguments;
        const char* messagePart;
    } cases[] = {
        {"--headless", "needs --script"},
        {"--script x.txt", "need --headless"},
        {"--screenshots shots", "need --headless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Each option alone is refused with exit code 2 before anything runs.
        EXPECT_EQ(RunTessarine(c.arguments, folder.Path("stderr.txt")), 2);
        EXPECT_NE(folder.Read("stderr.txt").find(c.messagePart), std::string::npos);
    }
}

// Missing or damaged data ends the run at once with a message naming what was tried, never a window
// waiting for nothing.
TEST_F(TessarineHeadless, UnreadableDataFailsAtOnceNamingTheArchiveAndTheFolder) {
    // The installed archive is read to make damaged copies from. A stream that failed to open
    // gives an empty string, which the size check catches.
    std::ifstream in(TESSARINE_BINARY_DIR "/share/tessarine/Tessarine.vxa", std::ios::binary);
    const std::string archive{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(archive.size(), 1000u);
    // The screenshot at 100 is the script's first action, so a missing never.bmp shows the run
    // stopped before any scripted step.
    folder.Write("run.txt", "at 100 screenshot never.bmp\nat 60000 quit\n");
    const struct {
        const char* name;
        std::string archiveBytes; // empty: no archive at all
        const char* says;
    } cases[] = {
        {"empty", "", "There is no Tessarine.vxa in "},
        {"truncated", archive.substr(0, archive.size() / 2), "Tessarine.vxa cannot be read."},
        {"garbage", std::string(4096, 'x'), "Tessarine.vxa cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own data and settings folders, so no archive or log from one case is
        // seen by the next.
        const std::string data = std::string(c.name) + "-data";
        const std::string settings = std::string(c.name) + "-settings";
        std::filesystem::create_directories(folder.Path(data));
        // The empty case writes no archive at all, leaving the data folder empty.
        if (!c.archiveBytes.empty()) folder.Write(data + "/Tessarine.vxa", c.archiveBytes);
        const int code = RunTessarine("--headless --script '" + folder.Path("run.txt") + "' --data-dir '" +
                                          folder.Path(data) + "' --screenshots '" + folder.Path("shots") +
                                          "' --settings-dir '" + folder.Path(settings) + "'",
                                      folder.Path("stderr.txt"));
        EXPECT_EQ(code, 1);
        const std::string stderrText = folder.Read("stderr.txt");
        EXPECT_NE(stderrText.find(c.says), std::string::npos) << stderrText;
        // The folder is compared in lexically normal form, so it matches even if the path passed
        // in has redundant separators or dot parts.
        EXPECT_NE(stderrText.find(std::filesystem::path(folder.Path(data)).lexically_normal().string()),
                  std::string::npos)
            << "names the folder searched: " << stderrText;
        EXPECT_FALSE(folder.Exists("shots/never.bmp")) << "the run ended before its first picture";
        // The same message must also appear in log.txt under the case's settings folder.
        EXPECT_NE(folder.Read(settings + "/Harrowfen/Tessarine/log.txt").find(c.says), std::string::npos);
    }
}

} // namespace
