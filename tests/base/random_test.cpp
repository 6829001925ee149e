/*
 * Checks VXRandom against the published MT19937 reference output for seed 4357, whether it is
 * seeded by hand or left to seed itself on the first draw. It also checks that reseeding replays
 * the sequence. Random(bound) must equal the draw modulo the bound, and Random(0) must give 0.
 * RandomSpread(x) must map each draw linearly onto [-x, x].
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The published output of the reference program for seed 4357: a title line, then 1000 numbers.
std::vector<uint32_t> ReferenceOutput() {
    // The macro is a string literal that joins with the relative path at compile time.
    std::ifstream in(TESSARINE_SHARED_TESTDATA "/mt19937/mt19937int-1998.out");
    std::vector<uint32_t> values;
    std::string title;
    // A missing or empty file yields no values, so each caller's size check of 1000 fails.
    if (!std::getline(in, title)) return values;
    unsigned long value = 0;
    while (in >> value) values.push_back(static_cast<uint32_t>(value));
    return values;
}

TEST(RandomTest, MatchesReferenceOutputSeededOrNot) {
    const std::vector<uint32_t> expected = ReferenceOutput();
    ASSERT_EQ(expected.size(), 1000u);
    VXRandom seeded;
    // 4357 is the seed the reference output was made with.
    seeded.Seed(4357);
    VXRandom unseeded; // the first draw seeds 4357 itself
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(seeded.Next(), expected[i]) << "seeded draw " << i;
        ASSERT_EQ(unseeded.Next(), expected[i]) << "unseeded draw " << i;
    }
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    VXRandom random;
    random.Seed(12345);
    const uint32_t first = random.Next();
    // 700 draws run past the 624-word state, so the reseed must restore the regenerated state as
    // well as the index.
    for (int i = 0; i < 700; ++i) random.Next(); // past one regeneration
    random.Seed(12345);
    EXPECT_EQ(random.Next(), first);
}

TEST(RandomTest, RandomIsTheDrawModuloTheBound) {
    const std::vector<uint32_t> expected = ReferenceOutput();
    ASSERT_EQ(expected.size(), 1000u);
    // A bound of 1 must give 0 on every draw; 0x80000000 keeps the low 31 bits of each word.
    for (uint32_t bound : {1u, 4u, 7u, 1000u, 0x80000000u}) {
        VXRandom random;
        random.Seed(4357);
        for (size_t i = 0; i < expected.size(); ++i) {
            const uint32_t value = random.Random(bound);
            // Each bound gets a freshly seeded generator, so draw i is compared with the same
            // reference word.
            ASSERT_EQ(value, expected[i] % bound) << "bound " << bound << " draw " << i;
            ASSERT_LT(value, bound);
        }
    }
}

// The bound of 0 is checked across 50 draws, all of which must answer 0.
TEST(RandomTest, ZeroBoundAnswersZeroInsteadOfDividing) {
    VXRandom random;
    random.Seed(4357);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(random.Random(0), 0u);
}

TEST(RandomTest, SpreadCoversMinusXToXFromTheDrawnWord) {
    const std::vector<uint32_t> expected = ReferenceOutput();
    ASSERT_EQ(expected.size(), 1000u);
    const float x = 3.5f;
    VXRandom random;
    random.Seed(4357);
    bool sawNegative = false;
    bool sawPositive = false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const float value = random.RandomSpread(x);
        // A draw of 0 maps to -3.5, a draw of 2^31 maps to 0, and the largest word maps just under
        // 3.5.
        const double want = (expected[i] / 4294967296.0 - 0.5) * 2.0 * x;
        ASSERT_NEAR(value, want, 1e-5) << "draw " << i;
        ASSERT_GE(value, -x);
        ASSERT_LE(value, x);
        // Seeing values below -x/2 and above x/2 shows that the draws spread over both halves of
        // the range rather than clustering.
        sawNegative |= value < -x / 2;
        sawPositive |= value > x / 2;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

} // namespace
