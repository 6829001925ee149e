// What the settings file keeps when saves meet old, damaged or unwritable files.

#include "base/log.h"
#include "engine/file_settings_manager.h"
#include "support/scoped_log.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class SettingsSavesTest : public ::testing::Test {
protected:
    std::unique_ptr<VXFileSettingsManager> Make() const {
        return std::make_unique<VXFileSettingsManager>("Harrowfen", "Tessarine", folder.Path("config"),
                                                       folder.Path("data"));
    }
    static std::string File(const std::string& name = "") {
        return "config/Harrowfen/Tessarine/settings.ini" + name;
    }

    // A file the manager did not write itself but reads: another line ending and a comment of the player's.
    static std::string HandWritten(int32_t level) {
        return "; VX settings file 1\r\n; my own "
               "note\r\n\r\n[HKEY_CURRENT_USER\\\\Software\\\\Harrowfen\\\\Tessarine]\r\n"
               "\"Level\"=dword:0000000" +
               std::to_string(level) + "\r\n\r\n; end\r\n";
    }

    // The values a group save writes, as the game writes its options.
    static void SaveGroup(VXSettingsManager& settings, int32_t level, const std::string& name) {
        settings.BeginChanges();
        ASSERT_TRUE(settings.Open());
        ASSERT_TRUE(settings.SetInt("Level", level));
        ASSERT_TRUE(settings.SetInt("Sound", 1));
        ASSERT_TRUE(settings.SetString("Name", name));
        ASSERT_TRUE(settings.EndChanges());
    }

    static int32_t Level(VXSettingsManager& settings) {
        int32_t level = -1;
        settings.GetInt("Level", &level);
        return level;
    }

    static size_t Lines(const std::string& text) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    support::ScopedLog log;
    support::TempFolder folder;
};

// The backup is the previous file byte for byte, never a re-formatted or half-applied state; a group of
// values is one save, and a save that changes nothing leaves file and backup alone.
TEST_F(SettingsSavesTest, BackupIsThePreviousFileAsItWasOnDisk) {
    folder.Write(File(), HandWritten(3));
    auto settings = Make();
    const uint32_t saves = settings->GetSaveCount();
    SaveGroup(*settings, 4, "Ann");
    EXPECT_EQ(settings->GetSaveCount(), saves + 1);
    EXPECT_EQ(folder.Read(File(".bak")), HandWritten(3));
    const std::string first = folder.Read(File());

    SaveGroup(*settings, 4, "Ann");
    EXPECT_EQ(folder.Read(File()), first);
    EXPECT_EQ(folder.Read(File(".bak")), HandWritten(3)) << "an unchanged save keeps the older backup";

    SaveGroup(*settings, 5, "Ann");
    EXPECT_EQ(folder.Read(File(".bak")), first);
    EXPECT_EQ(Level(*Make()), 5);
}

// A file that cannot be parsed is moved aside with its bytes and never becomes the backup; the good
// backup gives the values, or the defaults hold without one; one report however often the store is read.
TEST_F(SettingsSavesTest, DamagedFileIsKeptAsideAndTheBackupOrTheDefaultsAreUsed) {
    const std::string garbage = "\x7F"
                                "ELF and then some";
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
        support::TempFolder run;
        const auto make = [&run] {
            return std::make_unique<VXFileSettingsManager>("Harrowfen", "Tessarine", run.Path("config"),
                                                           run.Path("data"));
        };
        if (withBackup) run.Write(File(".bak"), HandWritten(7));
        run.Write(File(), garbage);
        const std::string logBefore = log.Text();

        auto settings = make();
        EXPECT_EQ(Level(*settings), withBackup ? 7 : -1);
        EXPECT_EQ(Level(*settings), withBackup ? 7 : -1) << "the backup stands in on every read";
        EXPECT_EQ(run.Read(File(".damaged")), garbage);
        const std::string logged = log.Text().substr(logBefore.size());
        EXPECT_EQ(Lines(logged), 1u) << logged;
        EXPECT_NE(logged.find(File(".damaged")), std::string::npos) << logged;
        EXPECT_NE(logged.find(withBackup ? "using the backup" : "defaults"), std::string::npos) << logged;

        SaveGroup(*settings, withBackup ? 8 : 2, "Bo");
        EXPECT_EQ(run.Read(File(".damaged")), garbage);
        if (withBackup) {
            EXPECT_EQ(run.Read(File(".bak")), HandWritten(7)) << "the damaged file is no backup";
        }
        EXPECT_EQ(Level(*make()), withBackup ? 8 : 2);
    }
}

// A folder in the place of the file cannot be read: it is moved aside like a damaged file.
TEST_F(SettingsSavesTest, UnreadableFileIsKeptAsideToo) {
    folder.Write(File() + "/inside", "x");
    auto settings = Make();
    SaveGroup(*settings, 6, "Cy");
    EXPECT_EQ(folder.Read(File(".damaged/inside")), "x");
    EXPECT_EQ(Level(*Make()), 6);
}

// A file where the config folder should be: every save fails, the game goes on with what it has, and
// the failure is told once for the run, with the path and the reason.
TEST_F(SettingsSavesTest, UnwritableFolderIsReportedOnceAndTheValuesStayUnsaved) {
    folder.Write("config/Harrowfen", "a file, not a folder");
    auto settings = Make();
    testing::internal::CaptureStderr();
    settings->BeginChanges();
    settings->SetInt("Level", 1);
    EXPECT_FALSE(settings->EndChanges());
    settings->BeginChanges();
    settings->SetInt("Level", 2);
    EXPECT_FALSE(settings->EndChanges());
    EXPECT_FALSE(settings->SetInt("Level", 3));
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string expected = "Settings cannot be saved to " + settings->GetFilePath() + ": ";
    EXPECT_EQ(Lines(said), 1u) << said;
    EXPECT_NE(said.find(expected), std::string::npos) << said;
    EXPECT_NE(log.Text().find(expected), std::string::npos) << log.Text();
    EXPECT_EQ(folder.Read("config/Harrowfen"), "a file, not a folder");
}

// In a child process: a soft file size limit of 0 makes every write to a file fail as on a full disk.
// What the save says goes through a pipe meanwhile (the test's own stderr is a file) and is passed on
// once the limit is lifted. Exits with 0 when the save failed.
void SaveWithNoRoomLeft(VXSettingsManager& settings) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::exit(2);
    const int realStderr = dup(2);
    dup2(pipeEnds[1], 2);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit none{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
    settings.BeginChanges();
    settings.SetInt("Level", 9);
    const bool saved = settings.EndChanges();
    setrlimit(RLIMIT_FSIZE, &limit);
    dup2(realStderr, 2);
    close(pipeEnds[1]);
    char said[4096];
    const ssize_t length = read(pipeEnds[0], said, sizeof said);
    if (length > 0) std::fwrite(said, 1, static_cast<size_t>(length), stderr);
    std::exit(saved ? 1 : 0);
}

// A full disk, as a file size limit makes it: the save fails with the system's reason and the previous
// file stays whole.
TEST_F(SettingsSavesTest, FullDiskKeepsThePreviousFile) {
    folder.Write(File(), HandWritten(3));
    const std::string path = Make()->GetFilePath();
    EXPECT_EXIT(SaveWithNoRoomLeft(*Make()), testing::ExitedWithCode(0),
                "Settings cannot be saved to " + path + ": File too large");
    EXPECT_EQ(folder.Read(File()), HandWritten(3));
    EXPECT_EQ(Level(*Make()), 3);
}

} // namespace
