// Sounds and music, synthesised: additive bell and pad tones under envelopes, filtered noise, and a calm
// looping piece. Everything is mixed in floats and normalised so that nothing clips.

#include "assets.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kEffectRate = 22050;
constexpr uint32_t kMusicRate = 22050;

float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// A struck glass or bell: partials at the given ratios, each decaying faster the higher it is.
void AddBell(std::vector<float>& out, uint32_t rate, float start, float hz, float amplitude, float decay) {
    static const float kRatios[] = {1.0f, 2.0f, 2.76f, 5.40f};
    static const float kLevels[] = {1.0f, 0.32f, 0.16f, 0.05f};
    const size_t first = static_cast<size_t>(start * rate);
    const size_t length = static_cast<size_t>(decay * 6.0f * rate);
    for (size_t i = 0; i < length && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float attack = std::min(1.0f, t / 0.004f); // a soft strike, no click
        float v = 0.0f;
        for (int p = 0; p < 4; ++p) {
            const float f = hz * kRatios[p];
            if (f > rate * 0.45f) continue;
            v += kLevels[p] * std::sin(2.0f * kPi * f * t) * std::exp(-t / (decay / (1.0f + p * 0.8f)));
        }
        out[first + i] += amplitude * attack * v;
    }
}

// A slow pad note: detuned sines with a soft octave, a long attack and release.
void AddPad(std::vector<float>& out, uint32_t rate, float start, float length, float hz, float amplitude) {
    const float attack = 1.4f, release = 1.8f;
    const size_t first = static_cast<size_t>(start * rate);
    const size_t count = static_cast<size_t>((length + release) * rate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float env = std::min(1.0f, t / attack);
        if (t > length) env *= std::max(0.0f, 1.0f - (t - length) / release);
        env = env * env * (3.0f - 2.0f * env); // smooth ends
        const float shimmer = 1.0f + 0.15f * std::sin(2.0f * kPi * 0.23f * t);
        const float v = std::sin(2.0f * kPi * hz * 0.997f * t) + std::sin(2.0f * kPi * hz * 1.003f * t) +
                        0.25f * shimmer * std::sin(2.0f * kPi * hz * 2.0f * t);
        out[first + i] += amplitude * env * v;
    }
}

// looped: the filter first runs over the whole sound once, so its state at the start is the one it has
// at the end and a looping sound has no seam.
void LowPass(std::vector<float>& samples, uint32_t rate, float cutoffHz, bool looped = false) {
    const float k = 1.0f - std::exp(-2.0f * kPi * cutoffHz / rate);
    float state = 0.0f;
    if (looped)
        for (float s : samples) state += k * (s - state);
    for (float& s : samples) {
        state += k * (s - state);
        s = state;
    }
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalise(std::vector<float>& samples, float target) {
    const float peak = Peak(samples);
    if (peak <= 0.0f) return;
    for (float& s : samples) s *= target / peak;
}

std::vector<uint8_t> To16Bit(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

// 8-bit unsigned with triangular dither, so quiet passages hiss gently instead of buzzing.
std::vector<uint8_t> To8Bit(const std::vector<float>& samples, uint64_t seed) {
    Rng rng(seed);
    std::vector<uint8_t> out;
    out.reserve(samples.size());
    for (float s : samples) {
        const float dither = (rng.Unit() - rng.Unit()) * 0.5f;
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 127.0f + dither);
        out.push_back(static_cast<uint8_t>(std::clamp(128L + v, 1L, 255L)));
    }
    return out;
}

void FadeEdges(std::vector<float>& samples, uint32_t rate, float seconds) {
    const size_t n = std::min(samples.size(), static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / n;
}

std::vector<float> HoverSound() {
    std::vector<float> s(static_cast<size_t>(0.35f * kEffectRate), 0.0f);
    AddBell(s, kEffectRate, 0.0f, MidiToHz(96), 0.5f, 0.05f); // C7, barely there
    AddBell(s, kEffectRate, 0.0f, MidiToHz(103), 0.2f, 0.035f);
    LowPass(s, kEffectRate, 6000.0f);
    Normalise(s, 0.22f);
    FadeEdges(s, kEffectRate, 0.02f);
    return s;
}

std::vector<float> ClickSound() {
    std::vector<float> s(static_cast<size_t>(0.6f * kEffectRate), 0.0f);
    AddBell(s, kEffectRate, 0.0f, MidiToHz(88), 0.6f, 0.09f); // E6 then B6: a small rising chime
    AddBell(s, kEffectRate, 0.045f, MidiToHz(95), 0.45f, 0.11f);
    LowPass(s, kEffectRate, 7000.0f);
    Normalise(s, 0.42f);
    FadeEdges(s, kEffectRate, 0.03f);
    return s;
}

std::vector<float> PressSound() {
    std::vector<float> s(static_cast<size_t>(0.25f * kEffectRate), 0.0f);
    Rng rng(0x7E55A21E);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kEffectRate;
        const float hz = 330.0f + 200.0f * std::exp(-t / 0.015f); // a soft knock on stone
        phase += 2.0f * kPi * hz / kEffectRate;
        const float attack = std::min(1.0f, t / 0.002f);
        s[i] = attack * std::sin(phase) * std::exp(-t / 0.04f) +
               0.25f * (rng.Unit() * 2.0f - 1.0f) * std::exp(-t / 0.006f);
    }
    LowPass(s, kEffectRate, 2500.0f);
    AddBell(s, kEffectRate, 0.0f, MidiToHz(84), 0.12f, 0.05f);
    Normalise(s, 0.45f);
    FadeEdges(s, kEffectRate, 0.03f);
    return s;
}

// The forest hymn: four chords of four seconds, played twice (32 s), pads under a slow bell melody in
// D minor pentatonic. Notes that ring past the end are folded back to the start, so the loop is seamless.
std::vector<float> ForestHymn() {
    const float beat = 1.0f;
    const int beatsPerChord = 4;
    const int chords[4][3] = {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}; // Dm, Bb, F, C
    const int bass[4] = {38, 34, 41, 36};
    const int scale[] = {62, 65, 67, 69, 72, 74, 77, 79, 81}; // D F G A C over two octaves
    const int scaleSize = static_cast<int>(sizeof(scale) / sizeof(scale[0]));
    const float loopSeconds = 2.0f * 4.0f * beatsPerChord * beat;
    const size_t loopLength = static_cast<size_t>(loopSeconds * kMusicRate);
    std::vector<float> mix(loopLength + 6 * kMusicRate, 0.0f);

    Rng rng(0xF0E57);
    int position = 3; // A4
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < 4; ++c) {
            const float start = (pass * 4 + c) * beatsPerChord * beat;
            const float length = beatsPerChord * beat;
            for (int n = 0; n < 3; ++n)
                AddPad(mix, kMusicRate, start, length, MidiToHz(chords[c][n] + 12.0f), 0.05f);
            AddPad(mix, kMusicRate, start, length, MidiToHz(static_cast<float>(bass[c])), 0.06f);
            // The melody: a note on most beats, sometimes a passing half beat, moving by small steps.
            for (int b = 0; b < beatsPerChord; ++b) {
                if (b == 3 && c % 2 == 1) continue; // breathe at the end of each phrase
                const float at = start + b * beat;
                position = std::clamp(position + rng.Below(5) - 2, 0, scaleSize - 1);
                AddBell(mix, kMusicRate, at, MidiToHz(static_cast<float>(scale[position])), 0.16f, 0.55f);
                if (rng.Below(4) == 0) {
                    const int passing = std::clamp(position + (rng.Below(2) ? 1 : -1), 0, scaleSize - 1);
                    AddBell(mix, kMusicRate, at + beat * 0.5f, MidiToHz(static_cast<float>(scale[passing])),
                            0.1f, 0.45f);
                }
            }
            // A high sparkle now and then, an octave above the chord's third.
            if (c == 1 || c == 3)
                AddBell(mix, kMusicRate, start + 2.5f * beat, MidiToHz(chords[c][1] + 36.0f), 0.04f, 0.8f);
        }
    }
    std::vector<float> loop(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(loopLength));
    for (size_t i = loopLength; i < mix.size(); ++i) loop[(i - loopLength) % loopLength] += mix[i];
    LowPass(loop, kMusicRate, 5000.0f, true);
    Normalise(loop, 0.66f); // -3.6 dBFS, leaving room for the 8-bit dither
    return loop;
}

} // namespace

bool WriteSounds(DataSet& set) {
    return set.WriteWave("Resources/sounds/gui_hover.wav", 1, kEffectRate, 16, To16Bit(HoverSound())) &&
           set.WriteWave("Resources/sounds/gui_click.wav", 1, kEffectRate, 16, To16Bit(ClickSound())) &&
           set.WriteWave("Resources/sounds/gui_press.wav", 1, kEffectRate, 16, To16Bit(PressSound())) &&
           set.WriteWave("Resources/sounds/foresthymn_mono8bit.wav", 1, kMusicRate, 8,
                         To8Bit(ForestHymn(), 0x4D55534943ull));
}

} // namespace assets
