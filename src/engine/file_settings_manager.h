#pragma once
// Settings stores on a tree of keys.
//
// VXKeyTreeSettingsManager implements every operation of VXSettingsManager on a tree of keys
// ("HKEY_CURRENT_USER\Software\Harrowfen\Tessarine\Section") holding 32-bit and string values. Names
// compare without regard to letter case, a key is created when it is opened, and every value operation
// loads the tree, works on it and closes it again. Where the tree lives is left to
// the derived class:
//   VXFileSettingsManager   - a text file in the user's config folder, saved crash-safely
//   VXMemorySettingsManager - memory only (platform/headless), for tests and the headless runner
//
// Data folders: $XDG_DATA_HOME (or ~/.local/share) + company + "/" + product + "/" + subfolder + "/".
// There is no writable all-users folder on Linux, so the shared folder is the user's one.

#include "engine/settings_manager.h"
#include "files/safe_file.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Orders names as the registry compares them: ASCII letters without regard to case.
struct VXCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct VXSettingsValue {
    enum class Kind { DWord, String };
    Kind kind = Kind::DWord;
    std::vector<uint8_t> bytes; // DWord: 4 bytes little-endian; String: the text plus its terminating zero
};

using VXSettingsKey = std::map<std::string, VXSettingsValue, VXCaseLess>; // value name -> value
using VXSettingsTree = std::map<std::string, VXSettingsKey, VXCaseLess>;  // full key path -> key

// The user's config and data base folders from the environment: $XDG_CONFIG_HOME or ~/.config, and
// $XDG_DATA_HOME or ~/.local/share. Empty when neither the variable nor HOME is set.
std::string VXDefaultConfigBase();
std::string VXDefaultDataBase();

// base + "/" + company + "/" + product + "/" + subfolder + "/", created with its parents. An empty base
// leaves just the subfolder (with its separator), as the registry version does without a shell folder.
std::string VXMakeDataFolder(const std::string& base, const std::string& company, const std::string& product,
                             const std::string& subfolder);

// The text form of a tree, and back. Parsing refuses anything it did not write (false, tree untouched).
std::string VXFormatSettingsTree(const VXSettingsTree& tree);
bool VXParseSettingsTree(const std::string& text, VXSettingsTree* tree);

class VXKeyTreeSettingsManager : public VXSettingsManager {
public:
    VXKeyTreeSettingsManager(std::string companyName, std::string productName, std::string dataBase);

    bool OpenKey(const std::string& company, const std::string& product) override;
    bool Close() override;
    void UseMachineRoot() override;
    void UseUserRoot() override;
    bool GetFloat(const std::string& name, float* out) override;
    bool GetUInt(const std::string& name, uint32_t* out) override;
    bool GetInt(const std::string& name, int32_t* out) override;
    bool GetString(const std::string& name, std::string* out) override;
    bool SetFloat(const std::string& name, float value) override;
    bool SetUInt(const std::string& name, uint32_t value) override;
    bool SetInt(const std::string& name, int32_t value) override;
    bool SetString(const std::string& name, const std::string& value) override;
    bool EnumSections(std::list<std::string>* out) override;
    bool DeleteSection(const std::string& name) override;
    std::string GetUserDataFolder(const std::string& subfolder) override;
    std::string GetSharedDataFolder(const std::string& subfolder) override;
    ~VXKeyTreeSettingsManager() override = default;
    void SetRoot(VXSettingsRoot newRoot) override;
    void BeginChanges() override;
    bool EndChanges() override;

    // The full path of the key the next operation works on, root included.
    std::string GetKeyPath() const;
    // How often the tree was loaded and saved; each value operation opens and closes on its own.
    uint32_t GetLoadCount() const { return loadCount; }
    uint32_t GetSaveCount() const { return saveCount; }

protected:
    // Reads the whole store into *tree (empty when nothing was stored yet); false when it cannot be read.
    virtual bool LoadTree(VXSettingsTree* tree) = 0;
    // Replaces the whole store; false when it was not written.
    virtual bool SaveTree(const VXSettingsTree& tree) = 0;

private:
    bool EnsureOpen();
    bool Save();
    const VXSettingsValue* FindValue(const std::string& name) const;
    bool SetValue(const std::string& name, VXSettingsValue value);

    VXSettingsRoot root = VXSettingsRoot::User; // the registry root the key path lies under
    std::string keyPath;                        // "Software\<company>\<product>" or a section below it
    VXSettingsTree tree;                        // the loaded store; only valid while loaded
    bool treeLoaded = false;                    // tree holds the store: while open, or all through changes
    int32_t changesDepth = 0;                   // BeginChanges not yet ended; saves wait for the last end
    bool changesUnsaved = false;                // a save was asked for during the changes
    std::string dataBase;                       // base of the data folders; fixed at construction
    uint32_t loadCount = 0;
    uint32_t saveCount = 0;
};

class VXFileSettingsManager : public VXKeyTreeSettingsManager {
public:
    // Empty bases mean the user's folders from the environment (VXDefaultConfigBase, VXDefaultDataBase).
    VXFileSettingsManager(std::string companyName, std::string productName, std::string configBase = {},
                          std::string dataBase = {});

    // config base + "/" + company + "/" + product + "/settings.ini"
    const std::string& GetFilePath() const { return filePath; }
    std::string GetBackupPath() const { return VXBackupPathOf(filePath); }

    // Test hook: saving stops after the temporary file is written and synced, as a crash there would.
    void SetFailBeforeRenameForTest(bool fail) { failBeforeRename = fail; }

protected:
    bool LoadTree(VXSettingsTree* tree) override;
    bool SaveTree(const VXSettingsTree& tree) override;

private:
    // Says once per run that the file cannot be saved, and why.
    void ReportSaveFailure(const std::string& why);

    std::string filePath;             // the settings file
    std::string lastGoodText;         // the file's bytes as the last load read them; backed up before saving
    bool fileWasGood = false;         // the last load found a well-formed file (so it may become the .bak)
    bool damageReported = false;      // the damaged file was reported already
    bool damagedMovedAside = false;   // a damaged file was moved aside and nothing replaced it yet
    bool damagedInPlace = false;      // a damaged file could not be moved aside: it is never overwritten
    bool saveFailureReported = false; // a failed save was reported already this run
    bool failBeforeRename = false;    // test hook, see above
};
