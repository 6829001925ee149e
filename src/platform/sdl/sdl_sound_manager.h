#pragma once
// The SDL sound back end: one SDL audio device (stereo, signed 16-bit, 48000 or 44100 Hz, 1024-frame
// buffer) whose callback runs the software mixer. Implements VXSoundManager through VXMixerSoundManager;
// adds OnAudioDeviceRemoved for the event pump. A lost device is replaced by the default one at once, and
// while no device is open Update tries again about once a second.

#include "sound/mixer_sound_manager.h"

#include <cstdint>

class VXSDLSoundManager : public VXMixerSoundManager {
public:
    VXSDLSoundManager();
    ~VXSDLSoundManager() override;

    bool Update(float elapsed) override;

    // The event pump passes on SDL_AUDIODEVICEREMOVED for output devices (event.adevice.which). When it
    // names our device, the default device is opened in its place. True when a device is open afterwards.
    bool OnAudioDeviceRemoved(uint32_t deviceId);

    // The open SDL audio device, 0 while none is open.
    uint32_t GetDeviceId() const { return device; }

protected:
    bool OpenDevice() override;

private:
    static void AudioCallback(void* userdata, uint8_t* stream, int length);
    bool OpenAudio();
    void CloseAudio();

    uint32_t device = 0;             // SDL_AudioDeviceID; 0 while closed
    bool audioSubsystem = false;     // this object holds a reference on SDL's audio subsystem
    float sinceReopenAttempt = 0.0f; // milliseconds since the last attempt while no device is open
};
