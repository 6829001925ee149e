#pragma once
// The headless sound manager: the software mixer without a device. Create always succeeds, and Render
// mixes on demand into memory, so tests and the headless game can look at the samples.

#include "sound/mixer_sound_manager.h"

#include <cstdint>
#include <vector>

class VXMemorySoundManager : public VXMixerSoundManager {
public:
    explicit VXMemorySoundManager(uint32_t deviceRate = 44100) : VXMixerSoundManager(deviceRate) {}

    // Mixes the next `frames` frames: interleaved stereo, left first.
    std::vector<int16_t> Render(uint32_t frames);

protected:
    bool OpenDevice() override { return true; }
};
