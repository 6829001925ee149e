/*
 * Moves the play scene's particle effects. Spawn methods push plain records onto vectors, one
 * vector per kind. Update advances every list once per tick by the elapsed milliseconds, adding
 * velocity and gravity, and drops records whose life ends or that leave the play area. Landing
 * shards, caught jewels and landing drips reach the scene only through the optional hooks, and
 * Update returns the number of jewels caught. The flip animation and the cursor glow are separate
 * counters that the caller advances with UpdateFlip and UpdateGlow. Positions are screen pixels
 * and speeds are pixels per millisecond.
 */
#include "play/play_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/random.h"
#include "play/art_layout.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Gravities are in pixels per millisecond squared and are added to vy as g * elapsedMs each tick.
// Sparks, shards and jewels use the class's kGravity instead.
constexpr float kSparkleGravity = 0.0005f;
constexpr float kDustGravity = 0.0004f;
constexpr float kDripGravity = 0.001f;
// Spark life falls by 0.3 per ms, so a spark starting at 255 lasts about 850 ms.
constexpr float kSparkLifeRate = 0.3f;
constexpr float kSplashAmplitude = 30.0f;

// Removes the records the predicate picks, keeping the order of the others.
template <typename T, typename Pred> void RemoveWhere(std::vector<T>& list, Pred pred) {
    list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
}

float Spread(float a) {
    return VXGetRandom().RandomSpread(a);
}

// Sounds play only when the scene supplied a playSound hook; otherwise the call is silent.
void Play(const MQEffectHooks& hooks, const std::string& name) {
    if (hooks.playSound) hooks.playSound(name);
}

} // namespace

void MQPlayEffects::SpawnJewel(float x, float y, int32_t kind) {
    // The jewel starts at the cell offset (11, 9) with frame 0 and gem kind - 1. Its velocity is
    // then chosen so the arc under kGravity meets a point scattered around the abacus target. The
    // velocity stays zero when neither branch below applies.
    MQJewel jewel{x + 11.0f, y + 9.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(kind - 1)};
    const float targetX = kJewelTargetX + Spread(10.0f);
    const float dx = targetX - jewel.x;
    const float h = jewel.y - kJewelTargetY;
    // The aim works on the horizontal distance and throws toward the target's side, so a cell right of
    // the abacus arcs back to it instead of flying off to the right.
    const float distance = std::fabs(dx);
    const float direction = dx < 0.0f ? -1.0f : 1.0f;
    // base is the elevation angle from the jewel to the target, and h is positive when the jewel
    // is below the target because screen y grows downward. A zero distance gives 0 instead of
    // dividing by zero.
    const float base = distance > 0.0f ? std::atan(h / distance) : 0.0f;
    // The throw is raised by a fixed margin above that angle. The angle never drops under the
    // margin when the target is lower, and it is capped so it stays short of vertical.
    const float theta = std::min(std::max(0.0f, base) + 0.628338f, 1.4279954f);
    const float below = h - std::tan(theta) * distance; // negative: the arc can pass the target
    if (below < 0.0f) {
        const float cosTheta = std::cos(theta);
        // This is the launch speed at angle theta whose path crosses the target at horizontal
        // distance `distance`. Example: a jewel 100 px beside the target at its height gives theta
        // 0.628 and below ≈ -72.7, so v ≈ 0.178, vx ≈ 0.144 and vy ≈ -0.104. After about 696 ms it
        // is 100 px over and back at the same height.
        const float v =
            std::sqrt(std::fabs(distance * distance * kGravity / (2.0f * below * cosTheta * cosTheta)));
        jewel.vx = direction * cosTheta * v;
        jewel.vy = -std::sin(theta) * v;
    } else if (h > 0.0f) {
        // Almost straight below the target even at the steepest angle: peak exactly at its height.
        const float up = std::sqrt(2.0f * kGravity * h);
        jewel.vy = -up;
        // The peak comes after up / kGravity ms, so this vx covers dx exactly by then.
        jewel.vx = dx * kGravity / up;
    }
    jewels.push_back(jewel);
}

void MQPlayEffects::SpawnCut(float x, float y, bool up, int32_t kind, const MQEffectHooks& hooks) {
    // Kinds outside 1..kJewelKinds spawn nothing at all, not even the sound.
    if (kind < 1 || kind > MQArt::kJewelKinds) return;
    SpawnJewel(x, y, kind);
    const float gem = static_cast<float>(kind - 1);
    // side flips the vertical push, so up and down triangles throw their shards in opposite
    // directions. The shards start at the top middle and at the two bottom corners, and the corner
    // ones move apart sideways.
    const float side = up ? 1.0f : -1.0f;
    shards.push_back({x + 6.0f, y, 0.0f, -0.2f * side, 0.0f, gem});
    shards.push_back({x, y + 14.0f, -0.17f, 0.08f * side, 0.0f, gem});
    shards.push_back({x + 16.0f, y + 14.0f, 0.17f, 0.08f * side, 0.0f, gem});
    VXRandom& random = VXGetRandom();
    // The sparkles burst from the cell centre (x + 16, y + 14) in every direction with life 255.
    for (int i = 0; i < 100; ++i) {
        const float angle = random.RandomSpread(kPi);
        const float speed = 0.05f + random.RandomSpread(0.15f);
        const auto frame =
            static_cast<float>(random.Random(MQArt::kSparkleFrames) + MQArt::kSparkleFrameBase);
        sparkles.push_back(
            {x + 16.0f, y + 14.0f, std::cos(angle) * speed, -std::sin(angle) * speed, 255.0f, frame});
    }
    Play(hooks, "Explode");
}

void MQPlayEffects::SpawnSparks(float x, float y, MQPlayMode mode) {
    VXRandom& random = VXGetRandom();
    for (int i = 0; i < 50; ++i) {
        // Angles around pi/2 point upward. The sine goes into vy negated and scaled by 1.1, so
        // sparks rise a little more steeply than they spread. Action sparks are slower and vary
        // less.
        const float angle = kPi / 2.0f + random.RandomSpread(kPi / 8.0f);
        const float speed = mode == MQPlayMode::Action ? 0.1f + random.RandomSpread(0.05f)
                                                       : 0.15f + random.RandomSpread(0.1f);
        sparks.push_back({x, y, std::cos(angle) * speed, -1.1f * std::sin(angle) * speed, 255.0f, 0.0f});
    }
}

void MQPlayEffects::SpawnDust(float cellLeft, float cellTop, bool up) {
    VXRandom& random = VXGetRandom();
    for (int i = 0; i < 100; ++i) {
        // r is a depth into the 28-pixel cell, and across is the triangle's width at that depth.
        // The width grows downward for up cells and shrinks for down cells, so the dust fills the
        // triangle's shape. At full width it spreads 16 px either side of the centre.
        const float r = std::fabs(random.RandomSpread(28.0f));
        const float across = up ? r : 28.0f - r;
        MQDust record{};
        record.y = cellTop + r;
        record.x = cellLeft + 16.0f + random.RandomSpread(across * 16.0f / 28.0f);
        // Negative delays come straight from the spread, and UpdateDust makes those grains fall at
        // once.
        record.delay = random.RandomSpread(200.0f);
        record.vy = std::fabs(random.RandomSpread(0.02f));
        record.alpha = std::fabs(random.RandomSpread(255.0f));
        record.frame = static_cast<float>(random.Random(3));
        dust.push_back(record);
    }
}

void MQPlayEffects::SpawnDrip(const MQPlayArea& area, uint32_t dripSoundCount) {
    VXRandom& random = VXGetRandom();
    MQDrip drip{};
    drip.x =
        static_cast<float>(area.left) + static_cast<float>(random.Random(static_cast<uint32_t>(area.width)));
    drip.y = static_cast<float>(area.top);
    drip.frame = static_cast<float>(random.Random(MQArt::kDropFrames));
    drip.vy = 0.0f;
    // The index becomes the number in the "Drip%d" sound name when the drip lands.
    drip.sound = static_cast<float>(random.Random(dripSoundCount));
    // The floor lies below the area bottom by a random amount of up to half the area's top, with
    // negative tops counted as 0. This staggers where drips land.
    drip.floorY = static_cast<float>(area.top) +
                  static_cast<float>(random.Random(static_cast<uint32_t>(std::max(area.top, 0) / 2))) +
                  static_cast<float>(area.height);
    drips.push_back(drip);
}

void MQPlayEffects::SpawnMist(const MQPlayArea& area) {
    VXRandom& random = VXGetRandom();
    const float y = static_cast<float>(area.top) +
                    static_cast<float>(random.Random(static_cast<uint32_t>(std::max(area.height, 0))));
    // Mist starts 250 px left of the screen edge and drifts right at about 0.015 px/ms. It has no
    // lifetime and is removed only past the area's right side.
    mist.push_back({-250.0f, y, 0.015f + random.RandomSpread(0.005f)});
}

void MQPlayEffects::SpawnScorePopup(float x, float y, float points) {
    // A pop-up drifts up at 0.06 px/ms and is removed above y = 0, so one spawned at y = 300 lasts
    // 5000 ms. Its alpha stays 255 here.
    popups.push_back({x, y, 0.02f, -0.06f, 255.0f, points});
}

int32_t MQPlayEffects::Update(const MQEffectTick& tick, const MQEffectHooks& hooks) {
    // Sparks move before shards, so sparks spawned by this tick's landing shards first move on the
    // next tick.
    UpdateSparks(tick);
    UpdateShards(tick, hooks);
    UpdateSparkles(tick);
    const int32_t caught = UpdateJewels(tick, hooks);
    UpdateDrips(tick, hooks);
    UpdateMist(tick);
    // Outside Action, embers and dust are neither spawned nor moved. Detail 0 stops new embers but
    // lets existing ones finish.
    if (tick.mode == MQPlayMode::Action) {
        if (tick.detail != 0) SpawnEmbers(tick);
        UpdateEmbers(tick);
        UpdateDust(tick);
    }
    UpdateScorePopups(tick.elapsedMs);
    return caught;
}

void MQPlayEffects::UpdateSparks(const MQEffectTick& tick) {
    const float ms = tick.elapsedMs;
    // Sparks are removed 2 px inside the area's sides or when their life runs out. There is no
    // vertical bound.
    const auto left = static_cast<float>(tick.area.left + 2),
               right = static_cast<float>(tick.area.Right() - 2);
    for (MQSpark& s : sparks) {
        s.life -= kSparkLifeRate * ms;
        s.x += s.vx * ms;
        s.y += s.vy * ms;
        s.vy += kGravity * ms;
    }
    RemoveWhere(sparks, [&](const MQSpark& s) { return s.life <= 0.0f || s.x < left || s.x > right; });
}

void MQPlayEffects::UpdateShards(const MQEffectTick& tick, const MQEffectHooks& hooks) {
    const float ms = tick.elapsedMs;
    const auto left = static_cast<float>(tick.area.left), right = static_cast<float>(tick.area.Right());
    const auto surface = static_cast<float>(tick.area.Bottom()); // the pool's, where a shard goes under
    // Landing spawns sparks, so the landed shards are collected first and handled after the pass.
    std::vector<MQShard> landed;
    for (MQShard& s : shards) {
        // Shards spin at 20 frames per second, wrapping at kShardSpins.
        s.frame = std::fmod(s.frame + 20.0f * ms / 1000.0f, static_cast<float>(MQArt::kShardSpins));
        s.x += s.vx * ms;
        s.y += s.vy * ms;
        s.vy += kGravity * ms;
        // A landing counts only while the shard is still inside the area horizontally. Shards
        // leaving sideways are removed silently by the same removal.
        if (s.y > kShardFloorY && s.x >= left && s.x < right) landed.push_back(s);
    }
    RemoveWhere(shards, [&](const MQShard& s) { return s.x < left || s.x >= right || s.y > kShardFloorY; });
    for (const MQShard& s : landed) {
        // The pool gets a half ring only outside Action.
        if (tick.mode != MQPlayMode::Action && hooks.disturbHalf)
            hooks.disturbHalf(s.x + 10.0f, surface, kSplashAmplitude);
        SpawnSparks(s.x + 10.0f, s.y, tick.mode);
        // Clear does not reset shardsLanded, so the splash sound plays on every third landing
        // since construction.
        if (++shardsLanded % 3 == 0)
            Play(hooks, tick.mode == MQPlayMode::Action ? "LavaSplash" : "WaterSplash");
    }
}

void MQPlayEffects::UpdateSparkles(const MQEffectTick& tick) {
    const float ms = tick.elapsedMs;
    VXRandom& random = VXGetRandom();
    for (MQSparkle& s : sparkles) {
        // Each sparkle loses 0.3 per ms plus a fresh random spread every tick, so fade times vary.
        s.life -= (0.3f + random.RandomSpread(0.2f)) * ms;
        s.x += s.vx * ms;
        s.y += s.vy * ms;
        s.vy += kSparkleGravity * ms;
    }
    const MQPlayArea& a = tick.area;
    // Sparkles are removed when they fade or leave the area box; the right and bottom edges count
    // as outside.
    RemoveWhere(sparkles, [&](const MQSparkle& s) {
        return s.life <= 0.0f || s.x < static_cast<float>(a.left) || s.x >= static_cast<float>(a.Right()) ||
               s.y < static_cast<float>(a.top) || s.y >= static_cast<float>(a.Bottom());
    });
}

int32_t MQPlayEffects::UpdateJewels(const MQEffectTick& tick, const MQEffectHooks& hooks) {
    const float ms = tick.elapsedMs;
    int32_t caught = 0;
    for (MQJewel& j : jewels) {
        // Jewels spin at 15 frames per second.
        j.frame = std::fmod(j.frame + 15.0f * ms / 1000.0f, static_cast<float>(MQArt::kGemSpins));
        j.x += j.vx * ms;
        j.y += j.vy * ms;
        j.vy += kGravity * ms;
    }
    RemoveWhere(jewels, [&](const MQJewel& j) {
        // A jewel is caught only when it is falling and already below the target height; rising
        // jewels stay. The count inside the predicate relies on remove_if calling it exactly once
        // per element.
        if (j.vy <= 0.0f || j.y <= kJewelTargetY) return false;
        ++caught;
        return true;
    });
    // The sound and the hook fire once per caught jewel, after the list has been pruned.
    for (int32_t i = 0; i < caught; ++i) {
        Play(hooks, "CatchJewel");
        if (hooks.jewelCaught) hooks.jewelCaught();
    }
    return caught;
}

void MQPlayEffects::UpdateDrips(const MQEffectTick& tick, const MQEffectHooks& hooks) {
    const float ms = tick.elapsedMs;
    for (MQDrip& d : drips) {
        d.y += d.vy * ms;
        d.vy += kDripGravity * ms;
        // The ring is placed at floorY, not at the overshot y. The drip is removed on the same
        // tick, so each drip splashes and sounds only once.
        if (d.y > d.floorY) {
            if (hooks.disturbRing) hooks.disturbRing(d.x, d.floorY, kSplashAmplitude);
            char name[32];
            std::snprintf(name, sizeof(name), "Drip%d", static_cast<int>(d.sound));
            Play(hooks, name);
        }
    }
    RemoveWhere(drips, [](const MQDrip& d) { return d.y > d.floorY; });
}

void MQPlayEffects::UpdateMist(const MQEffectTick& tick) {
    for (MQMist& m : mist) m.x += m.vx * tick.elapsedMs;
    const auto right = static_cast<float>(tick.area.Right());
    RemoveWhere(mist, [right](const MQMist& m) { return m.x > right; });
}

void MQPlayEffects::SpawnEmbers(const MQEffectTick& tick) {
    // With no board or a non-positive timer length nothing spawns, which also keeps the division
    // below from dividing by zero.
    if (tick.board == nullptr || tick.bottomTimerLength <= 0.0f) return;
    VXRandom& random = VXGetRandom();
    const MQPlayArea& a = tick.area;
    const int32_t row = kMQBoardRows - 1;
    for (int32_t col = 0; col < kMQBoardCols; ++col) {
        const MQBoardCell* cell = tick.board->At(row, col);
        // Only bottom-row cells that are coloured and have a running timer smoulder.
        if (cell == nullptr || cell->kind <= 0 || cell->timer <= 0.0f) continue;
        // Fewer embers spawn while more time is left. A full timer gives 0, raised to 1, and a
        // quarter left gives 3. The count never exceeds 3 while the timer is positive. Embers
        // spawn every tick, so their rate follows the tick rate.
        const auto count =
            std::max(static_cast<int32_t>((1.0f - cell->timer / tick.bottomTimerLength) * 4.0f), 1);
        for (int32_t i = 0; i < count; ++i) {
            const float r = std::fabs(random.RandomSpread(25.0f));
            // Depth is measured up from the pool bottom, which mirrors SpawnDust: up cells are
            // widest near the bottom.
            const float across = cell->up ? (28.0f - r) : r;
            MQEmber e{};
            e.y = static_cast<float>(a.top + a.height) - r;
            e.x = static_cast<float>(a.left + 16 * col + 16) + random.RandomSpread(across * 17.0f / 28.0f);
            e.vx = random.RandomSpread(0.005f);
            // Embers always rise at least 0.005 px/ms.
            e.vy = -(std::fabs(random.RandomSpread(0.015f)) + 0.005f);
            e.life = 96.0f;
            e.y2 = 0.0f;
            embers.push_back(e);
        }
    }
}

void MQPlayEffects::UpdateEmbers(const MQEffectTick& tick) {
    const float ms = tick.elapsedMs;
    VXRandom& random = VXGetRandom();
    for (MQEmber& e : embers) {
        e.x += e.vx * ms;
        e.y += e.vy * ms;
        // Life starts at 96 and drains by a random amount per ms, so lifetimes vary. There is no
        // bounds check.
        e.life -= std::fabs(random.RandomSpread(0.04f)) * ms;
    }
    RemoveWhere(embers, [](const MQEmber& e) { return e.life < 0.0f; });
}

void MQPlayEffects::UpdateDust(const MQEffectTick& tick) {
    const float ms = tick.elapsedMs;
    for (MQDust& d : dust) {
        // A grain waits until its delay goes below zero; the tick that crosses zero still does not
        // move it.
        if (d.delay >= 0.0f) {
            d.delay -= ms;
            continue;
        }
        d.y += d.vy * ms;
        d.vy += kDustGravity * ms;
    }
    const auto surface = static_cast<float>(tick.area.Bottom());
    // Grains are removed once they sink below the pool surface at the area bottom.
    RemoveWhere(dust, [surface](const MQDust& d) { return d.y > surface; });
}

void MQPlayEffects::UpdateScorePopups(float elapsedMs) {
    for (MQScorePopup& p : popups) {
        p.x += p.vx * elapsedMs;
        p.y += p.vy * elapsedMs;
    }
    RemoveWhere(popups, [](const MQScorePopup& p) { return p.y < 0.0f; });
}

bool MQPlayEffects::Busy() const {
    // Embers, drips and mist are left out, so these ambient effects never keep Busy true.
    return !jewels.empty() || !shards.empty() || !sparks.empty() || !sparkles.empty() || !dust.empty() ||
           !popups.empty();
}

void MQPlayEffects::Clear() {
    jewels.clear();
    popups.clear();
    shards.clear();
    sparks.clear();
    sparkles.clear();
    dust.clear();
    embers.clear();
    drips.clear();
    mist.clear();
    // shardsLanded, the flip counters and the glow are left as they were.
    flipping = false;
}

void MQPlayEffects::StartFlip(int32_t upperKind, int32_t lowerKind) {
    flipping = true;
    flipUpper = 0.0f;
    flipLower = 0.0f;
    // FlipFrameUpper and FlipFrameLower add the step counters to these base frames.
    flipBaseLower = MQArt::FlipFrame(lowerKind, true, 0);
    flipBaseUpper = MQArt::FlipFrame(upperKind, false, 0);
}

void MQPlayEffects::UpdateFlip(float elapsedMs) {
    if (!flipping) return;
    // Both counters advance together at 30 steps per second, so a flip ends after kFlipSteps / 30
    // seconds.
    flipUpper += 30.0f * elapsedMs / 1000.0f;
    flipLower += 30.0f * elapsedMs / 1000.0f;
    const auto steps = static_cast<float>(MQArt::kFlipSteps);
    if (flipUpper >= steps || flipLower >= steps) flipping = false;
}

int32_t MQPlayEffects::FlipFrameUpper() const {
    // The clamp holds the last step once the counter has passed the end.
    return flipBaseUpper + std::min(static_cast<int32_t>(flipUpper), MQArt::kFlipSteps - 1);
}

int32_t MQPlayEffects::FlipFrameLower() const {
    return flipBaseLower + std::min(static_cast<int32_t>(flipLower), MQArt::kFlipSteps - 1);
}

void MQPlayEffects::UpdateGlow(float elapsedMs) {
    // At 100 units per second the glow takes 0.95 s to go between 160 and 255. Any overshoot is
    // clamped and the direction reversed.
    glow += glowDirection * 100.0f * elapsedMs / 1000.0f;
    if (glow < 160.0f) {
        glow = 160.0f;
        glowDirection = 1.0f;
    } else if (glow > 255.0f) {
        glow = 255.0f;
        glowDirection = -1.0f;
    }
}
