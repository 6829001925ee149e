#pragma once
// The engine's random numbers: a 32-bit Mersenne Twister (MT19937) with the 1998 seeding, so a seed gives
// the same sequence everywhere.

#include <cstdint>

class VXRandom {
public:
    static constexpr int kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    void Seed(uint32_t seed);
    // A value in 0 ... n-1; 0 when n is 0.
    uint32_t Random(uint32_t n);
    // A float spread evenly over -x ... x.
    float RandomSpread(float x);
    // The next tempered 32-bit word.
    uint32_t Next();

private:
    void Generate();

    uint32_t state[kStateSize] = {};
    int index = kStateSize + 1; // past the end: never seeded
};

// The process-wide generator the game and its effects draw from (main thread).
VXRandom& VXGetRandom();
