#pragma once
// "MQLavaPool": the liquid under the board in Puzzle mode. Whatever falls in starts a ring of points
// spreading over the surface; each point lifts the heights around it, and the heights relax back to rest.
// The surface is lit from the upper left by its slopes and, drawn, lets the scene under it show through,
// bent by the slopes and, with more detail, shimmering sideways.

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "play/pool_type.h"

class MQEntityLavaPool;

// One per picture pixel.
struct MQLavaPixel {
    int16_t dx = 0, dy = 0; // where the pixel samples the scene, from its own place: the slope bends it
    uint8_t colour = 128;   // index into the colour table
    float height = 128.0f;  // at rest 128
    uint8_t tint = 128;     // 255 - weight of the colour table against the scene; 0: black
    int32_t shimmer = 0;    // extra sideways offset of the sample
};

// The screen's red, green and blue around a sample point, summed or averaged.
struct MQLavaSample {
    uint32_t r = 0, g = 0, b = 0;
};

class MQEntityLavaPoolType : public MQEntityPoolTypeOf<MQEntityLavaPool, MQLavaPixel> {
public:
    static constexpr const char* kPaletteFile = "Resources\\Images\\waves.pal";
    static constexpr float kRestHeight = 128.0f;

    explicit MQEntityLavaPoolType(VXEntityDefinition& definition);

    float time = 0.0f; // the shimmer noise's third coordinate

protected:
    VXBitmapPaletteEntry FallbackColour(int32_t i) const override;
};

// A spreading ring of points; it waits delayMs before it moves.
struct MQRipplePoint {
    float x, y, dx, dy, speed, amplitude;
};
struct MQRippleRing {
    float limitX = 0.0f, limitY = 0.0f; // the last column and row of the pool
    float delayMs = 0.0f;
    std::vector<MQRipplePoint> points;
};

class MQEntityLavaPool : public MQEntityPool {
public:
    static constexpr float kRingSpeed = 0.075f;     // pixels per ms
    static constexpr float kAmplitudeFade = 0.015f; // per ms
    static constexpr float kRelaxRate = 0.5f;       // height per ms

    explicit MQEntityLavaPool(VXEntityBaseType* type);

    // (x, y) from the pool's top-left corner. The options' ring points decide how many points; none, no
    // ring. A half ring spreads downward from the point, a full ring all round.
    virtual void DisturbHalf(float x, float y, float amplitude, float delayMs);
    virtual void DisturbRing(float x, float y, float amplitude, float delayMs);

    // Nothing while hidden.
    bool Update(float elapsedMs) override;
    bool Draw() override;

    std::list<MQRippleRing>& GetRings() { return rings; }
    MQEntityLavaPoolType* GetLavaType() const { return static_cast<MQEntityLavaPoolType*>(type); }

private:
    void AddRing(float x, float y, float amplitude, float delayMs, float endAngle, float step);
    // True when every height is at rest afterwards.
    bool Relax(float elapsedMs);
    void Shade();
    void Shimmer(float elapsedMs);
    void ShimmerRows(int32_t first, int32_t end);
    void MoveRings(float elapsedMs);
    void Raise(const MQRippleRing& ring);
    void Render();
    template <int Mode> void RenderRows(const VXLockInfo& info, VXPixelFormat format);

    std::list<MQRippleRing> rings;
    int32_t phase = 0;       // of the shimmer slices at medium detail, as the fire pool's
    bool shimmerDue = false; // high detail: the time moved since the rows' shimmer was worked out
    bool calm = false; // every height at rest, relaxed and shaded, and no ring: nothing to relax or shade
    // Kept between frames to spare allocations: a row of noise, and the screen rows' averaged samples with
    // the column span sampled on each row and where its averages start.
    std::vector<float> noiseRow;
    std::vector<MQLavaSample> samples, columnSums;
    std::vector<int32_t> spanLeft, spanRight;
    std::vector<size_t> rowStart;
};
