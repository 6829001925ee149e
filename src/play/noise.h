#pragma once
// Gradient noise in three dimensions for the pools: the fire pool's flames and the lava pool's shimmer.
// Lattice of 256 gradients and a permutation of 0..255, both drawn from the engine's random generator, so
// a seeded run gives the same flames every time. Coordinates may go down to -4096.

#include <cstdint>

// Fills the gradient and permutation tables from VXGetRandom(). Each fire pool made calls it; the first
// noise value asked for calls it when nothing did before.
void MQSeedNoise();

// Smooth noise about -1 ... 1, 0 at every whole-numbered point.
float MQNoise3(float x, float y, float z);

// Octaves of MQNoise3: octave k samples at 2^k times the point and weighs 1 / 1.5^k.
float MQFractalNoise(float x, float y, float z, int32_t octaves);

// MQFractalNoise(col * columnScale, y, z, octaves) into out[col] for col 0 .. count - 1, equal but for float
// rounding. The pools ask for whole rows: the y and z lattice work is done once per row and octave, the x
// corners once per lattice cell, so a pixel costs a few flops.
void MQFractalNoiseRow(float* out, int32_t count, float columnScale, float y, float z, int32_t octaves);
