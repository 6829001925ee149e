#pragma once
// A small painting toolkit for the content pipeline: a floating-point RGBA canvas with fills, gradients,
// bevelled shapes, faceted jewel triangles, anti-aliased circles and lines, and value noise from a
// fixed-seed generator. Everything is plain arithmetic in a fixed order, so the same calls give the same
// pixels on every run.

#include "render/types.h"

#include <cstdint>
#include <vector>

namespace assets {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // 0..1, not premultiplied

    static constexpr Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
};

// The metal and the deep water every frame, plaque and widget is made of.
inline constexpr Rgba kBronze = Rgba::Hex(0xB0803C);
inline constexpr Rgba kBronzeLight = Rgba::Hex(0xE0B46C);
inline constexpr Rgba kBronzeDark = Rgba::Hex(0x4A2E12);
inline constexpr Rgba kTealDeep = Rgba::Hex(0x062A2E);

Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Scale(const Rgba& c, float factor); // brightness, alpha kept

struct Vec2 {
    float x = 0, y = 0;
};

// Deterministic generator (SplitMix64): the standard library's distributions differ between
// implementations, so every random number here comes from this.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next();
    float Unit();                    // [0, 1)
    float Range(float lo, float hi); // [lo, hi)
    int Below(int n);                // [0, n)

private:
    uint64_t state;
};

// Smooth value noise in [0, 1] over a lattice of the given cell size, and its fractal sum.
float ValueNoise(float x, float y, uint32_t seed);
float FractalNoise(float x, float y, float cell, int octaves, uint32_t seed);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Source-over with coverage in 0..1.
    void Blend(int x, int y, const Rgba& colour, float coverage = 1.0f);
    void Fill(const Rgba& colour);
    void FillRect(int x, int y, int w, int h, const Rgba& colour);
    void VerticalGradient(int x, int y, int w, int h, const Rgba& top, const Rgba& bottom);
    // Light on the top and left edges, dark on the bottom and right, the face inside; a radius rounds the
    // outer corners (anti-aliased).
    void Bevel(int x, int y, int w, int h, int depth, const Rgba& face, const Rgba& light, const Rgba& dark,
               float radius = 0.0f);
    void FillTriangle(Vec2 a, Vec2 b, Vec2 c, const Rgba& colour);
    void FillCircle(float cx, float cy, float radius, const Rgba& colour);
    void Ring(float cx, float cy, float radius, float thickness, const Rgba& colour);
    void Line(Vec2 a, Vec2 b, float thickness, const Rgba& colour);
    // Multiplies brightness by 1 + amount * (noise - 0.5) for a stony grain.
    void Grain(float cell, int octaves, float amount, uint32_t seed);
    // Darkens towards the edges.
    void Vignette(float strength);
    // Pastes another canvas at (x, y), source-over.
    void Draw(const Canvas& source, int x, int y);

private:
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

// The sRGB transfer curve both ways, for averaging and mixing light in linear terms.
float SrgbToLinear(float v);
float LinearToSrgb(float v);
// Relative luminance (0..1) of an sRGB colour: the grey a greyscale view shows.
float Luminance(const Rgba& colour);

// How a colour looks to a player with full dichromacy of one cone type.
enum class ColourVision { Normal, Protanopia, Deuteranopia, Tritanopia };
Rgba SeenWith(const Rgba& colour, ColourVision vision);

// A jewel triangle with facets: a bright table in the middle and three bevelled facets around it, lit
// from the top left. Patterns 0-5 put a bold mark of that kind's own shape on the table (star, three
// studs, disc, two bars across, ring, two upright bars) so kinds stay apart without colour; 6 is
// plain stone, no mark.
void JewelTriangle(Canvas& canvas, Vec2 a, Vec2 b, Vec2 c, const Rgba& colour, int pattern);

// Conversions to the engine's decoded bitmap forms. Opaque pixels that would pack to the 16-bit
// transparent key 0 are nudged to the darkest blue so that only fully transparent pixels become 0.
VXBitmap ToBitmap24(const Canvas& canvas, bool keyTransparent);
VXBitmap ToBitmap15(const Canvas& canvas, bool keyTransparent); // ordered dither against banding
VXBitmap AlphaMap(const Canvas& canvas);                        // 8 bits, grey palette, index = alpha

} // namespace assets
