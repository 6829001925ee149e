#include "files/file.h"

#include "base/log.h"
#include "files/byte_order.h"

#include <algorithm>
#include <new>

namespace {

template <typename T> T ReadScalar(std::FILE* stream) {
    uint8_t bytes[sizeof(T)] = {}; // a short read at the end of the file yields 0
    (void)std::fread(bytes, 1, sizeof(T), stream);
    return VXLoadLE<T>(bytes);
}

template <typename T> uint32_t WriteScalar(std::FILE* stream, T value) {
    uint8_t bytes[sizeof(T)];
    VXStoreLE<T>(value, bytes);
    return static_cast<uint32_t>(std::fwrite(bytes, 1, sizeof(T), stream));
}

void ReverseFirstHalf(VXBlock16& block) {
    std::reverse(block.bytes, block.bytes + 8);
}

} // namespace

VXFileLE::VXFileLE(std::FILE* stream) : stream(stream) {
    status = stream ? VXFILE_OK : VXFILE_FAILED;
}

bool VXFileLE::CheckStream() {
    status = stream ? VXFILE_OK : VXFILE_FAILED;
    return stream != nullptr;
}

bool VXFileLE::Seek(int32_t origin, int32_t offset) {
    if (!CheckStream()) return false;
    int whence = 0;
    switch (origin) {
    case 0:
        whence = SEEK_SET;
        break;
    case 1:
        whence = SEEK_CUR;
        break;
    case 2:
        whence = SEEK_END;
        break;
    default:
        return true;
    }
    return std::fseek(stream, offset, whence) != 0;
}

uint32_t VXFileLE::GetSize() {
    if (!CheckStream()) return 0;
    long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint32_t>(end);
}

int8_t VXFileLE::ReadS8() {
    return CheckStream() ? ReadScalar<int8_t>(stream) : 0;
}
int16_t VXFileLE::ReadS16() {
    return CheckStream() ? ReadScalar<int16_t>(stream) : 0;
}
int32_t VXFileLE::ReadS32() {
    return CheckStream() ? ReadScalar<int32_t>(stream) : 0;
}
uint8_t VXFileLE::ReadU8() {
    return CheckStream() ? ReadScalar<uint8_t>(stream) : 0;
}
uint16_t VXFileLE::ReadU16() {
    return CheckStream() ? ReadScalar<uint16_t>(stream) : 0;
}
uint32_t VXFileLE::ReadU32() {
    return CheckStream() ? ReadScalar<uint32_t>(stream) : 0;
}
float VXFileLE::ReadFloat() {
    return CheckStream() ? ReadScalar<float>(stream) : 0.0f;
}
double VXFileLE::ReadDouble() {
    return CheckStream() ? ReadScalar<double>(stream) : 0.0;
}

std::string VXFileLE::ReadString() {
    if (!CheckStream()) return {};
    int32_t length = ReadS32();
    // The length comes from the file: it must fit in the bytes that are left, or the string is refused.
    bool fits = length >= 0;
    long here = std::ftell(stream);
    if (fits && here >= 0 && std::fseek(stream, 0, SEEK_END) == 0) {
        long end = std::ftell(stream);
        std::fseek(stream, here, SEEK_SET);
        fits = end >= here && static_cast<long>(length) <= end - here;
    }
    if (!fits) {
        Log("Error Loading String. Unable to Allocated Memory. (Len: %d)", length);
        return {};
    }
    // Read in pieces so even a stream of unknown size never makes us allocate more than it delivers.
    std::string result;
    try {
        char piece[4096];
        uint32_t left = static_cast<uint32_t>(length);
        while (left > 0) {
            size_t want = std::min<uint32_t>(left, sizeof(piece));
            size_t got = std::fread(piece, 1, want, stream);
            result.append(piece, got);
            if (got < want) return {};
            left -= static_cast<uint32_t>(got);
        }
    } catch (const std::bad_alloc&) {
        Log("Error Loading String. Unable to Allocated Memory. (Len: %d)", length);
        return {};
    }
    return result;
}

VXBlock16 VXFileLE::ReadBlock16() {
    VXBlock16 block;
    if (CheckStream()) (void)std::fread(block.bytes, 1, sizeof(block.bytes), stream);
    return block;
}

uint32_t VXFileLE::ReadBytes(uint32_t count, void* dest) {
    if (!CheckStream()) return 0;
    if (!dest || count == 0) return 0;
    return static_cast<uint32_t>(std::fread(dest, 1, count, stream));
}

uint32_t VXFileLE::WriteS8(int8_t value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}
uint32_t VXFileLE::WriteS16(int16_t value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}
uint32_t VXFileLE::WriteS32(int32_t value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}
uint32_t VXFileLE::WriteU8(uint8_t value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}
uint32_t VXFileLE::WriteU16(uint16_t value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}
uint32_t VXFileLE::WriteU32(uint32_t value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}
uint32_t VXFileLE::WriteFloat(float value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}
uint32_t VXFileLE::WriteDouble(double value) {
    return CheckStream() ? WriteScalar(stream, value) : 0;
}

uint32_t VXFileLE::WriteString(const std::string& value) {
    if (!CheckStream()) return 0;
    uint32_t length = static_cast<uint32_t>(value.size());
    uint32_t written = WriteU32(length);
    return written + WriteBytes(length, value.data());
}

uint32_t VXFileLE::WriteBlock16(const VXBlock16& value) {
    if (!CheckStream()) return 0;
    return static_cast<uint32_t>(std::fwrite(value.bytes, 1, sizeof(value.bytes), stream));
}

uint32_t VXFileLE::WriteBytes(uint32_t count, const void* src) {
    if (!CheckStream()) return 0;
    if (!src || count == 0) return 0;
    return static_cast<uint32_t>(std::fwrite(src, 1, count, stream));
}

uint32_t VXFileLE::Tell() {
    if (!CheckStream()) return 0;
    long here = std::ftell(stream);
    return here < 0 ? 0 : static_cast<uint32_t>(here);
}

bool VXFileLE::IsEOF() {
    return CheckStream() && std::feof(stream) != 0;
}

std::string VXFileLE::ReadLine() {
    std::string line;
    if (!CheckStream()) return line; // without a stream IsEOF never turns true
    bool sawCR = false;
    bool sawLF = false;
    for (;;) {
        uint8_t byte = ReadU8();
        if (IsEOF()) return line;
        bool isCR = byte == 13;
        bool isLF = byte == 10;
        // At most one CR and one LF end a line; anything else after them starts the next one.
        if ((isCR && sawCR) || (isLF && sawLF) || (!isCR && !isLF && (sawCR || sawLF))) {
            Seek(1, -1);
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
    VXBlock16 block = value;
    ReverseFirstHalf(block);
    return VXFileLE::WriteBlock16(block);
}
