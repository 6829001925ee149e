/*
 * Tests VXFileSystem, which keeps an ordered list of managers and asks them in the order they were
 * added. The first manager that can open a name serves it. CloseFile goes back to the manager that
 * opened the file, and FindFiles appends each manager's results in turn. The fixture mounts two
 * loose folders and then an archive that is found and read through the file system itself. The
 * tests also cover the mode strings, handles that close through their opener, and
 * VXOpenForReading, which uses the file system installed for the current thread.
 */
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

// Sizes the string from GetSize and reads it in one call; an empty file gives "" without a read.
std::string ReadAll(VXFile* file) {
    std::string bytes(file->GetSize(), '\0');
    if (!bytes.empty()) file->ReadBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
    return bytes;
}

// The bytes of a name opened through an opener, or "<none>".
std::string ReadVia(VXFileOpener& opener, const std::string& name) {
    // Mode 5 is "rb", as the mode table below shows.
    VXFileHandle file = opener.Open(name, 5);
    return file ? ReadAll(file.get()) : "<none>";
}

// Different mode numbers can give the same string: 8 and 9 both give "a+".
TEST(FileSystem, OpenModeStrings) {
    const std::pair<uint32_t, const char*> cases[] = {
        {5, "rb"}, {6, "wb"}, {1, "r"}, {2, "w"}, {3, "r+"}, {7, "r+b"}, {8, "a+"}, {9, "a+"}, {14, "a+b"},
    };
    for (const auto& [mode, expected] : cases) EXPECT_EQ(VXOpenModeString(mode), expected) << mode;
}

TEST(FileSystem, WithoutManagersNothingOpens) {
    VXFileSystem fileSystem;
    EXPECT_FALSE(fileSystem.Open("a", 5));
    VXBuffer foreign;
    EXPECT_EQ(fileSystem.CloseFile(&foreign), 2);
    // A null manager is refused with 0 and is not counted.
    EXPECT_EQ(fileSystem.AddManager(nullptr, "x/"), 0);
    EXPECT_EQ(fileSystem.GetManagerCount(), 0u);
}

// The main thread's set-up: loose files below "Resources/", then the working folder, then the archives.
class MountedFileSystem : public ::testing::Test {
protected:
    // The order of AddManager calls sets precedence: Resources first, then the working folder,
    // then the archives.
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
            // Each archive manager opens its archive through this file system, so Game.vxa is
            // found by the loose managers added above. That is why the archives must be added
            // last.
            fileSystem.AddManager(std::make_unique<VXArchiveManager>(&fileSystem, name), "");
        }
    }

    TempFolder folder;
    VXFileSystem fileSystem;
};

// Shared.ent exists loose and in the archive. The loose copy wins and comes back as a stdio-backed
// VXFileLE, while archived names come back as VXBuffer.
TEST_F(MountedFileSystem, LooseFilesOverrideArchivedOnes) {
    VXFileHandle loose = fileSystem.Open("Shared.ent", 5);
    ASSERT_TRUE(loose);
    EXPECT_NE(dynamic_cast<VXFileLE*>(loose.get()), nullptr);
    EXPECT_EQ(ReadAll(loose.get()), "loose");

    VXFileHandle packed = fileSystem.Open("packed/inside.ent", 5);
    ASSERT_TRUE(packed);
    EXPECT_NE(dynamic_cast<VXBuffer*>(packed.get()), nullptr);
    EXPECT_EQ(ReadAll(packed.get()), "inside");

    EXPECT_EQ(ReadVia(fileSystem, "Top.ent"), "working folder");
    EXPECT_EQ(ReadVia(fileSystem, ""), "<none>");
    EXPECT_EQ(ReadVia(fileSystem, "Absent.ent"), "<none>");
}

// Closing goes to the manager that handed the file out, behind the ones that did not, and only once.
TEST_F(MountedFileSystem, CloseFileReachesTheManagerThatOpenedTheFile) {
    VXFile* packed = fileSystem.OpenFile("packed/inside.ent", 5);
    ASSERT_NE(packed, nullptr);
    // The first close reaches the archive manager and answers 1; a repeat answers 2.
    EXPECT_EQ(fileSystem.CloseFile(packed), 1);
    EXPECT_EQ(fileSystem.CloseFile(packed), 2);
}

TEST_F(MountedFileSystem, FindFilesListsManagerByManager) {
    std::list<std::string> found;
    // Results come manager by manager, and duplicates are kept. The working-folder manager lists
    // only Top.ent here, because the recursion flag is false.
    EXPECT_EQ(fileSystem.FindFiles("*.ent", "", false, found), 0);
    EXPECT_EQ(found, (std::list<std::string>{"Only.ent", "Shared.ent", "Top.ent", "Shared.ent",
                                             "Packed\\Inside.ent"}));
}

TEST_F(MountedFileSystem, ForeignFilesAreNotClosed) {
    VXBuffer foreign;
    EXPECT_EQ(fileSystem.CloseFile(&foreign), 2);
    EXPECT_EQ(fileSystem.CloseFile(nullptr), 2);
}

// Each handle closes through the manager that opened it, so resetting one leaves the other open.
TEST(FileSystem, HandlesCloseThroughWhoeverOpenedThem) {
    auto owned = std::make_unique<MemoryFileManager>();
    MemoryFileManager& files = *owned;
    files.Put("a", "x");
    VXFileSystem fileSystem;
    fileSystem.AddManager(std::move(owned), "");
    {
        VXFileHandle fromSystem = fileSystem.Open("a", 5);
        VXFileHandle fromManager = files.Open("a", 5);
        ASSERT_TRUE(fromSystem && fromManager);
        EXPECT_EQ(files.OpenCount(), 2u);
        fromSystem.reset();
        EXPECT_EQ(files.OpenCount(), 1u);
        EXPECT_EQ(fromManager->ReadU8(), 'x'); // the other one is still open
    }
    EXPECT_EQ(files.OpenCount(), 0u);
}

// VXOpenForReading opens through the current thread's file system, and fails when none is
// installed.
TEST(FileSystem, OpenForReadingUsesTheThreadsFileSystem) {
    TempFolder folder;
    folder.Write("a.txt", "text");
    VXFileSystem fileSystem;
    fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), folder.Path());
    {
        VXScopedFileSystem none(nullptr);
        EXPECT_FALSE(VXOpenForReading("a.txt"));
    }
    VXScopedFileSystem scope(&fileSystem);
    VXFileHandle file = VXOpenForReading("A.TXT");
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAll(file.get()), "text");
    EXPECT_EQ(file->WriteU8(1), 0u); // opened for reading only
    EXPECT_FALSE(VXOpenForReading("b.txt"));
}

TEST(FileSystem, CurrentFileSystemIsPerThread) {
    VXFileSystem mine;
    VXScopedFileSystem scope(&mine);
    EXPECT_EQ(VXGetFileSystem(), &mine);
    VXFileSystem* seenElsewhere = &mine;
    // A new thread starts with no file system of its own, even while this thread has one
    // installed.
    std::thread([&] { seenElsewhere = VXGetFileSystem(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
}

} // namespace
