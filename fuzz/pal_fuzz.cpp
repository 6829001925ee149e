// RIFF palettes from arbitrary bytes, read into tables of several capacities.
#include "files/buffer.h"
#include "render/image_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    VXBuffer file;
    if (!file.Allocate(static_cast<uint32_t>(size), 0)) return 0;
    if (size > 0) std::memcpy(file.GetData(), data, size);
    for (uint32_t capacity : {0u, 16u, 256u}) {
        // Exactly capacity entries, so a write past the end is caught.
        std::vector<VXBitmapPaletteEntry> table(capacity);
        ReadPaletteFile(file, table.data(), capacity);
    }
    return 0;
}
