#pragma once
// What the level's two pixel-particle effects share ("MQErosion" takes the board apart at a level's end,
// "MQFormation" builds it at a level's start): a type holding the picture they work on, the scan that turns
// its pixels into particles, the stamps a particle is drawn with, and a list of live particles over a pool
// of spare records.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/globals.h"
#include "gui/element.h"
#include "render/blend.h"
#include "render/screen.h"
#include "render/types.h"

// "Width" and "Height" (32 each by default) size the picture and the element. Loading makes the picture:
// 16-bit in the screen's format, all 0, and 0 is transparent.
class MQParticleEffectType : public VXEntity2DGUIElementType {
public:
    explicit MQParticleEffectType(VXEntityDefinition& definition);
    ~MQParticleEffectType() override;

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    VXImage& GetPicture() { return picture; }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

private:
    int32_t width = 32;
    int32_t height = 32;
    VXImage picture; // while loaded
};

struct MQParticleColour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Live particles first, spare records after them: a finished particle's record is reused before the
// storage grows, so an effect run again makes no new records.
template <typename Particle> class MQParticlePool {
public:
    // A record for a new particle, every field the caller's to set.
    Particle& Make() {
        if (liveCount == records.size()) records.emplace_back();
        return records[liveCount++];
    }
    // Keeps the particles keep() answers true for, in their order; the others go back to the pool.
    template <typename Keep> void Sweep(Keep keep) {
        size_t kept = 0;
        for (size_t i = 0; i < liveCount; ++i) {
            if (!keep(records[i])) continue;
            if (i != kept) std::swap(records[kept], records[i]);
            ++kept;
        }
        liveCount = kept;
    }
    void ReturnAll() { liveCount = 0; }

    std::span<Particle> Live() { return {records.data(), liveCount}; }
    std::span<const Particle> Live() const { return {records.data(), liveCount}; }
    size_t SpareCount() const { return records.size() - liveCount; }

private:
    std::vector<Particle> records;
    size_t liveCount = 0;
};

// The element both effects are: hidden and disabled until the scene starts it; the scene draws into its
// picture, starts it and waits until it no longer runs.
class MQEntityParticleEffect : public VXEntity2DGUIElement {
public:
    explicit MQEntityParticleEffect(VXEntityBaseType* type);

    // The type's resources, the picture cleared, no particles and nothing running.
    void Reset();
    // Particles from the picture, sampled with the effect's "Detail" parameter; running from here.
    virtual void Start() = 0;
    bool IsRunning() const { return running; }
    // Null without a type.
    VXImage* GetPicture();
    MQParticleEffectType* GetEffectType() const { return static_cast<MQParticleEffectType*>(type); }

protected:
    virtual void ReturnParticles() = 0;
    // Calls make(screenX, screenY, colour) for one non-zero picture pixel in every sampling + 1, row by
    // row, left to right; (screenX, screenY) is the pixel's place on screen.
    template <typename Make> void SamplePicture(int32_t sampling, Make make);
    // Stamps each particle shown() lets through, the screen locked once for all of them.
    template <typename Particles, typename Shown> void DrawParticles(const Particles& live, Shown shown);
    // The area the particles may reach, marked for redraw on every running tick.
    void MarkDirty(const VXRect& area);

    bool running = false;
};

// A particle's stamp at alpha 128 by its style (0-254): a large blot above 170, one pixel below 86,
// a small plus between.
inline void MQStampParticle(const VXBlendStamps& stamps, int32_t x, int32_t y, int32_t style,
                            MQParticleColour c) {
    const VXBlendStamps::Ink ink = VXBlendStamps::MakeInk(128, c.r, c.g, c.b);
    if (style > 170) {
        stamps.Cross(x, y, ink);
        stamps.Plus(x, y, ink);
    } else if (style < 86) {
        stamps.Pixel(x, y, ink);
    } else {
        stamps.Plus(x, y, ink);
    }
}

template <typename Make> void MQEntityParticleEffect::SamplePicture(int32_t sampling, Make make) {
    const VXImage* picture = GetPicture();
    if (picture == nullptr) return;
    const VXScreen2D* screen = VXGetScreen();
    const VXPixelFormat format = screen != nullptr ? screen->GetPixelFormat() : VXPixelFormat::RGB555();
    int32_t countdown = sampling;
    for (uint32_t py = 0; py < picture->height; ++py) {
        const uint16_t* row = picture->pixels.data() + static_cast<size_t>(py) * picture->width;
        for (uint32_t px = 0; px < picture->width; ++px) {
            const uint16_t pixel = row[px];
            if (pixel == 0) continue;
            if (countdown > 0) {
                --countdown;
                continue;
            }
            countdown = sampling;
            const MQParticleColour colour{static_cast<uint8_t>(format.Red(pixel)),
                                          static_cast<uint8_t>(format.Green(pixel)),
                                          static_cast<uint8_t>(format.Blue(pixel)), 255};
            make(static_cast<float>(x + static_cast<int32_t>(px)),
                 static_cast<float>(y + static_cast<int32_t>(py)), colour);
        }
    }
}

template <typename Particles, typename Shown>
void MQEntityParticleEffect::DrawParticles(const Particles& live, Shown shown) {
    VXScreen2D* screen = VXGetScreen();
    VXLockInfo info;
    if (live.empty() || screen == nullptr || !screen->Lock(&info)) return;
    const VXBlendStamps stamps(info);
    for (const auto& p : live) {
        if (shown(p))
            MQStampParticle(stamps, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), p.style, p.colour);
    }
    screen->Unlock();
}
