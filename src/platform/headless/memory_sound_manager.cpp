/*
 * Mixes into a zeroed buffer of frames times two samples.
 */
#include "platform/headless/memory_sound_manager.h"

std::vector<int16_t> VXMemorySoundManager::Render(uint32_t frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    mixer.Mix(samples.data(), frames);
    return samples;
}
