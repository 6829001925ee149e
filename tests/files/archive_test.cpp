/*
 * Tests the archive manager, which serves the entries of one packed archive file as in-memory
 * buffers, together with its name ordering and the writer that packs loose files into an archive.
 * Most tests build archive bytes with BuildArchive, store them in a MemoryFileManager and
 * construct a VXArchiveManager on that name; the manager opens the archive file at construction
 * and keeps it open until it is destroyed. IsOpen then reports whether the header and directory
 * were accepted. Every entry comes back as a VXBuffer at position 0, and CloseFile answers 1 for
 * the manager's own buffers and 2 for anything else. The last test writes an archive through a
 * file system with a loose-file manager and reads it back.
 */
#include "support/archive_bytes.h"
#include "support/temp_folder.h"

#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "files/loose_file_manager.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

using support::TempFolder;

namespace {

// Sizes the string from GetSize and reads everything in one call; the empty check means a
// zero-size file gives "" without calling ReadBytes.
std::string ReadAll(VXFile* file) {
    std::string bytes(file->GetSize(), '\0');
    if (!bytes.empty()) file->ReadBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
    return bytes;
}

// Opens an archive held in memory.
struct MemoryArchive {
    // The bytes must be stored before the manager is built, because its constructor opens the
    // archive name through the file manager right away.
    explicit MemoryArchive(const std::string& bytes) {
        files.Put("test.vxa", bytes);
        archive = std::make_unique<VXArchiveManager>(&files, "test.vxa");
    }
    // The stored bytes of a name, or "<none>".
    std::string Open(const std::string& name) {
        // Mode 5 is the read mode; the file system tests map it to "rb".
        VXFileHandle file = archive->Open(name, 5);
        if (!file) return "<none>";
        EXPECT_NE(dynamic_cast<VXBuffer*>(file.get()), nullptr);
        EXPECT_EQ(file->Tell(), 0u);
        return ReadAll(file.get());
    }
    MemoryFileManager files;
    std::unique_ptr<VXArchiveManager> archive;
};

// Lookup folds letter case and treats '\\' and '/' as one separator, but it still needs the whole
// name: a missing extension, one extra character or an empty name finds nothing.
TEST(Archive, NamesMatchWhateverTheCaseAndSeparators) {
    MemoryArchive memory(
        BuildArchive({{"Images\\Gui\\Abacus.bmp", "BMabacus"}, {"Boards/BoardsFree.mq", "MQ"}}));
    ASSERT_TRUE(memory.archive->IsOpen());
    EXPECT_EQ(memory.Open("Images\\Gui\\Abacus.bmp"), "BMabacus");
    EXPECT_EQ(memory.Open("images/gui/ABACUS.BMP"), "BMabacus");
    EXPECT_EQ(memory.Open("BOARDS\\boardsfree.MQ"), "MQ");
    EXPECT_EQ(memory.Open("Images/Gui/Abacus"), "<none>");
    EXPECT_EQ(memory.Open("Images/Gui/Abacus.bmpx"), "<none>");
    EXPECT_EQ(memory.Open(""), "<none>");
}

TEST(Archive, NameOrderTreatsSeparatorsAlikeAndFoldsOnlyLetters) {
    // Names that differ only in case or separator must compare equal both ways, so the lookup
    // treats them as one key.
    VXArchiveNameLess less;
    EXPECT_FALSE(less("a/b", "A\\B"));
    EXPECT_FALSE(less("A\\B", "a/b"));
    EXPECT_TRUE(less("a", "ab"));
    EXPECT_TRUE(less("a/0", "a0")); // a separator still orders consistently against other characters
    EXPECT_TRUE(less("a\\0", "a0"));
    // '[' and '{' differ by the same 0x20 as 'A' and 'a', so a fold applied to non-letters would
    // make them equal; here exactly one of the two comparisons must be true.
    EXPECT_NE(less("[", "{"), less("{", "["));
}

// When two directory entries compare equal, lookup returns the first one in directory order, while
// ListEntries still reports both.
TEST(Archive, FirstOfTwoEqualNamesWins) {
    MemoryArchive memory(BuildArchive({{"Sounds\\Drop.wav", "first"}, {"sounds/drop.WAV", "second"}}));
    ASSERT_TRUE(memory.archive->IsOpen());
    EXPECT_EQ(memory.Open("Sounds/Drop.wav"), "first");
    std::vector<VXArchiveEntry> entries;
    ASSERT_TRUE(memory.archive->ListEntries(entries));
    EXPECT_EQ(entries.size(), 2u); // the listing shows the archive as it is
}

// A directory with no entries is still a valid archive; it opens, but lookups and FindFiles return
// nothing.
TEST(Archive, EmptyArchiveOpensAndServesNothing) {
    MemoryArchive memory(BuildArchive({}));
    EXPECT_TRUE(memory.archive->IsOpen());
    EXPECT_EQ(memory.Open("anything"), "<none>");
    std::list<std::string> found;
    memory.archive->FindFiles("*", "", false, found);
    EXPECT_TRUE(found.empty());
}

// A zero-size entry still opens as a buffer with status OK, and the entry after it still reads
// correctly.
TEST(Archive, ZeroSizeFileIsAnEmptyBuffer) {
    MemoryArchive memory(BuildArchive({{"empty.txt", ""}, {"b.txt", "b"}}));
    VXFileHandle file = memory.archive->Open("EMPTY.TXT", 5);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), 0u);
    EXPECT_EQ(file->GetStatus(), VXFILE_OK);
    EXPECT_EQ(memory.Open("b.txt"), "b");
}

// Each damaged copy must leave the manager closed, with Open and FindFiles finding nothing at all
// rather than part of the directory.
TEST(Archive, DamagedArchivesAreRefused) {
    const std::string good = BuildArchive({{"a.ent", "alpha"}, {"b.ent", "beta"}});
    // Copies the good archive and overwrites the four bytes at `at` with the encoding that PutU32
    // produces.
    auto withU32 = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        std::string word;
        PutU32(word, value);
        bytes.replace(at, 4, word);
        return bytes;
    };
    // Directory: 15 header bytes, then "a.ent" entry: length at 15, name at 19, offset at 24, size at 28.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"header cut short", good.substr(0, 12)},
        {"wrong magic", withU32(0, 0x56584131)},
        {"directory cut short", good.substr(0, 30)},
        {"huge entry count", withU32(11, 0xFFFFFFFF)},
        {"one entry too many", withU32(11, 3)},
        {"huge name length", withU32(15, 0xFFFFFFF0)},
        {"name past the end", withU32(15, static_cast<uint32_t>(good.size()))},
        {"offset past the end", withU32(24, static_cast<uint32_t>(good.size()) + 1)},
        {"size past the end", withU32(28, 100)},
        {"offset plus size wraps", withU32(28, 0xFFFFFFFF)},
        {"plain text", "this is not an archive at all"},
    };
    // "one entry too many" claims 3 entries where there are 2, so the reader runs off the
    // directory. "offset plus size wraps" sets the size to 0xFFFFFFFF, so a 32-bit offset plus
    // size wraps to a small number, and that must still be refused.
    for (const auto& [what, bytes] : cases) {
        MemoryArchive memory(bytes);
        EXPECT_FALSE(memory.archive->IsOpen()) << what;
        EXPECT_EQ(memory.Open("a.ent"), "<none>") << what;
        std::list<std::string> found;
        memory.archive->FindFiles("*.ent", "", false, found);
        EXPECT_TRUE(found.empty()) << what;
    }
    // The unmodified bytes still open, so each case above fails because of its own change and not
    // because of the builder.
    MemoryArchive intact(good);
    EXPECT_EQ(intact.Open("b.ent"), "beta");
}

// An archive name that is absent and an empty name both leave the manager closed. A closed manager
// opens nothing and answers 2 for a buffer it never handed out.
TEST(Archive, MissingArchiveStaysClosed) {
    MemoryFileManager files;
    VXArchiveManager missing(&files, "nowhere.vxa");
    EXPECT_FALSE(missing.IsOpen());
    VXArchiveManager unnamed(&files, "");
    EXPECT_FALSE(unnamed.IsOpen());
    EXPECT_FALSE(missing.Open("a", 5));
    VXBuffer foreign;
    EXPECT_EQ(missing.CloseFile(&foreign), 0);
}

// Only names ending in ".ent" in any case match: "ent" and "x.entx" do not. Matches keep their
// directory order and stored spelling.
TEST(Archive, FindFilesMatchesTheSuffixInAnyCase) {
    MemoryArchive memory(BuildArchive({{"LoadingScene.ent", "1"},
                                       {"Scenes\\Menu.ENT", "2"},
                                       {"Images/back.bmp", "3"},
                                       {"fonts/Font.Ent", "4"},
                                       {"ent", "5"},
                                       {"x.entx", "6"}}));
    // FindFiles appends to the list it is given rather than replacing its contents.
    std::list<std::string> found = {"already there"};
    // Neither the folder argument nor the true flag changes the result here.
    memory.archive->FindFiles("*.ent", "ignored\\", true, found);
    EXPECT_EQ(found, (std::list<std::string>{"already there", "LoadingScene.ent", "Scenes\\Menu.ENT",
                                             "fonts/Font.Ent"}));
    found.clear();
    memory.archive->FindFiles("back.BMP", "", false, found); // no '*': the whole pattern is the suffix
    EXPECT_EQ(found, (std::list<std::string>{"Images/back.bmp"}));
}

// CloseFile answers 1 only for a buffer this manager handed out and has not closed yet. A foreign
// buffer, null and a second close of the same pointer all get 2.
TEST(Archive, ClosesOnlyItsOwnBuffers) {
    MemoryArchive memory(BuildArchive({{"a", "x"}}));
    VXFile* file = memory.archive->OpenFile("a", 5);
    ASSERT_NE(file, nullptr);
    VXBuffer foreign;
    EXPECT_EQ(memory.archive->CloseFile(&foreign), 2);
    EXPECT_EQ(memory.archive->CloseFile(nullptr), 2);
    EXPECT_EQ(foreign.GetStatus(), VXFILE_FAILED); // still alive and untouched
    EXPECT_EQ(memory.archive->CloseFile(file), 1);
    EXPECT_EQ(memory.archive->CloseFile(file), 2);
}

// The manager holds the archive file open for its whole lifetime and closes it in its destructor.
TEST(Archive, ClosesTheArchiveFileWhenDestroyed) {
    MemoryFileManager files;
    files.Put("a.vxa", BuildArchive({{"a", "x"}}));
    {
        VXArchiveManager archive(&files, "a.vxa");
        EXPECT_EQ(files.OpenCount(), 1u);
    }
    EXPECT_EQ(files.OpenCount(), 0u);
}

TEST(Archive, WriteArchiveStoresTheLooseFilesInOrder) {
    TempFolder folder;
    folder.Write("in/Images/Gui/Abacus.bmp", "BM-abacus");
    folder.Write("in/a.ent", "Type Scene\r\n");
    folder.Write("in/empty.txt", "");
    VXFileSystem fileSystem;
    fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), "");

    // With an empty archive name the writer has nothing to read; only SetRoot and WriteArchive are
    // used on it.
    VXArchiveManager writer(&fileSystem, "");
    writer.SetRoot(folder.Path("in/"));
    std::vector<std::pair<int32_t, int32_t>> events;
    const std::vector<std::string> names = {"a.ent", "Images\\Gui\\Abacus.bmp", "missing.bin", "empty.txt"};
    // WriteArchive returns 1 on success. The callback's first event carries 8, which equals the
    // number of (2, 1) step events that follow.
    EXPECT_EQ(writer.WriteArchive(folder.Path("out.vxa"), names,
                                  [&](VXArchiveManager* manager, int32_t event, int32_t amount) {
                                      EXPECT_EQ(manager, &writer);
                                      events.emplace_back(event, amount);
                                  }),
              1);

    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0], std::make_pair(1, 8));
    for (size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i], std::make_pair(2, 1));

    std::string bytes = folder.Read("out.vxa");
    uint32_t directoryEnd = 15;
    // 15 header bytes plus, for each entry, 12 bytes (name length, offset, size) and the name: 15
    // + (12+5) + (12+21) + (12+11) + (12+9) = 109.
    for (const std::string& name : names) directoryEnd += 12 + static_cast<uint32_t>(name.size());
    // The header is 15 bytes: these four magic bytes, three fixed bytes, the directory end and the
    // entry count 4.
    std::string header = "0AXV";
    header += std::string("\x01\x00\x00", 3);
    PutU32(header, directoryEnd);
    PutU32(header, 4);
    EXPECT_EQ(bytes.substr(0, 15), header);
    // The data comes right after the directory: 12 bytes of "Type Scene\r\n" and 9 bytes of
    // "BM-abacus", so 109 + 21 = 130. The missing and the empty file add nothing.
    EXPECT_EQ(bytes.size(), directoryEnd + 9u + 12u);

    VXArchiveManager reader(&fileSystem, folder.Path("out.vxa"));
    ASSERT_TRUE(reader.IsOpen());
    std::vector<VXArchiveEntry> entries;
    ASSERT_TRUE(reader.ListEntries(entries));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "a.ent");
    // The first entry's data starts at the directory end, and the next entry starts 12 bytes
    // later, after "Type Scene\r\n".
    EXPECT_EQ(entries[0].offset, directoryEnd);
    EXPECT_EQ(entries[1].offset, directoryEnd + 12);
    EXPECT_EQ(entries[2].size, 0u); // a file that could not be read is stored empty
    EXPECT_EQ(entries[3].size, 0u);
    // Lookup in the written archive still folds case and separators.
    VXFileHandle file = reader.Open("images/gui/abacus.bmp", 5);
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAll(file.get()), "BM-abacus");

    VXArchiveManager nowhere(&fileSystem, "");
    // The output folder does not exist, so the write fails with 0; the progress callback can be
    // left out.
    EXPECT_EQ(nowhere.WriteArchive(folder.Path("no/such/folder/out.vxa"), names), 0);
}

} // namespace
