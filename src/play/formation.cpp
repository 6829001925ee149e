/*
 * Flies the board's picture in from the bottom edge. Start gives each sampled pixel a target one
 * pixel below its spot, a random start along the bottom and a velocity aimed at the target.
 * Approach moves each active particle and snaps it onto its target once a step carries it past.
 * When no particle is still approaching, Update marks the formation formed and lowers fade until
 * the effect stops and returns its particles.
 */
#include "play/formation.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "game/options.h"

namespace {

// Manhattan distance, used only to notice the step on which a particle overshoots.
float Distance(const MQFormationParticle& p) {
    return std::fabs(p.targetX - p.x) + std::fabs(p.targetY - p.y);
}

} // namespace

void MQEntityFormation::Start() {
    VXRandom& random = VXGetRandom();
    SamplePicture(MQGetOptions().formationSampling,
                  [&](float screenX, float screenY, MQParticleColour colour) {
                      MQFormationParticle& p = particles.Make();
                      p.targetX = screenX;
                      p.targetY = screenY + 1.0f;
                      // Random(354) with 58 puts the start between x 58 and 411, across the play
                      // area.
                      p.x = 58.0f + static_cast<float>(random.Random(354));
                      p.y = kStartY;
                      const float dx = p.targetX - p.x, dy = p.targetY - p.y;
                      const float length = std::sqrt(dx * dx + dy * dy);
                      // Speed kSpeed along the unit vector to the target.
                      p.vx = length > 0.0f ? dx / length * kSpeed : 0.0f;
                      p.vy = length > 0.0f ? dy / length * kSpeed : 0.0f;
                      // Acceleration points the same way at 5% of the velocity, so the speed
                      // grows: 0.003 px/ms gains 0.00015 px/ms each ms at first.
                      p.ax = p.vx * 0.05f;
                      p.ay = p.vy * 0.05f;
                      p.style = static_cast<int32_t>(random.Random(255));
                      p.colour = colour;
                      // One that starts on its target has arrived; without a direction it would fly on for
                      // ever.
                      p.active = length > 0.0f;
                  });
    formed = false;
    fade = 0.0f;
    running = true;
}

void MQEntityFormation::Approach(float elapsedMs) {
    bool approaching = false;
    for (MQFormationParticle& p : particles.Live()) {
        if (!p.active) continue;
        const float before = Distance(p);
        p.x += p.vx * elapsedMs;
        p.y += p.vy * elapsedMs;
        // Distance not growing means the particle has not yet passed its target and keeps speeding
        // up.
        if (Distance(p) <= before) {
            p.vx += p.ax * elapsedMs;
            p.vy += p.ay * elapsedMs;
            approaching = true;
            continue;
        }
        // Past its target: it settles there.
        p.x = p.targetX;
        p.y = p.targetY;
        // Settled particles all use the middle stamp style.
        p.style = 128;
        p.active = false;
    }
    // At 0.05 per ms, fade reaches its 255 cap after 5100 ms of flight.
    fade = std::min(fade + kFadeIn * elapsedMs, 255.0f);
    // With no active particle this tick, even an empty picture counts as formed on its first
    // update.
    if (!approaching) formed = true;
}

bool MQEntityFormation::Update(float elapsedMs) {
    if (running) {
        if (!formed) {
            Approach(elapsedMs);
        } else {
            // At 0.3 per ms, a fade of 255 runs out after 850 ms.
            fade -= kFadeOut * elapsedMs;
            if (fade <= 0.0f) {
                fade = 0.0f;
                running = false;
                particles.ReturnAll();
            }
        }
        // Two pixels of margin around the shown area cover the stamps at its edges.
        MarkDirty({kShownLeft - 2, kShownRight + 2, kShownTop - 2, kShownBottom + 2});
    }
    return MQEntityParticleEffect::Update(elapsedMs);
}

bool MQEntityFormation::Draw() {
    DrawParticles(particles.Live(), [](const MQFormationParticle& p) {
        return p.x > static_cast<float>(kShownLeft) && p.x < static_cast<float>(kShownRight) &&
               p.y > static_cast<float>(kShownTop) && p.y < static_cast<float>(kShownBottom);
    });
    return true;
}

void MQEntityFormation::ReturnParticles() {
    particles.ReturnAll();
    // Reset as well, so a later Start or Update does not begin from the formed state.
    formed = false;
    fade = 0.0f;
}
