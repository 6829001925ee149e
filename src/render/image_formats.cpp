/*
 * Stream helpers bound every read by the file's size, relying on Tell rather than on what Seek or
 * a short read report. A bitmap allocator lays out packed rows and records their offsets in
 * rowStart. The load-flag transformations then work in place: FlipRows and MirrorRows swap rows or
 * pixels through Row, and HalvePalette changes only 8-bit palettes.
 */
#include "render/image_formats.h"

#include "files/file.h"

#include <algorithm>
#include <utility>

bool VXSeekTo(VXFile& file, uint32_t offset) {
    // Larger offsets cannot be passed to Seek as a non-negative int32_t.
    if (offset > 0x7FFFFFFFu) return false;
    // A buffer refuses to seek onto its very end, where being already is as good.
    return file.Seek(VXSeekOrigin::Start, static_cast<int32_t>(offset)) || file.Tell() == offset;
}

uint32_t VXBytesLeft(VXFile& file, uint32_t size) {
    const uint32_t position = file.Tell();
    // A position past size gives 0 rather than a wrapped difference.
    return position < size ? size - position : 0;
}

bool VXReadExactly(VXFile& file, uint32_t size, uint32_t count, void* dest) {
    if (count == 0) return true;
    if (count > VXBytesLeft(file, size)) return false;
    if (dest != nullptr) return file.ReadBytes(count, dest) == count;
    // Skipping reads in 256-byte pieces: a count of 600 takes 256, 256 and 88.
    uint8_t scratch[256];
    while (count > 0) {
        const uint32_t step = std::min<uint32_t>(count, sizeof(scratch));
        if (file.ReadBytes(step, scratch) != step) return false;
        count -= step;
    }
    return true;
}

bool VXAllocateBitmap(VXBitmap& bitmap, uint32_t bitsPerPixel, uint32_t width, uint32_t height) {
    if (bitsPerPixel != 8 && bitsPerPixel != 15 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
        bitsPerPixel != 32) {
        return false;
    }
    // Example: width 10 at 24 bits gives 30-byte rows starting at 0, 30 and 60; 15 bits still
    // takes two bytes a pixel.
    const size_t rowBytes = static_cast<size_t>(width) * VXBytesPerPixel(bitsPerPixel);
    bitmap.bitsPerPixel = bitsPerPixel;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.data.assign(rowBytes * height, 0);
    bitmap.rowStart.resize(height);
    for (uint32_t y = 0; y < height; ++y) bitmap.rowStart[y] = static_cast<uint32_t>(y * rowBytes);
    return true;
}

void FlipRows(VXBitmap& bitmap) {
    const size_t rowBytes = static_cast<size_t>(bitmap.width) * VXBytesPerPixel(bitmap.bitsPerPixel);
    if (bitmap.height < 2 || rowBytes == 0 || bitmap.rowStart.size() < bitmap.height) return;
    // Rows swap from the outside in; the middle row of an odd height stays put.
    for (uint32_t top = 0, bottom = bitmap.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(bitmap.Row(top), bitmap.Row(top) + rowBytes, bitmap.Row(bottom));
    }
}

void MirrorRows(VXBitmap& bitmap) {
    const uint32_t bytes = VXBytesPerPixel(bitmap.bitsPerPixel);
    if (bitmap.width < 2 || bytes == 0 || bitmap.rowStart.size() < bitmap.height) return;
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        uint8_t* row = bitmap.Row(y);
        for (uint32_t left = 0, right = bitmap.width - 1; left < right; ++left, --right) {
            // Whole pixels of bytes bytes are swapped, so a 24-bit pixel keeps its own byte order.
            std::swap_ranges(row + left * bytes, row + (left + 1) * bytes, row + right * bytes);
        }
    }
}

void HalvePalette(VXBitmap& bitmap) {
    if (bitmap.bitsPerPixel != 8) return;
    for (VXBitmapPaletteEntry& entry : bitmap.palette) {
        // Each byte is shifted right by one, alpha included: 255 becomes 127.
        entry.blue = static_cast<uint8_t>(entry.blue >> 1);
        entry.green = static_cast<uint8_t>(entry.green >> 1);
        entry.red = static_cast<uint8_t>(entry.red >> 1);
        entry.alpha = static_cast<uint8_t>(entry.alpha >> 1);
    }
}
