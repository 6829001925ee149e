#pragma once
// "MQFirePool": the sheet of flames under the board in Action mode. A grid of heat values follows fractal
// noise drifting in time; each cell paints a short vertical streak of its heat's colour upward, so hot
// cells throw long bright flames and cool ones short dark ones. The noise is costly, so the rows are
// computed in three slices over three updates and the picture is painted after the last slice.

#include <cstdint>
#include <vector>

#include "play/pool_type.h"

class MQEntityFirePool;

struct MQHeatCell {
    float heat = 128.0f;
    int32_t spare = 0;
};

class MQEntityFirePoolType : public MQEntityPoolTypeOf<MQEntityFirePool, MQHeatCell> {
public:
    static constexpr const char* kPaletteFile = "Resources\\Images\\lava2.pal";
    static constexpr int32_t kFirstRow = 20; // rows above stay empty: room for the flames of the first row

    explicit MQEntityFirePoolType(VXEntityDefinition& definition);

protected:
    VXBitmapPaletteEntry FallbackColour(int32_t i) const override;
};

class MQEntityFirePool : public MQEntityPool {
public:
    explicit MQEntityFirePool(VXEntityBaseType* type);

    // Nothing while hidden.
    bool Update(float elapsedMs) override;
    bool Draw() override;

    float GetTime() const { return time; }
    int32_t GetPhase() const { return phase; }
    MQEntityFirePoolType* GetFireType() const { return static_cast<MQEntityFirePoolType*>(type); }

private:
    void ComputeRows(int32_t first, int32_t end);
    void Render();

    float time = 0.0f;           // the noise's third coordinate
    int32_t phase = 0;           // 0: nothing computed yet; 1-3: the slice computed last
    std::vector<float> noiseRow; // one row of noise, kept to spare an allocation per row
};
