#pragma once
// Files held in memory: a buffer holding given bytes, and a file manager serving such buffers by name.

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/buffer.h"
#include "files/file_system.h"

namespace support {

// A buffer holding exactly these bytes, as an archive hands out a stored file.
inline std::unique_ptr<VXBuffer> BufferOf(const std::string& contents) {
    auto buffer = std::make_unique<VXBuffer>();
    if (!contents.empty() && buffer->Allocate(static_cast<uint32_t>(contents.size()), 0)) {
        std::copy(contents.begin(), contents.end(), buffer->GetData());
    }
    return buffer;
}

// Serves files from memory under their exact names; names may carry folders ("sub\\a.ent"). Counts the
// opens of each name.
class MemoryFileManager : public VXFileManager {
public:
    MemoryFileManager() = default;
    explicit MemoryFileManager(std::vector<std::pair<std::string, std::string>> files)
        : files(std::move(files)) {}

    // Adds a file, or replaces the one of that name.
    void Put(const std::string& name, const std::string& contents) {
        for (auto& [fileName, stored] : files) {
            if (fileName != name) continue;
            stored = contents;
            return;
        }
        files.emplace_back(name, contents);
    }
    // What a writer put into the buffer, up to its position.
    void Put(const std::string& name, VXBuffer& written) {
        Put(name, std::string(written.GetData(), written.GetData() + written.Tell()));
    }
    void Clear() { files.clear(); }

    VXFile* OpenFile(const std::string& name, uint32_t) override {
        for (const auto& [fileName, contents] : files) {
            if (fileName != name) continue;
            ++opens[name];
            open.push_back(BufferOf(contents));
            return open.back().get();
        }
        return nullptr;
    }
    int32_t CloseFile(VXFile* file) override {
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->get() != file) continue;
            open.erase(it);
            return 1;
        }
        return 2;
    }
    // "*.ent" matches by extension, anything else by the whole last name component.
    void FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                   std::list<std::string>& out) override {
        for (const auto& [fileName, contents] : files) {
            const size_t slash = fileName.find_last_of('\\');
            if (!recursive && slash != std::string::npos) continue;
            const std::string last = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
            // "*.ext" matches by ending, anything else by the whole name.
            const std::string ending = pattern.starts_with('*') ? pattern.substr(1) : std::string();
            const bool match =
                !ending.empty() ? last.size() > ending.size() && last.ends_with(ending) : last == pattern;
            if (match) out.push_back(prefix + fileName);
        }
    }
    size_t OpenCount() const { return open.size(); }

    std::map<std::string, int> opens; // successful opens by name

private:
    std::vector<std::pair<std::string, std::string>> files; // name, contents; listed in this order
    std::vector<std::unique_ptr<VXBuffer>> open;
};

} // namespace support
