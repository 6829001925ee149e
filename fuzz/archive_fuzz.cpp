// Feeds arbitrary bytes to the archive reader as one archive, then lists and opens every entry.

#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/file_system.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Serves the one fuzzed archive from memory.
class FuzzedArchiveSource : public VXFileManager {
public:
    FuzzedArchiveSource(const uint8_t* data, size_t size) : data(data), size(size) {}

    VXFile* OpenFile(const std::string& name, uint32_t mode) override {
        (void)mode;
        if (name != "fuzz.vxa" || open) return nullptr;
        open = std::make_unique<VXBuffer>();
        if (!open->Allocate(static_cast<uint32_t>(size), 0)) return nullptr;
        if (size > 0) std::memcpy(open->GetData(), data, size);
        return open.get();
    }
    int32_t CloseFile(VXFile* file) override {
        if (!file || file != open.get()) return 2;
        open.reset();
        return 1;
    }
    void FindFiles(const std::string&, const std::string&, bool, std::list<std::string>&) override {}

private:
    const uint8_t* data;
    size_t size;
    std::unique_ptr<VXBuffer> open;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    FuzzedArchiveSource source(data, size);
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
