/*
 * Plays the mixer's output through an SDL audio device. OpenDevice starts SDL audio once and opens
 * the device, after which SDL's audio thread calls AudioCallback to fill each buffer from the
 * mixer. While no device is open, Update retries every second. OnAudioDeviceRemoved, called by the
 * event pump, closes and reopens the device at once.
 */
#include "platform/sdl/sdl_sound_manager.h"

#include "base/log.h"

#include <SDL.h>

namespace {

constexpr int kPreferredRate = 48000;
constexpr int kFallbackRate = 44100;
constexpr Uint16 kBufferFrames = 1024;
constexpr float kReopenInterval = 1000.0f; // milliseconds

} // namespace

VXSDLSoundManager::VXSDLSoundManager() : VXMixerSoundManager(kPreferredRate) {}

VXSDLSoundManager::~VXSDLSoundManager() {
    // The callback must be gone before the mixer it uses is destroyed.
    CloseAudio();
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool VXSDLSoundManager::OpenDevice() {
    if (!audioSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            VXReportProblem(std::string("No sound: SDL audio cannot start (") + SDL_GetError() +
                            "); the game plays silent");
            return false;
        }
        audioSubsystem = true;
    }
    if (OpenAudio()) return true;
    VXReportProblem(std::string("No sound: the audio device cannot be opened (") + SDL_GetError() +
                    "); the game plays silent");
    return false;
}

bool VXSDLSoundManager::OpenAudio() {
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &VXSDLSoundManager::AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Format and channel count may not change, so only the rate can differ from what was asked.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device != 0 && obtained.freq != kPreferredRate && obtained.freq != kFallbackRate) {
        // Anything else would be an odd rate for the device; let SDL convert from 44100 instead.
        SDL_CloseAudioDevice(device);
        wanted.freq = kFallbackRate;
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        // Opened with no changes allowed, SDL converts to the wanted spec, so the mixer runs at
        // 44100 whatever the device uses.
        obtained.freq = kFallbackRate;
    }
    if (device == 0) return false; // the caller says so
    mixer.SetDeviceRate(static_cast<uint32_t>(obtained.freq));
    sinceReopenAttempt = 0.0f;
    // SDL opens devices paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void VXSDLSoundManager::CloseAudio() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
}

bool VXSDLSoundManager::Update(float elapsed) {
    if (initialised && device == 0) {
        // Negative elapsed time counts as zero, so it never pushes a retry further away.
        sinceReopenAttempt += elapsed > 0.0f ? elapsed : 0.0f;
        if (sinceReopenAttempt >= kReopenInterval) {
            sinceReopenAttempt = 0.0f;
            if (!OpenAudio()) Log("Unable to open the audio device: %s", SDL_GetError());
        }
    }
    return VXMixerSoundManager::Update(elapsed);
}

bool VXSDLSoundManager::OnAudioDeviceRemoved(uint32_t deviceId) {
    // An event for another device changes nothing and answers whether a device is still open.
    if (device == 0 || deviceId != device) return device != 0;
    CloseAudio();
    if (OpenAudio()) return true;
    Log("Unable to open the audio device: %s", SDL_GetError());
    return false;
}

void VXSDLSoundManager::AudioCallback(void* userdata, uint8_t* stream, int length) {
    auto* manager = static_cast<VXSDLSoundManager*>(userdata);
    // Two 16-bit channels make 4 bytes per frame: a 4096-byte buffer is 1024 frames.
    const int frames = length / static_cast<int>(2 * sizeof(int16_t));
    // SDL hands out buffers aligned for its sample format, S16 here.
    manager->mixer.Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(frames));
}
