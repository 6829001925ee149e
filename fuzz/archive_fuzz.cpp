// Feeds arbitrary bytes to the archive reader as one archive, then lists and opens every entry.

#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "support/memory_files.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    support::MemoryFileManager source;
    source.Put("fuzz.vxa", std::string(reinterpret_cast<const char*>(data), size));
    VXArchiveManager archive(&source, "fuzz.vxa");
    std::vector<VXArchiveEntry> entries;
    if (!archive.ListEntries(entries)) return 0;
    uint64_t total = 0;
    for (const VXArchiveEntry& entry : entries) {
        VXFileHandle file = archive.Open(entry.name, VXOPEN_READ | VXOPEN_UNTRANSLATED);
        if (!file) {
            if (!entry.name.empty()) __builtin_trap(); // every listed name must open
            continue;
        }
        total += file->GetSize();
        if (file->GetSize() > size) __builtin_trap(); // nothing larger than the archive itself
    }
    std::list<std::string> found;
    archive.FindFiles("*.ent", "", false, found);
    (void)total;
    return 0;
}
