#pragma once
// Serves the files stored in one ".vxa" resource archive, each as a VXBuffer holding the whole stored
// file. Stored names are looked up without regard to letter case and with '/' and '\' alike. The archive
// is trusted for nothing: every count, length, offset and size in it must fit in the archive's real
// size, or the archive is refused and serves nothing.
//
// Layout (little-endian): u32 magic "0AXV" (0x56584130), u8 major 1, u8 minor 0, u8 patch 0, u32 data
// offset, u32 entry count, then the entries (u32 name length, name bytes, u32 offset, u32 size), then the
// stored bytes.

#include "files/buffer.h"
#include "files/file_system.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t kVXArchiveMagic = 0x56584130;

// Orders names ignoring the case of 'A'-'Z' and treating '/' and '\' as the same character.
struct VXArchiveNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct VXArchiveEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

class VXArchiveManager : public VXFileManager {
public:
    // event 1: amount is the number of steps to come (two per file); event 2: one step done.
    using Progress = std::function<void(VXArchiveManager* manager, int32_t event, int32_t amount)>;

    // The archive file itself is opened (and finally closed) through the given manager or file system,
    // neither of which is owned. An empty archive name opens nothing (a manager for writing archives).
    VXArchiveManager(VXFileManager* fileManager, const std::string& archiveName);
    VXArchiveManager(VXFileSystem* fileSystem, const std::string& archiveName);
    VXArchiveManager(const VXArchiveManager&) = delete;
    VXArchiveManager& operator=(const VXArchiveManager&) = delete;

    // A new buffer with the stored bytes, positioned at 0; the mode is ignored (archives are read-only).
    VXFile* OpenFile(const std::string& name, uint32_t mode) override;
    // 1 for a buffer this manager handed out (it is destroyed), 2 for any other file, 0 while closed.
    int32_t CloseFile(VXFile* file) override;
    // Stored names ending in the part of the pattern after its last '*', in directory order.
    void FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                   std::list<std::string>& out) override;
    int32_t ListDirectories(const std::string& path, std::list<std::string>& out) override;

    // Writes a new archive of the loose files root + name, in the order given, under the given names.
    // A name that cannot be opened is stored empty. 1 on success, 0 when the archive cannot be written.
    [[nodiscard]] int32_t WriteArchive(const std::string& archiveName,
                                       const std::vector<std::string>& fileNames,
                                       const Progress& progress = nullptr);

    bool IsOpen() const { return isOpen; }
    // Every directory entry in archive order, duplicates included; false for a closed or damaged archive.
    bool ListEntries(std::vector<VXArchiveEntry>& out);

private:
    void OpenArchive(const std::string& archiveName);
    bool ReadDirectory();

    VXFileOpener* opener = nullptr; // the manager or file system the archive is opened through
    VXFileHandle archive;           // the open archive file; empty if none
    std::map<std::string, VXArchiveEntry, VXArchiveNameLess> directory; // first entry of a name wins
    bool isOpen = false;                                                // the directory was read
    std::list<std::unique_ptr<VXBuffer>> openBuffers;                   // handed out, not yet closed
};
