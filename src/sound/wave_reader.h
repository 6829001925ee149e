#pragma once
// Reads a RIFF WAVE file into decoded PCM: 8-bit unsigned or 16-bit signed samples, mono or stereo, at any
// rate. Every length in the file is checked against the bytes actually present, so a corrupt or truncated
// file is refused (or, for a short "data" chunk, clipped to the whole frames present) and never causes a
// large allocation or a read past its end.

#include <cstdint>
#include <vector>

class VXFile;

struct VXWaveFormat {
    uint16_t formatTag = 0; // 1 = PCM, the only one accepted
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0; // as stored; not trusted
    uint16_t blockAlign = 0;            // as stored; not trusted, see GetFrameBytes
    uint16_t bitsPerSample = 0;

    // Bytes of one frame (one sample of every channel), from channels and bits alone.
    uint32_t GetFrameBytes() const { return static_cast<uint32_t>(channels) * (bitsPerSample / 8u); }
};

struct VXWaveSound {
    VXWaveFormat format;
    std::vector<uint8_t> samples; // interleaved, little-endian, a whole number of frames, never empty

    uint32_t GetFrameCount() const {
        const uint32_t frameBytes = format.GetFrameBytes();
        return frameBytes == 0 ? 0 : static_cast<uint32_t>(samples.size() / frameBytes);
    }
};

enum class VXWaveResult {
    Ok,
    NotWave,           // no "RIFF" ... "WAVE" header
    Truncated,         // a chunk header or the format ran past the end of the file
    BadFormatChunk,    // a "fmt " chunk shorter than 16 bytes
    NoData,            // no format before the first non-empty "data" chunk, or no whole frame in it
    NotPcm,            // format tag other than 1
    UnsupportedFormat, // PCM, but not 8/16-bit mono/stereo at a non-zero rate
    OutOfMemory,
};

// Reads from the file's current position. On success fills `sound`; otherwise leaves it empty.
VXWaveResult VXReadWave(VXFile& file, VXWaveSound& sound);
