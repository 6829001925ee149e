#pragma once
// "MQErosion": the board dissolving at a level's end. Every sampled pixel of the board's picture drops
// away, slowly at first and ever faster, until the last one has fallen past the pool's surface.

#include <cstdint>

#include "play/particle_effect.h"

class MQEntityErosion;

class MQEntityErosionType : public VXEntityTypeOf<MQEntityErosion, MQParticleEffectType> {
public:
    using VXEntityTypeOf::VXEntityTypeOf;
};

struct MQErosionParticle {
    float x = 0.0f, y = 0.0f; // screen pixels
    float vy = 0.0f;          // px/ms
    float ay = 0.0f;          // px/ms^2
    int32_t style = 0;        // 0-254, picks the stamp
    MQParticleColour colour;
};

class MQEntityErosion : public MQEntityParticleEffect {
public:
    static constexpr float kLeftEdge = 60.0f; // particles left of the play area are dropped
    static constexpr float kFloorY = 430.0f;  // and those fallen past the pool's surface

    using MQEntityParticleEffect::MQEntityParticleEffect;

    void Start() override;
    bool Update(float elapsedMs) override;
    bool Draw() override;

    const MQParticlePool<MQErosionParticle>& GetParticles() const { return particles; }

private:
    void ReturnParticles() override { particles.ReturnAll(); }

    MQParticlePool<MQErosionParticle> particles;
};
