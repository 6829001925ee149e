#pragma once
// Readers for the picture files (Windows bitmaps, "IMST" image lists, RIFF palettes), the load-flag
// transformations, and the conversion of a decoded bitmap into a screen image. Every reader works through
// VXFile, bounds every size, offset and count by the bytes actually present, and answers false for
// anything it cannot read; a refused read leaves no partial picture behind.

#include "render/types.h"

#include <cstdint>
#include <vector>

class VXFile;

// Load flags, a bit set shared by both readers and the conversion.
enum VXLoadFlags : uint32_t {
    VXLOAD_MIRROR = 2,        // mirror each row left to right
    VXLOAD_FLIP = 4,          // flip the picture upside down
    VXLOAD_HALVE_PALETTE = 8, // halve every palette byte of 8-bit pictures
    VXLOAD_DITHER = 16,       // error-diffuse 8-bit pictures while converting
};

// Windows bitmap: 8, 16, 24 or 32 bits, stored bottom-up or top-down, uncompressed or with bit fields.
// A 16-bit file in the 5-5-5 layout (no bit fields, or 5-5-5 masks) yields a 15-bit bitmap, a 5-6-5 one
// a 16-bit bitmap; 32-bit bit fields are rewritten as blue, green, red, 0 bytes. Other depths, other
// compressions and sizes whose width + height exceed 5000 are refused. The bitmap keeps its name.
bool LoadBitmapFile(VXFile& file, VXBitmap& bitmap, uint32_t flags);

// "IMST" image list, versions 0 to 2. On success count is the number of pictures and bitmaps holds them,
// named from their records; a picture of an unsupported depth stays empty (bitsPerPixel 0).
bool LoadImageList(VXFile& file, uint32_t& count, std::vector<VXBitmap>& bitmaps, uint32_t flags);

// RIFF palette: reads up to capacity entries into table, stored blue, green, red, flags. The table is
// untouched when the file is refused.
bool ReadPaletteFile(VXFile& file, VXBitmapPaletteEntry* table, uint32_t capacity);

// Converts a bitmap of 8, 15, 16, 24 or 32 bits into an image of the 16-bit target format.
bool ConvertBitmap(const VXBitmap& bitmap, VXImage& image, const VXPixelFormat& format, uint32_t flags);

// The flag transformations.
void MirrorRows(VXBitmap& bitmap);
void FlipRows(VXBitmap& bitmap);
void HalvePalette(VXBitmap& bitmap);

// Bytes per pixel of a bitmap depth: (bits + 1) / 8, so 15 bits take two bytes.
inline uint32_t VXBytesPerPixel(uint32_t bitsPerPixel) {
    return (bitsPerPixel + 1) / 8;
}

// True when every row of the bitmap lies inside its data, so code that walks the rows stays in bounds.
inline bool VXRowsPresent(const VXBitmap& bitmap) {
    if (bitmap.rowStart.size() < bitmap.height) return false;
    const size_t rowBytes = static_cast<size_t>(bitmap.width) * VXBytesPerPixel(bitmap.bitsPerPixel);
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        if (bitmap.rowStart[y] > bitmap.data.size() || bitmap.data.size() - bitmap.rowStart[y] < rowBytes)
            return false;
    }
    return true;
}

// Stream helpers the readers share. VXFile implementations disagree on what Seek answers and on the
// status after a short read, so positions are checked with Tell and reads are bounded beforehand.
bool VXSeekTo(VXFile& file, uint32_t offset);
uint32_t VXBytesLeft(VXFile& file, uint32_t size);
// Reads or skips exactly count bytes (dest may be null to skip); false when they are not all there.
bool VXReadExactly(VXFile& file, uint32_t size, uint32_t count, void* dest);

// Sizes a bitmap for width x height pixels of the given depth, rows packed from the top, all zero.
// False when the depth is not 8, 15, 16, 24 or 32.
bool VXAllocateBitmap(VXBitmap& bitmap, uint32_t bitsPerPixel, uint32_t width, uint32_t height);
