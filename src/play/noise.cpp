#include "play/noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/random.h"

namespace {

constexpr int32_t kSize = 256;
constexpr int32_t kMask = kSize - 1;
constexpr float kOffset = 4096.0f; // keeps the lattice index positive for coordinates down to -kOffset

struct NoiseTables {
    // Twice the size plus two, so a lattice corner indexes without wrapping again.
    std::array<int32_t, 2 * kSize + 2> permutation{};
    std::array<std::array<float, 3>, 2 * kSize + 2> gradients{};
    bool seeded = false;
};

NoiseTables& Tables() {
    static NoiseTables tables;
    return tables;
}

float SCurve(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float t, float a, float b) {
    return a + t * (b - a);
}

// The lattice cell of one coordinate: its two corners and the distances from them.
struct Axis {
    int32_t low, high;
    float fromLow, fromHigh;
};

Axis AxisOf(float v) {
    const float t = v + kOffset;
    const auto whole = static_cast<int32_t>(t);
    Axis axis;
    axis.low = whole & kMask;
    axis.high = (axis.low + 1) & kMask;
    axis.fromLow = t - static_cast<float>(whole);
    axis.fromHigh = axis.fromLow - 1.0f;
    return axis;
}

float Dot(const std::array<float, 3>& g, float x, float y, float z) {
    return g[0] * x + g[1] * y + g[2] * z;
}

} // namespace

void MQSeedNoise() {
    NoiseTables& tables = Tables();
    VXRandom& random = VXGetRandom();
    for (int32_t i = 0; i < kSize; ++i) {
        const auto slot = static_cast<size_t>(i);
        tables.permutation[slot] = i;
        std::array<float, 3>& g = tables.gradients[slot];
        // A random direction; a zero draw stays zero rather than dividing by nothing.
        for (float& c : g)
            c = static_cast<float>(static_cast<int32_t>(random.Random(2 * kSize)) - kSize) /
                static_cast<float>(kSize);
        const float length = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        if (length > 0.0f)
            for (float& c : g) c /= length;
    }
    for (int32_t i = kSize - 1; i > 0; --i) {
        const auto j = static_cast<size_t>(random.Random(kSize));
        std::swap(tables.permutation[static_cast<size_t>(i)], tables.permutation[j]);
    }
    for (size_t i = 0; i < kSize + 2; ++i) {
        tables.permutation[kSize + i] = tables.permutation[i];
        tables.gradients[kSize + i] = tables.gradients[i];
    }
    tables.seeded = true;
}

float MQNoise3(float x, float y, float z) {
    NoiseTables& tables = Tables();
    if (!tables.seeded) MQSeedNoise();
    const Axis ax = AxisOf(x), ay = AxisOf(y), az = AxisOf(z);
    const auto& p = tables.permutation;
    const auto& g = tables.gradients;
    const int32_t i = p[static_cast<size_t>(ax.low)], j = p[static_cast<size_t>(ax.high)];
    const int32_t b00 = p[static_cast<size_t>(i + ay.low)], b10 = p[static_cast<size_t>(j + ay.low)];
    const int32_t b01 = p[static_cast<size_t>(i + ay.high)], b11 = p[static_cast<size_t>(j + ay.high)];
    const float sx = SCurve(ax.fromLow), sy = SCurve(ay.fromLow), sz = SCurve(az.fromLow);
    // The four corners of one z face blended in x, then in y.
    auto face = [&](int32_t zCorner, float rz) {
        auto at = [&](int32_t corner, float rx, float ry) {
            return Dot(g[static_cast<size_t>(corner + zCorner)], rx, ry, rz);
        };
        const float a = Lerp(sx, at(b00, ax.fromLow, ay.fromLow), at(b10, ax.fromHigh, ay.fromLow));
        const float b = Lerp(sx, at(b01, ax.fromLow, ay.fromHigh), at(b11, ax.fromHigh, ay.fromHigh));
        return Lerp(sy, a, b);
    };
    return Lerp(sz, face(az.low, az.fromLow), face(az.high, az.fromHigh));
}

namespace {

// One octave along a row. Trilinear blending commutes, so the four corners on each x side are blended over
// y and z first; what is left per pixel is a line in the distance from each side, mixed by the s-curve.
void AddNoiseRow(float* out, int32_t count, float columnStep, float scale, float y, float z, float weight) {
    NoiseTables& tables = Tables();
    const auto& p = tables.permutation;
    const auto& g = tables.gradients;
    const Axis ay = AxisOf(y), az = AxisOf(z);
    const float sy = SCurve(ay.fromLow), sz = SCurve(az.fromLow);
    // The weights of the y/z corners (low/high y) x (low/high z), and their distances.
    const std::array<float, 4> cornerWeights{(1.0f - sy) * (1.0f - sz), sy * (1.0f - sz), (1.0f - sy) * sz,
                                             sy * sz};
    const std::array<float, 2> ry{ay.fromLow, ay.fromHigh}, rz{az.fromLow, az.fromHigh};
    const std::array<int32_t, 2> yCorner{ay.low, ay.high}, zCorner{az.low, az.high};
    // One x side of the cell: value = slope * rx + offset, rx the distance from that side.
    struct Side {
        float slope, offset;
    };
    auto side = [&](int32_t xCorner) {
        Side s{0.0f, 0.0f};
        for (size_t k = 0; k < 4; ++k) {
            const size_t yi = k & 1, zi = k >> 1;
            const std::array<float, 3>& gr =
                g[static_cast<size_t>(p[static_cast<size_t>(xCorner + yCorner[yi])] + zCorner[zi])];
            s.slope += cornerWeights[k] * gr[0];
            s.offset += cornerWeights[k] * (gr[1] * ry[yi] + gr[2] * rz[zi]);
        }
        return s;
    };
    int32_t cell = -1;
    Side low{}, high{};
    for (int32_t col = 0; col < count; ++col) {
        const float t = static_cast<float>(col) * columnStep * scale + kOffset;
        const auto whole = static_cast<int32_t>(t);
        if (whole != cell) {
            cell = whole;
            low = side(p[static_cast<size_t>(whole & kMask)]);
            high = side(p[static_cast<size_t>((whole + 1) & kMask)]);
        }
        const float fx = t - static_cast<float>(whole);
        const float a = low.slope * fx + low.offset, b = high.slope * (fx - 1.0f) + high.offset;
        out[col] += Lerp(SCurve(fx), a, b) / weight;
    }
}

} // namespace

void MQFractalNoiseRow(float* out, int32_t count, float columnScale, float y, float z, int32_t octaves) {
    if (!Tables().seeded) MQSeedNoise();
    std::fill(out, out + count, 0.0f);
    float scale = 1.0f, weight = 1.0f;
    for (int32_t k = 0; k < octaves; ++k) {
        AddNoiseRow(out, count, columnScale, scale, y * scale, z * scale, weight);
        scale *= 2.0f;
        weight *= 1.5f;
    }
}

float MQFractalNoise(float x, float y, float z, int32_t octaves) {
    float sum = 0.0f;
    float scale = 1.0f, weight = 1.0f;
    for (int32_t k = 0; k < octaves; ++k) {
        sum += MQNoise3(x * scale, y * scale, z * scale) / weight;
        scale *= 2.0f;
        weight *= 1.5f;
    }
    return sum;
}
