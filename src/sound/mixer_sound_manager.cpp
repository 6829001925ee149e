/*
 * Forwards each sound operation to the owned VXMixer, but only once Create has succeeded, and, for
 * the calls that start or shape playback, only while sound is on. Create asks the derived back end
 * to open its device through OpenDevice and marks the manager initialised only when that works.
 * Calls that set levels pass GetEffectiveMaster, so with sound off the mixer is handed a master of
 * 0 and stays silent. LoadSound decodes the file with VXReadWave and moves the samples into the
 * mixer; LoadSound and CreateVoice turn any std::exception into the answer false.
 */
#include "sound/mixer_sound_manager.h"

#include "base/log.h"
#include "sound/wave_reader.h"

#include <exception>
#include <utility>

VXMixerSoundManager::VXMixerSoundManager(uint32_t deviceRate) : mixer(deviceRate) {}

bool VXMixerSoundManager::Create() {
    // A repeated Create answers false but leaves initialised set, so the manager keeps working.
    if (initialised) return false;
    // initialised is set only after OpenDevice succeeds, so a failed open leaves every operation
    // answering false and a later Create may try again.
    if (!OpenDevice()) return false;
    initialised = true;
    return true;
}

bool VXMixerSoundManager::Update(float elapsed) {
    if (!initialised) return false;
    mixer.Update(elapsed, GetEffectiveMaster());
    return true;
}

bool VXMixerSoundManager::LoadSound(VXFile* file, int32_t* soundId) {
    if (!initialised || file == nullptr) return false;
    VXWaveSound sound;
    const VXWaveResult result = VXReadWave(*file, sound);
    // Only an allocation failure is logged; every other read failure answers false quietly.
    if (result == VXWaveResult::OutOfMemory) {
        // The sample block is this mixer's sound buffer.
        Log(std::string("Failed to create Sound Buffer\n"));
        return false;
    }
    if (result != VXWaveResult::Ok) return false;
    try {
        const int32_t id = mixer.AddSound(std::move(sound));
        // soundId may be null: the sound is still added, but the caller never learns its id.
        if (soundId != nullptr) *soundId = id;
        return true;
    } catch (const std::exception&) {
        Log(std::string("Failed to create Sound Buffer\n"));
        return false;
    }
}

bool VXMixerSoundManager::FreeSound(int32_t soundId) {
    if (!initialised) return false;
    return mixer.FreeSound(soundId);
}

bool VXMixerSoundManager::CreateVoice(int32_t soundId, int32_t* voiceId, bool loop) {
    if (!initialised || soundOff) return false;
    try {
        return mixer.CreateVoice(soundId, loop, GetEffectiveMaster(), voiceId);
    } catch (const std::exception&) {
        return false;
    }
}

// Not refused while sound is off: the volume is stored and the effective master of 0 keeps the
// voice silent.
bool VXMixerSoundManager::SetVoiceVolume(int32_t voiceId, float volume) {
    if (!initialised) return false;
    return mixer.SetVoiceVolume(voiceId, volume, GetEffectiveMaster());
}

bool VXMixerSoundManager::SetVoicePan(int32_t voiceId, float pan) {
    if (!initialised || soundOff) return false;
    // With reverse stereo a pan of 0.5 reaches the mixer as -0.5.
    return mixer.SetVoicePan(voiceId, reverseStereo ? -pan : pan);
}

bool VXMixerSoundManager::SetVoiceFrequency(int32_t voiceId, float hertz) {
    if (!initialised || soundOff) return false;
    return mixer.SetVoiceFrequency(voiceId, hertz);
}

bool VXMixerSoundManager::StopVoice(int32_t voiceId) {
    if (!initialised) return false;
    return mixer.StopVoice(voiceId);
}

bool VXMixerSoundManager::StopAllVoices() {
    if (!initialised) return false;
    return mixer.StopAllVoices();
}

bool VXMixerSoundManager::PlayVoice(int32_t voiceId) {
    if (!initialised || soundOff) return false;
    return mixer.PlayVoice(voiceId);
}

bool VXMixerSoundManager::PauseVoice(int32_t voiceId) {
    if (!initialised) return false;
    return mixer.PauseVoice(voiceId);
}

bool VXMixerSoundManager::FadeInVoice(int32_t voiceId, float duration) {
    if (!initialised || soundOff) return false;
    return mixer.FadeInVoice(voiceId, duration);
}

bool VXMixerSoundManager::FadeOutVoice(int32_t voiceId, float duration) {
    if (!initialised) return false;
    return mixer.FadeOutVoice(voiceId, duration);
}

bool VXMixerSoundManager::FadeOutAll(float duration) {
    if (!initialised) return false;
    return mixer.FadeOutAll(duration);
}

bool VXMixerSoundManager::IsVoicePlaying(int32_t voiceId) {
    // Before Create this answers false without asking the mixer.
    return initialised && mixer.IsVoicePlaying(voiceId);
}
