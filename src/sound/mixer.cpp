/*
 * Mixes wave sounds into interleaved 16-bit stereo output in software. Sounds and voices live in
 * two id-keyed maps, and one mutex guards them and the accumulator. The control calls change a
 * voice's volume, pan, frequency and play state. Update advances fades and removes finished
 * voices. Mix resamples each playing voice into a 32-bit accumulator and saturates the result to
 * 16 bits. Volumes are kept as attenuations in hundredths of a decibel, from -10000 to 0, and are
 * turned back into linear gains only when mixing.
 */
#include "sound/mixer.h"

#include "files/byte_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

// This is the attenuation treated as silence; VXVolumeToAttenuation never goes below it.
constexpr int32_t kSilence = -10000;
// Headroom of the accumulator: far above any 16-bit sum that can still be told apart after saturation,
// far below the point where adding one more voice could overflow.
constexpr int32_t kAccumulatorLimit = 1 << 30;
// Volumes this close to the end of a fade count as arrived: float steps rarely sum to exactly 0 or 1, and
// the difference is far below the quietest audible level (0.1 maps to silence).
constexpr float kFadeTolerance = 1e-4f;
// A fade of no length (or a nonsensical one) completes at the next Update that has any time in it.
constexpr float kShortestFade = 1e-3f;

float ClampUnit(float value, float low) {
    // Values below low become low and values above 1 become 1, so ClampUnit(0.05f, 0.1f) is 0.1.
    if (!(value >= low)) return low; // NaN lands here too
    return value > 1.0f ? 1.0f : value;
}

float FadeDuration(float duration) {
    return duration > kShortestFade ? duration : kShortestFade;
}

int32_t NextId(int32_t id) {
    // Ids wrap from INT32_MAX to 0 instead of overflowing; callers then skip ids still in use.
    return id == std::numeric_limits<int32_t>::max() ? 0 : id + 1;
}

} // namespace

int32_t VXVolumeToAttenuation(float effectiveVolume) {
    // Float arithmetic on purpose: log10f(0.1f) is exactly -1, so the floor is exactly -10000.
    const float volume = ClampUnit(effectiveVolume, 0.1f);
    return static_cast<int32_t>(std::log10(volume) * 10000.0f);
}

int32_t VXPanToAttenuation(float pan) {
    // Negative pans give negative values, which quiet the right side, and positive pans give
    // positive values, which quiet the left (see MixVoice). At the centre the scale gives 1.1 *
    // 0.909, about 0.9999, which truncates to 0. Pan -1 clamps to 0.1 and gives -10000, pan 1
    // gives +10000, and pan -0.5 gives log10(0.5454) * 10000, about -2633.
    if (std::isnan(pan)) pan = 0.0f;
    if (pan < 0.0f) {
        const float level = ClampUnit((pan + 1.0f + 0.1f) * 0.909f, 0.1f);
        return static_cast<int32_t>(std::log10(level) * 10000.0f);
    }
    const float level = ClampUnit(((1.0f - pan) + 0.1f) * 0.909f, 0.1f);
    return static_cast<int32_t>(std::log10(level) * -10000.0f);
}

float VXAttenuationToGain(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kSilence) return 0.0f;
    if (hundredthsOfDecibel >= 0) return 1.0f;
    // Dividing hundredths of a decibel by 2000 gives the amplitude ratio, so -2000 becomes 0.1 and
    // -3010 about 0.031.
    return std::pow(10.0f, static_cast<float>(hundredthsOfDecibel) / 2000.0f);
}

// A rate of 0 would divide by zero in MixVoice, so the constructor falls back to 44100 and
// SetDeviceRate ignores 0.
VXMixer::VXMixer(uint32_t deviceRate) : deviceRate(deviceRate == 0 ? 44100 : deviceRate) {}

void VXMixer::SetDeviceRate(uint32_t rate) {
    std::lock_guard lock(mutex);
    if (rate != 0) deviceRate = rate;
}

uint32_t VXMixer::GetDeviceRate() const {
    std::lock_guard lock(mutex);
    return deviceRate;
}

int32_t VXMixer::AddSound(VXWaveSound sound) {
    std::lock_guard lock(mutex);
    while (sounds.count(nextSoundId) != 0) nextSoundId = NextId(nextSoundId);
    const int32_t id = nextSoundId;
    nextSoundId = NextId(nextSoundId);
    Sound& stored = sounds[id];
    // The frame count is read before the move, because sound is moved-from afterwards.
    stored.frameCount = sound.GetFrameCount();
    stored.wave = std::move(sound);
    return id;
}

bool VXMixer::FreeSound(int32_t soundId) {
    std::lock_guard lock(mutex);
    auto found = sounds.find(soundId);
    if (found == sounds.end()) return false;
    // The sound's voices are removed first, so no voice outlives the samples it reads.
    std::erase_if(voices, [soundId](const auto& entry) { return entry.second.soundId == soundId; });
    sounds.erase(found);
    return true;
}

bool VXMixer::CreateVoice(int32_t soundId, bool loop, float effectiveMaster, int32_t* voiceId) {
    std::lock_guard lock(mutex);
    auto found = sounds.find(soundId);
    if (found == sounds.end()) return false;
    VXMixerVoice voice;
    voice.soundId = soundId;
    // The voice plays at the sound's own rate until SetVoiceFrequency changes it.
    voice.frequency = found->second.wave.format.samplesPerSecond;
    voice.loop = loop;
    voice.attenuation = VXVolumeToAttenuation(voice.volume * effectiveMaster);
    while (voices.count(nextVoiceId) != 0) nextVoiceId = NextId(nextVoiceId);
    const int32_t id = nextVoiceId;
    nextVoiceId = NextId(nextVoiceId);
    voices.emplace(id, voice);
    if (voiceId != nullptr) *voiceId = id;
    return true;
}

bool VXMixer::SetVoiceVolume(int32_t voiceId, float volume, float effectiveMaster) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    // An unknown voice id is not an error: like the other voice calls, this returns true.
    if (found == voices.end()) return true;
    // Volumes below 0.1 become 0.1 here; only a fade takes a voice lower, and Update then removes
    // it.
    found->second.volume = ClampUnit(volume, 0.1f);
    found->second.attenuation = VXVolumeToAttenuation(found->second.volume * effectiveMaster);
    return true;
}

bool VXMixer::SetVoicePan(int32_t voiceId, float pan) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    if (found != voices.end()) found->second.pan = VXPanToAttenuation(pan);
    return true;
}

bool VXMixer::SetVoiceFrequency(int32_t voiceId, float hertz) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    if (found == voices.end() || std::isnan(hertz)) return true;
    // Truncated like a device would take it, and kept in the range where resampling stays meaningful.
    const float limited =
        std::clamp(hertz, static_cast<float>(kMinFrequency), static_cast<float>(kMaxFrequency));
    // For example, 22050.7 Hz becomes 22050.
    found->second.frequency = static_cast<uint32_t>(limited);
    return true;
}

bool VXMixer::StopVoice(int32_t voiceId) {
    std::lock_guard lock(mutex);
    voices.erase(voiceId);
    return true;
}

bool VXMixer::StopAllVoices() {
    std::lock_guard lock(mutex);
    voices.clear();
    return true;
}

void VXMixer::StartVoice(VXMixerVoice& voice) {
    // A voice that ran to its end starts over, as a device buffer does.
    auto found = sounds.find(voice.soundId);
    // position counts frames in 32.32 fixed point, so the end of the sound is frameCount << 32.
    if (found != sounds.end() && voice.position >= (static_cast<uint64_t>(found->second.frameCount) << 32)) {
        voice.position = 0;
    }
    voice.playing = true;
    voice.paused = false;
}

bool VXMixer::PlayVoice(int32_t voiceId) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    if (found == voices.end()) return true;
    // Playback resumes from the position saved by the last PauseVoice.
    found->second.position = found->second.savedPosition;
    StartVoice(found->second);
    return true;
}

bool VXMixer::PauseVoice(int32_t voiceId) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    if (found == voices.end()) return true;
    found->second.savedPosition = found->second.position;
    found->second.playing = false;
    found->second.paused = true;
    return true;
}

bool VXMixer::FadeInVoice(int32_t voiceId, float duration) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    if (found == voices.end()) return true;
    // fadeRate is the change in volume per unit of Update's elapsed time: from volume 0.4 over 2
    // units it is 0.3, reaching 1 after two units of updates. A fade also starts the voice.
    found->second.fadeRate = (1.0f - found->second.volume) / FadeDuration(duration);
    StartVoice(found->second);
    return true;
}

bool VXMixer::FadeOutVoice(int32_t voiceId, float duration) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    if (found == voices.end()) return true;
    // Update removes the voice once its volume falls to kFadeTolerance.
    found->second.fadeRate = (0.0f - found->second.volume) / FadeDuration(duration);
    StartVoice(found->second);
    return true;
}

bool VXMixer::FadeOutAll(float duration) {
    std::lock_guard lock(mutex);
    for (auto& [id, voice] : voices) {
        voice.fadeRate = (0.0f - voice.volume) / FadeDuration(duration);
        StartVoice(voice);
    }
    return true;
}

bool VXMixer::IsVoicePlaying(int32_t voiceId) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    return found != voices.end() && found->second.playing;
}

void VXMixer::Update(float elapsed, float effectiveMaster) {
    // A clock that stalls or jumps back does not run fades backwards.
    if (!std::isfinite(elapsed) || elapsed < 0.0f) elapsed = 0.0f;
    std::lock_guard lock(mutex);
    for (auto it = voices.begin(); it != voices.end();) {
        VXMixerVoice& voice = it->second;
        // Voices that are neither playing nor paused, such as those Mix or MixVoice stopped at
        // their end, are removed here.
        if (!voice.paused && !voice.playing) {
            it = voices.erase(it);
            continue;
        }
        voice.volume += voice.fadeRate * elapsed;
        // A fade-in that lands within kFadeTolerance of 1, or any volume above 1, snaps to full
        // volume and stops fading; a fade-out that reaches 0.0001 or less removes the voice.
        if (voice.volume > 1.0f || (voice.fadeRate > 0.0f && voice.volume >= 1.0f - kFadeTolerance)) {
            voice.volume = 1.0f;
            voice.fadeRate = 0.0f;
        } else if (voice.volume <= kFadeTolerance) {
            it = voices.erase(it);
            continue;
        }
        // The attenuation is recomputed on every update, so a change of master volume reaches each
        // voice within one update.
        voice.attenuation = VXVolumeToAttenuation(voice.volume * effectiveMaster);
        ++it;
    }
}

void VXMixer::Mix(int16_t* out, uint32_t frames) {
    if (out == nullptr || frames == 0) return;
    // There are two samples per frame, left then right.
    const size_t count = static_cast<size_t>(frames) * 2;
    std::lock_guard lock(mutex);
    // The accumulator only grows, so later calls of the same size allocate nothing; if growing
    // fails, the output is silence.
    if (accumulator.size() < count) {
        try {
            accumulator.resize(count);
        } catch (const std::bad_alloc&) {
            std::fill(out, out + count, int16_t{0});
            return;
        }
    }
    std::fill(accumulator.begin(), accumulator.begin() + static_cast<std::ptrdiff_t>(count), 0);
    for (auto& [id, voice] : voices) {
        // A voice whose sound is missing or empty stops here and is removed by the next Update.
        if (voice.paused || !voice.playing) continue;
        auto found = sounds.find(voice.soundId);
        if (found == sounds.end() || found->second.frameCount == 0) {
            voice.playing = false;
            continue;
        }
        MixVoice(voice, found->second, frames);
    }
    for (size_t i = 0; i < count; ++i) {
        // The sum of all voices saturates to the 16-bit range, so 40000 becomes 32767.
        out[i] = static_cast<int16_t>(std::clamp(accumulator[i], -32768, 32767));
    }
}

void VXMixer::MixVoice(VXMixerVoice& voice, const Sound& sound, uint32_t frames) {
    const float level = VXAttenuationToGain(voice.attenuation);
    // A positive pan quiets the left side by gain(-pan) and a negative pan quiets the right side
    // by gain(pan); the other side keeps the full level.
    const float leftGain = level * (voice.pan > 0 ? VXAttenuationToGain(-voice.pan) : 1.0f);
    const float rightGain = level * (voice.pan < 0 ? VXAttenuationToGain(voice.pan) : 1.0f);
    const uint64_t length = static_cast<uint64_t>(sound.frameCount) << 32;
    // step is how far one output frame moves through the source, in 32.32 fixed point: a 22050 Hz
    // voice on a 44100 Hz device gets 2^31, half a source frame per output frame.
    const uint64_t step = (static_cast<uint64_t>(voice.frequency) << 32) / deviceRate;
    const VXWaveFormat& format = sound.wave.format;
    const uint32_t frameBytes = format.GetFrameBytes();
    const uint32_t channelBytes = format.bitsPerSample / 8u;
    const uint8_t* samples = sound.wave.samples.data();

    auto sampleAt = [&](uint32_t frame, uint32_t channel) -> float {
        const uint8_t* at = samples + static_cast<size_t>(frame) * frameBytes + channel * channelBytes;
        // 8-bit samples are unsigned around 128 and scaled by 256 to the 16-bit range, so 255
        // gives 32512 and 0 gives -32768.
        if (channelBytes == 1) return static_cast<float>((static_cast<int32_t>(at[0]) - 128) * 256);
        return static_cast<float>(VXLoadLE<int16_t>(at));
    };

    // A looped voice past its end wraps back into the sound; a one-shot voice stops without
    // mixing.
    if (voice.position >= length) {
        if (!voice.loop) {
            voice.playing = false;
            return;
        }
        voice.position %= length;
    }
    // Mono sounds feed both sides from channel 0.
    const uint32_t rightChannel = format.channels == 2 ? 1 : 0;
    for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t index = static_cast<uint32_t>(voice.position >> 32);
        // At the last frame, a looped voice interpolates toward frame 0 and a one-shot voice holds
        // the last frame.
        const uint32_t next = index + 1 < sound.frameCount ? index + 1 : (voice.loop ? 0 : index);
        // t is the top 24 bits of the fraction over 2^24, so a position halfway between two frames
        // gives 0.5.
        const float t = static_cast<float>(static_cast<uint32_t>(voice.position) >> 8) / 16777216.0f;
        // A voice whose gains are both zero reads no samples.
        if (leftGain > 0.0f || rightGain > 0.0f) {
            const float a = sampleAt(index, 0);
            const float left = a + (sampleAt(next, 0) - a) * t;
            float right = left;
            if (rightChannel != 0) {
                const float b = sampleAt(index, 1);
                right = b + (sampleAt(next, 1) - b) * t;
            }
            int32_t& accLeft = accumulator[2 * static_cast<size_t>(i)];
            int32_t& accRight = accumulator[2 * static_cast<size_t>(i) + 1];
            // Each addition is clamped to ±2^30, so the int32 sum cannot overflow however many
            // voices add to it.
            accLeft = std::clamp(accLeft + static_cast<int32_t>(left * leftGain), -kAccumulatorLimit,
                                 kAccumulatorLimit);
            accRight = std::clamp(accRight + static_cast<int32_t>(right * rightGain), -kAccumulatorLimit,
                                  kAccumulatorLimit);
        }
        // Even a silent voice advances, so it ends on time.
        if (step < length - voice.position) {
            voice.position += step;
        } else if (!voice.loop) {
            voice.playing = false;
            // Pinning position at the end makes StartVoice rewind a later replay to 0.
            voice.position = length;
            return;
        } else {
            // Written so that a huge step near the end cannot overflow.
            voice.position = (step - (length - voice.position)) % length;
        }
    }
}

size_t VXMixer::GetSoundCount() {
    std::lock_guard lock(mutex);
    return sounds.size();
}

size_t VXMixer::GetVoiceCount() {
    std::lock_guard lock(mutex);
    return voices.size();
}

bool VXMixer::GetVoice(int32_t voiceId, VXMixerVoice* voice) {
    std::lock_guard lock(mutex);
    auto found = voices.find(voiceId);
    // The voice's whole state is copied out; the result is false for an unknown id or a null
    // destination.
    if (found == voices.end() || voice == nullptr) return false;
    *voice = found->second;
    return true;
}
