/*
 * Keeps 624 words of state, remakes them all at once when Next has used them up, and tempers each
 * word it hands out; Random and RandomSpread each draw exactly one word per call.
 */
#include "base/random.h"

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

} // namespace

void VXRandom::Seed(uint32_t seed) {
    state[0] = seed;
    // Each word is the previous one times 69069, modulo 2^32, so seed 1 gives 1, 69069, 476559465
    // and so on.
    for (int i = 1; i < kStateSize; ++i) state[i] = state[i - 1] * 69069u;
    // Setting index to kStateSize makes the next Next regenerate from this fresh state before it
    // draws.
    index = kStateSize;
}

void VXRandom::Generate() {
    // An unseeded generator still has index past the end, so it seeds itself with kDefaultSeed and
    // matches Seed(4357).
    if (index == kStateSize + 1) Seed(kDefaultSeed);
    for (int i = 0; i < kStateSize; ++i) {
        const uint32_t y = (state[i] & kUpperMask) | (state[(i + 1) % kStateSize] & kLowerMask);
        state[i] = state[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
    }
    index = 0;
}

uint32_t VXRandom::Next() {
    if (index >= kStateSize) Generate();
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t VXRandom::Random(uint32_t n) {
    const uint32_t value = Next();
    // A zero bound would divide by zero; it answers 0 (the word is still drawn, keeping the sequence).
    return n == 0 ? 0 : value % n;
}

float VXRandom::RandomSpread(float x) {
    // Dividing by 2^32 maps the word into [0, 1), so the result runs from -x up to just below x; a
    // word of 2^31 gives 0.
    const double unit = static_cast<double>(Next()) * (1.0 / 4294967296.0);
    return static_cast<float>((unit - 0.5) * 2.0 * static_cast<double>(x));
}

VXRandom& VXGetRandom() {
    static VXRandom generator;
    return generator;
}
