/*
 * Exercises the settings managers: a file-backed store that writes a registry-style text file
 * under a per-test temporary folder, and an in-memory store that follows the same key-tree rules.
 * The fixtures create a fresh directory with mkdtemp and remove it afterwards. Make builds a new
 * manager over the same folders, so a second instance can check what the first one saved. Further
 * tests cover the parser's refusals, folder defaults read from the environment, and shared rules
 * run once per store through a bool parameter.
 */
#include "base/globals.h"
#include "base/log.h"
#include "engine/file_settings_manager.h"
#include "platform/headless/memory_settings_manager.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, so the tests can compare exact file contents before and after
// a save; a missing file gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Overwrites the file byte for byte, used to plant damaged content where the manager expects its
// settings file.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X characters in place, which is why the pattern is a
        // mutable string whose data() is passed.
        std::string pattern = (fs::temp_directory_path() / "tessarine-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code error;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(root, error);
    }
    // Each call gives an independent manager over the same config and data folders, so values
    // written by one must come back through the file when read by another.
    std::unique_ptr<VXFileSettingsManager> Make() {
        return std::make_unique<VXFileSettingsManager>("Harrowfen", "Tessarine", (root / "config").string(),
                                                       (root / "data").string());
    }
    fs::path root;
};

TEST_F(SettingsFileTest, ValuesSurviveIntoANewInstance) {
    // Quotes, backslashes, a tab, a newline and brackets all have meaning in the file format, so
    // this value only round-trips if escaping is complete.
    const std::string awkward = "quote \" backslash \\ tab\t line\nbreak [x] \xC3\xA9 end";
    {
        auto settings = Make();
        ASSERT_TRUE(settings->SetInt("Full Screen", -7));
        ASSERT_TRUE(settings->SetUInt("Colour", 0xFFEEDDCCu));
        ASSERT_TRUE(settings->SetFloat("Volume", 0.375f));
        ASSERT_TRUE(settings->SetString("Name", awkward));
        // Opening a nested key makes the following Set write there instead of the root key.
        ASSERT_TRUE(settings->OpenSection("Player\\Two"));
        ASSERT_TRUE(settings->SetInt("Full Screen", 99)); // same name, other key
    }
    // The file lands under the config folder, then the two names given to the constructor, then
    // settings.ini.
    EXPECT_EQ(Make()->GetFilePath(), (root / "config/Harrowfen/Tessarine/settings.ini").string());
    auto settings = Make();
    int32_t full = 0;
    uint32_t colour = 0;
    float volume = 0;
    std::string name;
    EXPECT_TRUE(settings->GetInt("full screen", &full)); // names ignore letter case, as the registry's do
    EXPECT_EQ(full, -7);
    EXPECT_TRUE(settings->GetUInt("Colour", &colour));
    EXPECT_EQ(colour, 0xFFEEDDCCu);
    EXPECT_TRUE(settings->GetFloat("Volume", &volume));
    EXPECT_EQ(volume, 0.375f);
    EXPECT_TRUE(settings->GetString("Name", &name));
    EXPECT_EQ(name, awkward);
    ASSERT_TRUE(settings->OpenSection("Player\\Two"));
    EXPECT_TRUE(settings->GetInt("Full Screen", &full));
    EXPECT_EQ(full, 99);
}

TEST_F(SettingsFileTest, EveryValueOperationOpensAndClosesTheStore) {
    auto settings = Make();
    ASSERT_TRUE(settings->SetInt("A", 1)); // the first one also creates the key
    // The counts are taken after the first Set, so the creation of the key does not disturb the
    // expected increments of exactly one load and one save per call.
    const uint32_t loads = settings->GetLoadCount();
    const uint32_t saves = settings->GetSaveCount();
    ASSERT_TRUE(settings->SetInt("A", 2));
    ASSERT_TRUE(settings->SetInt("B", 3));
    EXPECT_EQ(settings->GetLoadCount(), loads + 2);
    EXPECT_EQ(settings->GetSaveCount(), saves + 2);
    // Close fails because every operation has already closed the store behind itself.
    EXPECT_FALSE(settings->Close()); // nothing stays open between operations

    // A change made behind the manager's back is seen by its next read.
    auto other = Make();
    ASSERT_TRUE(other->SetInt("A", 42));
    int32_t value = 0;
    EXPECT_TRUE(settings->GetInt("A", &value));
    EXPECT_EQ(value, 42);
}

TEST_F(SettingsFileTest, FailureBetweenWritingAndRenamingKeepsTheOldFile) {
    auto settings = Make();
    ASSERT_TRUE(settings->SetInt("Score", 1));
    const std::string before = ReadFile(settings->GetFilePath());

    // Makes the next save stop after writing its temporary file but before renaming it over the
    // real one.
    settings->SetFailBeforeRenameForTest(true);
    EXPECT_FALSE(settings->SetInt("Score", 2));
    EXPECT_EQ(ReadFile(settings->GetFilePath()), before);
    int32_t value = 0;
    EXPECT_TRUE(Make()->GetInt("Score", &value));
    EXPECT_EQ(value, 1);

    // The leftover temporary file does not get in the way of the next save, and the old file becomes .bak.
    settings->SetFailBeforeRenameForTest(false);
    ASSERT_TRUE(settings->SetInt("Score", 3));
    EXPECT_TRUE(Make()->GetInt("Score", &value));
    EXPECT_EQ(value, 3);
    // The backup holds the Score 1 content because the failed save never replaced the main file.
    EXPECT_EQ(ReadFile(settings->GetBackupPath()), before);
}

TEST_F(SettingsFileTest, DamagedFileFallsBackToTheBackupAndSaysSo) {
    {
        auto settings = Make();
        ASSERT_TRUE(settings->SetInt("Level", 4));
        // Each save moves the previous file to the backup, so after these two calls the main file
        // holds 5 and the backup holds 4.
        ASSERT_TRUE(settings->SetInt("Level", 5)); // the file with 4 is now the backup
    }
    auto settings = Make();
    // The log is expected in log.txt inside the user data folder for as long as this object lives.
    VXScopedLogFolder logFolder(settings->GetUserDataFolder(""));
    const std::string good = ReadFile(settings->GetFilePath());
    // Keeping only the first half leaves a file without its end marker, which the parser refuses.
    WriteFile(settings->GetFilePath(), good.substr(0, good.size() / 2)); // cut short, as a torn write would

    int32_t level = 0;
    EXPECT_TRUE(settings->GetInt("Level", &level));
    EXPECT_EQ(level, 4);
    const std::string log = ReadFile(root / "data/Harrowfen/Tessarine/log.txt");
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("backup"), std::string::npos) << log;

    // Saving again keeps the good backup rather than backing up the damaged file.
    const std::string backup = ReadFile(settings->GetBackupPath());
    ASSERT_TRUE(settings->SetInt("Other", 1));
    // The backup is unchanged, and a fresh instance still reads 4, so the save was built from the
    // backup's contents rather than from the damaged file.
    EXPECT_EQ(ReadFile(settings->GetBackupPath()), backup);
    EXPECT_TRUE(Make()->GetInt("Level", &level));
    EXPECT_EQ(level, 4);
}

TEST_F(SettingsFileTest, DamagedFileWithoutBackupGivesDefaults) {
    auto settings = Make();
    // No save has happened yet, so the folder holding the settings file must be created by hand
    // before planting the bad bytes.
    fs::create_directories(fs::path(settings->GetFilePath()).parent_path());
    WriteFile(settings->GetFilePath(), "\x7F"
                                       "ELF garbage");
    int32_t value = 123;
    // With no readable file and no backup the store behaves as empty: the read fails and the
    // output keeps its old value.
    EXPECT_FALSE(settings->GetInt("Level", &value));
    EXPECT_EQ(value, 123);
    ASSERT_TRUE(settings->SetInt("Level", 6)); // and the store is usable again
    EXPECT_TRUE(Make()->GetInt("Level", &value));
    EXPECT_EQ(value, 6);
}

TEST_F(SettingsFileTest, DataFoldersExistAndEndInASeparator) {
    auto settings = Make();
    // In this fixture both the user and the shared data folders resolve under
    // data/Harrowfen/Tessarine.
    const std::string base = (root / "data/Harrowfen/Tessarine/").string();
    struct Case {
        std::string subfolder;
        std::string expected;
    };
    // A trailing separator is not doubled, and a backslash inside the subfolder becomes a forward
    // slash.
    for (const Case& c : {Case{"", base}, Case{"Saves", base + "Saves/"}, Case{"Saves/", base + "Saves/"},
                          Case{"A\\B", base + "A/B/"}}) {
        for (const std::string& folder :
             {settings->GetUserDataFolder(c.subfolder), settings->GetSharedDataFolder(c.subfolder)}) {
            EXPECT_EQ(folder, c.expected) << c.subfolder;
            // Asking for a folder also creates it on disk.
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
        }
    }
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; the tests pass
    // string literals.
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) saved = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had) {
            // The earlier value is put back when there was one; otherwise the variable is removed,
            // leaving the environment as it was before.
            setenv(name, saved.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    bool had = false;
    std::string saved;
};

TEST(SettingsDefaults, FoldersFollowTheEnvironment) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv config("XDG_CONFIG_HOME", "/somewhere/config");
    ScopedEnv data("XDG_DATA_HOME", "relative/is/ignored");
    // An absolute XDG_CONFIG_HOME is used as it stands.
    EXPECT_EQ(VXDefaultConfigBase(), "/somewhere/config");
    // The relative XDG_DATA_HOME is not accepted, so the base falls back to HOME followed by
    // .local/share.
    EXPECT_EQ(VXDefaultDataBase(), "/home/player/.local/share");
}

TEST(SettingsFormat, RefusesWhatItDidNotWrite) {
    // Every body below is wrapped in this signature line and the end marker, so each case fails
    // only for the fault named beside it.
    const std::string head = "; VX settings file 1\n";
    const std::string end = "; end\n";
    const char* const bodies[] = {
        "\"A\"=dword:00000001\n",          // value outside any key
        "[K]\n\"A\"=dword:0001\n",         // short number
        "[K]\n\"A\"=dword:0000000g\n",     // not hex
        "[K]\n\"A\"=\"text\n",             // unterminated string
        "[K]\n\"A\"=\"text\" extra\n",     // trailing junk
        "[K]\n\"A\"=\"bad \\q escape\"\n", // unknown escape
        "[K]\n\"A\"=hex:01,02\n",          // unknown type
        "[K]\nstray words\n",              // neither key nor value
        "[]\n",                            // empty key path
    };
    for (const char* body : bodies) {
        VXSettingsTree tree;
        // Planting one entry shows that a refused parse leaves the tree exactly as it was, with
        // size still 1.
        tree["untouched"];
        EXPECT_FALSE(VXParseSettingsTree(head + body + end, &tree)) << body;
        EXPECT_EQ(tree.size(), 1u) << body;
    }
    VXSettingsTree tree;
    EXPECT_FALSE(VXParseSettingsTree("[K]\n" + end, &tree));                        // no signature
    EXPECT_FALSE(VXParseSettingsTree(head + "[K]\n" + end + "[L]\n", &tree));       // data after the end
    EXPECT_FALSE(VXParseSettingsTree(head + "[K]\n\"A\"=dword:00000001\n", &tree)); // cut short
    // Lines ending in CR LF are accepted. The dword 0000002A is 42, stored as four bytes with the
    // low byte first.
    EXPECT_TRUE(VXParseSettingsTree(head + "[K]\r\n\"A\"=dword:0000002A\r\n" + end, &tree)); // CR LF edited
    // Key and value names are read back in lower case.
    EXPECT_EQ(tree["k"]["a"].bytes, (std::vector<uint8_t>{42, 0, 0, 0}));
}

// The rules of values and keys are shared by the file and memory stores; both run the same cases.
class SettingsRulesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessarine-rules-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // true selects the file store, with its config and data folders both set to root; false
        // selects the memory store.
        if (GetParam()) {
            settings = std::make_unique<VXFileSettingsManager>("Harrowfen", "Tessarine", root.string(),
                                                               root.string());
        } else {
            settings = std::make_unique<VXMemorySettingsManager>("Harrowfen", "Tessarine", root.string());
        }
    }
    void TearDown() override {
        // The manager is released before its folder is removed.
        settings.reset();
        std::error_code error;
        fs::remove_all(root, error);
    }
    fs::path root;
    std::unique_ptr<VXKeyTreeSettingsManager> settings;
};

TEST_P(SettingsRulesTest, AbsentValuesLeaveTheOutputAlone) {
    int32_t i = 17;
    uint32_t u = 18;
    float f = 1.5f;
    std::string s = "default";
    EXPECT_FALSE(settings->GetInt("Full Screen", &i));
    EXPECT_FALSE(settings->GetUInt("Full Screen", &u));
    EXPECT_FALSE(settings->GetFloat("Full Screen", &f));
    EXPECT_FALSE(settings->GetString("Full Screen", &s));
    EXPECT_EQ(i, 17);
    EXPECT_EQ(u, 18u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, "default");
    // A null output pointer gives false rather than being written through.
    EXPECT_FALSE(settings->GetString("Full Screen", nullptr));
}

TEST_P(SettingsRulesTest, StringsAreReadThroughA1024ByteBuffer) {
    struct Case {
        size_t stored;
        size_t read;
    };
    // One byte of the buffer is kept for the terminator, so at most 1023 characters come back:
    // 1024 stored gives 1023 read, and so does 5000.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{1023, 1023}, Case{1024, 1023}, Case{5000, 1023}}) {
        std::string value(c.stored, 'x');
        // Cycling through the alphabet makes a cut at the wrong place show up as a mismatch.
        for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>('a' + i % 26);
        ASSERT_TRUE(settings->SetString("Text", value));
        std::string out = "old";
        EXPECT_TRUE(settings->GetString("Text", &out));
        EXPECT_EQ(out, value.substr(0, c.read)) << c.stored;
    }
}

TEST_P(SettingsRulesTest, ValuesOfTheOtherTypeReadAsTheirRawBytes) {
    ASSERT_TRUE(settings->SetString("Word", "abcdef"));
    int32_t value = 0;
    EXPECT_TRUE(settings->GetInt("Word", &value));
    // The first four bytes of "abcdef" are read as an int, low byte first, giving 0x64636261.
    EXPECT_EQ(value, 0x64636261);
    ASSERT_TRUE(settings->SetInt("Number", 0x00434241));
    std::string text;
    EXPECT_TRUE(settings->GetString("Number", &text)); // four bytes, the last one becomes the terminator
    EXPECT_EQ(text, "ABC");
    ASSERT_TRUE(settings->SetFloat("Float", -2.5f));
    EXPECT_TRUE(settings->GetInt("Float", &value));
    // The float's bits are returned unchanged, not converted to an integer.
    EXPECT_EQ(value, std::bit_cast<int32_t>(-2.5f));
}

TEST_P(SettingsRulesTest, SectionsAreListedAndDeleted) {
    for (const char* section : {"Zeta", "alpha", "Beta", "Beta\\Inner"}) {
        ASSERT_TRUE(settings->OpenSection(section));
        ASSERT_TRUE(settings->SetInt("X", 1));
    }
    // The store is opened explicitly before enumerating.
    ASSERT_TRUE(settings->Open());
    std::list<std::string> names = {"kept"};
    EXPECT_FALSE(settings->EnumSections(&names)); // never reports success
    // Only top-level keys are listed, so Beta\Inner does not appear. They come in case-insensitive
    // alphabetical order and are added after whatever the list already held.
    EXPECT_EQ(names, (std::list<std::string>{"kept", "alpha", "Beta", "Zeta"}));

    EXPECT_FALSE(settings->DeleteSection("Beta")); // still has a sub-key
    EXPECT_FALSE(settings->DeleteSection("Missing"));
    // Deleting matches the key name regardless of letter case.
    EXPECT_TRUE(settings->DeleteSection("ZETA"));
    names.clear();
    settings->EnumSections(&names);
    EXPECT_EQ(names, (std::list<std::string>{"alpha", "Beta"}));

    // The machine root is a separate tree.
    settings->UseMachineRoot();
    int32_t value = 0;
    ASSERT_TRUE(settings->OpenSection("alpha"));
    EXPECT_FALSE(settings->GetInt("X", &value));
    settings->UseUserRoot();
    EXPECT_TRUE(settings->GetInt("X", &value));
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsRulesTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two instances File and Memory in test output.
                             return info.param ? std::string("File") : std::string("Memory");
                         });

TEST(MemorySettings, FailedSaveChangesNothing) {
    // The memory store is given a folder path, but this test checks only in-memory values.
    VXMemorySettingsManager settings("Harrowfen", "Tessarine",
                                     (fs::temp_directory_path() / "tessarine-mem").string());
    ASSERT_TRUE(settings.SetInt("A", 1));
    // While saves are made to fail, a Set reports false and the earlier value stays in the store.
    settings.SetFailSaves(true);
    EXPECT_FALSE(settings.SetInt("A", 2));
    settings.SetFailSaves(false);
    int32_t value = 0;
    EXPECT_TRUE(settings.GetInt("A", &value));
    EXPECT_EQ(value, 1);
}

} // namespace
