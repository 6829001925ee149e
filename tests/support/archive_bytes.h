/*
 * Builds archive images in memory for tests. BuildArchive writes a fixed 15-byte header, then one
 * index entry per StoredFile, then every file's bytes in that same order. PutU32 writes each
 * number as four little-endian bytes.
 */
#pragma once
// Test helpers: archives assembled byte by byte, and a file manager that serves files from memory.

#include "files/buffer.h"
#include "files/file_system.h"

#include "support/memory_files.h"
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
    // File data starts after the 15-byte header and the index, where each entry takes 12 bytes
    // plus its name. For example, one file named "a" puts its data at 15 + 13 = 28.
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

using support::MemoryFileManager;
