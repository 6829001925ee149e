#pragma once
// The portable software mixer behind the SDL and headless sound managers. It keeps the decoded sounds and
// the voices playing them, and mixes every playing voice into interleaved stereo 16-bit frames at the
// device rate. Levels are attenuations in hundredths of a decibel, -10000 being silence, the scale the
// sound interface takes them in. All state is guarded by one mutex because the audio device mixes
// on its own thread while the game thread changes voices.

#include "sound/wave_reader.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

// Attenuation in hundredths of a decibel (0 = full level, -10000 = silence) of an effective volume.
int32_t VXVolumeToAttenuation(float effectiveVolume);
// Stereo position in hundredths of a decibel: negative attenuates the right channel, positive the left.
int32_t VXPanToAttenuation(float pan);
// Linear amplitude factor of an attenuation; exactly 0 at -10000 and below.
float VXAttenuationToGain(int32_t hundredthsOfDecibel);

struct VXMixerVoice {
    int32_t soundId = -1;
    uint64_t position = 0;      // in source frames, 32.32 fixed point
    uint64_t savedPosition = 0; // where PlayVoice resumes; kept by PauseVoice
    uint32_t frequency = 0;     // source frames per second; the sound's own rate at creation
    float volume = 1.0f;        // 0 ... 1
    float fadeRate = 0.0f;      // volume per time unit; 0 when not fading
    int32_t attenuation = 0;    // applied level, hundredths of a decibel
    int32_t pan = 0;            // applied stereo position, hundredths of a decibel
    bool paused = true;         // from creation until played
    bool loop = false;
    bool playing = false; // the "buffer status": set by play, cleared by pause and at the end of the sound
};

class VXMixer {
public:
    // Frequencies a voice may be set to; the range sound devices commonly accept.
    static constexpr uint32_t kMinFrequency = 100;
    static constexpr uint32_t kMaxFrequency = 200000;

    explicit VXMixer(uint32_t deviceRate);
    VXMixer(const VXMixer&) = delete;
    VXMixer& operator=(const VXMixer&) = delete;

    // The device may come back at another rate after it was lost; ignored for 0.
    void SetDeviceRate(uint32_t rate);
    uint32_t GetDeviceRate() const;

    // Takes the sound and returns its id (counting from 0).
    int32_t AddSound(VXWaveSound sound);
    // Releases every voice of the sound, then the sound; false for an unknown id.
    bool FreeSound(int32_t soundId);
    // A new paused voice at volume 1.0 and the sound's rate; false for an unknown sound.
    // `effectiveMaster` is the master volume, or 0 while sound is off.
    bool CreateVoice(int32_t soundId, bool loop, float effectiveMaster, int32_t* voiceId);

    // Voice operations: an unknown voice id is ignored and the answer is still true.
    bool SetVoiceVolume(int32_t voiceId, float volume, float effectiveMaster);
    bool SetVoicePan(int32_t voiceId, float pan);
    bool SetVoiceFrequency(int32_t voiceId, float hertz);
    bool StopVoice(int32_t voiceId);
    bool StopAllVoices();
    bool PlayVoice(int32_t voiceId);
    bool PauseVoice(int32_t voiceId);
    bool FadeInVoice(int32_t voiceId, float duration);
    bool FadeOutVoice(int32_t voiceId, float duration);
    bool FadeOutAll(float duration);
    bool IsVoicePlaying(int32_t voiceId);

    // Releases finished voices, advances fades by `elapsed` (the unit of the fade durations) and applies
    // every voice's level.
    void Update(float elapsed, float effectiveMaster);

    // Mixes `frames` interleaved stereo frames into `out`, replacing its contents.
    void Mix(int16_t* out, uint32_t frames);

    size_t GetSoundCount();
    size_t GetVoiceCount();
    // A copy of the voice's state; false for an unknown id.
    bool GetVoice(int32_t voiceId, VXMixerVoice* voice);

private:
    struct Sound {
        VXWaveSound wave;
        uint32_t frameCount = 0;
    };

    void StartVoice(VXMixerVoice& voice);
    void MixVoice(VXMixerVoice& voice, const Sound& sound, uint32_t frames);

    mutable std::mutex mutex;
    uint32_t deviceRate;                    // output frames per second, never 0
    std::map<int32_t, Sound> sounds;        // owned decoded samples by sound id
    std::map<int32_t, VXMixerVoice> voices; // by voice id; ordered so Update walks them in id order
    int32_t nextSoundId = 0;
    int32_t nextVoiceId = 0;
    std::vector<int32_t> accumulator; // scratch for Mix, grown once to the device's buffer size
};
