/*
 * Dissolves the board's picture into falling particles: Start makes one particle per sampled
 * pixel, at that pixel's screen spot, with a random downward speed, a random acceleration and a
 * random stamp style. Update moves them down and keeps only those still right of kLeftEdge and not
 * below kFloorY. It stops running once none remain, and Draw stamps every live particle.
 */
#include "play/erosion.h"

#include <cmath>

#include "base/random.h"
#include "game/options.h"

void MQEntityErosion::Start() {
    VXRandom& random = VXGetRandom();
    SamplePicture(MQGetOptions().erosionSampling, [&](float screenX, float screenY, MQParticleColour colour) {
        MQErosionParticle& p = particles.Make();
        p.x = screenX;
        p.y = screenY;
        // At least 0.01 px/ms and 0.0001 px/ms^2. Both are taken as absolute values, so every
        // particle falls and speeds up, and none rises.
        p.vy = std::fabs(random.RandomSpread(0.04f)) + 0.01f;
        p.ay = std::fabs(random.RandomSpread(0.0003f)) + 0.0001f;
        p.style = static_cast<int32_t>(random.Random(255));
        p.colour = colour;
    });
    // Even an empty picture runs until the next update, so the scene always sees one running tick.
    running = true;
}

bool MQEntityErosion::Update(float elapsedMs) {
    if (running) {
        for (MQErosionParticle& p : particles.Live()) {
            // Position moves with the old speed, then the speed grows: with vy 0.01 and ay 0.0001
            // over 16 ms, y gains 0.16 px and vy becomes 0.0116.
            p.y += p.vy * elapsedMs;
            p.vy += p.ay * elapsedMs;
        }
        particles.Sweep([](const MQErosionParticle& p) { return p.x >= kLeftEdge && p.y <= kFloorY; });
        if (particles.Live().empty()) running = false;
        // The stamps reach two pixels around a particle.
        MarkDirty({x - 2, x + width + 2, y - 2, static_cast<int32_t>(kFloorY) + 3});
    }
    return MQEntityParticleEffect::Update(elapsedMs);
}

bool MQEntityErosion::Draw() {
    DrawParticles(particles.Live(), [](const MQErosionParticle&) { return true; });
    return true;
}
