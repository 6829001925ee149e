/*
 * Parses a RIFF WAVE file chunk by chunk through BoundedReader, which refuses any read or skip
 * longer than the bytes between the file's position and its size. VXReadWave checks the 12-byte
 * RIFF/WAVE header, then walks chunks while the RIFF size leaves bytes, keeping the last "fmt "
 * chunk seen and stopping at the first non-empty "data" chunk. After checking the format it reads
 * only the whole frames that both the chunk and the file hold, into a vector that is then moved
 * into the sound.
 */
#include "sound/wave_reader.h"

#include "files/byte_order.h"
#include "files/file.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace {

// Bounds every read and skip by the file's real size.
class BoundedReader {
public:
    explicit BoundedReader(VXFile& file) : file(file), size(file.GetSize()) {}

    // A position at or past the size gives 0 rather than a wrapped unsigned difference.
    uint32_t BytesLeft() {
        const uint32_t position = file.Tell();
        return position < size ? size - position : 0;
    }

    bool Read(uint8_t* dest, uint32_t count) {
        if (count > BytesLeft()) return false;
        // A zero count never touches the file; a short read answers false.
        return count == 0 || file.ReadBytes(count, dest) == count;
    }

    bool Skip(uint64_t count) {
        if (count == 0) return true;
        const uint32_t left = BytesLeft();
        if (count > left) return false;
        // A buffer refuses to seek onto its very end relative to the position, but not from the end.
        if (count == left) return file.Seek(VXSeekOrigin::End, 0);
        // left may be as large as a uint32_t allows, but Seek takes an int32_t offset, so larger
        // skips are refused.
        if (count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        return file.Seek(VXSeekOrigin::Current, static_cast<int32_t>(count));
    }

private:
    VXFile& file;
    uint32_t size;
};

// The fixed fields of a format chunk; any bytes past them are skipped.
constexpr uint32_t kFormatBytes = 16;

bool HasId(const uint8_t* bytes, const char* id) {
    // Compares exactly four bytes, so the id needs no terminator in the file.
    return std::memcmp(bytes, id, 4) == 0;
}

// Offsets follow the little-endian fmt layout: tag 0, channels 2, rate 4, byte rate 8, block align
// 12, bits 14.
VXWaveFormat ParseFormat(const uint8_t* bytes) {
    VXWaveFormat format;
    format.formatTag = VXLoadLE<uint16_t>(bytes);
    format.channels = VXLoadLE<uint16_t>(bytes + 2);
    format.samplesPerSecond = VXLoadLE<uint32_t>(bytes + 4);
    format.averageBytesPerSecond = VXLoadLE<uint32_t>(bytes + 8);
    format.blockAlign = VXLoadLE<uint16_t>(bytes + 12);
    format.bitsPerSample = VXLoadLE<uint16_t>(bytes + 14);
    return format;
}

} // namespace

VXWaveResult VXReadWave(VXFile& file, VXWaveSound& sound) {
    // Reset first so that every early return leaves the sound empty.
    sound = VXWaveSound{};
    BoundedReader reader(file);

    uint8_t header[12];
    if (!reader.Read(header, sizeof(header))) return VXWaveResult::NotWave;
    if (!HasId(header, "RIFF") || !HasId(header + 8, "WAVE")) return VXWaveResult::NotWave;
    const uint32_t riffSize = VXLoadLE<uint32_t>(header + 4);
    // Signed 64-bit so that subtracting oversized chunk sizes goes negative instead of wrapping;
    // an odd RIFF size counts its pad byte, e.g. 37 gives 38.
    int64_t remaining = static_cast<int64_t>(riffSize) + (riffSize & 1u);

    VXWaveFormat format;
    bool haveFormat = false;
    uint32_t dataSize = 0;
    bool haveData = false;
    while (remaining >= 1) {
        uint8_t chunk[8];
        if (!reader.Read(chunk, sizeof(chunk))) return VXWaveResult::Truncated;
        const uint32_t chunkSize = VXLoadLE<uint32_t>(chunk + 4);
        // Chunks are padded to an even length; the pad byte is not counted in the size.
        const uint64_t paddedSize = static_cast<uint64_t>(chunkSize) + (chunkSize & 1u);
        // Charged before the chunk is handled, so a chunk that claims more than the RIFF size ends
        // the loop after this pass.
        remaining -= static_cast<int64_t>(8 + paddedSize);

        if (HasId(chunk, "fmt ")) {
            if (chunkSize < kFormatBytes) return VXWaveResult::BadFormatChunk;
            uint8_t formatBytes[kFormatBytes];
            if (!reader.Read(formatBytes, kFormatBytes)) return VXWaveResult::Truncated;
            format = ParseFormat(formatBytes);
            // A later "fmt " chunk before the data overwrites an earlier one.
            haveFormat = true;
            // paddedSize is at least 16 here; for example, a chunk size of 18 skips the 2
            // extension bytes and 19 skips 4 including the pad.
            if (!reader.Skip(paddedSize - kFormatBytes)) return VXWaveResult::Truncated;
        } else if (HasId(chunk, "data") && chunkSize >= 1) {
            // Samples without a format before them cannot be interpreted.
            if (!haveFormat) return VXWaveResult::NoData;
            dataSize = chunkSize;
            haveData = true;
            // The break leaves the reader on the first sample byte.
            break;
        } else if (!reader.Skip(paddedSize)) {
            return VXWaveResult::Truncated;
        }
    }
    if (!haveData) return VXWaveResult::NoData;
    if (format.formatTag != 1) return VXWaveResult::NotPcm;
    if ((format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.samplesPerSecond == 0) {
        return VXWaveResult::UnsupportedFormat;
    }

    // A "data" chunk longer than the file keeps the whole frames that are really there; the pad byte of
    // an odd-sized chunk is not a sample.
    const uint32_t frameBytes = format.GetFrameBytes();
    uint32_t available = dataSize < reader.BytesLeft() ? dataSize : reader.BytesLeft();
    // frameBytes is 1, 2 or 4 after the format checks, never 0; e.g. 1001 bytes of 16-bit stereo
    // keep 1000, 250 frames.
    available -= available % frameBytes;
    if (available == 0) return VXWaveResult::NoData;

    std::vector<uint8_t> samples;
    try {
        // The size is bounded by the bytes left in the file, so a lying chunk size cannot request
        // more.
        samples.resize(available);
    } catch (const std::bad_alloc&) {
        return VXWaveResult::OutOfMemory;
    }
    if (!reader.Read(samples.data(), available)) return VXWaveResult::Truncated;
    sound.format = format;
    sound.samples = std::move(samples);
    return VXWaveResult::Ok;
}
