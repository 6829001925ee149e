/*
 * Tests the loose file manager, which opens, searches and lists files below a root folder on disk.
 * Before each test the fixture writes a small tree of resource files into a temporary folder and
 * sets it as the manager's root. A helper opens a name and returns the whole contents, or a marker
 * when the open fails. The tests check that names match across case and slash style, that writing
 * creates a file only inside folders that already exist, that CloseFile accepts only files opened
 * by the same manager, and how searches order their results. The wildcard matcher is also tested
 * on its own.
 */
#include "support/temp_folder.h"

#include "files/file.h"
#include "files/loose_file_manager.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

using support::TempFolder;

namespace {

class LooseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Resources/Images/Lava2.pal", "palette");
        folder.Write("Resources/Images/Gui/Abacus.bmp", "abacus");
        folder.Write("Resources/a.ent", "a");
        folder.Write("Resources/Scenes/Menu.ENT", "menu");
        folder.Write("Resources/Scenes/Deep/Door.ent", "door");
        folder.Write("Resources/Sounds/x.wav", "x");
        // This folder's name ends in .ent, so the *.ent searches show how a matching folder is
        // treated: the recursive search reports it, and ListDirectories lists it with the other
        // folders.
        folder.Write("Resources/Dir.ent/inner.txt", "a directory whose name matches");
        // Every test passes names relative to this root, such as Resources/a.ent.
        manager.SetRoot(folder.Path());
    }

    // The contents of a name, or "<none>".
    std::string Open(const std::string& name) {
        VXFileHandle file = manager.Open(name, 5);
        // A null handle stands for any failed open, including a directory or an empty name, as
        // NamesFoldCaseAndSeparators checks.
        if (!file) return "<none>";
        // The buffer is sized from GetSize before ReadBytes fills it in place, so the result is
        // the whole file.
        std::string bytes(file->GetSize(), '\0');
        file->ReadBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
        return bytes;
    }

    TempFolder folder;
    VXLooseFileManager manager;
};

TEST_F(LooseFiles, NamesFoldCaseAndSeparators) {
    EXPECT_EQ(Open("Resources/Images/Lava2.pal"), "palette");
    // Backslashes and a different case in the file name still reach the same file on disk.
    EXPECT_EQ(Open("Resources\\Images\\lava2.pal"), "palette");
    EXPECT_EQ(Open("resources/images/gui/ABACUS.BMP"), "abacus");
    EXPECT_EQ(Open("RESOURCES\\images/Gui\\abacus.bmp"), "abacus");
    EXPECT_EQ(Open("Resources/Images/Lava3.pal"), "<none>");
    EXPECT_EQ(Open("Resources/Pictures/Lava2.pal"), "<none>");
    EXPECT_EQ(Open("Resources/Images"), "<none>"); // a directory is not a file
    EXPECT_EQ(Open(""), "<none>");
}

TEST_F(LooseFiles, WritingResolvesFoldersAndKeepsTheNewName) {
    {
        VXFileHandle file = manager.Open("resources\\IMAGES\\New.txt", 6);
        ASSERT_TRUE(file);
        // The 7 is the byte count written: the file check below shows a four-byte length of 3,
        // lowest byte first, followed by the three characters, so 4 + 3 = 7.
        EXPECT_EQ(file->WriteString("new"), 7u);
    } // closing writes the bytes out
    // The folders resolve to their on-disk case (Resources/Images), while the new file keeps the
    // case it was given (New.txt).
    EXPECT_TRUE(folder.Exists("Resources/Images/New.txt"));
    EXPECT_EQ(folder.Read("Resources/Images/New.txt"), std::string("\x03\0\0\0new", 7));

    // A missing folder is not created, so opening a file inside it for writing fails.
    EXPECT_FALSE(manager.Open("Resources/NoSuchFolder/New.txt", 6));
}

TEST_F(LooseFiles, CloseFileOnlyClosesItsOwnFiles) {
    VXFile* file = manager.OpenFile("Resources/a.ent", 5);
    ASSERT_NE(file, nullptr);
    VXLooseFileManager other;
    // CloseFile returns 2 for a file this manager did not open and for null. It returns 1 when it
    // closes the file, and 2 again on a second close of the same pointer.
    EXPECT_EQ(other.CloseFile(file), 2);
    EXPECT_EQ(manager.CloseFile(nullptr), 2);
    EXPECT_EQ(file->ReadU8(), 'a'); // still open
    EXPECT_EQ(manager.CloseFile(file), 1);
    EXPECT_EQ(manager.CloseFile(file), 2);
}

TEST_F(LooseFiles, RecursiveSearchListsSubfoldersFirst) {
    std::list<std::string> found;
    // Results are relative to the searched folder and use backslashes. Matches inside subfolders
    // come before the folder's own matches, the deeper Scenes\Deep before Scenes. Matching ignores
    // case, so Menu.ENT is found.
    manager.FindFiles("Resources/*.ent", "", true, found);
    EXPECT_EQ(found,
              (std::list<std::string>{"Scenes\\Deep\\Door.ent", "Scenes\\Menu.ENT", "a.ent", "Dir.ent"}));
}

TEST_F(LooseFiles, FlatSearchAndPrefix) {
    std::list<std::string> found;
    // The prefix is put in front of each result. A flat search does not descend, so Deep\Door.ent
    // is left out.
    manager.FindFiles("resources\\scenes\\*.ent", "Scenes\\", false, found);
    EXPECT_EQ(found, std::list<std::string>{"Scenes\\Menu.ENT"});
    found.clear();
    manager.FindFiles("Resources/Sounds/*.*", "", false, found);
    EXPECT_EQ(found, std::list<std::string>{"x.wav"});
    found.clear();
    // A missing folder yields an empty list rather than an error.
    manager.FindFiles("Missing/*.ent", "", true, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(LooseFiles, ListDirectories) {
    std::list<std::string> found;
    // The result is 1 even for a missing folder. Only immediate subfolders are listed, with their
    // on-disk case, so the nested Gui folder is absent.
    EXPECT_EQ(manager.ListDirectories("resources", found), 1);
    EXPECT_EQ(found, (std::list<std::string>{"Dir.ent", "Images", "Scenes", "Sounds"}));
    found.clear();
    EXPECT_EQ(manager.ListDirectories("Nowhere", found), 1);
    EXPECT_TRUE(found.empty());
}

TEST(Wildcard, Matching) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The cases pin these rules: case is ignored, and the pattern must cover the whole name, so
    // Menu.ent.bak fails. A trailing .* may match nothing, so README and Scores both match. A ?
    // needs exactly one character.
    const Case cases[] = {
        {"*.ent", "Menu.ENT", true},
        {"*.ent", "Menu.ent.bak", false},
        {"*.ent", ".ent", true},
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"Lava?.pal", "lava2.PAL", true},
        {"Lava?.pal", "Lava.pal", false},
        {"*", "", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"Scores.mq", "scores.MQ", true},
        {"Scores.*", "Scores", true},
    };
    for (const Case& c : cases) {
        // MatchWildcard is static and is called here without a manager.
        EXPECT_EQ(VXLooseFileManager::MatchWildcard(c.pattern, c.name), c.matches)
            << c.pattern << " " << c.name;
    }
}

} // namespace
