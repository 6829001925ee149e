/*
 * Builds VXFile's typed values, strings and 16-byte blocks on each stream's ReadBytes and
 * WriteBytes, and implements VXFileLE on a C stdio stream with VXFileBE on top of it. Typed reads
 * fill a zeroed byte array and decode it little-endian. The stream's ShortReads policy then
 * decides whether a short read yields the bytes that arrived or kVXShortRead. Every VXFileLE
 * operation first refreshes the status through CheckStream.
 */
#include "files/file.h"

#include "base/log.h"
#include "files/byte_order.h"

#include <algorithm>
#include <new>

namespace {

// Reverses bytes 0 to 7 in place and leaves bytes 8 to 15 alone, so applying it twice restores the
// block.
void ReverseFirstHalf(VXBlock16& block) {
    std::reverse(block.bytes, block.bytes + 8);
}

void LogRefusedString(int32_t length) {
    Log("Error Loading String. Unable to Allocated Memory. (Len: %d)", length);
}

} // namespace

template <typename T> T VXFile::ReadScalar() {
    uint8_t bytes[sizeof(T)] = {};
    // Under Partial the missing bytes stay zero, so a 4-byte read that gets only a first byte of 1
    // yields 1. Under Refused it yields kVXShortRead converted to T, such as 3.0f for a float.
    if (ReadBytes(sizeof(T), bytes) != sizeof(T) && shortReads == ShortReads::Refused) {
        return static_cast<T>(kVXShortRead);
    }
    return VXLoadLE<T>(bytes);
}

template <typename T> uint32_t VXFile::WriteScalar(T value) {
    uint8_t bytes[sizeof(T)];
    VXStoreLE<T>(value, bytes);
    return WriteBytes(sizeof(T), bytes);
}

int8_t VXFile::ReadS8() {
    return ReadScalar<int8_t>();
}
int16_t VXFile::ReadS16() {
    return ReadScalar<int16_t>();
}
int32_t VXFile::ReadS32() {
    return ReadScalar<int32_t>();
}
uint8_t VXFile::ReadU8() {
    return ReadScalar<uint8_t>();
}
uint16_t VXFile::ReadU16() {
    return ReadScalar<uint16_t>();
}
uint32_t VXFile::ReadU32() {
    return ReadScalar<uint32_t>();
}
float VXFile::ReadFloat() {
    return ReadScalar<float>();
}
double VXFile::ReadDouble() {
    return ReadScalar<double>();
}

uint32_t VXFile::WriteS8(int8_t value) {
    return WriteScalar(value);
}
uint32_t VXFile::WriteS16(int16_t value) {
    return WriteScalar(value);
}
uint32_t VXFile::WriteS32(int32_t value) {
    return WriteScalar(value);
}
uint32_t VXFile::WriteU8(uint8_t value) {
    return WriteScalar(value);
}
uint32_t VXFile::WriteU16(uint16_t value) {
    return WriteScalar(value);
}
uint32_t VXFile::WriteU32(uint32_t value) {
    return WriteScalar(value);
}
uint32_t VXFile::WriteFloat(float value) {
    return WriteScalar(value);
}
uint32_t VXFile::WriteDouble(double value) {
    return WriteScalar(value);
}

VXBlock16 VXFile::ReadBlock16() {
    VXBlock16 block;
    ReadBytes(sizeof(block.bytes), block.bytes);
    return block;
}

uint32_t VXFile::WriteBlock16(const VXBlock16& value) {
    return WriteBytes(sizeof(value.bytes), value.bytes);
}

std::string VXFile::ReadString() {
    uint8_t lengthBytes[4] = {};
    if (ReadBytes(sizeof(lengthBytes), lengthBytes) != sizeof(lengthBytes) &&
        shortReads == ShortReads::Refused) {
        return {};
    }
    const int32_t length = VXLoadLE<int32_t>(lengthBytes);
    // The length comes from the stream: it must fit in the bytes that are left, or the string is refused.
    const uint32_t here = Tell();
    const uint32_t size = GetSize();
    // here > size keeps size - here from wrapping, and a negative length becomes a huge unsigned
    // value that is refused. For example, size 100, position 10 and length 95 fail because 95 >
    // 90.
    if (here > size || static_cast<uint32_t>(length) > size - here) {
        if (shortReads == ShortReads::Partial) LogRefusedString(length);
        return {};
    }
    // Read in pieces so a stream that delivers less than its size never makes us allocate more than that.
    std::string result;
    try {
        char piece[4096] = {};
        uint32_t left = static_cast<uint32_t>(length);
        // A length of 10000 is read as 4096, 4096 and 1808; any piece that falls short throws away
        // everything read so far.
        while (left > 0) {
            const uint32_t want = std::min<uint32_t>(left, sizeof(piece));
            if (ReadBytes(want, piece) != want) return {};
            result.append(piece, want);
            left -= want;
        }
    } catch (const std::bad_alloc&) {
        LogRefusedString(length);
        return {};
    }
    return result;
}

uint32_t VXFile::WriteString(const std::string& value) {
    const uint32_t length = static_cast<uint32_t>(value.size());
    const uint32_t written = WriteU32(length);
    // The result sums the prefix and body bytes, so an empty string answers 4 when its prefix is
    // written, and a short write shows as a smaller total.
    return written + WriteBytes(length, value.data());
}

VXFileLE::VXFileLE(std::FILE* stream) : VXFile(ShortReads::Partial), stream(stream) {
    status = stream ? VXFILE_OK : VXFILE_FAILED;
}

bool VXFileLE::CheckStream() {
    status = stream ? VXFILE_OK : VXFILE_FAILED;
    return stream != nullptr;
}

bool VXFileLE::Seek(VXSeekOrigin origin, int32_t offset) {
    if (!CheckStream()) return false;
    int whence = 0;
    switch (origin) {
    case VXSeekOrigin::Start:
        whence = SEEK_SET;
        break;
    case VXSeekOrigin::Current:
        whence = SEEK_CUR;
        break;
    case VXSeekOrigin::End:
        whence = SEEK_END;
        break;
    default:
        return false;
    }
    return std::fseek(stream, offset, whence) == 0;
}

uint32_t VXFileLE::Tell() {
    if (!CheckStream()) return 0;
    long here = std::ftell(stream);
    return here < 0 ? 0 : static_cast<uint32_t>(here);
}

uint32_t VXFileLE::GetSize() {
    if (!CheckStream()) return 0;
    long here = std::ftell(stream);
    // Measures the size by seeking to the end and then back to the saved position; if the end
    // cannot be reached it answers 0 without having moved.
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint32_t>(end);
}

bool VXFileLE::IsEOF() {
    // feof turns true only after a read has tried to go past the end, not when the position merely
    // reaches it.
    return CheckStream() && std::feof(stream) != 0;
}

uint32_t VXFileLE::ReadBytes(uint32_t count, void* dest) {
    if (!CheckStream()) return 0;
    if (!dest || count == 0) return 0;
    return static_cast<uint32_t>(std::fread(dest, 1, count, stream));
}

uint32_t VXFileLE::WriteBytes(uint32_t count, const void* src) {
    if (!CheckStream()) return 0;
    if (!src || count == 0) return 0;
    return static_cast<uint32_t>(std::fwrite(src, 1, count, stream));
}

std::string VXFileLE::ReadLine() {
    std::string line;
    if (!CheckStream()) return line; // without a stream IsEOF never turns true
    bool sawCR = false;
    bool sawLF = false;
    for (;;) {
        // Under Partial, ReadU8 gives 0 when nothing arrives, and IsEOF is checked after the read,
        // so the attempt that hits the end adds nothing to the line.
        uint8_t byte = ReadU8();
        if (IsEOF()) return line;
        // For the bytes a, b, CR, LF, c the line "ab" is returned, and the step back leaves c to
        // be read next; LF LF gives one empty line per LF.
        bool isCR = byte == 13;
        bool isLF = byte == 10;
        // At most one CR and one LF end a line; anything else after them starts the next one.
        if ((isCR && sawCR) || (isLF && sawLF) || (!isCR && !isLF && (sawCR || sawLF))) {
            // Stepping back over the byte just read cannot fail.
            (void)Seek(VXSeekOrigin::Current, -1);
            return line;
        }
        if (isCR) {
            sawCR = true;
        } else if (isLF) {
            sawLF = true;
        } else {
            line.push_back(static_cast<char>(byte));
        }
    }
}

VXBlock16 VXFileBE::ReadBlock16() {
    VXBlock16 block = VXFileLE::ReadBlock16();
    ReverseFirstHalf(block);
    return block;
}

uint32_t VXFileBE::WriteBlock16(const VXBlock16& value) {
    // Reverses a copy, so the caller's block is left as it was.
    VXBlock16 block = value;
    ReverseFirstHalf(block);
    return VXFileLE::WriteBlock16(block);
}
