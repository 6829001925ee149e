#pragma once
// The inner loops of the plain blits and fills, written to be fast at any optimisation level: whole rows,
// no per-pixel branches. Each loop exists twice: a portable one working on four pixels in a 64-bit word,
// and, where the processor has it, one on SSE2's eight lanes. Both give exactly the pixels of the rules in
// render/blend.h; Best() picks the faster one the processor runs.

#include <cstddef>
#include <cstdint>

namespace vxrows {

// rows rows of width pixels; strides are in pixels (negative walks the source upward).
struct Block {
    uint16_t* d = nullptr;
    ptrdiff_t dStride = 0;
    const uint16_t* s = nullptr;
    ptrdiff_t sStride = 0;
    size_t width = 0;
    size_t rows = 0;
};

struct Loops {
    // d = s where s is not the key 0.
    void (*copyKeyed)(const Block& block);
    // d = vxpixel::Blend(d, s, a), a in 0..256.
    void (*blend)(const Block& block, int32_t a);
    // The same where s is not the key.
    void (*blendKeyed)(const Block& block, int32_t a);
    // d = pixel over the block (its source is not read).
    void (*fill)(const Block& block, uint16_t pixel);
};

const Loops& Portable();
// The SSE2 loops, or null when this build or processor has none.
const Loops* Sse2();
// SSE2 when there, else the portable loops.
const Loops& Best();

} // namespace vxrows
