/*
 * Software painting for the generated art: a Canvas of floating-point RGBA pixels that every shape
 * call fills by working out a per-pixel coverage and handing it to Blend, which composites
 * straight (not premultiplied) colour over what is already there. Value and fractal noise built on
 * a coordinate hash give repeatable texture, and Rng gives a seeded sequence, so the same seeds
 * yield the same pixels. JewelTriangle layers several such fills into a faceted stone with a mark.
 * Finished canvases leave as engine bitmaps through ToBitmap24, ToBitmap15 or AlphaMap; the colour
 * converters keep pure black for transparent pixels and move opaque near-black off it.
 */
#include "paint.h"

#include "render/image_formats.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Mixes the cell coordinates and seed into 32 bits with unsigned wrap-around, so negative
// coordinates hash like any others and equal inputs always give equal values.
uint32_t HashCell(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// The cubic 3t² - 2t³ has zero slope at 0 and 1, so noise blended with it shows no creases at cell
// borders.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Signed area test: which side of edge a-b the point p lies on.
float Edge(Vec2 a, Vec2 b, float px, float py) {
    // Twice the signed area of triangle a, b, p: zero on the line, with the sign flipping between
    // the two sides.
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Projects p onto the segment and clamps the parameter to 0..1, so points beyond an end measure to
// that end; a segment of zero length measures to a.
float SegmentDistance(Vec2 a, Vec2 b, float px, float py) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
    t = Clamp01(t);
    const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

Vec2 Midpoint(Vec2 a, Vec2 b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// Rounds to nearest after clamping, e.g. 0.5 gives 128 and anything above 1 gives 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

} // namespace

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Colour channels are clamped after scaling and alpha is kept, so brightening saturates at white.
Rgba Scale(const Rgba& c, float factor) {
    return {Clamp01(c.r * factor), Clamp01(c.g * factor), Clamp01(c.b * factor), c.a};
}

// Advances the state by a fixed step on every call and scrambles the result with xor-shifts and
// multiplies, so a given starting state always yields the same sequence.
uint64_t Rng::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uses the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
// reaches 1.
float Rng::Unit() {
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Unit();
}

// Modulo of the 64-bit draw; n of zero or less gives 0 without drawing, so the sequence does not
// advance.
int Rng::Below(int n) {
    return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n));
}

float ValueNoise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    auto v = [&](int32_t cx, int32_t cy) { return (HashCell(cx, cy, seed) & 0xFFFF) / 65535.0f; };
    const float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
    const float bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Sums octaves, each with half the cell size, half the weight and its own seed offset, then
// divides by the total weight to stay in 0..1. Example: 3 octaves from cell 32 sample cells of 32,
// 16 and 8 with weights 1, 0.5 and 0.25, divided by 1.75; zero or fewer octaves give 0.
float FractalNoise(float x, float y, float cell, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x / cell, y / cell, seed + static_cast<uint32_t>(i) * 7919u) * weight;
        total += weight;
        weight *= 0.5f;
        cell *= 0.5f;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

// Negative sizes become 0, giving an empty canvas on which every clipped drawing call does
// nothing.
Canvas::Canvas(int w, int h, Rgba fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, fill) {}

// Source-over with straight colour: the source alpha is its alpha times coverage, and each side's
// colour is weighted by its share of the output alpha. Example: red at 0.5 over opaque blue gives
// (0.5, 0, 0.5) at alpha 1, while over a fully transparent pixel it gives pure red at alpha 0.5.
// Points off the canvas and zero coverage leave the pixel untouched.
void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
    if (!Inside(x, y)) return;
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0.0f) return;
    Rgba& d = At(x, y);
    const float outA = sa + d.a * (1.0f - sa);
    if (outA <= 0.0f) {
        d = {};
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1.0f - sa)) / outA;
    d.g = (c.g * sa + d.g * d.a * (1.0f - sa)) / outA;
    d.b = (c.b * sa + d.b * d.a * (1.0f - sa)) / outA;
    d.a = outA;
}

// Overwrites every pixel, alpha included, unlike the shape calls, which blend.
void Canvas::Fill(const Rgba& colour) {
    std::fill(pixels.begin(), pixels.end(), colour);
}

// The rectangle is clipped to the canvas first, so parts off the edge cost nothing; the colour is
// blended, not copied.
void Canvas::FillRect(int x, int y, int w, int h, const Rgba& colour) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) Blend(xx, yy, colour);
}

// The blend factor is measured from the unclipped top row y, so a gradient cut by the canvas edge
// keeps the colours of its visible rows; a height of 1 uses top alone.
void Canvas::VerticalGradient(int x, int y, int w, int h, const Rgba& top, const Rgba& bottom) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
        const Rgba c =
            Mix(top, bottom, h > 1 ? static_cast<float>(yy - y) / static_cast<float>(h - 1) : 0.0f);
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) Blend(xx, yy, c);
    }
}

// Each pixel takes the face colour, or a ramp from light to face within depth pixels of the top or
// left edge, or from dark to face near the right or bottom; where both are near, the closer edge
// wins and ties go to light, so the corners split on the diagonal. Example: depth 3 and a pixel 1
// from the left gives a mix one third of the way from light to face. A depth of 0 or less paints
// the face alone.
void Canvas::Bevel(int x, int y, int w, int h, int depth, const Rgba& face, const Rgba& light,
                   const Rgba& dark, float radius) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) {
            // Coverage of the rounded outline, sampled at the pixel centre.
            float coverage = 1.0f;
            if (radius > 0.0f) {
                const float px = static_cast<float>(xx) + 0.5f, py = static_cast<float>(yy) + 0.5f;
                // The distance from the pixel centre to the rectangle shrunk by radius gives the
                // rounded outline, with a one-pixel ramp at its edge; radius must not exceed half
                // of w or h, since std::clamp needs its low bound not above its high one.
                const float cx = std::clamp(px, x + radius, x + w - radius);
                const float cy = std::clamp(py, y + radius, y + h - radius);
                const float dist = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
                coverage = Clamp01(radius - dist + 0.5f);
            }
            const int fromLeft = xx - x, fromTop = yy - y;
            const int fromRight = x + w - 1 - xx, fromBottom = y + h - 1 - yy;
            const int nearLight = std::min(fromLeft, fromTop);
            const int nearDark = std::min(fromRight, fromBottom);
            Rgba c = face;
            if (nearLight < depth && nearLight <= nearDark)
                c = Mix(light, face, static_cast<float>(nearLight) / static_cast<float>(depth));
            else if (nearDark < depth)
                c = Mix(dark, face, static_cast<float>(nearDark) / static_cast<float>(depth));
            Blend(xx, yy, c, coverage);
        }
    }
}

void Canvas::FillTriangle(Vec2 a, Vec2 b, Vec2 c, const Rgba& colour) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    // orient makes the three edge tests agree for either winding, so a triangle may be given
    // clockwise or counter-clockwise.
    const float orient = Edge(a, b, c.x, c.y) >= 0.0f ? 1.0f : -1.0f;
    constexpr int kGrid = 4; // 16 samples per pixel
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kGrid; ++sy) {
                for (int sx = 0; sx < kGrid; ++sx) {
                    const float px = x + (sx + 0.5f) / kGrid, py = y + (sy + 0.5f) / kGrid;
                    if (Edge(a, b, px, py) * orient >= 0.0f && Edge(b, c, px, py) * orient >= 0.0f &&
                        Edge(c, a, px, py) * orient >= 0.0f)
                        ++hits;
                }
            }
            // Coverage is the share of the 16 sample points inside, e.g. 4 hits blend at 0.25;
            // samples exactly on an edge count as inside, so an edge shared by two triangles is
            // covered by both.
            if (hits > 0) Blend(x, y, colour, static_cast<float>(hits) / (kGrid * kGrid));
        }
    }
}

// Coverage falls from 1 to 0 across the pixels whose centres lie from half a pixel inside to half
// a pixel outside the radius; the scan box reaches a pixel beyond the radius on each side because
// its bounds are truncated to int.
void Canvas::FillCircle(float cx, float cy, float radius, const Rgba& colour) {
    for (int y = std::max(0, static_cast<int>(cy - radius - 1));
         y < std::min(height, static_cast<int>(cy + radius + 2)); ++y) {
        for (int x = std::max(0, static_cast<int>(cx - radius - 1));
             x < std::min(width, static_cast<int>(cx + radius + 2)); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            Blend(x, y, colour, Clamp01(radius - std::sqrt(dx * dx + dy * dy) + 0.5f));
        }
    }
}

// Coverage comes from the distance to the circle of the given radius, so the band is thickness
// wide and centred on that circle, with the same one-pixel edge ramp as FillCircle.
void Canvas::Ring(float cx, float cy, float radius, float thickness, const Rgba& colour) {
    const float outer = radius + thickness * 0.5f;
    for (int y = std::max(0, static_cast<int>(cy - outer - 1));
         y < std::min(height, static_cast<int>(cy + outer + 2)); ++y) {
        for (int x = std::max(0, static_cast<int>(cx - outer - 1));
             x < std::min(width, static_cast<int>(cx + outer + 2)); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius);
            Blend(x, y, colour, Clamp01(thickness * 0.5f - d + 0.5f));
        }
    }
}

// Covers each pixel whose centre lies within half the thickness of the segment, so the ends are
// rounded; the box is padded by thickness plus one to hold those ends and the ramp.
void Canvas::Line(Vec2 a, Vec2 b, float thickness, const Rgba& colour) {
    const float pad = thickness + 1.0f;
    const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - pad));
    const int x1 = std::min(width - 1, static_cast<int>(std::max(a.x, b.x) + pad));
    const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - pad));
    const int y1 = std::min(height - 1, static_cast<int>(std::max(a.y, b.y) + pad));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Blend(x, y, colour, Clamp01(thickness * 0.5f - SegmentDistance(a, b, x + 0.5f, y + 0.5f) + 0.5f));
}

void Canvas::Grain(float cell, int octaves, float amount, uint32_t seed) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba& p = At(x, y);
            const float n = FractalNoise(static_cast<float>(x), static_cast<float>(y), cell, octaves, seed);
            const float f = 1.0f + amount * (n - 0.5f);
            p = Scale(p, f);
        }
    }
}

// Darkens by strength times the squared distance from the centre, normalised so the corners sit
// near 1; strength 0.3 leaves the centre as it is and brings the corners to about 0.7 of their
// brightness.
void Canvas::Vignette(float strength) {
    const float cx = width * 0.5f, cy = height * 0.5f;
    const float maxD = std::sqrt(cx * cx + cy * cy);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / maxD;
            At(x, y) = Scale(At(x, y), 1.0f - strength * d * d);
        }
    }
}

// Composites the whole source over this canvas at (x, y); parts off the canvas are dropped by
// Blend.
void Canvas::Draw(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx) Blend(x + sx, y + sy, source.At(sx, sy));
}

// The standard sRGB transfer curve and its inverse; LinearToSrgb clamps first, so out-of-range
// results from the colour matrices land in 0..1.
float SrgbToLinear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float v) {
    v = Clamp01(v);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

// Relative luminance in linear light with the Rec. 709 weights; alpha is ignored.
float Luminance(const Rgba& c) {
    return 0.2126f * SrgbToLinear(c.r) + 0.7152f * SrgbToLinear(c.g) + 0.0722f * SrgbToLinear(c.b);
}

Rgba SeenWith(const Rgba& c, ColourVision vision) {
    // Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color Vision
    // Deficiency", IEEE TVCG 15(6), 2009: their matrices for severity 1.0, applied to linear RGB.
    static const float kMatrices[3][3][3] = {
        {{0.152286f, 1.052583f, -0.204868f},
         {0.114503f, 0.786281f, 0.099216f},
         {-0.003882f, -0.048116f, 1.051998f}},
        {{0.367322f, 0.860646f, -0.227968f},
         {0.280085f, 0.672501f, 0.047413f},
         {-0.011820f, 0.042940f, 0.968881f}},
        {{1.255528f, -0.076749f, -0.178779f},
         {-0.078411f, 0.930809f, 0.147602f},
         {0.004733f, 0.691367f, 0.303900f}},
    };
    // The enumerators after Normal pick the three matrices in order; each is applied in linear
    // light and the result converted back, alpha unchanged.
    if (vision == ColourVision::Normal) return c;
    const auto& m = kMatrices[static_cast<int>(vision) - 1];
    const float in[3] = {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = LinearToSrgb(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
    return {out[0], out[1], out[2], c.a};
}

// Paints in layers, each over the last: the whole triangle darkened as a base, then three bevel
// facets from each outer edge in to the table, each split into two triangles with the inner one a
// little darker, then the lightened table, the mark and a glint. pattern picks the mark: 0 to 4 as
// named below, any other value under 6, negatives included, gives upright bars, and 6 or more a
// plain stone.
void JewelTriangle(Canvas& canvas, Vec2 a, Vec2 b, Vec2 c, const Rgba& colour, int pattern) {
    const Vec2 centre{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
    auto toward = [&](Vec2 p, float t) {
        return Vec2{p.x + (centre.x - p.x) * t, p.y + (centre.y - p.y) * t};
    };
    // Each facet is lit by how much its outward direction faces the light in the top left.
    auto facet = [&](Vec2 p, Vec2 q) {
        const float mx = (p.x + q.x) * 0.5f - centre.x, my = (p.y + q.y) * 0.5f - centre.y;
        const float len = std::sqrt(mx * mx + my * my);
        // (-0.6, -0.8) is a unit vector towards the top left, so light runs from -1 to 1 and the
        // facet colour is scaled by 0.36 to 1.2.
        const float light = len > 0.0f ? (-mx * 0.6f - my * 0.8f) / len : 0.0f;
        return Scale(colour, 0.78f + 0.42f * light);
    };
    const float inset = 0.34f;
    const Vec2 ia = toward(a, inset), ib = toward(b, inset), ic = toward(c, inset);
    canvas.FillTriangle(a, b, c, Scale(colour, 0.55f)); // girdle seen through the gaps
    const Vec2 pts[3] = {a, b, c}, inner[3] = {ia, ib, ic};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const Rgba f = facet(pts[i], pts[j]);
        canvas.FillTriangle(pts[i], pts[j], inner[j], f);
        canvas.FillTriangle(pts[i], inner[j], inner[i], Scale(f, 0.92f));
    }
    // The table, brightest, carrying the kind's mark.
    const Rgba table = Mix(colour, Rgba{1, 1, 1, 1}, 0.2f);
    canvas.FillTriangle(ia, ib, ic, table);
    if (pattern >= 6) return; // plain stone: no mark and no glint

    // The mark is sized by the table's inradius, so up and down triangles carry the same mark; it is near
    // black and bold, as it must read in grey at the wall's 1x.
    const float ab = std::hypot(b.x - a.x, b.y - a.y), bc = std::hypot(c.x - b.x, c.y - b.y),
                ca = std::hypot(a.x - c.x, a.y - c.y);
    const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    // The triangle's inradius is 2·area/perimeter, shrunk by 1 - inset because the table is the
    // triangle drawn towards its centroid by inset. Example: an equilateral triangle of side 30
    // has inradius about 8.66, so t is about 5.7 and the stroke width about 1.8; the floor on the
    // perimeter avoids dividing by zero for a degenerate triangle.
    const float t = (1.0f - inset) * 2.0f * area / std::max(ab + bc + ca, 1e-3f);
    const Rgba ink = Scale(colour, 0.2f);
    const float w = std::max(1.0f, t * 0.32f);
    const float cx = centre.x, cy = centre.y;
    switch (pattern) {
    case 0: // a three-pointed star towards the edges
        for (const Vec2 m : {Midpoint(ia, ib), Midpoint(ib, ic), Midpoint(ic, ia)})
            canvas.Line(centre, toward(m, 0.15f), w, ink);
        break;
    case 1: // three studs towards the corners
        for (const Vec2& p : inner) {
            const Vec2 stud = toward(p, 0.45f);
            canvas.FillCircle(stud.x, stud.y, t * 0.36f, ink);
        }
        break;
    case 2: // a solid disc
        canvas.FillCircle(cx, cy, t * 0.62f, ink);
        break;
    case 3: // two bars across
        for (const float dy : {-0.38f * t, 0.38f * t})
            canvas.Line({cx - 0.7f * t, cy + dy}, {cx + 0.7f * t, cy + dy}, w, ink);
        break;
    case 4: // a ring
        canvas.Ring(cx, cy, t * 0.62f, w, ink);
        break;
    default: // two upright bars
        for (const float dx : {-0.38f * t, 0.38f * t})
            canvas.Line({cx + dx, cy - 0.75f * t}, {cx + dx, cy + 0.75f * t}, w, ink);
        break;
    }
    // The glint sits a fifth of the way from the table's first corner towards the centre, with a
    // radius of at least 0.8 pixels.
    canvas.FillCircle(ia.x + (centre.x - ia.x) * 0.2f, ia.y + (centre.y - ia.y) * 0.2f,
                      std::max(0.8f, t * 0.12f), Rgba{1, 1, 1, 0.85f});
}

// Rows are written blue, green, red. With keyTransparent, any pixel whose alpha would round to 0
// as a byte becomes black; every other pixel with all three channels under 8 gets blue 8, so only
// transparent pixels end up pure black.
VXBitmap ToBitmap24(const Canvas& canvas, bool keyTransparent) {
    VXBitmap bitmap;
    VXAllocateBitmap(bitmap, 24, static_cast<uint32_t>(canvas.Width()),
                     static_cast<uint32_t>(canvas.Height()));
    for (int y = 0; y < canvas.Height(); ++y) {
        uint8_t* row = bitmap.Row(static_cast<uint32_t>(y));
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba& p = canvas.At(x, y);
            uint8_t r = ToByte(p.r), g = ToByte(p.g), b = ToByte(p.b);
            if (keyTransparent && p.a < 0.5f / 255.0f) {
                r = g = b = 0;
            } else if (r < 8 && g < 8 && b < 8) {
                b = 8; // would pack to the transparent key
            }
            row[x * 3 + 0] = b;
            row[x * 3 + 1] = g;
            row[x * 3 + 2] = r;
        }
    }
    return bitmap;
}

// Packs 5 bits per channel, red in the high bits, low byte first, after an ordered dither in which
// the 4x4 table adds a threshold of (k + 0.5)/16 before flooring. Example: a channel of 0.5 gives
// 15.5 plus the threshold, so the 8 cells with k of 8 or more round up to 16 and the rest down to
// 15. Value 0 is kept for transparent pixels, so opaque black becomes 1.
VXBitmap ToBitmap15(const Canvas& canvas, bool keyTransparent) {
    static const float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    VXBitmap bitmap;
    VXAllocateBitmap(bitmap, 15, static_cast<uint32_t>(canvas.Width()),
                     static_cast<uint32_t>(canvas.Height()));
    for (int y = 0; y < canvas.Height(); ++y) {
        uint8_t* row = bitmap.Row(static_cast<uint32_t>(y));
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba& p = canvas.At(x, y);
            const float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
            auto q = [&](float v) {
                return static_cast<uint32_t>(std::min(31.0f, std::floor(Clamp01(v) * 31.0f + d)));
            };
            uint32_t value = (q(p.r) << 10) | (q(p.g) << 5) | q(p.b);
            if (keyTransparent && p.a < 0.5f / 255.0f)
                value = 0;
            else if (value == 0)
                value = 1;
            row[x * 2] = static_cast<uint8_t>(value);
            row[x * 2 + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    return bitmap;
}

// A greyscale 8-bit picture whose palette index equals its grey level, each pixel holding its
// alpha as a byte; colour is dropped.
VXBitmap AlphaMap(const Canvas& canvas) {
    VXBitmap bitmap;
    VXAllocateBitmap(bitmap, 8, static_cast<uint32_t>(canvas.Width()),
                     static_cast<uint32_t>(canvas.Height()));
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = static_cast<uint8_t>(i);
        bitmap.palette[i] = {v, v, v, 0};
    }
    for (int y = 0; y < canvas.Height(); ++y) {
        uint8_t* row = bitmap.Row(static_cast<uint32_t>(y));
        for (int x = 0; x < canvas.Width(); ++x) row[x] = ToByte(canvas.At(x, y).a);
    }
    return bitmap;
}

} // namespace assets
