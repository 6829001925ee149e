#include "files/buffer.h"

#include "files/byte_order.h"

#include <cstring>
#include <new>

namespace {

// Answered by every read that does not fit.
constexpr uint32_t kShortRead = 3;
constexpr uint32_t kGrowStep = 1024;

} // namespace

template <typename T> T VXBuffer::ReadScalar() {
    if (static_cast<uint64_t>(position) + sizeof(T) > size) return static_cast<T>(kShortRead);
    T value = VXLoadLE<T>(data.get() + position);
    position += sizeof(T);
    return value;
}

template <typename T> uint32_t VXBuffer::WriteScalar(T value) {
    if (!MakeRoom(sizeof(T))) return 0;
    VXStoreLE<T>(value, data.get() + position);
    position += sizeof(T);
    status = VXFILE_OK;
    return sizeof(T);
}

bool VXBuffer::MakeRoom(uint32_t count) {
    uint64_t needed = static_cast<uint64_t>(position) + count;
    if (needed > size) {
        // One grow by the whole number of steps the write needs, so large writes are not quadratic.
        uint64_t steps = (needed - size + kGrowStep - 1) / kGrowStep;
        uint64_t extra = steps * kGrowStep;
        if (size + extra > UINT32_MAX) {
            status = VXFILE_FAILED;
            return false;
        }
        Grow(static_cast<uint32_t>(extra));
    }
    if (!data || needed > size) {
        status = VXFILE_FAILED;
        return false;
    }
    return true;
}

bool VXBuffer::Seek(int32_t origin, int32_t offset) {
    int64_t target = 0;
    switch (origin) {
    case 1:
        target = static_cast<int64_t>(position) + offset;
        if (target < 0 || target >= size) return false;
        break;
    case 2:
        // The end itself is a valid place; before the start or beyond the end is refused, so a later
        // write can never try to grow the block to reach a wild position.
        target = static_cast<int64_t>(size) - offset;
        if (target < 0 || target > size) return false;
        break;
    default:
        target = offset;
        if (target < 0 || target >= size) return false;
        break;
    }
    position = static_cast<uint32_t>(target);
    return true;
}

int8_t VXBuffer::ReadS8() {
    return ReadScalar<int8_t>();
}
int16_t VXBuffer::ReadS16() {
    return ReadScalar<int16_t>();
}
int32_t VXBuffer::ReadS32() {
    return ReadScalar<int32_t>();
}
uint8_t VXBuffer::ReadU8() {
    return ReadScalar<uint8_t>();
}
uint16_t VXBuffer::ReadU16() {
    return ReadScalar<uint16_t>();
}
uint32_t VXBuffer::ReadU32() {
    return ReadScalar<uint32_t>();
}

float VXBuffer::ReadFloat() {
    return ReadScalar<float>();
}
double VXBuffer::ReadDouble() {
    return ReadScalar<double>();
}

std::string VXBuffer::ReadString() {
    // A missing length or one running past the block is refused rather than trusted.
    if (static_cast<uint64_t>(position) + 4 > size) return {};
    uint32_t length = ReadU32();
    if (length > size - position) return {};
    std::string result(reinterpret_cast<const char*>(data.get() + position), length);
    position += length;
    return result;
}

VXBlock16 VXBuffer::ReadBlock16() {
    return VXBlock16{};
}

uint32_t VXBuffer::ReadBytes(uint32_t count, void* dest) {
    if (count == 0 || !dest) return 0;
    if (static_cast<uint64_t>(position) + count > size) return kShortRead;
    std::memcpy(dest, data.get() + position, count);
    position += count;
    return count;
}

uint32_t VXBuffer::WriteS8(int8_t value) {
    return WriteScalar(value);
}
uint32_t VXBuffer::WriteS16(int16_t value) {
    return WriteScalar(value);
}
uint32_t VXBuffer::WriteS32(int32_t value) {
    return WriteScalar(value);
}
uint32_t VXBuffer::WriteU8(uint8_t value) {
    return WriteScalar(value);
}
uint32_t VXBuffer::WriteU16(uint16_t value) {
    return WriteScalar(value);
}
uint32_t VXBuffer::WriteU32(uint32_t value) {
    return WriteScalar(value);
}
uint32_t VXBuffer::WriteFloat(float value) {
    return WriteScalar(value);
}
uint32_t VXBuffer::WriteDouble(double value) {
    return WriteScalar(value);
}

uint32_t VXBuffer::WriteString(const std::string& value) {
    uint32_t length = static_cast<uint32_t>(value.size());
    uint32_t written = WriteU32(length);
    return written + WriteBytes(length, value.data());
}

uint32_t VXBuffer::WriteBlock16(const VXBlock16& value) {
    (void)value;
    return 0;
}

uint32_t VXBuffer::WriteBytes(uint32_t count, const void* src) {
    if (count == 0) return 0;
    if (!src) return kShortRead;
    if (!MakeRoom(count)) return 0;
    std::memcpy(data.get() + position, src, count);
    position += count;
    status = VXFILE_OK;
    return count;
}

bool VXBuffer::Allocate(uint32_t newSize, uint8_t fillByte) {
    data.reset();
    size = 0;
    position = 0;
    data.reset(new (std::nothrow) uint8_t[newSize == 0 ? 1 : newSize]);
    if (!data) {
        status = VXFILE_FAILED;
        return false;
    }
    std::memset(data.get(), fillByte, newSize);
    size = newSize;
    status = VXFILE_OK;
    return true;
}

void VXBuffer::Clear() {
    if (data) std::memset(data.get(), 0, size);
}

uint32_t VXBuffer::Grow(uint32_t extraBytes) {
    uint64_t newSize = static_cast<uint64_t>(size) + extraBytes;
    if (newSize > UINT32_MAX) return size;
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[newSize == 0 ? 1 : newSize]);
    if (!grown) return size;
    if (data) std::memcpy(grown.get(), data.get(), size);
    data = std::move(grown);
    size = static_cast<uint32_t>(newSize);
    return size;
}

int32_t VXBuffer::Find(const std::string& text) {
    if (position == 0 || !data) return -1;
    for (uint64_t k = 0; k < position; ++k) {
        if (k + text.size() >= size) return -1;
        if (std::memcmp(data.get() + k, text.data(), text.size()) == 0) return static_cast<int32_t>(k);
    }
    return -1;
}

uint32_t VXBuffer::Checksum() const {
    uint32_t sum = 0;
    if (data) {
        for (uint32_t i = 0; i < size; ++i) sum += data[i];
    }
    return sum;
}
