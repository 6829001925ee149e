// The play scene's sounds: stones lifted, placed, flipped and landing, jewels shattering and being caught,
// splashes into the pool and the lava, the board dissolving and forming, and the drips in the cave.
// Soft and crystalline: glassy partials with gentle attacks, noise only ever filtered, mixed in floats
// and normalised well below full scale (never above -3.5 dBFS). Mono, 16-bit, 22050 Hz.

#include "assets.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kRate = 22050;
const std::string kSounds = "Resources/sounds/";

using Samples = std::vector<float>;

Samples Silence(float seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

// A glassy bell: a few inharmonic partials, the higher ones dying sooner, with a soft attack.
void AddBell(Samples& out, float start, float hz, float amplitude, float decay, float attack = 0.004f) {
    static const float kRatios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    static const float kLevels[] = {1.0f, 0.38f, 0.16f, 0.06f};
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = 0; first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (int p = 0; p < 4; ++p) {
            const float f = hz * kRatios[p];
            if (f > kRate * 0.45f) continue;
            v += kLevels[p] * std::sin(2.0f * kPi * f * t) * std::exp(-t * (1.0f + 1.5f * p) / decay);
        }
        out[first + i] += amplitude * std::min(1.0f, t / attack) * v;
    }
}

// A sine whose pitch glides exponentially from hz0 to hz1 over glide seconds, under a decay.
void AddChirp(Samples& out, float start, float hz0, float hz1, float glide, float amplitude, float decay,
              float attack = 0.002f) {
    const size_t first = static_cast<size_t>(start * kRate);
    float phase = 0.0f;
    for (size_t i = 0; first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = hz0 * std::pow(hz1 / hz0, std::min(1.0f, t / glide));
        phase += 2.0f * kPi * hz / kRate;
        out[first + i] += amplitude * std::min(1.0f, t / attack) * std::exp(-t / decay) * std::sin(phase);
    }
}

// Noise through a band (a high pass then a low pass, one pole each), under an attack and a decay.
void AddNoise(Samples& out, float start, float length, float low, float high, float amplitude, float attack,
              float decay, uint64_t seed) {
    Rng rng(seed);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    const float kl = 1.0f - std::exp(-2.0f * kPi * high / kRate);
    const float kh = 1.0f - std::exp(-2.0f * kPi * low / kRate);
    float lp = 0.0f, slow = 0.0f;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float white = rng.Unit() * 2.0f - 1.0f;
        slow += kh * (white - slow);
        lp += kl * ((white - slow) - lp);
        const float env =
            std::min(1.0f, t / attack) * std::exp(-t / decay) * std::min(1.0f, (length - t) / 0.02f);
        out[first + i] += amplitude * std::max(0.0f, env) * lp;
    }
}

// A low, round knock: a falling sine under a short decay.
void AddKnock(Samples& out, float start, float hz, float amplitude, float decay) {
    AddChirp(out, start, hz * 1.6f, hz, 0.03f, amplitude, decay, 0.0015f);
}

// Scales to the peak, then fades the last 20 ms so the sound meets silence.
Samples Finish(Samples samples, float peak) {
    float most = 0.0f;
    for (float s : samples) most = std::max(most, std::fabs(s));
    if (most > 0.0f)
        for (float& s : samples) s *= peak / most;
    const size_t n = std::min(samples.size(), static_cast<size_t>(0.02f * kRate));
    for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / n;
    return samples;
}

std::vector<uint8_t> To16Bit(const Samples& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (float s : samples) {
        const long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
        const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

// Lifting a stone: a dry scrape of stone on stone and a small glassy ping as the jewels come free.
Samples PickupStone() {
    Samples s = Silence(0.32f);
    AddNoise(s, 0.0f, 0.09f, 900.0f, 3500.0f, 0.35f, 0.005f, 0.03f, 0x91C1u);
    AddBell(s, 0.02f, 1318.5f, 0.35f, 0.12f);
    AddBell(s, 0.05f, 1975.5f, 0.18f, 0.09f);
    return Finish(s, 0.55f);
}

// Setting a stone down: a soft knock with a little ring.
Samples PlaceStone() {
    Samples s = Silence(0.3f);
    AddKnock(s, 0.0f, 190.0f, 0.8f, 0.05f);
    AddNoise(s, 0.0f, 0.05f, 400.0f, 2500.0f, 0.3f, 0.002f, 0.015f, 0x91C2u);
    AddBell(s, 0.01f, 987.8f, 0.16f, 0.1f);
    return Finish(s, 0.6f);
}

// A falling stone landing: heavier and lower, with a couple of settling clicks.
Samples HitStone() {
    Samples s = Silence(0.45f);
    AddKnock(s, 0.0f, 120.0f, 1.0f, 0.09f);
    AddNoise(s, 0.0f, 0.08f, 200.0f, 1800.0f, 0.35f, 0.002f, 0.025f, 0x91C3u);
    AddKnock(s, 0.09f, 260.0f, 0.25f, 0.025f);
    AddKnock(s, 0.15f, 300.0f, 0.15f, 0.02f);
    return Finish(s, 0.6f);
}

// Turning a stone over: an airy swish and two rising glass notes.
Samples Flipping() {
    Samples s = Silence(0.38f);
    AddNoise(s, 0.0f, 0.18f, 1500.0f, 6000.0f, 0.25f, 0.06f, 0.06f, 0x91C4u);
    AddBell(s, 0.05f, 1046.5f, 0.3f, 0.12f, 0.01f);
    AddBell(s, 0.12f, 1568.0f, 0.28f, 0.14f, 0.01f);
    return Finish(s, 0.5f);
}

// A triangle bursting into shards: a cluster of bright glass notes over a short hiss.
Samples Explode() {
    Samples s = Silence(0.7f);
    Rng rng(0x91C5u);
    static const float kScale[] = {1760.0f, 1975.5f, 2349.3f, 2637.0f, 3136.0f, 3520.0f};
    AddNoise(s, 0.0f, 0.25f, 2000.0f, 8000.0f, 0.3f, 0.003f, 0.06f, 0x91C6u);
    for (int i = 0; i < 7; ++i) {
        const float at = 0.005f + rng.Unit() * 0.07f;
        AddBell(s, at, kScale[rng.Below(6)] * (1.0f + 0.004f * rng.Unit()), 0.22f, 0.12f + 0.1f * rng.Unit());
    }
    AddKnock(s, 0.0f, 420.0f, 0.25f, 0.03f);
    return Finish(s, 0.5f);
}

// A jewel dropping into the abacus: one clear bell with a softer fifth above.
Samples CatchJewel() {
    Samples s = Silence(0.6f);
    AddBell(s, 0.0f, 1568.0f, 0.6f, 0.25f, 0.003f);
    AddBell(s, 0.03f, 2349.3f, 0.25f, 0.18f, 0.003f);
    return Finish(s, 0.45f);
}

// Into the water: a soft burst of spray and a few rising bubbles.
Samples Splash(float length, float body, uint64_t seed) {
    Samples s = Silence(length);
    Rng rng(seed);
    AddNoise(s, 0.0f, length * 0.7f, 300.0f, 3000.0f, 0.6f, 0.008f, length * 0.18f, seed);
    AddNoise(s, 0.0f, length * 0.5f, 80.0f, 500.0f, 0.6f * body, 0.01f, length * 0.2f, seed + 1);
    const int bubbles = static_cast<int>(4 + 6 * body);
    for (int i = 0; i < bubbles; ++i) {
        const float at = 0.03f + rng.Unit() * length * 0.55f;
        const float hz = 500.0f + rng.Unit() * 900.0f;
        AddChirp(s, at, hz, hz * 1.8f, 0.05f, 0.18f, 0.035f);
    }
    return s;
}

Samples WaterSplash() {
    return Finish(Splash(0.55f, 0.2f, 0x91C7u), 0.5f);
}

Samples WaterSplashBig() {
    Samples s = Splash(1.1f, 1.0f, 0x91C8u);
    AddKnock(s, 0.0f, 90.0f, 0.6f, 0.12f);
    return Finish(s, 0.6f);
}

// Into the lava: a low, thick plop, a sizzle that fades, and slow fat bubbles.
Samples LavaSplash() {
    Samples s = Silence(0.9f);
    AddKnock(s, 0.0f, 110.0f, 0.7f, 0.1f);
    AddNoise(s, 0.02f, 0.8f, 1500.0f, 5000.0f, 0.22f, 0.05f, 0.25f, 0x91C9u);
    Rng rng(0x91CAu);
    for (int i = 0; i < 5; ++i) {
        const float at = 0.1f + rng.Unit() * 0.55f;
        const float hz = 140.0f + rng.Unit() * 120.0f;
        AddChirp(s, at, hz, hz * 1.5f, 0.06f, 0.3f, 0.05f, 0.004f);
    }
    return Finish(s, 0.55f);
}

// The board dissolving: a shimmer of glass notes sliding down under a soft wash of wind.
Samples Dissolve() {
    Samples s = Silence(1.8f);
    AddNoise(s, 0.0f, 1.8f, 600.0f, 4000.0f, 0.22f, 0.4f, 0.7f, 0x91CBu);
    static const float kDown[] = {2637.0f, 2349.3f, 1975.5f, 1760.0f, 1568.0f, 1318.5f,
                                  1174.7f, 987.8f,  880.0f,  784.0f,  659.3f,  587.3f};
    for (int i = 0; i < 12; ++i) AddBell(s, 0.02f + i * 0.11f, kDown[i], 0.3f - i * 0.012f, 0.35f, 0.012f);
    return Finish(s, 0.5f);
}

// The board forming: the same glass notes rising, gathering into a chord.
Samples Formation() {
    Samples s = Silence(1.9f);
    AddNoise(s, 0.0f, 1.4f, 600.0f, 3000.0f, 0.14f, 0.6f, 0.6f, 0x91CCu);
    static const float kUp[] = {587.3f, 659.3f, 784.0f, 880.0f, 987.8f, 1174.7f, 1318.5f, 1568.0f, 1760.0f};
    for (int i = 0; i < 9; ++i) AddBell(s, 0.02f + i * 0.1f, kUp[i], 0.22f + i * 0.01f, 0.4f, 0.012f);
    for (const float hz : {784.0f, 987.8f, 1174.7f}) AddBell(s, 0.95f, hz, 0.2f, 0.7f, 0.02f);
    return Finish(s, 0.5f);
}

// A drop falling into still water: the pitch of the little cavity swings upward.
Samples Drip(float hz, float level) {
    Samples s = Silence(0.3f);
    AddChirp(s, 0.0f, hz, hz * 2.4f, 0.04f, 1.0f, 0.05f, 0.001f);
    AddChirp(s, 0.06f, hz * 1.3f, hz * 2.8f, 0.03f, 0.25f, 0.03f, 0.001f);
    return Finish(s, level);
}

struct Named {
    const char* file;
    Samples samples;
};

} // namespace

bool WritePlaySounds(DataSet& set) {
    const Named sounds[] = {
        {"pickup_stone.wav", PickupStone()}, {"place_stone.wav", PlaceStone()},
        {"hit_stone.wav", HitStone()},       {"flipping.wav", Flipping()},
        {"explode.wav", Explode()},          {"catch_jewel.wav", CatchJewel()},
        {"water_splash.wav", WaterSplash()}, {"water_splash_big.wav", WaterSplashBig()},
        {"lava_splash.wav", LavaSplash()},   {"dissolve.wav", Dissolve()},
        {"formation.wav", Formation()},      {"drip1.wav", Drip(700.0f, 0.35f)},
        {"drip2.wav", Drip(880.0f, 0.3f)},   {"drip3.wav", Drip(1040.0f, 0.28f)},
        {"drip4.wav", Drip(1240.0f, 0.25f)},
    };
    for (const Named& sound : sounds)
        if (!set.WriteWave(kSounds + sound.file, 1, kRate, 16, To16Bit(sound.samples))) return false;
    return true;
}

} // namespace assets
