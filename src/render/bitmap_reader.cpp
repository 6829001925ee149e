/*
 * Reads a BMP file into a bitmap. The header is checked and read, and the stored depth and
 * compression are mapped to a bitmap depth. Before anything is allocated, every row is
 * bounds-checked against the file size; rows are then copied in display order, with the palette
 * for 8-bit images. 32-bit bit-field pixels are rewritten into blue, green, red order, and then
 * the optional flip, mirror and palette flags are applied. The caller's bitmap is replaced only
 * when every step succeeds.
 */
#include "render/image_formats.h"

#include "files/file.h"

#include <cstdlib>

namespace {

constexpr uint16_t kSignature = 0x4D42; // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12; // the old 16-bit header: 3-byte palette entries
constexpr uint32_t kInfoHeaderSize = 40;
// Width and height are limited together, which bounds the allocation: 4000 by 1000 passes, while
// 4000 by 1001 is refused.
constexpr uint32_t kMaxWidthPlusHeight = 5000;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kCompressionAlphaBitFields = 6;

struct Header {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0; // negative: top row stored first
    uint32_t bitsPerPixel = 0;
    uint32_t compression = kCompressionNone;
    uint32_t coloursUsed = 0;
    uint32_t masks[3] = {}; // red, green, blue, when bit fields are given
};

bool ReadHeader(VXFile& file, uint32_t size, Header& header) {
    if (size < kFileHeaderSize + kCoreHeaderSize || !VXSeekTo(file, 0)) return false;
    if (static_cast<uint16_t>(file.ReadS16()) != kSignature) return false;
    if (!VXSeekTo(file, 10)) return false;
    header.dataOffset = file.ReadU32();
    header.headerSize = file.ReadU32();
    if (header.headerSize == kCoreHeaderSize) {
        // The core header stores width and height as unsigned 16-bit values, so a core image is
        // never stored top-down.
        header.width = file.ReadU16();
        header.height = file.ReadU16();
        file.ReadU16(); // planes
        header.bitsPerPixel = file.ReadU16();
        return true;
    }
    // Shorter variants of the long header move the fields; they are refused.
    if (header.headerSize < kInfoHeaderSize || header.headerSize > size - kFileHeaderSize) return false;
    header.width = file.ReadS32();
    header.height = file.ReadS32();
    file.ReadU16(); // planes
    header.bitsPerPixel = file.ReadU16();
    header.compression = file.ReadU32();
    // Offset 46 lies 32 bytes into the info header, past the image size and resolution fields,
    // where the count of palette colours used is kept.
    if (!VXSeekTo(file, 46)) return false;
    header.coloursUsed = file.ReadU32();
    if (header.compression == kCompressionBitFields || header.compression == kCompressionAlphaBitFields) {
        // The masks follow the 40-byte header, inside the longer headers or right after the short one.
        if (size < kFileHeaderSize + kInfoHeaderSize + 12 ||
            !VXSeekTo(file, kFileHeaderSize + kInfoHeaderSize))
            return false;
        for (uint32_t& mask : header.masks) mask = file.ReadU32();
    }
    return true;
}

struct Channel {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t bits = 0;
};

// A usable mask is one non-empty run of set bits.
bool DescribeMask(uint32_t mask, Channel& channel) {
    if (mask == 0) return false;
    channel.mask = mask;
    // The loop below stops at the lowest set bit, which exists because mask is non-zero.
    channel.shift = 0;
    while (((mask >> channel.shift) & 1u) == 0) ++channel.shift;
    channel.bits = 0;
    while (channel.shift + channel.bits < 32 && ((mask >> (channel.shift + channel.bits)) & 1u) != 0)
        ++channel.bits;
    const uint64_t run = ((uint64_t{1} << channel.bits) - 1) << channel.shift;
    // A gap in the mask breaks the run. 0x7E0 gives shift 5, bits 6 and matches. 0x5 gives shift
    // 0, bits 1 and a run of 0x1, so it is refused.
    return run == mask;
}

uint8_t Extract(uint32_t pixel, const Channel& channel) {
    const uint32_t value = (pixel & channel.mask) >> channel.shift;
    // Scales to 8 bits by keeping the top bits or shifting up: a 10-bit 1023 becomes 255, and a
    // 5-bit 31 becomes 248.
    if (channel.bits >= 8) return static_cast<uint8_t>(value >> (channel.bits - 8));
    return static_cast<uint8_t>(value << (8 - channel.bits));
}

// Rewrites 32-bit pixels of arbitrary bit fields as blue, green, red, 0 bytes.
bool NormaliseBitFields32(VXBitmap& bitmap, const uint32_t* masks) {
    Channel red, green, blue;
    if (!DescribeMask(masks[0], red) || !DescribeMask(masks[1], green) || !DescribeMask(masks[2], blue))
        return false;
    // Masks already at the standard 8-bit positions mean the bytes are stored blue, green, red, so
    // they are left as read.
    if (red.shift == 16 && red.bits == 8 && green.shift == 8 && green.bits == 8 && blue.shift == 0 &&
        blue.bits == 8) {
        return true;
    }
    for (size_t i = 0; i + 4 <= bitmap.data.size(); i += 4) {
        uint8_t* p = &bitmap.data[i];
        const uint32_t pixel =
            uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
        p[0] = Extract(pixel, blue);
        p[1] = Extract(pixel, green);
        p[2] = Extract(pixel, red);
        p[3] = 0;
    }
    return true;
}

// Picks the bitmap depth a stored depth decodes to: 16-bit files are 5-5-5 unless their bit fields say
// 5-6-5, which is what the conversion reads as 16 bits.
bool DecodedDepth(const Header& header, uint32_t& depth) {
    const bool bitFields =
        header.compression == kCompressionBitFields || header.compression == kCompressionAlphaBitFields;
    if (header.compression != kCompressionNone && !bitFields) return false;
    switch (header.bitsPerPixel) {
    case 8:
    case 24:
        depth = header.bitsPerPixel;
        // 8-bit and 24-bit images are refused when they carry bit fields.
        return !bitFields;
    case 16:
        if (!bitFields ||
            (header.masks[0] == 0x7C00 && header.masks[1] == 0x3E0 && header.masks[2] == 0x1F)) {
            depth = 15;
            return true;
        }
        if (header.masks[0] == 0xF800 && header.masks[1] == 0x7E0 && header.masks[2] == 0x1F) {
            depth = 16;
            return true;
        }
        return false;
    case 32:
        depth = 32;
        return true;
    default:
        return false;
    }
}

bool ReadPalette(VXFile& file, uint32_t size, const Header& header, VXBitmap& bitmap) {
    for (VXBitmapPaletteEntry& entry : bitmap.palette) entry = {0, 0, 0, 255};
    const bool core = header.headerSize == kCoreHeaderSize;
    const uint32_t entryBytes = core ? 3 : 4;
    const uint32_t start = kFileHeaderSize + header.headerSize;
    uint32_t count = header.coloursUsed == 0 ? 256 : header.coloursUsed;
    // The core header has no colour count, so entries are counted in the gap between header and
    // pixel data: a data offset of 794 after a start of 26 gives (794 - 26) / 3 = 256.
    if (core) count = header.dataOffset > start ? (header.dataOffset - start) / entryBytes : 0;
    if (count > 256) count = 256;
    if (count == 0) return true;
    // The whole palette must lie inside the file. The check is done in 64 bits so the sum cannot
    // wrap; entries past count stay opaque black.
    if (uint64_t{start} + uint64_t{count} * entryBytes > size || !VXSeekTo(file, start)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        VXBitmapPaletteEntry& entry = bitmap.palette[i];
        entry.blue = file.ReadU8();
        entry.green = file.ReadU8();
        entry.red = file.ReadU8();
        if (!core) file.ReadU8(); // reserved
    }
    return true;
}

} // namespace

bool LoadBitmapFile(VXFile& file, VXBitmap& bitmap, uint32_t flags) {
    const uint32_t size = file.GetSize();
    Header header;
    if (!ReadHeader(file, size, header)) return false;
    const int64_t width = header.width;
    const int64_t height = std::llabs(header.height);
    const bool topDown = header.height < 0;
    if (width <= 0 || height <= 0 || width + height > kMaxWidthPlusHeight || header.bitsPerPixel > 32)
        return false;
    uint32_t depth = 0;
    if (!DecodedDepth(header, depth)) return false;

    // Every stored row must lie inside the file before anything is allocated.
    const uint64_t rowBytes = static_cast<uint64_t>(width) * (header.bitsPerPixel / 8);
    // Stored rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 9 bytes of data
    // in 12 stored.
    const uint64_t storedRowBytes = (rowBytes + 3) & ~uint64_t{3};
    // Only the last row is checked, and only its unpadded bytes, since it lies furthest into the
    // file.
    if (uint64_t{header.dataOffset} + storedRowBytes * static_cast<uint64_t>(height - 1) + rowBytes > size)
        return false;

    VXBitmap result;
    // The result is built separately, so a failure leaves the caller's bitmap untouched; only its
    // name is carried over.
    result.name = bitmap.name;
    if (!VXAllocateBitmap(result, depth, static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
        return false;
    if (depth == 8 && !ReadPalette(file, size, header, result)) return false;
    for (uint32_t y = 0; y < result.height; ++y) {
        const uint64_t offset = header.dataOffset + storedRowBytes * y;
        // Rows are stored bottom row first unless the height was negative, so row y of the file
        // lands at height - 1 - y.
        const uint32_t row = topDown ? y : result.height - 1 - y;
        if (!VXSeekTo(file, static_cast<uint32_t>(offset)) ||
            !VXReadExactly(file, size, static_cast<uint32_t>(rowBytes), result.Row(row)))
            return false;
    }
    // Only 32-bit pixels are rewritten here; 16-bit bit fields were already matched to a depth
    // above.
    if (depth == 32 && header.compression != kCompressionNone && !NormaliseBitFields32(result, header.masks))
        return false;

    if (flags & VXLOAD_FLIP) FlipRows(result);
    if (flags & VXLOAD_MIRROR) MirrorRows(result);
    if (flags & VXLOAD_HALVE_PALETTE) HalvePalette(result);
    bitmap = std::move(result);
    return true;
}
