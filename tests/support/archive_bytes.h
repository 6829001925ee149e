#pragma once
// Test helpers: archives assembled byte by byte, and a file manager that serves files from memory.

#include "files/buffer.h"
#include "files/file_system.h"

#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct StoredFile {
    std::string name;
    std::string bytes;
};

inline void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string BuildArchive(const std::vector<StoredFile>& files) {
    uint32_t offset = 15;
    for (const StoredFile& file : files) offset += 12 + static_cast<uint32_t>(file.name.size());
    std::string out = "0AXV";
    out += std::string("\x01\x00\x00", 3);
    PutU32(out, offset);
    PutU32(out, static_cast<uint32_t>(files.size()));
    for (const StoredFile& file : files) {
        PutU32(out, static_cast<uint32_t>(file.name.size()));
        out += file.name;
        PutU32(out, offset);
        PutU32(out, static_cast<uint32_t>(file.bytes.size()));
        offset += static_cast<uint32_t>(file.bytes.size());
    }
    for (const StoredFile& file : files) out += file.bytes;
    return out;
}

// Serves root + name from a map, each open as a fresh buffer.
class MemoryFileManager : public VXFileManager {
public:
    std::map<std::string, std::string> files;

    VXFile* OpenFile(const std::string& name, uint32_t mode) override {
        (void)mode;
        auto it = files.find(root + name);
        if (it == files.end()) return nullptr;
        auto buffer = std::make_unique<VXBuffer>();
        buffer->Allocate(static_cast<uint32_t>(it->second.size()), 0);
        if (!it->second.empty()) std::memcpy(buffer->GetData(), it->second.data(), it->second.size());
        open.push_back(std::move(buffer));
        return open.back().get();
    }
    int32_t CloseFile(VXFile* file) override {
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->get() == file) {
                open.erase(it);
                return 1;
            }
        }
        return 2;
    }
    void FindFiles(const std::string&, const std::string&, bool, std::list<std::string>&) override {}
    size_t OpenCount() const { return open.size(); }

private:
    std::list<std::unique_ptr<VXBuffer>> open;
};
