#include "support/archive_bytes.h"
#include "support/temp_folder.h"

#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/file.h"
#include "files/file_system.h"
#include "files/loose_file_manager.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <thread>

using support::TempFolder;

namespace {

std::string ReadAll(VXFile* file) {
    std::string bytes(file->GetSize(), '\0');
    if (!bytes.empty()) file->ReadBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
    return bytes;
}

TEST(FileSystem, OpenModeStrings) {
    const std::pair<uint32_t, const char*> cases[] = {
        {5, "rb"}, {6, "wb"}, {1, "r"}, {2, "w"}, {3, "r+"}, {7, "r+b"}, {8, "a+"}, {9, "a+"}, {14, "a+b"},
    };
    for (const auto& [mode, expected] : cases) EXPECT_EQ(VXOpenModeString(mode), expected) << mode;
}

TEST(FileSystem, WithoutManagersNothingOpens) {
    VXFileSystem fileSystem;
    EXPECT_EQ(fileSystem.OpenFile("a", 5), nullptr);
    VXBuffer foreign;
    EXPECT_EQ(fileSystem.CloseFile(&foreign), 2);
    EXPECT_EQ(fileSystem.AddManager(nullptr, "x/"), 0);
    EXPECT_EQ(fileSystem.GetManagerCount(), 0u);
}

// The main thread's set-up: loose files below "Resources/", then the working folder, then the archives.
class MountedFileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Resources/Shared.ent", "loose");
        folder.Write("Resources/Only.ent", "resources");
        folder.Write("Resources/Image.bmp", "bmp");
        folder.Write("Top.ent", "working folder");
        folder.Write("Game.vxa", BuildArchive({{"Shared.ent", "archived"},
                                               {"Packed\\Inside.ent", "inside"},
                                               {"Packed\\Picture.bmp", "pic"}}));
        fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), folder.Path("Resources/"));
        fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), folder.Path());
        std::list<std::string> archives;
        fileSystem.FindFiles("*.vxa", "", false, archives);
        ASSERT_EQ(archives, std::list<std::string>{"Game.vxa"});
        for (const std::string& name : archives) {
            fileSystem.AddManager(std::make_unique<VXArchiveManager>(&fileSystem, name), "");
        }
    }

    TempFolder folder;
    VXFileSystem fileSystem;
};

TEST_F(MountedFileSystem, LooseFilesOverrideArchivedOnes) {
    VXFile* loose = fileSystem.OpenFile("Shared.ent", 5);
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(dynamic_cast<VXFileLE*>(loose), nullptr);
    EXPECT_EQ(ReadAll(loose), "loose");
    EXPECT_EQ(fileSystem.CloseFile(loose), 1);

    VXFile* packed = fileSystem.OpenFile("packed/inside.ent", 5);
    ASSERT_NE(packed, nullptr);
    EXPECT_NE(dynamic_cast<VXBuffer*>(packed), nullptr);
    EXPECT_EQ(ReadAll(packed), "inside");
    EXPECT_EQ(fileSystem.CloseFile(packed), 1);
    EXPECT_EQ(fileSystem.CloseFile(packed), 2);

    VXFile* top = fileSystem.OpenFile("Top.ent", 5);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(ReadAll(top), "working folder");
    EXPECT_EQ(fileSystem.CloseFile(top), 1);

    EXPECT_EQ(fileSystem.OpenFile("", 5), nullptr);
    EXPECT_EQ(fileSystem.OpenFile("Absent.ent", 5), nullptr);
}

TEST_F(MountedFileSystem, FindFilesListsManagerByManager) {
    std::list<std::string> found;
    EXPECT_EQ(fileSystem.FindFiles("*.ent", "", false, found), 0);
    EXPECT_EQ(found, (std::list<std::string>{"Only.ent", "Shared.ent", "Top.ent", "Shared.ent",
                                             "Packed\\Inside.ent"}));
}

TEST_F(MountedFileSystem, ForeignFilesAreNotClosed) {
    VXBuffer foreign;
    EXPECT_EQ(fileSystem.CloseFile(&foreign), 2);
    EXPECT_EQ(fileSystem.CloseFile(nullptr), 2);
}

TEST(FileSystem, CurrentFileSystemIsPerThread) {
    VXFileSystem mine;
    VXScopedFileSystem scope(&mine);
    EXPECT_EQ(VXGetFileSystem(), &mine);
    VXFileSystem* seenElsewhere = &mine;
    std::thread([&] { seenElsewhere = VXGetFileSystem(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
}

} // namespace
