#pragma once
// The sound manager on the portable software mixer; the SDL and headless back ends derive from it and
// only open their device. Implements every operation of VXSoundManager:
// - Create opens the device once (OpenDevice); everything but the settings answers false before that.
// - LoadSound reads PCM WAVE (8/16-bit, mono/stereo); CreateVoice, SetVoicePan, SetVoiceFrequency,
//   PlayVoice and FadeInVoice answer false while sound is off.
// - Unknown voice ids are ignored with the answer true (IsVoicePlaying answers false); unknown sound ids
//   make FreeSound and CreateVoice answer false.

#include "sound/mixer.h"
#include "sound/sound_manager.h"

#include <cstdint>

class VXMixerSoundManager : public VXSoundManager {
public:
    explicit VXMixerSoundManager(uint32_t deviceRate);
    VXMixerSoundManager(const VXMixerSoundManager&) = delete;
    VXMixerSoundManager& operator=(const VXMixerSoundManager&) = delete;

    bool Create() override;
    bool Update(float elapsed) override;
    bool LoadSound(VXFile* file, int32_t* soundId) override;
    bool FreeSound(int32_t soundId) override;
    bool CreateVoice(int32_t soundId, int32_t* voiceId, bool loop) override;
    bool SetVoiceVolume(int32_t voiceId, float volume) override;
    bool SetVoicePan(int32_t voiceId, float pan) override;
    bool SetVoiceFrequency(int32_t voiceId, float hertz) override;
    bool StopVoice(int32_t voiceId) override;
    bool StopAllVoices() override;
    bool PlayVoice(int32_t voiceId) override;
    bool PauseVoice(int32_t voiceId) override;
    bool FadeInVoice(int32_t voiceId, float duration) override;
    bool FadeOutVoice(int32_t voiceId, float duration) override;
    bool FadeOutAll(float duration) override;
    bool IsVoicePlaying(int32_t voiceId) override;

    bool IsCreated() const { return initialised; }
    VXMixer& GetMixer() { return mixer; }

protected:
    // Opens the output device; called once by the first Create.
    virtual bool OpenDevice() = 0;
    // The master volume as the mixer applies it: 0 while sound is off.
    float GetEffectiveMaster() const { return soundOff ? 0.0f : masterVolume; }

    VXMixer mixer;
    bool initialised = false; // set by the first successful Create
};
