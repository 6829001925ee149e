/*
 * Serialises bitmaps into three little-endian file formats: a Windows bitmap, an "IMST" image list
 * and a RIFF palette. Each writer first checks everything it will refuse. It then builds the whole
 * file in a ByteWriter and hands it to the VXFile in one WriteBytes call, so a false return from
 * the checks leaves the file unwritten. ByteWriter's U16 and U32 emit the low byte first, the
 * order all three formats use.
 */
#include "render/image_writers.h"

#include "files/file.h"
#include "render/image_formats.h"

#include <vector>

namespace {

// Windows bitmap header sizes: 14 bytes of file header, then a 40-byte info header. dataOffset
// adds the palette, e.g. 14 + 40 + 1024 = 1078 at 8 bits.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 2835; // 72 dots per inch

// Collects the bytes of a whole file, so one write reaches the stream and a failure is seen once.
class ByteWriter {
public:
    // Keeps only the low eight bits; U16 and U32 build on it, so 0x12345678 becomes the bytes 78
    // 56 34 12.
    void U8(uint32_t value) { bytes.push_back(static_cast<uint8_t>(value)); }
    void U16(uint32_t value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(uint32_t value) {
        U16(value);
        U16(value >> 16);
    }
    // Writes exactly four characters with no terminator; every caller passes a four-letter tag.
    void Tag(const char* text) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(text[i]));
    }
    void Bytes(const uint8_t* data, size_t count) { bytes.insert(bytes.end(), data, data + count); }
    void Zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
    size_t Size() const { return bytes.size(); }

    // WriteBytes takes a 32-bit count, so a larger buffer is refused rather than truncated. An
    // empty buffer is reported as written without touching the file.
    bool WriteTo(VXFile& file) const {
        if (bytes.size() > 0xFFFFFFFFu) return false;
        const uint32_t count = static_cast<uint32_t>(bytes.size());
        return count == 0 || file.WriteBytes(count, bytes.data()) == count;
    }

private:
    std::vector<uint8_t> bytes;
};

// 5-6-5 to 5-5-5, dropping green's lowest bit.
uint16_t Repack565(uint16_t p) {
    // Red moves from bits 15-11 to 14-10, green's upper five bits move from 10-6 to 9-5, and blue
    // stays. 0xFFFF gives 0x7FFF, and 0x0020, green's lowest bit alone, gives 0.
    return static_cast<uint16_t>(((p >> 1) & 0x7C00) | ((p >> 1) & 0x3E0) | (p & 0x1F));
}

// The order used by both the image list and the RIFF palette: red, green, blue, then alpha, one
// byte each.
void PaletteEntryRGBA(ByteWriter& out, const VXBitmapPaletteEntry& entry) {
    out.U8(entry.red);
    out.U8(entry.green);
    out.U8(entry.blue);
    out.U8(entry.alpha);
}

} // namespace

bool VXWriteBitmapFile(VXFile& file, const VXBitmap& bitmap) {
    const uint32_t depth = bitmap.bitsPerPixel;
    // 15 bits is stored in 16-bit pixels but copied unchanged, while 16 bits is repacked to 5-5-5
    // below.
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    // What the reader would refuse is not written.
    if (bitmap.width == 0 || bitmap.height == 0 || bitmap.width + bitmap.height > 5000 ||
        !VXRowsPresent(bitmap))
        return false;

    // Rows are padded to a multiple of four bytes: width 3 at 24 bits gives rowBytes 9 and
    // storedRowBytes 12, so three zero bytes end each row.
    const uint32_t fileDepth = depth == 15 ? 16 : depth;
    const uint32_t rowBytes = bitmap.width * (fileDepth / 8);
    const uint32_t storedRowBytes = (rowBytes + 3) & ~3u;
    const uint32_t paletteBytes = depth == 8 ? 256 * 4 : 0;
    const uint32_t dataOffset = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    const uint32_t imageBytes = storedRowBytes * bitmap.height;

    ByteWriter out;
    // The signature "BM", written low byte first.
    out.U16(0x4D42);
    out.U32(dataOffset + imageBytes);
    out.U32(0);
    out.U32(dataOffset);
    out.U32(kInfoHeaderSize);
    out.U32(bitmap.width);
    out.U32(bitmap.height); // positive: bottom row first
    out.U16(1);             // planes
    out.U16(fileDepth);
    out.U32(0); // no compression; 16 bits are then 5-5-5
    out.U32(imageBytes);
    out.U32(kPixelsPerMetre);
    out.U32(kPixelsPerMetre);
    // Colours used: 256 for the 8-bit palette, 0 otherwise. The following zero counts every colour
    // as important.
    out.U32(depth == 8 ? 256 : 0);
    out.U32(0);
    // The file palette is blue, green, red, reserved; the palette entry's alpha is not written.
    if (depth == 8) {
        for (const VXBitmapPaletteEntry& entry : bitmap.palette) {
            out.U8(entry.blue);
            out.U8(entry.green);
            out.U8(entry.red);
            out.U8(0);
        }
    }
    // y counts down from height - 1 to 0 without wrapping, because the test happens before the
    // decrement.
    for (uint32_t y = bitmap.height; y-- > 0;) {
        const uint8_t* row = bitmap.Row(y);
        if (depth == 16) {
            for (uint32_t x = 0; x < bitmap.width; ++x) {
                // Pixels are assembled little-endian byte by byte, so the row needs no 16-bit
                // alignment.
                out.U16(Repack565(static_cast<uint16_t>(row[2 * x] | (row[2 * x + 1] << 8))));
            }
        } else {
            out.Bytes(row, rowBytes);
        }
        out.Zeros(storedRowBytes - rowBytes);
    }
    return out.WriteTo(file);
}

bool VXWriteImageList(VXFile& file, const std::vector<VXBitmap>& bitmaps,
                      const VXBitmapPaletteEntry* sharedPalette) {
    // Every bitmap is checked before any byte is built, so one bad picture refuses the whole list.
    if (bitmaps.empty()) return false;
    for (const VXBitmap& bitmap : bitmaps) {
        const uint32_t depth = bitmap.bitsPerPixel;
        if ((depth != 8 && depth != 15 && depth != 16) || bitmap.name.size() > 1023 || !VXRowsPresent(bitmap))
            return false;
    }
    ByteWriter out;
    out.Tag("IMST");
    out.U32(2); // version 2: every picture carries its depth
    out.U32(static_cast<uint32_t>(bitmaps.size()));
    out.U32(sharedPalette != nullptr ? 256 : 0);
    if (sharedPalette != nullptr) {
        for (uint32_t i = 0; i < 256; ++i) PaletteEntryRGBA(out, sharedPalette[i]);
    }
    for (const VXBitmap& bitmap : bitmaps) {
        // Each picture holds, in order: the name length and its bytes without a terminator, then
        // depth, width and height. Eight zero bytes follow, then the 8-bit palette with its count,
        // then the rows top first with no padding.
        out.U32(static_cast<uint32_t>(bitmap.name.size()));
        out.Bytes(reinterpret_cast<const uint8_t*>(bitmap.name.data()), bitmap.name.size());
        out.U32(bitmap.bitsPerPixel);
        out.U32(bitmap.width);
        out.U32(bitmap.height);
        out.Zeros(8);
        if (bitmap.bitsPerPixel == 8) {
            out.U32(256);
            for (const VXBitmapPaletteEntry& entry : bitmap.palette) PaletteEntryRGBA(out, entry);
        }
        const size_t rowBytes = static_cast<size_t>(bitmap.width) * VXBytesPerPixel(bitmap.bitsPerPixel);
        for (uint32_t y = 0; y < bitmap.height; ++y) out.Bytes(bitmap.Row(y), rowBytes);
    }
    return out.WriteTo(file);
}

bool VXWritePalette(VXFile& file, const VXBitmapPaletteEntry* entries, uint32_t count) {
    // The count is written as 16 bits, so more than 0xFFFF is refused. A null table is allowed
    // only with no entries.
    if ((entries == nullptr && count > 0) || count > 0xFFFF) return false;
    ByteWriter out;
    // A count of 256 gives dataBytes 1028 and a RIFF size of 4 + 8 + 1028 = 1040, the bytes that
    // follow the RIFF size field.
    const uint32_t dataBytes = 4 + 4 * count; // version, count, entries
    out.Tag("RIFF");
    out.U32(4 + 8 + dataBytes); // "PAL " and the data chunk
    out.Tag("PAL ");
    out.Tag("data");
    out.U32(dataBytes);
    out.U16(0x300); // version
    out.U16(count);
    for (uint32_t i = 0; i < count; ++i) PaletteEntryRGBA(out, entries[i]);
    return out.WriteTo(file);
}
