/*
 * Checks each row-loop variant, the portable one and SSE2 where the processor has it, against a
 * per-pixel rule for keyed copy, fill, blend and keyed blend, with pixel value 0 as the colour
 * key. Randomised blocks are placed at many widths and alignments inside padded buffers. Every
 * destination pixel, inside the block or not, is compared with what the rule gives from the old
 * destination and the source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/blend.h"
#include "render/pixel_rows.h"

namespace {

// What each loop must do to one pixel.
struct LoopCase {
    std::string name;
    std::function<void(const vxrows::Loops&, const vxrows::Block&)> run;
    std::function<uint16_t(uint16_t d, uint16_t s)> expected;
};

constexpr uint16_t kFillPixel = 0x5A5A;

std::vector<LoopCase> Cases() {
    std::vector<LoopCase> cases;
    cases.push_back({"CopyKeyed", [](const vxrows::Loops& l, const vxrows::Block& b) { l.copyKeyed(b); },
                     [](uint16_t d, uint16_t s) { return s != 0 ? s : d; }});
    cases.push_back({"Fill", [](const vxrows::Loops& l, const vxrows::Block& b) { l.fill(b, kFillPixel); },
                     [](uint16_t, uint16_t) { return kFillPixel; }});
    // Alphas at both ends, either side of the midpoint and one past 255, each matched exactly
    // against vxpixel::Blend.
    for (int32_t a : {0, 1, 127, 128, 255, 256}) {
        cases.push_back({"Blend" + std::to_string(a),
                         [a](const vxrows::Loops& l, const vxrows::Block& b) { l.blend(b, a); },
                         [a](uint16_t d, uint16_t s) { return vxpixel::Blend(d, s, a); }});
        cases.push_back({"BlendKeyed" + std::to_string(a),
                         [a](const vxrows::Loops& l, const vxrows::Block& b) { l.blendKeyed(b, a); },
                         [a](uint16_t d, uint16_t s) { return s != 0 ? vxpixel::Blend(d, s, a) : d; }});
    }
    return cases;
}

// The loops on hand: the portable ones always, SSE2 where this machine has it.
std::vector<std::pair<std::string, const vxrows::Loops*>> Variants() {
    std::vector<std::pair<std::string, const vxrows::Loops*>> variants{{"portable", &vxrows::Portable()}};
    if (vxrows::Sse2() != nullptr) variants.emplace_back("sse2", vxrows::Sse2());
    return variants;
}

// Linear congruential step from a fixed seed, so every failure repeats; the low 8 bits, which
// cycle quickly in such a generator, are dropped.
uint32_t Next(uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

// Runs of one to a dozen keys or non-keys, the way shapes come; a non-key may be any 16-bit value, the top
// bit included (0x8000 is not the key).
void FillWithRuns(std::vector<uint16_t>& pixels, uint32_t& state) {
    // Runs are 1 to 12 long, about a quarter of them keys. A non-key ORs in one bit from 0 to 15,
    // so it is never 0 and never mistaken for the key.
    for (size_t i = 0; i < pixels.size();) {
        const bool key = (Next(state) & 3) == 0;
        for (size_t run = 1 + Next(state) % 12; run > 0 && i < pixels.size(); --run, ++i)
            pixels[i] = key ? uint16_t{0} : static_cast<uint16_t>(Next(state) | 1u << (Next(state) % 16));
    }
}

// Every loop, on every width up to past two registers, every start within a register, sources walked down
// and up, must change exactly the block's pixels and each to the rule's value.
TEST(PixelRowsTest, EveryVariantFollowsTheRuleOnAwkwardBlocks) {
    // A 64-pixel stride holds the farthest block end, 9 + 7 + 40 = 56, and the destination has a
    // spare row above and below, so any stray write outside the block shows.
    constexpr size_t kRows = 3, kPad = 9, kStride = 64;
    for (const auto& [variant, loops] : Variants()) {
        for (const LoopCase& c : Cases()) {
            uint32_t state = 7;
            for (size_t width = 0; width <= 40; ++width) {
                for (size_t offset = 0; offset < 8; ++offset) {
                    for (bool upward : {false, true}) {
                        std::vector<uint16_t> dest(kStride * (kRows + 2)), source(kStride * kRows);
                        FillWithRuns(dest, state);
                        FillWithRuns(source, state);
                        const std::vector<uint16_t> before = dest;
                        // Shifts the source's alignment against the destination's: offset 3 reads
                        // from source column 9 % 8 = 1.
                        const size_t sourceOffset = (offset * 3) % 8;
                        vxrows::Block block;
                        block.d = dest.data() + kStride + kPad + offset;
                        block.dStride = kStride;
                        // Upward blocks start at the last source row with a negative stride, so
                        // destination row 1 reads source row 2, matching sourceRow below.
                        block.s = source.data() + (upward ? (kRows - 1) * kStride : 0) + sourceOffset;
                        block.sStride = upward ? -static_cast<ptrdiff_t>(kStride) : kStride;
                        block.width = width;
                        block.rows = kRows;
                        c.run(*loops, block);
                        for (size_t i = 0; i < dest.size(); ++i) {
                            const size_t row = i / kStride, col = i % kStride;
                            const size_t first = kPad + offset;
                            uint16_t want = before[i];
                            if (row >= 1 && row <= kRows && col >= first && col < first + width) {
                                const size_t sourceRow = upward ? kRows - row : row - 1;
                                want = c.expected(before[i],
                                                  source[sourceRow * kStride + sourceOffset + col - first]);
                            }
                            ASSERT_EQ(dest[i], want)
                                << variant << " " << c.name << " width " << width << " offset " << offset
                                << (upward ? " upward" : "") << " at row " << row << " column " << col;
                        }
                    }
                }
            }
        }
    }
}

// Best must be SSE2 whenever it was detected, otherwise the portable loops.
TEST(PixelRowsTest, BestIsTheFastestPresent) {
    EXPECT_EQ(&vxrows::Best(), vxrows::Sse2() != nullptr ? vxrows::Sse2() : &vxrows::Portable());
#if defined(__x86_64__) || defined(_M_X64)
    EXPECT_NE(vxrows::Sse2(), nullptr); // every x86-64 processor has it
#endif
}

} // namespace
