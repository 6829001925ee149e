// "IMST" image lists from arbitrary bytes: read with the flags taken from the last byte, then convert
// every picture.
#include "files/buffer.h"
#include "render/image_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    VXBuffer file;
    if (!file.Allocate(static_cast<uint32_t>(size), 0)) return 0;
    if (size > 0) std::memcpy(file.GetData(), data, size);
    const uint32_t flags = size > 0 ? data[size - 1] & 0x1E : 0;
    uint32_t count = 0;
    std::vector<VXBitmap> bitmaps;
    if (!LoadImageList(file, count, bitmaps, flags)) return 0;
    if (count != bitmaps.size()) __builtin_trap();
    for (const VXBitmap& bitmap : bitmaps) {
        VXImage image;
        ConvertBitmap(bitmap, image, VXPixelFormat::RGB555(), flags);
    }
    return 0;
}
