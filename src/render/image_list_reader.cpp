/*
 * Reads an "IMST" image list: a header of magic, version, picture count and shared palette, then
 * per picture a name, a depth (from version 2), a size, eight reserved bytes, an 8-bit palette and
 * the pixel bytes. Each field is checked against VXBytesLeft before it is read. Pictures are built
 * in a local vector that replaces the caller's only once all have loaded, so a failure leaves
 * count 0 and bitmaps empty.
 */
#include "render/image_formats.h"

#include "files/file.h"

#include <utility>

namespace {

constexpr uint32_t kMagic = 'I' | ('M' << 8) | ('S' << 16) | (uint32_t{'T'} << 24);
constexpr uint32_t kMaxVersion = 2;
constexpr uint32_t kMaxNameLength = 1023;
constexpr uint32_t kReservedBytes = 8;

// Palette entries are stored red, green, blue, alpha.
bool ReadEntries(VXFile& file, uint32_t size, uint32_t count, VXBitmapPaletteEntry* entries) {
    // The 64-bit product keeps count * 4 from wrapping; the whole run is checked once, then read
    // without further checks.
    if (uint64_t{count} * 4 > VXBytesLeft(file, size)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].red = file.ReadU8();
        entries[i].green = file.ReadU8();
        entries[i].blue = file.ReadU8();
        entries[i].alpha = file.ReadU8();
    }
    return true;
}

bool ReadPicture(VXFile& file, uint32_t size, uint32_t version, uint32_t index,
                 const VXBitmapPaletteEntry* shared, uint32_t flags, VXBitmap& bitmap) {
    if (VXBytesLeft(file, size) < 4) return false;
    const uint32_t nameLength = file.ReadU32();
    // A name longer than 1023 bytes refuses the whole list.
    if (nameLength > kMaxNameLength) return false;
    bitmap.name.assign(nameLength, '\0');
    if (!VXReadExactly(file, size, nameLength, bitmap.name.data())) return false;

    // Version 2 records carry a depth before width and height; older ones are always 8-bit, so
    // only width and height follow.
    if (VXBytesLeft(file, size) < (version >= 2 ? 12u : 8u)) return false;
    const int32_t depth = version >= 2 ? file.ReadS32() : 8;
    uint32_t width = file.ReadU32();
    uint32_t height = file.ReadU32();
    if (!VXReadExactly(file, size, kReservedBytes, nullptr)) return false;
    // A picture of no area is kept as 0 x 0, so no one meets a row count without rows.
    if (width == 0 || height == 0) width = height = 0;

    if (depth == 8) {
        if (VXBytesLeft(file, size) < 4) return false;
        const uint32_t paletteCount = file.ReadU32();
        if (paletteCount > 256) return false;
        for (VXBitmapPaletteEntry& entry : bitmap.palette) entry = {0, 0, 0, 255};
        if (!ReadEntries(file, size, paletteCount, bitmap.palette)) return false;
        // Lists past 256 pictures have no shared entry of their own: zero, as for an unset one.
        const VXBitmapPaletteEntry fill = index < 256 ? shared[index] : VXBitmapPaletteEntry{};
        // Picture i fills its unread entries from shared entry i: 16 own entries at index 3 leave
        // entries 16 to 255 all equal to shared[3].
        for (uint32_t i = paletteCount; i < 256; ++i) bitmap.palette[i] = fill;
    } else if (depth != 15 && depth != 16) {
        bitmap.bitsPerPixel = 0;
        bitmap.width = bitmap.height = 0;
        return true; // unsupported depth: the picture stays empty and nothing more is read for it
    }

    // Example: 100 x 50 at 16 bits needs 10000 bytes. The size is checked against the bytes left
    // before allocating, so a huge size is refused without allocating and the later uint32_t cast
    // cannot cut it.
    const uint64_t pixelBytes = uint64_t{width} * height * VXBytesPerPixel(static_cast<uint32_t>(depth));
    if (pixelBytes > VXBytesLeft(file, size)) return false;
    if (!VXAllocateBitmap(bitmap, static_cast<uint32_t>(depth), width, height)) return false;
    if (!VXReadExactly(file, size, static_cast<uint32_t>(pixelBytes), bitmap.data.data())) return false;

    // The load flags apply only to 8-bit pictures: flipped before mirrored, then the palette
    // halved.
    if (depth == 8) {
        if (flags & VXLOAD_FLIP) FlipRows(bitmap);
        if (flags & VXLOAD_MIRROR) MirrorRows(bitmap);
        if (flags & VXLOAD_HALVE_PALETTE) HalvePalette(bitmap);
    }
    return true;
}

} // namespace

bool LoadImageList(VXFile& file, uint32_t& count, std::vector<VXBitmap>& bitmaps, uint32_t flags) {
    count = 0;
    bitmaps.clear();
    const uint32_t size = file.GetSize();
    if (size < 16 || !VXSeekTo(file, 0)) return false;
    if (file.ReadU32() != kMagic) return false;
    const uint32_t version = file.ReadU32();
    const uint32_t pictures = file.ReadU32();
    const uint32_t sharedCount = file.ReadU32();
    // A version above 2, no pictures or more than 256 shared entries refuse the file.
    if (version > kMaxVersion || pictures == 0 || sharedCount > 256) return false;
    // Zeroed, so entries past sharedCount read as zero.
    VXBitmapPaletteEntry shared[256] = {};
    if (!ReadEntries(file, size, sharedCount, shared)) return false;

    // Each record takes at least its fixed fields, which bounds the count by the bytes present.
    const uint32_t minimumRecord = 4 + (version >= 2 ? 4 : 0) + 4 + 4 + kReservedBytes;
    // Version 2 records take at least 24 bytes and older ones 20, so 1000 pictures need 24000 or
    // 20000 bytes still left.
    if (uint64_t{pictures} * minimumRecord > VXBytesLeft(file, size)) return false;

    std::vector<VXBitmap> result;
    for (uint32_t i = 0; i < pictures; ++i) {
        VXBitmap& bitmap = result.emplace_back();
        if (!ReadPicture(file, size, version, i, shared, flags, bitmap)) return false;
    }
    count = pictures;
    bitmaps = std::move(result);
    return true;
}
