// The menu door's sounds: stone grinding in its bronze runners, a muffled landing when it closes and a
// soft bronze chime as it starts to rise. Low and rounded, mixed in floats and normalised, never clipping.

#include "assets.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kRate = 22050;

// Brown-ish rumble: white noise through two one-pole low passes, with a slow wobble of the grinding.
void AddRumble(std::vector<float>& out, float start, float length, float amplitude, float fadeIn,
               float fadeOut, uint64_t seed) {
    Rng rng(seed);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    const float k1 = 1.0f - std::exp(-2.0f * kPi * 260.0f / kRate);
    const float k2 = 1.0f - std::exp(-2.0f * kPi * 120.0f / kRate);
    float a = 0.0f, b = 0.0f;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        a += k1 * ((rng.Unit() * 2.0f - 1.0f) - a);
        b += k2 * (a - b);
        float env = std::min({1.0f, t / fadeIn, (length - t) / fadeOut});
        env = std::max(0.0f, env);
        const float wobble =
            0.75f + 0.25f * std::sin(2.0f * kPi * 7.0f * t + 2.0f * std::sin(2.0f * kPi * 1.3f * t));
        out[first + i] += amplitude * env * wobble * b;
    }
}

// A heavy landing: a low sine falling in pitch under a quick decay, with a puff of noise.
void AddThud(std::vector<float>& out, float start, float amplitude, uint64_t seed) {
    Rng rng(seed);
    const size_t first = static_cast<size_t>(start * kRate);
    float phase = 0.0f, noise = 0.0f;
    const float k = 1.0f - std::exp(-2.0f * kPi * 400.0f / kRate);
    for (size_t i = 0; first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 48.0f + 40.0f * std::exp(-t / 0.05f);
        phase += 2.0f * kPi * hz / kRate;
        noise += k * ((rng.Unit() * 2.0f - 1.0f) - noise);
        const float attack = std::min(1.0f, t / 0.003f);
        out[first + i] += amplitude * attack *
                          (std::sin(phase) * std::exp(-t / 0.22f) + 0.6f * noise * std::exp(-t / 0.06f));
    }
}

// A struck bronze plate: inharmonic partials, each dying away faster the higher it is.
void AddChime(std::vector<float>& out, float start, float hz, float amplitude, float decay) {
    static const float kRatios[] = {1.0f, 2.32f, 4.25f, 6.63f};
    static const float kLevels[] = {1.0f, 0.45f, 0.2f, 0.08f};
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = 0; first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.005f);
        float v = 0.0f;
        for (int p = 0; p < 4; ++p)
            v += kLevels[p] * std::sin(2.0f * kPi * hz * kRatios[p] * t) * std::exp(-t * (1.0f + p) / decay);
        out[first + i] += amplitude * attack * v;
    }
}

void Finish(std::vector<float>& samples, float peak) {
    float most = 0.0f;
    for (float s : samples) most = std::max(most, std::fabs(s));
    if (most > 0.0f)
        for (float& s : samples) s *= peak / most;
    // A short fade at the end, so the last sample meets silence.
    const size_t n = std::min(samples.size(), static_cast<size_t>(0.03f * kRate));
    for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / n;
}

std::vector<uint8_t> To16Bit(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (float s : samples) {
        const auto v =
            static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

// The door comes down in about 0.65 s at the game's tick: grinding that grows, then the landing.
std::vector<float> CloseDoorSound() {
    std::vector<float> s(static_cast<size_t>(1.5f * kRate), 0.0f);
    AddRumble(s, 0.0f, 0.7f, 1.0f, 0.35f, 0.05f, 0xD0C105Eu);
    AddThud(s, 0.64f, 0.9f, 0xD0C1A5Du);
    AddChime(s, 0.64f, 110.0f, 0.12f, 0.5f); // the bronze sill rings faintly
    Finish(s, 0.5f);
    return s;
}

// Rising takes about 1.8 s: a soft chime as the lock lets go, then a long even grind fading away.
std::vector<float> OpenDoorSound() {
    std::vector<float> s(static_cast<size_t>(2.4f * kRate), 0.0f);
    AddChime(s, 0.0f, 392.0f, 0.18f, 0.6f);
    AddChime(s, 0.08f, 587.3f, 0.1f, 0.5f);
    AddRumble(s, 0.1f, 2.2f, 0.8f, 0.5f, 0.9f, 0x0BE7D00Au);
    Finish(s, 0.45f);
    return s;
}

} // namespace

bool WritePlayWidgetSounds(DataSet& set) {
    return set.WriteWave("Resources/sounds/door_close.wav", 1, kRate, 16, To16Bit(CloseDoorSound())) &&
           set.WriteWave("Resources/sounds/door_open.wav", 1, kRate, 16, To16Bit(OpenDoorSound()));
}

} // namespace assets
