#pragma once
// The world of the in-process end-to-end tests: the real archive the build wrote, mounted in a file
// system of its own, with a created memory screen, the resource cache, a memory sound manager, settings
// (and so the log) in a temporary folder, and a registry holding every entity class of the game.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/class_table.h"
#include "app/mq_game.h"
#include "base/globals.h"
#include "base/log.h"
#include "engine/timer.h"
#include "entity/registry.h"
#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "files/loose_file_manager.h"
#include "platform/headless/headless_back_end.h"
#include "platform/headless/memory_screen.h"
#include "platform/headless/memory_settings_manager.h"
#include "platform/headless/memory_sound_manager.h"
#include "resources/resource_cache.h"
#include "support/memory_files.h"
#include "support/temp_folder.h"
#include "support/virtual_pump.h"

using support::TempFolder;

inline const std::string kE2EDataDir = TESSARINE_BINARY_DIR "/share/tessarine/";
inline const std::string kE2EArchive = kE2EDataDir + "Tessarine.vxa";
inline const std::string kE2EScreenshotDir = TESSARINE_BINARY_DIR "/screenshots/";

// Files held in memory under their exact names (pictures a test paints itself).

class ArchiveWorld : public ::testing::Test {
protected:
    ArchiveWorld() : settings("Harrowfen", "Tessarine", folder.Path()) {}

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kE2EArchive)) << kE2EArchive << " is not built";
        VXScreenSettings screenSettings;
        ASSERT_TRUE(screen.Create(&screenSettings, "Tessarine"));
        // The archive file itself is read through a plain-file manager rooted at the data folder.
        archiveOpener.SetRoot(kE2EDataDir);
        auto archiveManager = std::make_unique<VXArchiveManager>(&archiveOpener, "Tessarine.vxa");
        archive = archiveManager.get();
        ASSERT_TRUE(archive->IsOpen());
        AddManagers();
        fileSystem.AddManager(std::move(archiveManager), "");
        MQRegisterEntityClasses(registry);
    }
    void TearDown() override { registry.Clear(); }

    // Managers asked before the archive; none by default.
    virtual void AddManagers() {}

    // Every stored name of the archive, in archive order.
    std::vector<std::string> ArchiveNames() {
        std::vector<VXArchiveEntry> entries;
        EXPECT_TRUE(archive->ListEntries(entries));
        std::vector<std::string> names;
        for (const VXArchiveEntry& entry : entries) names.push_back(entry.name);
        return names;
    }
    // What the engine wrote to log.txt so far.
    static std::string LogText() {
        std::ifstream in(VXLogFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder folder;
    VXMemorySettingsManager settings;
    VXMemoryScreen2D screen;
    VXMemorySoundManager sound;
    VXResourceCache cache;
    VXLooseFileManager archiveOpener;
    VXArchiveManager* archive = nullptr; // owned by the file system
    VXFileSystem fileSystem;
    VXEntityTypeRegistry registry;
    VXScopedFileSystem installFileSystem{&fileSystem};
    VXScopedGlobal<VXSettingsManager> installSettings{&settings};
    VXScopedLogFolder logFolder{settings.GetUserDataFolder("")};
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    VXScopedGlobal<VXSoundManager> installSound{&sound};
    VXScopedGlobal<VXResourceCache> installCache{&cache};
    VXScopedGlobal<VXEntityTypeRegistry> installRegistry{&registry};
};

// Runs in the data folder (the build's, or a test's own), as the game does, and goes back afterwards.
class DataFolderAsWorkingDirectory {
public:
    explicit DataFolderAsWorkingDirectory(const std::string& folder = kE2EDataDir)
        : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~DataFolderAsWorkingDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};
