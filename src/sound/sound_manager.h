#pragma once
// The engine's sound interface: sounds are loaded once from PCM WAVE files; each playback is a voice with
// its own volume, pan, frequency, position and fade. Operations answer false before Create succeeded.
// VXMixerSoundManager implements it on the portable software mixer (the SDL and headless back ends derive
// from it); VXNullSoundManager plays nothing.

#include <cstdint>

class VXFile;

class VXSoundManager {
public:
    virtual ~VXSoundManager() = default;
    virtual bool Create() = 0;
    virtual bool Update(float elapsed) = 0; // advances fades, releases finished voices
    virtual void SetSoundEnabled(bool enabled) { soundOff = !enabled; }
    virtual void SetReverseStereo(bool reverse) { reverseStereo = reverse; }
    virtual void SetMasterVolume(float volume) {
        masterVolume = volume <= 0.01f ? 0.01f : (volume > 1.0f ? 1.0f : volume);
    }
    virtual void SetAuxEnabled(bool enabled) { auxOff = !enabled; }
    virtual bool LoadSound(VXFile* file, int32_t* soundId) = 0;
    virtual bool FreeSound(int32_t soundId) = 0;
    virtual bool CreateVoice(int32_t soundId, int32_t* voiceId, bool loop) = 0;
    virtual bool SetVoiceVolume(int32_t voiceId, float volume) = 0;
    virtual bool SetVoicePan(int32_t voiceId, float pan) = 0;
    virtual bool SetVoiceFrequency(int32_t voiceId, float hertz) = 0;
    virtual bool StopVoice(int32_t voiceId) = 0;
    virtual bool StopAllVoices() = 0;
    virtual bool PlayVoice(int32_t voiceId) = 0;
    virtual bool PauseVoice(int32_t voiceId) = 0;
    virtual bool FadeInVoice(int32_t voiceId, float duration) = 0;
    virtual bool FadeOutVoice(int32_t voiceId, float duration) = 0;
    virtual bool FadeOutAll(float duration) = 0;
    virtual bool IsVoicePlaying(int32_t voiceId) = 0;
    virtual int32_t SetWindow(void* window) {
        (void)window;
        return 1;
    }

    bool IsSoundEnabled() const { return !soundOff; }
    bool IsReverseStereo() const { return reverseStereo; }
    float GetMasterVolume() const { return masterVolume; }

protected:
    bool soundOff = false;      // silences and refuses playback
    bool reverseStereo = false; // pan values are negated
    bool auxOff = false;        // recorded only
    float masterVolume = 1.0f;  // 0.01 ... 1.0
};

// A sound manager without a device: every request fails quietly, so the game runs silent.
class VXNullSoundManager : public VXSoundManager {
public:
    bool Create() override { return false; }
    bool Update(float) override { return false; }
    bool LoadSound(VXFile*, int32_t*) override { return false; }
    bool FreeSound(int32_t) override { return false; }
    bool CreateVoice(int32_t, int32_t*, bool) override { return false; }
    bool SetVoiceVolume(int32_t, float) override { return false; }
    bool SetVoicePan(int32_t, float) override { return false; }
    bool SetVoiceFrequency(int32_t, float) override { return false; }
    bool StopVoice(int32_t) override { return false; }
    bool StopAllVoices() override { return false; }
    bool PlayVoice(int32_t) override { return false; }
    bool PauseVoice(int32_t) override { return false; }
    bool FadeInVoice(int32_t, float) override { return false; }
    bool FadeOutVoice(int32_t, float) override { return false; }
    bool FadeOutAll(float) override { return false; }
    bool IsVoicePlaying(int32_t) override { return false; }
};
