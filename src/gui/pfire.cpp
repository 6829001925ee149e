/*
 * Simulates and draws a rectangular particle fire. The type reads its settings from the definition
 * and loads an optional 8-bit burn image. Each fire builds its particles, a padded heat map and a
 * 256-entry palette in its constructor. Update turns the gravity, sometimes triggers a random
 * effect, advances the swirl angle and moves every particle. Draw then stamps the burn image,
 * draws each particle's trail from its previous to its current position, optionally reseeds an
 * edge row, spreads the heat one row onward with cooling, and paints the heat map through the
 * palette. Particle coordinates are heat map coordinates, which sit on screen at the element's x
 * and y.
 */
#include "gui/pfire.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "base/globals.h"
#include "base/random.h"
#include "entity/definition.h"
#include "gui/sprite.h"
#include "render/blend.h"
#include "render/screen.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSwirlStep = 0.01f; // radians per update
constexpr float kTurnRate = 0.05f;  // share of the wanted turn a steering particle makes per update
// Gravity multiplier for the kick-against-gravity effect. With gravity 0.1, every particle's
// velocity changes by 4 against the current gravity.
constexpr float kKickFactor = 40.0f;
constexpr int32_t kBurnThreshold = 10; // burn image pixels at or below this are not burned in

// Wraps an angle into [-pi, pi].
float WrapAngle(float angle) {
    while (angle > kPi) angle -= 2.0f * kPi;
    while (angle < -kPi) angle += 2.0f * kPi;
    return angle;
}

// The fallback is returned when the key is absent.
int32_t ReadInt(VXEntityDefinition& definition, const char* key, int32_t fallback) {
    int32_t value = fallback;
    if (definition.FindKey(key)) definition.ReadInts(&value, 1);
    return value;
}

float ReadFloat(VXEntityDefinition& definition, const char* key, float fallback) {
    float value = fallback;
    if (definition.FindKey(key)) definition.ReadFloats(&value, 1);
    return value;
}

// Each channel is cut to its low 8 bits, and alpha is always opaque.
VXBitmapPaletteEntry Entry(int32_t r, int32_t g, int32_t b) {
    return {static_cast<uint8_t>(b & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(r & 0xFF),
            255};
}

// Entry i of a scheme before the white-hot top is faded in.
VXBitmapPaletteEntry SchemeEntry(int32_t scheme, int32_t i) {
    // Below 128 each channel ramps up from black. From 128 the strongest channel is held, or keeps
    // climbing, while the others catch up. For orange, i = 100 gives (200, 100, 0) and i = 200
    // gives (255, 200, 0).
    const bool low = i < 128;
    switch (scheme) {
    case 1: // blue
        return low ? Entry(0, i, 2 * i) : Entry(0, i, 255);
    case 2: // violet
        return low ? Entry(i / 2, i / 2, i) : Entry(i - 64, i - 64, i);
    case 3: // green
        return low ? Entry(i / 4, i, i / 4) : Entry(i - 96, i, i - 96);
    case 4: // red
        return low ? Entry(2 * i, i / 2, i / 2) : Entry(255, i - 64, i - 64);
    default: // orange flame
        return low ? Entry(2 * i, i, 0) : Entry(255, i, 0);
    }
}

// Mixes the channel toward 255 in 32 steps. For k = 0 a black channel becomes 255 / 32 = 7, for k
// = 15 it becomes 127, and for k = 31 any channel becomes exactly 255, so palette entry 255 is
// pure white.
uint8_t FadeToWhite(uint8_t channel, int32_t k) {
    return static_cast<uint8_t>((channel * (31 - k) + 255 * (k + 1)) / 32);
}

// One axis of a bounce: below low the particle is put back at low, at high or beyond at high - 1; its
// speed along the axis turns inward, kept by energy, and the other axis gets a kick.
void BounceAxis(float& at, float& speed, float& across, float low, float high, float energy, float kick) {
    // For example, with low 5 and high 95, a particle at 97 is put at 94 and its speed turns
    // negative. A particle at 3 is put at 5 and its speed turns positive.
    if (at < low) {
        at = low;
        speed = std::fabs(speed) * energy;
    } else if (at >= high) {
        at = high - 1.0f;
        speed = -std::fabs(speed) * energy;
    } else {
        return;
    }
    // The sideways kick is added only when one of the two walls was hit.
    across += VXGetRandom().RandomSpread(kick);
}

} // namespace

// ---- type ----

VXEntity2DGUIPFireType::VXEntity2DGUIPFireType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    // Negative sizes become 0. Such a map then fails the minimum-size check in the fire's
    // constructor, and the fire gets no heat map.
    mapWidth = std::max(0, ReadInt(definition, "Width", mapWidth));
    mapHeight = std::max(0, ReadInt(definition, "Height", mapHeight));
    particleCount = std::max(0, ReadInt(definition, "NumParticles", particleCount));
    // The scheme is not checked here: any value other than 1 to 4 gives the orange flame in
    // SchemeEntry.
    colourScheme = ReadInt(definition, "ColorScheme", colourScheme);
    // A shift outside 0..8 would be undefined or leave no heat at all.
    flameHalf = std::clamp(ReadInt(definition, "FlameHalf", flameHalf), 0, 8);
    // Left unclamped on purpose: a value below 1 selects fixed gravity in TurnGravity.
    gravityTime = ReadInt(definition, "GravTime", gravityTime);
    gravity = ReadFloat(definition, "Gravity", gravity);
    effectChance = std::max(0, ReadInt(definition, "RandEffectChance", effectChance));
    kickStrength = ReadFloat(definition, "KickStrength", kickStrength);
    bounceEnergy = ReadFloat(definition, "BounceEnergy", bounceEnergy);
    burnFade = ReadInt(definition, "BurnFade", burnFade);
    // Any non-zero integer turns the flag on, as it does for Transparent below.
    burnEdges = ReadInt(definition, "BurnEdges", 0) != 0;
    if (definition.FindKey("BurnImage")) definition.ReadString(&burnImageFile);
    transparent = ReadInt(definition, "Transparent", 0) != 0;
}

VXEntity2DGUIPFireType::~VXEntity2DGUIPFireType() {
    UnloadResources();
}

void VXEntity2DGUIPFireType::LoadTypeResources() {
    burnImage = VXReadAlphaMap(burnImageFile);
}

void VXEntity2DGUIPFireType::UnloadTypeResources() {
    burnImage.reset();
}

// ---- fire ----

VXEntity2DGUIPFire::VXEntity2DGUIPFire(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    const VXEntity2DGUIPFireType* fireType = GetFireType();
    // Without a fire type the heat map stays empty, so HasHeatMap is false and Update, Draw and
    // Invalidate do nothing.
    if (fireType == nullptr) return;
    width = fireType->GetMapWidth();
    height = fireType->GetMapHeight();
    // Returning before the heat map is allocated leaves the fire inert. RandomSpot and the margins
    // below need at least this much room.
    if (width < kMinWidth || height < kMinHeight) return;

    VXRandom& random = VXGetRandom();
    particles.resize(static_cast<size_t>(fireType->GetParticleCount()));
    for (VXFireParticle& p : particles) {
        const VXFirePoint spot = RandomSpot();
        p.x = p.prevX = spot.x;
        p.y = p.prevY = spot.y;
        // Random(n) yields 0 to n - 1 here, as the RandomSpot range shows, so each particle starts
        // with a heat of 127 to 254.
        p.heat = static_cast<uint8_t>(random.Random(128) + 127);
    }
    followLeader = random.Random(2) == 1;
    coarseGroups = random.Random(2) == 1;
    gravityOn = random.Random(2) == 1;
    random.Random(2); // one more draw belongs to the seeding sequence

    heatMap.width = width;
    heatMap.height = height;
    // Rounds the width up to a multiple of 4. A width of 37 gives a pitch of 40, and columns 37 to
    // 39 are padding that stays zero.
    heatMap.pitch = (width + 3) & ~3;
    heatMap.pixels.assign(static_cast<size_t>(heatMap.pitch) * static_cast<size_t>(height), 0);
    // One flag per 4-pixel group. Propagate resets them on every pass.
    columnFlags.assign(static_cast<size_t>(heatMap.pitch / 4), 0);
    BuildPalette(fireType->GetColourScheme());
}

VXFirePoint VXEntity2DGUIPFire::RandomSpot() {
    VXRandom& random = VXGetRandom();
    const auto px = static_cast<float>(random.Random(static_cast<uint32_t>(width - 10)) + 5);
    const auto py = static_cast<float>(random.Random(static_cast<uint32_t>(height - 6)) + 3);
    return {px, py};
}

void VXEntity2DGUIPFire::BuildPalette(int32_t scheme) {
    // Entries 224 to 255 are then faded, from nearly the scheme colour at 224 to white at 255.
    for (int32_t i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = SchemeEntry(scheme, i);
    for (int32_t k = 0; k < 32; ++k) {
        VXBitmapPaletteEntry& e = palette[static_cast<size_t>(224 + k)];
        e.red = FadeToWhite(e.red, k);
        e.green = FadeToWhite(e.green, k);
        e.blue = FadeToWhite(e.blue, k);
    }
}

void VXEntity2DGUIPFire::Invalidate() {
    // The dirty rectangle is the whole element, because every update can change any heat pixel.
    if (VXScreen2D* screen = VXGetScreen(); screen != nullptr && HasHeatMap())
        screen->AddDirtyRect({x, x + width, y, y + height}, false);
}

// ---- moving ----

bool VXEntity2DGUIPFire::Update(float elapsedMs) {
    // The base update always runs, and its result is passed back unchanged.
    const bool result = VXEntity2DGUIElement::Update(elapsedMs);
    // Written as a negation so that a NaN time, like zero or a negative one, freezes the
    // simulation.
    if (!(elapsedMs > 0.0f) || !HasHeatMap()) return result;
    TurnGravity(elapsedMs);
    RandomEffect();
    swirlAngle += kSwirlStep;
    // Keeps the swirl angle within [-pi, pi] so it can be mixed with atan2 results.
    if (swirlAngle > kPi) swirlAngle -= 2.0f * kPi;
    // The particle's index decides which leader it follows in MoveParticle.
    for (size_t i = 0; i < particles.size(); ++i) MoveParticle(particles[i], static_cast<int32_t>(i));
    Invalidate();
    return result;
}

void VXEntity2DGUIPFire::TurnGravity(float elapsedMs) {
    const VXEntity2DGUIPFireType* fireType = GetFireType();
    const float g = fireType->GetGravity();
    // Fixed gravity points down (positive y). If inverted is still set from an earlier turn, it
    // points up.
    if (fireType->GetGravityTime() < 1) {
        gravityX = 0.0f;
        gravityY = inverted ? -g : g;
        return;
    }
    // The timer starts at 0, so the first update always turns the gravity. With GravTime 20000 and
    // 16 ms steps, the timer goes to -16 and then up to 19984. Adding the interval keeps the turns
    // on a steady beat.
    gravityTimer -= elapsedMs;
    if (gravityTimer > 0.0f) return;
    // 0 means down, 1 left, 2 up and 3 right. Only up makes the heat fall.
    const uint32_t direction = VXGetRandom().Random(4);
    gravityX = direction == 1 ? -g : direction == 3 ? g : 0.0f;
    gravityY = direction == 0 ? g : direction == 2 ? -g : 0.0f;
    inverted = direction == 2;
    gravityTimer += static_cast<float>(fireType->GetGravityTime());
}

void VXEntity2DGUIPFire::RandomEffect() {
    VXRandom& random = VXGetRandom();
    // With the default chance of 4, an effect happens in 1 of every 5 updates.
    if (random.Random(static_cast<uint32_t>(GetFireType()->GetEffectChance()) + 1u) != 0) return;
    switch (random.Random(10)) {
    case 0: // kick against gravity
        for (VXFireParticle& p : particles) {
            p.vx -= gravityX * kKickFactor;
            p.vy -= gravityY * kKickFactor;
        }
        break;
    case 1:
        for (VXFireParticle& p : particles) p.vx = p.vy = 0.0f;
        break;
    case 2:
        Clusters();
        break;
    case 4:
        Burst(true);
        break;
    case 5:
        Burst(false);
        break;
    case 6:
        coarseGroups = !coarseGroups;
        break;
    case 8:
        gravityOn = !gravityOn;
        break;
    case 9:
        followLeader = !followLeader;
        break;
    default: // 3 and 7: a quiet turn
        break;
    }
    // Re-drawn only when an effect happens. Following the cursor is never chosen while particles
    // follow leaders, and otherwise 1 time in 4.
    followCursor = !followLeader && random.Random(4) == 0;
}

void VXEntity2DGUIPFire::Clusters() {
    VXRandom& random = VXGetRandom();
    // Particles are taken eight at a time. Each group gets one random centre, heading and speed,
    // and each member is scattered a little around the centre.
    for (size_t start = 0; start < particles.size(); start += 8) {
        const float speed = std::fabs(random.RandomSpread(8.0f));
        const float direction = random.RandomSpread(kPi);
        const VXFirePoint centre = RandomSpot();
        for (size_t i = start; i < std::min(start + 8, particles.size()); ++i) {
            VXFireParticle& p = particles[i];
            p.x = centre.x + random.RandomSpread(2.0f);
            p.y = centre.y + random.RandomSpread(2.0f);
            p.vx = std::cos(direction) * speed;
            p.vy = std::sin(direction) * speed;
        }
    }
}

void VXEntity2DGUIPFire::Burst(bool halfSpeed) {
    VXRandom& random = VXGetRandom();
    const VXFirePoint origin = RandomSpot();
    // Every particle, every second particle or every third particle is sent out from one shared
    // origin. The rest keep their state.
    const size_t every = random.Random(3) + 1;
    for (size_t i = 0; i < particles.size(); i += every) {
        VXFireParticle& p = particles[i];
        const float direction = random.RandomSpread(kPi);
        // The reach is at least 3. Half-speed bursts move at half the reach, and the others move
        // at a random speed within the reach.
        const float reach = std::fabs(random.RandomSpread(9.0f)) + 3.0f;
        const float speed = halfSpeed ? reach / 2.0f : std::fabs(random.RandomSpread(reach));
        p.x = origin.x;
        p.y = origin.y;
        p.vx = std::cos(direction) * speed;
        p.vy = std::sin(direction) * speed;
    }
}

void VXEntity2DGUIPFire::MoveParticle(VXFireParticle& p, int32_t index) {
    // Leaders are the indices where the mask bits are zero. With coarse groups, particles 0, 64,
    // 128 and so on lead, and particle 70 chases particle 64. Otherwise only particle 0 leads.
    const int32_t mask = coarseGroups ? 63 : 32767;
    const int32_t gravityMode = gravityOn ? VXFireParticle::kModeGravity : 0;
    if (followLeader && (index & mask) != 0) {
        const VXFireParticle& leader = particles[static_cast<size_t>(index & ~mask)];
        p.targetX = leader.x;
        p.targetY = leader.y;
        p.mode = VXFireParticle::kModeSteering | gravityMode;
    } else if (followCursor) {
        // The cursor is on the screen; the particles live in the heat map.
        const VXMouseState& mouse = VXMouse();
        // Subtracting the element position turns screen coordinates into heat map coordinates.
        p.targetX = static_cast<float>(mouse.x - x);
        p.targetY = static_cast<float>(mouse.y - y);
        p.mode = VXFireParticle::kModeSteering | gravityMode;
    } else {
        p.mode = gravityMode;
    }
    // The old position is saved before moving, because DrawTrail draws from it to the new
    // position.
    p.prevX = p.x;
    p.prevY = p.y;
    if ((p.mode & VXFireParticle::kModeGravity) != 0) {
        p.vx += gravityX;
        p.vy += gravityY;
    }
    if ((p.mode & VXFireParticle::kModeSteering) != 0) {
        float speed = std::hypot(p.vx, p.vy);
        float heading = swirlAngle;
        // A particle at rest takes the swirl heading and a speed of 2, so steering can start it
        // moving.
        if (speed > 0.0f) {
            heading = std::atan2(p.vy, p.vx);
        } else {
            speed = 2.0f;
        }
        const float dx = p.targetX - p.x, dy = p.targetY - p.y;
        // When the particle sits exactly on its target, it heads along the swirl angle.
        const float wanted = dx == 0.0f && dy == 0.0f ? swirlAngle : std::atan2(dy, dx);
        // The difference is wrapped so the turn takes the short way. For a heading of 3.0 and a
        // wanted heading of -3.0, the raw difference -6.0 wraps to about 0.28, so the heading
        // moves about 0.014 across the ±pi seam.
        heading += WrapAngle(wanted - heading) * kTurnRate;
        p.vx = std::cos(heading) * speed;
        p.vy = std::sin(heading) * speed;
    }
    p.x += p.vx;
    p.y += p.vy;
    Bounce(p);
}

void VXEntity2DGUIPFire::Bounce(VXFireParticle& p) {
    const VXEntity2DGUIPFireType* fireType = GetFireType();
    const float energy = fireType->GetBounceEnergy(), kick = fireType->GetKickStrength();
    // x is kept in 5 to width - 6, and y in 5 to height - 4.
    BounceAxis(p.x, p.vx, p.vy, 5.0f, static_cast<float>(width - 5), energy, kick);
    BounceAxis(p.y, p.vy, p.vx, 5.0f, static_cast<float>(height - 3), energy, kick);
}

// ---- burning ----

bool VXEntity2DGUIPFire::Draw() {
    // With no heat map there is nothing to draw, but drawing still counts as done.
    if (!HasHeatMap()) return true;
    VXEntity2DGUIPFireType* fireType = GetFireType();
    // The burn image comes from the type's resources, so they are asked to load before BurnImage
    // reads it.
    fireType->LoadResources(false);
    // Heat is stamped by the image and the trails, the edge is reseeded, heat is spread, and the
    // result is painted, in that order, so the painted frame includes this draw's trails.
    BurnImage();
    DrawTrails();
    if (fireType->GetBurnEdges()) BurnEdge();
    Propagate();
    Paint();
    return true;
}

void VXEntity2DGUIPFire::BurnImage() {
    const VXBitmap* image = GetFireType()->GetBurnImage();
    if (image == nullptr) return;
    // The copy is clipped to the smaller of the two sizes. Image pixels at or below the threshold
    // leave the heat map as it was.
    const int32_t w = std::min(width, static_cast<int32_t>(image->width));
    const int32_t h = std::min(height, static_cast<int32_t>(image->height));
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t* src = image->Row(static_cast<uint32_t>(row));
        uint8_t* dst = heatMap.Row(row);
        for (int32_t col = 0; col < w; ++col) {
            if (src[col] > kBurnThreshold) dst[col] = src[col];
        }
    }
}

void VXEntity2DGUIPFire::DrawTrails() {
    const auto left = 4.0f, top = 2.0f;
    const auto right = static_cast<float>(width - 5), bottom = static_cast<float>(height - 3);
    for (const VXFireParticle& p : particles) {
        // The previous position must lie strictly inside the margins. The current one must be
        // finite before it is cast to an integer in DrawTrail.
        if (p.prevX > left && p.prevX < right && p.prevY > top && p.prevY < bottom && std::isfinite(p.x) &&
            std::isfinite(p.y))
            DrawTrail(p);
    }
}

void VXEntity2DGUIPFire::DrawTrail(const VXFireParticle& p) {
    // Only rows that propagation rewrites in both directions and the columns it visits: heat put anywhere
    // else would never move on and would glow for ever.
    const int32_t minX = 4, maxX = width - 5, minY = 3, maxY = height - 3;
    const auto put = [&](int32_t px, int32_t py, uint8_t value) {
        if (px < minX || px > maxX || py < minY || py > maxY) return;
        uint8_t& cell = heatMap.Row(py)[px];
        // Taking the larger value means crossing trails keep the hotter one.
        cell = std::max(cell, value);
    };
    const auto limit = [](float v, int32_t size) {
        // Clamping to -1 to size keeps the integer cast in range. The put lambda clips anything
        // outside the margins.
        return static_cast<int32_t>(std::clamp(v, -1.0f, static_cast<float>(size)));
    };
    int32_t px = static_cast<int32_t>(p.prevX), py = static_cast<int32_t>(p.prevY);
    const int32_t ex = limit(p.x, width), ey = limit(p.y, height);
    const int32_t dx = std::abs(ex - px), dy = std::abs(ey - py);
    const int32_t sx = ex > px ? 1 : -1, sy = ey > py ? 1 : -1;
    const bool alongX = dx >= dy;
    // The line is widened with half heat on the two sides across its main direction.
    const auto half = static_cast<uint8_t>(p.heat / 2);
    // This is Bresenham's walk. From (10, 10) to (13, 11) it marks (10, 10), (11, 10), (12, 11)
    // and (13, 11).
    int32_t error = dx - dy;
    for (;;) {
        put(px, py, p.heat);
        if (alongX) {
            put(px, py - 1, half);
            put(px, py + 1, half);
        } else {
            put(px - 1, py, half);
            put(px + 1, py, half);
        }
        if (px == ex && py == ey) break;
        const int32_t twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            px += sx;
        }
        if (twice < dx) {
            error += dx;
            py += sy;
        }
    }
}

// Clears the far row and seeds the source row with a random walk. Each pixel is its own heat, or
// the previous result if it is cold, moved by -32 to +31 and clamped to 0 to 254 >> FlameHalf. For
// FlameHalf 1 the clamp is 127.
void VXEntity2DGUIPFire::BurnEdge() {
    const int32_t flameHalf = GetFireType()->GetFlameHalf();
    std::fill_n(heatMap.Row(inverted ? height - 2 : 2), width, uint8_t{0});
    uint8_t* row = heatMap.Row(inverted ? 2 : height - 2);
    VXRandom& random = VXGetRandom();
    const int32_t most = 254 >> flameHalf;
    auto previous = static_cast<int32_t>(random.Random(static_cast<uint32_t>(255 >> flameHalf)));
    for (int32_t px = 4; px <= width - 5; ++px) {
        const int32_t base = row[px] != 0 ? row[px] : previous;
        const int32_t value = std::clamp(base + static_cast<int32_t>(random.Random(64)) - 32, 0, most);
        row[px] = static_cast<uint8_t>(value);
        previous = value;
    }
}

// Each written pixel is (left + right + self + behind - fade) / 4, clamped to 0 to 255. A region
// that is all 100 with fade 6 becomes (400 - 6) / 4 = 98.
void VXEntity2DGUIPFire::Propagate() {
    const int32_t groups = heatMap.pitch / 4;
    const int32_t fade = GetFireType()->GetBurnFade();
    // Heat travels up (to lower rows) unless gravity is inverted. Each row writes the row ahead from itself,
    // its sides and the row behind it, which is not yet written when the rows are walked this way.
    const int32_t ahead = inverted ? 1 : -1;
    const int32_t first = inverted ? height - 4 : 3;
    const int32_t last = inverted ? 2 : height - 2;
    // The row written first has no row before it to vouch that it is cold, so every group starts live.
    std::fill(columnFlags.begin(), columnFlags.end(), uint8_t{1});
    for (int32_t row = first;; row -= ahead) {
        const uint8_t* self = heatMap.Row(row);
        const uint8_t* behind = heatMap.Row(row - ahead);
        uint8_t* target = heatMap.Row(row + ahead);
        // The first and last groups are never written. With a pitch of 40 only columns 4 to 35
        // change, so the px ± 1 reads stay inside the row.
        for (int32_t group = 1; group + 1 < groups; ++group) {
            const int32_t start = group * 4;
            uint32_t word = 0;
            std::memcpy(&word, self + start, sizeof word);
            uint8_t& flag = columnFlags[static_cast<size_t>(group)];
            // If this group and the previous row's same group are both cold, the target group
            // keeps what it had.
            if (word == 0 && flag == 0) continue;
            for (int32_t px = start; px < start + 4; ++px) {
                const int32_t sum = self[px - 1] + self[px + 1] + self[px] + behind[px] - fade;
                target[px] = static_cast<uint8_t>(std::clamp(sum / 4, 0, 255));
            }
            // Records whether this row's group was hot, for the next row processed.
            flag = word != 0 ? 1 : 0;
        }
        // Sparks go only on odd rows strictly between 2 and height - 3, after the row's target is
        // written, so that row's neighbours exist.
        if ((row & 1) != 0 && row > 2 && row < height - 3) Spark(row);
        // The last row is included before the loop stops.
        if (row == last) break;
    }
    // Inverted heat never rewrites row 2: without a burning edge there, what was left would glow for ever.
    if (inverted && !GetFireType()->GetBurnEdges()) std::fill_n(heatMap.Row(2), width, uint8_t{0});
}

// The centre column is px + 1, in 5 to width - 6. A centre heat of 33 to 127 is doubled onto its
// four neighbours, so 60 puts 120 to the left, right, above and below. The centre itself is
// unchanged.
void VXEntity2DGUIPFire::Spark(int32_t row) {
    const auto px = static_cast<int32_t>(VXGetRandom().Random(static_cast<uint32_t>(width - 10))) + 4;
    const int32_t value = heatMap.Row(row)[px + 1];
    if (value < 33 || value > 127) return;
    const auto hot = static_cast<uint8_t>(std::min(255, 2 * value));
    heatMap.Row(row)[px] = hot;
    heatMap.Row(row)[px + 2] = hot;
    heatMap.Row(row - 1)[px + 1] = hot;
    heatMap.Row(row + 1)[px + 1] = hot;
}

void VXEntity2DGUIPFire::Paint() {
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr) return;
    for (size_t i = 0; i < palette.size(); ++i) {
        const VXBitmapPaletteEntry& e = palette[i];
        screenPalette[i] = screen->ColourToPixel(VXColour::FromRGBA(e.red, e.green, e.blue, e.alpha));
    }
    VXLockInfo info;
    if (!screen->Lock(&info)) return;
    // The element is clipped to the locked surface. Every return after a successful Lock goes
    // through Unlock.
    const int32_t left = std::max(0, x), right = std::min(static_cast<int32_t>(info.width), x + width);
    const int32_t top = std::max(0, y), bottom = std::min(static_cast<int32_t>(info.height), y + height);
    if (left >= right || top >= bottom) {
        screen->Unlock();
        return;
    }
    const bool transparent = GetFireType()->IsTransparent();
    for (int32_t row = top; row < bottom; ++row) {
        // The heat row starts at the clipped left edge, offset from the element's own x.
        const uint8_t* heat = heatMap.Row(row - y) + (left - x);
        // The surface is written as 16-bit pixels. Its pitch is used as a byte stride.
        auto* dst = reinterpret_cast<uint16_t*>(info.bits + static_cast<size_t>(row) * info.pitch) + left;
        const auto count = static_cast<size_t>(right - left);
        if (!transparent) {
            for (size_t i = 0; i < count; ++i) dst[i] = screenPalette[heat[i]];
            continue;
        }
        for (size_t i = 0; i < count; ++i) {
            const uint16_t colour = screenPalette[heat[i]];
            // Cold pixels, and heat whose colour converts to 0, leave the screen untouched. Other
            // pixels are blended, with the heat as the weight.
            if (heat[i] != 0 && colour != 0) dst[i] = vxpixel::Blend(dst[i], colour, heat[i]);
        }
    }
    screen->Unlock();
}
