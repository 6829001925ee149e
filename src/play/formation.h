#pragma once
// "MQFormation": the board forming at a level's start. Every sampled pixel of the board's picture flies
// in from the bottom edge of the screen, gathering speed, and settles on its place; once all have settled
// the scene draws the real board beneath them and they fade away.

#include <cstdint>

#include "play/particle_effect.h"

class MQEntityFormation;

class MQEntityFormationType : public VXEntityTypeOf<MQEntityFormation, MQParticleEffectType> {
public:
    using VXEntityTypeOf::VXEntityTypeOf;
};

struct MQFormationParticle {
    bool active = false; // still approaching its target
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f; // px/ms
    float ax = 0.0f, ay = 0.0f; // px/ms^2
    float targetX = 0.0f, targetY = 0.0f;
    int32_t style = 0; // 0-254, picks the stamp
    MQParticleColour colour;
};

class MQEntityFormation : public MQEntityParticleEffect {
public:
    static constexpr float kStartY = 480.0f; // the bottom edge of the screen
    static constexpr float kSpeed = 0.003f;  // px/ms at the start
    static constexpr float kFadeIn = 0.05f;  // fade per ms while forming
    static constexpr float kFadeOut = 0.3f;  // fade per ms once formed
    // Particles are drawn strictly inside the play area only.
    static constexpr int32_t kShownLeft = 60, kShownRight = 412, kShownTop = 58, kShownBottom = 422;

    using MQEntityParticleEffect::MQEntityParticleEffect;

    void Start() override;
    bool Update(float elapsedMs) override;
    bool Draw() override;

    // Every particle has settled: the scene draws the board under them from here on.
    bool IsFormed() const { return formed; }
    // 0-255: rises while the particles fly, falls once formed; at 0 the effect stops.
    float GetFade() const { return fade; }
    const MQParticlePool<MQFormationParticle>& GetParticles() const { return particles; }

private:
    void ReturnParticles() override;
    void Approach(float elapsedMs);

    MQParticlePool<MQFormationParticle> particles;
    bool formed = false;
    float fade = 0.0f;
};
