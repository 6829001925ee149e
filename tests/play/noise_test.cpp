// The pools' gradient noise: the same seed gives the same field, it passes through 0 on the lattice, it is
// continuous across lattice cells, and octaves add up as halved wavelengths of falling weight.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/random.h"
#include "play/noise.h"

namespace {

float SeededNoise(uint32_t seed, float x, float y, float z) {
    VXGetRandom().Seed(seed);
    MQSeedNoise();
    return MQNoise3(x, y, z);
}

TEST(NoiseTest, ASeedGivesTheSameFieldAndAnotherSeedAnother) {
    const float a = SeededNoise(11, 0.37f, 1.81f, 2.5f);
    EXPECT_EQ(SeededNoise(11, 0.37f, 1.81f, 2.5f), a);
    EXPECT_NE(SeededNoise(12, 0.37f, 1.81f, 2.5f), a);
}

TEST(NoiseTest, ZeroOnTheLatticeContinuousBetweenAndBounded) {
    VXGetRandom().Seed(5);
    MQSeedNoise();
    for (const auto& [x, y, z] : {std::array{0.0f, 0.0f, 0.0f}, std::array{3.0f, -2.0f, 7.0f},
                                  std::array{-4000.0f, 255.0f, 256.0f}}) {
        EXPECT_EQ(MQNoise3(x, y, z), 0.0f) << x << "," << y << "," << z;
    }
    float largest = 0.0f, sum = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float x = -20.0f + 0.0371f * static_cast<float>(i), y = 0.61f * static_cast<float>(i % 17);
        const float n = MQNoise3(x, y, 0.3f);
        largest = std::max(largest, std::fabs(n));
        sum += std::fabs(n);
        // Both sides of every cell wall, in each axis, meet.
        const float wall = std::floor(x) + 1.0f;
        EXPECT_NEAR(MQNoise3(wall - 1e-3f, y, 0.3f), MQNoise3(wall + 1e-3f, y, 0.3f), 0.01f) << wall;
        EXPECT_NEAR(MQNoise3(x, 2.0f - 1e-3f, 0.3f), MQNoise3(x, 2.0f + 1e-3f, 0.3f), 0.01f) << x;
        EXPECT_NEAR(MQNoise3(x, y, 1.0f - 1e-3f), MQNoise3(x, y, 1.0f + 1e-3f), 0.01f) << x;
    }
    EXPECT_LT(largest, 1.1f);
    EXPECT_GT(sum / 2000.0f, 0.05f) << "the field is not flat";
}

TEST(NoiseTest, OctavesDoubleTheFrequencyAndWeighTwoThirdsEach) {
    VXGetRandom().Seed(9);
    MQSeedNoise();
    const float x = 1.3f, y = 0.7f, z = 4.1f;
    EXPECT_EQ(MQFractalNoise(x, y, z, 0), 0.0f);
    EXPECT_FLOAT_EQ(MQFractalNoise(x, y, z, 1), MQNoise3(x, y, z));
    EXPECT_FLOAT_EQ(MQFractalNoise(x, y, z, 3), MQNoise3(x, y, z) + MQNoise3(2 * x, 2 * y, 2 * z) / 1.5f +
                                                    MQNoise3(4 * x, 4 * y, 4 * z) / 2.25f);
}

// A whole row at once agrees with the point-by-point noise, within float rounding: across many lattice
// cells, on both sides of zero, at every octave count the pools use and beyond.
TEST(NoiseTest, ARowAgreesWithTheNoiseAtEachOfItsPoints) {
    VXGetRandom().Seed(3);
    MQSeedNoise();
    struct Case {
        float columnScale, y, z;
        int32_t octaves;
    };
    const Case cases[] = {
        {0.02841f, 0.0f, 0.0f, 1},     {0.02841f, 6.1f, 0.37f, 1}, {0.02841f, 57 * 0.106818f, 12.9f, 3},
        {0.02841f, 2.5f, 1000.25f, 5}, {0.37f, -3.3f, 0.999f, 2},  {1.0f, 4.0f, 2.0f, 1},
        {0.02841f, 8.4f, 3.0f, 0},
    };
    constexpr int32_t kColumns = 352;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columnScale << " " << c.y << " " << c.z << " x" << c.octaves);
        std::array<float, kColumns> row;
        row.fill(9.0f); // the row is written, not added to
        MQFractalNoiseRow(row.data(), kColumns, c.columnScale, c.y, c.z, c.octaves);
        for (int32_t col = 0; col < kColumns; ++col) {
            const float expected =
                MQFractalNoise(static_cast<float>(col) * c.columnScale, c.y, c.z, c.octaves);
            ASSERT_NEAR(row[static_cast<size_t>(col)], expected, 1e-5f) << col;
        }
    }
}

} // namespace
