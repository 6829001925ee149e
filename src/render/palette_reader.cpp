#include "render/image_formats.h"

#include "files/file.h"

#include <vector>

namespace {

constexpr uint32_t Tag(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

constexpr uint32_t kHeaderBytes = 24;

} // namespace

bool ReadPaletteFile(VXFile& file, VXBitmapPaletteEntry* table, uint32_t capacity) {
    const uint32_t size = file.GetSize();
    if (table == nullptr || size < kHeaderBytes || !VXSeekTo(file, 0)) return false;
    if (file.ReadU32() != Tag('R', 'I', 'F', 'F')) return false;
    file.ReadU32(); // form size
    if (file.ReadU32() != Tag('P', 'A', 'L', ' ') || file.ReadU32() != Tag('d', 'a', 't', 'a')) return false;
    file.ReadU32(); // chunk size: not trusted, the entry count and the bytes present decide
    file.ReadS16(); // version
    const uint32_t count = static_cast<uint16_t>(file.ReadS16());

    // A file holding fewer entries than it announces is refused whole, so the table stays untouched.
    const uint32_t wanted = count < capacity ? count : capacity;
    if (uint64_t{wanted} * 4 > size - kHeaderBytes) return false;
    std::vector<VXBitmapPaletteEntry> entries(wanted);
    for (VXBitmapPaletteEntry& entry : entries) {
        entry.red = file.ReadU8();
        entry.green = file.ReadU8();
        entry.blue = file.ReadU8();
        entry.alpha = file.ReadU8(); // flags
    }
    for (uint32_t i = 0; i < wanted; ++i) table[i] = entries[i];
    return true;
}
