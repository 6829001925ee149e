#pragma once
// "PFire": a rectangle of flames. Particles wander inside it under a gravity that turns now and then, each
// leaving a hot trail in an 8-bit heat map; the heat rises (or falls, under inverted gravity) and cools,
// and is drawn through a 256-entry fire palette, opaquely or blended by heat over what lies beneath.
// Every random choice comes from the engine's generator, so a seed gives the same flames.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/element.h"
#include "render/types.h"

class VXEntity2DGUIPFire;

class VXEntity2DGUIPFireType : public VXEntityTypeOf<VXEntity2DGUIPFire, VXEntity2DGUIElementType> {
public:
    explicit VXEntity2DGUIPFireType(VXEntityDefinition& definition);
    ~VXEntity2DGUIPFireType() override;

    int32_t GetMapWidth() const { return mapWidth; }
    int32_t GetMapHeight() const { return mapHeight; }
    int32_t GetParticleCount() const { return particleCount; }
    int32_t GetColourScheme() const { return colourScheme; }
    int32_t GetFlameHalf() const { return flameHalf; }
    int32_t GetGravityTime() const { return gravityTime; }
    float GetGravity() const { return gravity; }
    int32_t GetEffectChance() const { return effectChance; }
    float GetKickStrength() const { return kickStrength; }
    float GetBounceEnergy() const { return bounceEnergy; }
    int32_t GetBurnFade() const { return burnFade; }
    bool GetBurnEdges() const { return burnEdges; }
    bool IsTransparent() const { return transparent; }
    // Null unless loaded and 8-bit.
    const VXBitmap* GetBurnImage() const { return burnImage.get(); }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

    int32_t mapWidth = 0;        // "Width": heat map width, also the element's
    int32_t mapHeight = 0;       // "Height"
    int32_t particleCount = 0;   // "NumParticles", never below 0
    int32_t colourScheme = 0;    // "ColorScheme": the palette
    int32_t flameHalf = 0;       // "FlameHalf": right shift of the seeded edge heat, 0..8
    int32_t gravityTime = 20000; // "GravTime", ms between gravity turns; below 1: fixed gravity
    float gravity = 0.1f;        // "Gravity": velocity added per update
    int32_t effectChance = 4;    // "RandEffectChance": an effect 1 in (value + 1) updates; never below 0
    float kickStrength = 0.5f;   // "KickStrength": largest sideways kick at a bounce
    float bounceEnergy = 0.95f;  // "BounceEnergy": speed kept at a bounce
    int32_t burnFade = 6;        // "BurnFade": heat lost per propagation step
    bool burnEdges = false;      // "BurnEdges": one edge row keeps burning
    bool transparent = false;    // "Transparent": blend by heat instead of writing opaque colours
    std::string burnImageFile;   // "BurnImage"; empty: none
    std::unique_ptr<VXBitmap> burnImage; // owned while loaded
};

struct VXFirePoint {
    float x = 0.0f, y = 0.0f;
};

// One wandering heat source, in heat map coordinates.
struct VXFireParticle {
    static constexpr int32_t kModeGravity = 1;
    static constexpr int32_t kModeSteering = 2;

    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float prevX = 0.0f, prevY = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;
    int32_t mode = 0;
    uint8_t heat = 0;
};

// The 8-bit heat field. Rows are padded to whole 4-pixel groups so propagation can test a group as one
// 32-bit word; the padding stays cold.
struct VXHeatMap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0; // bytes from one row to the next
    std::vector<uint8_t> pixels;

    uint8_t* Row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch); }
    const uint8_t* Row(int32_t y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    }
    uint8_t At(int32_t x, int32_t y) const { return Row(y)[x]; }
};

class VXEntity2DGUIPFire : public VXEntity2DGUIElement {
public:
    // A fire smaller than this has no room inside its margins: it makes no heat map and draws nothing.
    static constexpr int32_t kMinWidth = 10;
    static constexpr int32_t kMinHeight = 6;

    explicit VXEntity2DGUIPFire(VXEntityBaseType* type);

    bool Update(float elapsedMs) override;
    bool Draw() override;
    void Invalidate() override;

    VXEntity2DGUIPFireType* GetFireType() const { return static_cast<VXEntity2DGUIPFireType*>(type); }
    bool HasHeatMap() const { return !heatMap.pixels.empty(); }
    const VXHeatMap& GetHeatMap() const { return heatMap; }
    VXHeatMap& GetHeatMap() { return heatMap; }
    std::vector<VXFireParticle>& GetParticles() { return particles; }
    const std::array<VXBitmapPaletteEntry, 256>& GetPalette() const { return palette; }
    float GetGravityX() const { return gravityX; }
    float GetGravityY() const { return gravityY; }
    bool IsInverted() const { return inverted; }
    bool IsGravityOn() const { return gravityOn; }
    bool IsFollowingLeader() const { return followLeader; }

private:
    // A place for a particle to start from: x in 5 .. width - 6, y in 3 .. height - 4.
    VXFirePoint RandomSpot();
    void BuildPalette(int32_t scheme);
    void TurnGravity(float elapsedMs);
    void RandomEffect();
    void Clusters();
    void Burst(bool halfSpeed);
    void MoveParticle(VXFireParticle& particle, int32_t index);
    void Bounce(VXFireParticle& particle);
    void BurnImage();
    void DrawTrails();
    void DrawTrail(const VXFireParticle& particle);
    void BurnEdge();
    void Propagate();
    void Spark(int32_t row);
    void Paint();

    VXHeatMap heatMap;
    std::vector<VXFireParticle> particles;
    std::array<VXBitmapPaletteEntry, 256> palette{};
    std::array<uint16_t, 256> screenPalette{}; // palette in the screen's format, refreshed each draw
    std::vector<uint8_t> columnFlags;          // per 4-pixel group: non-zero in the previous row processed
    float gravityX = 0.0f;
    float gravityY = 0.0f;
    float gravityTimer = 0.0f; // ms until the next turn
    bool followLeader = false; // particles chase the first of their group
    bool coarseGroups = false; // groups of 64 instead of one leader for all
    bool gravityOn = false;
    bool inverted = false; // gravity points up: the heat falls
    bool followCursor = false;
    float swirlAngle = 3.0f; // radians, the heading of resting particles
};
