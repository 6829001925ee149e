// Feeds arbitrary bytes to the WAVE reader and plays whatever it accepts through the mixer.
#include "files/buffer.h"
#include "sound/mixer.h"
#include "sound/wave_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    VXBuffer buffer;
    if (size > 0) {
        if (!buffer.Allocate(static_cast<uint32_t>(size), 0)) return 0;
        std::memcpy(buffer.GetData(), data, size);
    }
    VXWaveSound sound;
    if (VXReadWave(buffer, sound) != VXWaveResult::Ok) {
        if (!sound.samples.empty()) std::abort();
        return 0;
    }
    // What is accepted must be playable: whole frames, never more bytes than the input held.
    const uint32_t frameBytes = sound.format.GetFrameBytes();
    if (frameBytes == 0 || sound.samples.empty() || sound.samples.size() % frameBytes != 0 ||
        sound.samples.size() > size) {
        std::abort();
    }
    VXMixer mixer(44100);
    const int32_t soundId = mixer.AddSound(std::move(sound));
    int32_t voiceId = -1;
    if (!mixer.CreateVoice(soundId, true, 1.0f, &voiceId)) std::abort();
    mixer.SetVoicePan(voiceId, size % 2 == 0 ? -0.5f : 0.5f);
    mixer.SetVoiceFrequency(voiceId, static_cast<float>(size * 97 % 200000));
    mixer.PlayVoice(voiceId);
    int16_t out[512];
    for (int block = 0; block < 4; ++block) {
        mixer.Mix(out, 256);
        mixer.Update(10.0f, 1.0f);
    }
    return 0;
}
