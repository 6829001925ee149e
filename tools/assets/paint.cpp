#include "paint.h"

#include "render/image_formats.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

uint32_t HashCell(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Signed area test: which side of edge a-b the point p lies on.
float Edge(Vec2 a, Vec2 b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

float SegmentDistance(Vec2 a, Vec2 b, float px, float py) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
    t = Clamp01(t);
    const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

} // namespace

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Scale(const Rgba& c, float factor) {
    return {Clamp01(c.r * factor), Clamp01(c.g * factor), Clamp01(c.b * factor), c.a};
}

uint64_t Rng::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Unit() {
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Unit();
}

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

Canvas::Canvas(int w, int h, Rgba fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, fill) {}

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

void Canvas::Fill(const Rgba& colour) {
    std::fill(pixels.begin(), pixels.end(), colour);
}

void Canvas::FillRect(int x, int y, int w, int h, const Rgba& colour) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) Blend(xx, yy, colour);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, const Rgba& top, const Rgba& bottom) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
        const Rgba c =
            Mix(top, bottom, h > 1 ? static_cast<float>(yy - y) / static_cast<float>(h - 1) : 0.0f);
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) Blend(xx, yy, c);
    }
}

void Canvas::Bevel(int x, int y, int w, int h, int depth, const Rgba& face, const Rgba& light,
                   const Rgba& dark, float radius) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) {
            // Coverage of the rounded outline, sampled at the pixel centre.
            float coverage = 1.0f;
            if (radius > 0.0f) {
                const float px = static_cast<float>(xx) + 0.5f, py = static_cast<float>(yy) + 0.5f;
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
            if (hits > 0) Blend(x, y, colour, static_cast<float>(hits) / (kGrid * kGrid));
        }
    }
}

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

void Canvas::Draw(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx) Blend(x + sx, y + sy, source.At(sx, sy));
}

void JewelTriangle(Canvas& canvas, Vec2 a, Vec2 b, Vec2 c, const Rgba& colour, int pattern) {
    const Vec2 centre{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
    auto toward = [&](Vec2 p, float t) {
        return Vec2{p.x + (centre.x - p.x) * t, p.y + (centre.y - p.y) * t};
    };
    // Each facet is lit by how much its outward direction faces the light in the top left.
    auto facet = [&](Vec2 p, Vec2 q) {
        const float mx = (p.x + q.x) * 0.5f - centre.x, my = (p.y + q.y) * 0.5f - centre.y;
        const float len = std::sqrt(mx * mx + my * my);
        const float light = len > 0.0f ? (-mx * 0.6f - my * 0.8f) / len : 0.0f;
        return Scale(colour, 0.78f + 0.42f * light);
    };
    const float inset = 0.42f;
    const Vec2 ia = toward(a, inset), ib = toward(b, inset), ic = toward(c, inset);
    canvas.FillTriangle(a, b, c, Scale(colour, 0.55f)); // girdle seen through the gaps
    const Vec2 pts[3] = {a, b, c}, inner[3] = {ia, ib, ic};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const Rgba f = facet(pts[i], pts[j]);
        canvas.FillTriangle(pts[i], pts[j], inner[j], f);
        canvas.FillTriangle(pts[i], inner[j], inner[i], Scale(f, 0.92f));
    }
    // The table, brightest, with the kind's own cut.
    const Rgba table = Mix(colour, Rgba{1, 1, 1, 1}, 0.28f);
    canvas.FillTriangle(ia, ib, ic, table);
    const Rgba cut = Scale(colour, 0.62f);
    const Rgba glint{1, 1, 1, 0.85f};
    const Vec2 mid_ab{(ia.x + ib.x) / 2, (ia.y + ib.y) / 2}, mid_bc{(ib.x + ic.x) / 2, (ib.y + ic.y) / 2},
        mid_ca{(ic.x + ia.x) / 2, (ic.y + ia.y) / 2};
    const float size = std::fabs(b.x - a.x) + std::fabs(c.y - a.y);
    const float w = std::max(1.0f, size * 0.02f);
    switch (pattern) {
    case 0: // star: lines from the centre to the inner corners
        for (const Vec2& p : inner) canvas.Line(centre, p, w, cut);
        break;
    case 1: // inner triangle
        canvas.FillTriangle(mid_ab, mid_bc, mid_ca, cut);
        canvas.FillTriangle(toward(mid_ab, 0.3f), toward(mid_bc, 0.3f), toward(mid_ca, 0.3f), table);
        break;
    case 2: // a dot
        canvas.FillCircle(centre.x, centre.y, size * 0.06f, cut);
        break;
    case 3: // parallel bars
        canvas.Line(toward(mid_ab, 0.25f), toward(mid_bc, 0.25f), w, cut);
        canvas.Line(toward(mid_ca, 0.25f), toward(mid_bc, 0.6f), w, cut);
        break;
    case 4: // a ring
        canvas.Ring(centre.x, centre.y, size * 0.07f, w, cut);
        break;
    case 5: // spokes to the edge midpoints
        canvas.Line(centre, mid_ab, w, cut);
        canvas.Line(centre, mid_bc, w, cut);
        canvas.Line(centre, mid_ca, w, cut);
        break;
    default: // plain stone: no cut, but rough
        break;
    }
    if (pattern >= 6) return; // plain stone has no glint
    canvas.FillCircle(ia.x + (centre.x - ia.x) * 0.35f, ia.y + (centre.y - ia.y) * 0.35f,
                      std::max(0.8f, size * 0.025f), glint);
}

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
