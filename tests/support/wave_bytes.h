#pragma once
// Builders for WAVE files in memory and for sounds fed straight into the mixer.

#include "files/buffer.h"
#include "sound/wave_reader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sound_test {

// Little-endian byte writer for hand-made RIFF files.
class Bytes {
public:
    Bytes& Id(const char* id) {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(id[i]));
        return *this;
    }
    Bytes& U16(uint16_t value) {
        for (int i = 0; i < 2; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& bytes) {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& Fill(size_t count, uint8_t value) {
        data.insert(data.end(), count, value);
        return *this;
    }
    // The 16 bytes of a format chunk body.
    Bytes& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
        const uint16_t block = static_cast<uint16_t>(channels * (bits / 8));
        return U16(tag).U16(channels).U32(rate).U32(rate * block).U16(block).U16(bits);
    }

    std::vector<uint8_t> data;
};

// "RIFF", size, "WAVE" in front of the chunks; the size is the real one unless given.
inline std::vector<uint8_t> Riff(const Bytes& chunks, int64_t riffSize = -1) {
    Bytes file;
    file.Id("RIFF").U32(riffSize < 0 ? static_cast<uint32_t>(chunks.data.size() + 4)
                                     : static_cast<uint32_t>(riffSize));
    file.Id("WAVE").Raw(chunks.data);
    return file.data;
}

// A plain PCM file: "fmt " then "data" holding `samples` (with a pad byte when odd).
inline std::vector<uint8_t> PcmWave(uint16_t channels, uint16_t bits, uint32_t rate,
                                    const std::vector<uint8_t>& samples, uint16_t tag = 1) {
    Bytes chunks;
    chunks.Id("fmt ").U32(16).Format(tag, channels, rate, bits);
    chunks.Id("data").U32(static_cast<uint32_t>(samples.size())).Raw(samples);
    if (samples.size() % 2 != 0) chunks.Fill(1, 0);
    return Riff(chunks);
}

inline std::unique_ptr<VXBuffer> BufferOf(const std::vector<uint8_t>& bytes) {
    auto buffer = std::make_unique<VXBuffer>();
    if (buffer->Allocate(static_cast<uint32_t>(bytes.size()), 0) && !bytes.empty())
        std::memcpy(buffer->GetData(), bytes.data(), bytes.size());
    return buffer;
}

// 16-bit samples as little-endian bytes.
inline std::vector<uint8_t> Samples16(const std::vector<int16_t>& values) {
    Bytes bytes;
    for (int16_t value : values) bytes.U16(static_cast<uint16_t>(value));
    return bytes.data;
}

// A decoded 16-bit sound of `frames` frames, every sample `value`.
inline VXWaveSound ConstantSound(uint32_t frames, int16_t value, uint16_t channels = 1,
                                 uint32_t rate = 44100) {
    VXWaveSound sound;
    sound.format.formatTag = 1;
    sound.format.channels = channels;
    sound.format.samplesPerSecond = rate;
    sound.format.bitsPerSample = 16;
    sound.format.blockAlign = static_cast<uint16_t>(channels * 2);
    sound.format.averageBytesPerSecond = rate * sound.format.blockAlign;
    sound.samples = Samples16(std::vector<int16_t>(static_cast<size_t>(frames) * channels, value));
    return sound;
}

} // namespace sound_test
