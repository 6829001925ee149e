/*
 * Implements VXBuffer's memory block. Reads and seeks stay inside the allocated bytes. Writes
 * first call MakeRoom, which grows the block through Grow in whole 1024-byte steps before the
 * copy. Status turns failed whenever memory cannot be had, and back to ok after a successful write
 * or Allocate.
 */
#include "files/buffer.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kGrowStep = 1024;

} // namespace

bool VXBuffer::MakeRoom(uint32_t count) {
    uint64_t needed = static_cast<uint64_t>(position) + count;
    if (needed > size) {
        // One grow by the whole number of steps the write needs, so large writes are not quadratic.
        uint64_t steps = (needed - size + kGrowStep - 1) / kGrowStep;
        // With position 1000, size 1024 and count 100, needed is 1100, steps is (76 + 1023) / 1024
        // = 1, and the block grows to 2048 bytes.
        uint64_t extra = steps * kGrowStep;
        if (size + extra > UINT32_MAX) {
            status = VXFILE_FAILED;
            return false;
        }
        Grow(static_cast<uint32_t>(extra));
    }
    // Grow answers the old size when it cannot allocate, so the need is checked again here; this
    // also catches a block that is still null.
    if (!data || needed > size) {
        status = VXFILE_FAILED;
        return false;
    }
    return true;
}

bool VXBuffer::Seek(VXSeekOrigin origin, int32_t offset) {
    int64_t from = 0;
    // On an empty block last is -1, so Start and Current seeks always fail there, and only End
    // with offset 0 succeeds.
    int64_t last = static_cast<int64_t>(size) - 1;
    switch (origin) {
    case VXSeekOrigin::Start:
        break;
    case VXSeekOrigin::Current:
        from = position;
        break;
    case VXSeekOrigin::End:
        from = size;
        last = size; // the end itself is a valid place, reached from the end
        break;
    default:
        return false;
    }
    const int64_t target = from + offset;
    // Never outside the block, so a later write can never try to grow it to reach a wild position.
    if (target < 0 || target > last) return false;
    position = static_cast<uint32_t>(target);
    return true;
}

uint32_t VXBuffer::ReadBytes(uint32_t count, void* dest) {
    if (count == 0 || !dest) return 0;
    // Widened to 64 bits so position + count cannot wrap past the size check.
    if (static_cast<uint64_t>(position) + count > size) return kVXShortRead;
    std::memcpy(dest, data.get() + position, count);
    position += count;
    return count;
}

uint32_t VXBuffer::WriteBytes(uint32_t count, const void* src) {
    if (count == 0) return 0;
    if (!src) return kVXShortRead;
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
    // The old block is freed first, so a failure leaves an empty buffer; at least one byte is
    // allocated, so a zero-size request still yields a non-null block.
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
    // Zeroes the bytes but keeps the size and the position.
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
