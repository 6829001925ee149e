/*
 * Tests the log, which writes to log.txt in the user data folder reported by the globally
 * installed settings manager. FolderSettings stubs every setting to fail and only answers folder
 * questions with its folder followed by the subfolder. VXScopedGlobal installs it for the scope of
 * a test. Plain messages are written as given, while formatted ones are cut to 2047 characters and
 * end with "\r\n".
 */
#include "temp_folder.h"

#include "app/globals.h"
#include "app/settings_manager.h"
#include "files/file.h"
#include "files/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Only the user data folder matters to the log.
class FolderSettings : public VXSettingsManager {
public:
    explicit FolderSettings(std::string folder)
        : VXSettingsManager("Harrowfen", "Tessarine"), folder(folder) {}
    bool OpenKey(const std::string&, const std::string&) override { return false; }
    bool Close() override { return false; }
    void UseMachineRoot() override {}
    void UseUserRoot() override {}
    bool GetFloat(const std::string&, float*) override { return false; }
    bool GetUInt(const std::string&, uint32_t*) override { return false; }
    bool GetInt(const std::string&, int32_t*) override { return false; }
    bool GetString(const std::string&, std::string*) override { return false; }
    bool SetFloat(const std::string&, float) override { return false; }
    bool SetUInt(const std::string&, uint32_t) override { return false; }
    bool SetInt(const std::string&, int32_t) override { return false; }
    bool SetString(const std::string&, const std::string&) override { return false; }
    bool EnumSections(std::list<std::string>*) override { return false; }
    bool DeleteSection(const std::string&) override { return false; }
    // The log path is built from this folder plus "log.txt".
    std::string GetUserDataFolder(const std::string& subfolder) override { return folder + subfolder; }
    std::string GetSharedDataFolder(const std::string& subfolder) override { return folder + subfolder; }
    void SetRoot(VXSettingsRoot) override {}

private:
    std::string folder;
};

// With no settings installed the path is "" and messages are dropped. Installing settings
// afterwards does not write them out.
TEST(Log, NothingIsWrittenWithoutSettings) {
    TempFolder folder;
    VXScopedGlobal<VXSettingsManager> none(nullptr);
    EXPECT_EQ(VXLogFilePath(), "");
    Log("early\n");
    Log("early %d", 1);
    FolderSettings settings(folder.Path());
    VXScopedGlobal<VXSettingsManager> installed(&settings);
    EXPECT_FALSE(folder.Exists("log.txt"));
}

TEST(Log, AppendsPlainAndFormattedMessages) {
    TempFolder folder;
    FolderSettings settings(folder.Path());
    VXScopedGlobal<VXSettingsManager> installed(&settings);
    EXPECT_EQ(VXLogFilePath(), folder.Path("log.txt"));
    Log("Unable to open sound: Drop.wav\n");
    // Formatted messages get "\r\n" appended, whereas plain strings are written exactly as given.
    Log("Board %d of %s", 7, "BoardsFree.mq");
    // Trace writes nothing to the log file.
    Trace("traced text goes nowhere");
    Log(std::string("no line end"));
    EXPECT_EQ(folder.Read("log.txt"),
              "Unable to open sound: Drop.wav\nBoard 7 of BoardsFree.mq\r\nno line end");
}

TEST(Log, LongFormattedMessagesAreCut) {
    TempFolder folder;
    FolderSettings settings(folder.Path());
    VXScopedGlobal<VXSettingsManager> installed(&settings);
    std::string longText(5000, 'x');
    Log("%s", longText.c_str());
    // 5000 characters are cut to 2047 before the line end.
    EXPECT_EQ(folder.Read("log.txt"), std::string(2047, 'x') + "\r\n");
}

TEST(Log, UnreadableStringLengthIsReported) {
    TempFolder folder;
    FolderSettings settings(folder.Path());
    VXScopedGlobal<VXSettingsManager> installed(&settings);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // The length bytes read as -5 as a signed 32-bit value, and the logged line reports that
    // signed value.
    std::fwrite("\xFB\xFF\xFF\xFFxyz", 1, 7, stream);
    std::rewind(stream);
    VXFileLE file(stream);
    EXPECT_EQ(file.ReadString(), "");
    std::fclose(stream);
    EXPECT_EQ(folder.Read("log.txt"), "Error Loading String. Unable to Allocated Memory. (Len: -5)\r\n");
}

} // namespace
