// The play field's pictures: the jewel triangles and their alpha shapes, the crumbling glow, the cursor
// highlight, shards, sparkles and dust, the jewels that fly to the abacus, drips, the mist streak, the
// flip frames, the two splash palettes and the lava pool's.
//
// Every list is painted frame by frame into the slot play/art_layout.h gives the frame; the cells, their
// glow, highlight and flip frames fill the cell's box, shards are 16 x 16, sparkles 7 x 7, dust 5 x 5,
// the twinkle 16 x 16 and gems 12 x 12. Pictures drawn additively (the glow) are black outside their
// triangle; the others hold the colour key there. FogStreak.bmp is a 256 x 40 streak of mist on black;
// watersplash.pal and Lava2.pal have 256 entries, index = a spark's remaining life (255 fresh, 0 spent);
// Lava2.pal also colours the fire pool's flames by their heat, and waves.pal the lava pool's surface.

#include "art_play.h"
#include "art_gui.h"

#include "files/buffer.h"
#include "render/image_writers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;
const std::string kImages = "Resources/Images/";

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The three corners of a cell's triangle inside its box at (x, y).
std::array<Vec2, 3> CellCorners(float x, float y, bool up) {
    const float w = MQArt::kCellWidth, h = MQArt::kCellHeight;
    if (up) return {Vec2{x + w / 2, y}, Vec2{x + w, y + h}, Vec2{x, y + h}};
    return {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w / 2, y + h}};
}

// Light catches edges that face up and left; edges facing down and right fall into shadow. The light is
// tinted by the face, so that a dark jewel stays dark seen from afar.
void BevelEdges(Canvas& canvas, Vec2 a, Vec2 b, Vec2 c, const Rgba& face, float strength) {
    const Vec2 centre{(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
    const Vec2 pts[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        Vec2 p = pts[i], q = pts[(i + 1) % 3];
        const float ex = q.x - p.x, ey = q.y - p.y;
        const float len = std::sqrt(ex * ex + ey * ey);
        if (len < 1.0f) continue;
        float nx = ey / len, ny = -ex / len; // one of the normals; turn it outward
        const float mx = (p.x + q.x) * 0.5f - centre.x, my = (p.y + q.y) * 0.5f - centre.y;
        if (nx * mx + ny * my < 0.0f) nx = -nx, ny = -ny;
        const float light = -nx * 0.35f - ny * 0.94f; // mostly from above
        // Pull the line a little inside, towards the centre, so it stays within the triangle.
        p = Lerp(p, centre, 0.09f);
        q = Lerp(q, centre, 0.09f);
        const Rgba tone =
            light > 0.0f ? Mix(face, Rgba{1.0f, 0.98f, 0.9f, 1.0f}, 0.6f) : Rgba{0.0f, 0.0f, 0.0f, 1.0f};
        Rgba line = tone;
        line.a = std::min(0.8f, std::fabs(light) * strength);
        canvas.Line(p, q, 1.3f, line);
    }
}

} // namespace

void PaintTriangle(Canvas& canvas, Vec2 a, Vec2 b, Vec2 c, int kind) {
    const Rgba* colours = JewelColours();
    const int index = std::min(std::max(kind, 1), 7) - 1;
    if (index == 6) {
        // Plain stone: a dull face with a worn rim, no mark and no glint.
        const Rgba stone = Scale(colours[6], 0.85f);
        JewelTriangle(canvas, a, b, c, stone, 6);
        BevelEdges(canvas, a, b, c, stone, 0.55f);
        return;
    }
    JewelTriangle(canvas, a, b, c, colours[index], index);
    BevelEdges(canvas, a, b, c, colours[index], 0.75f);
}

void PaintCell(Canvas& canvas, float x, float y, bool up, int kind) {
    const auto p = CellCorners(x, y, up);
    PaintTriangle(canvas, p[0], p[1], p[2], kind);
}

namespace {

// Stone gets a rough grain, masked to the triangle: the canvas keeps its transparent outside.
void RoughenStone(Canvas& canvas, uint32_t seed) {
    Canvas grain = canvas;
    grain.Grain(5.0f, 3, 0.45f, seed);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const float alpha = canvas.At(x, y).a;
            canvas.At(x, y) = grain.At(x, y);
            canvas.At(x, y).a = alpha;
        }
}

// One list's frames, each set at its slot of the layout; at() stops the build on a slot past the end.
using FrameList = std::vector<VXBitmap>;

Canvas TriangleShape(bool up) {
    Canvas c(MQArt::kCellWidth, MQArt::kCellHeight);
    const auto p = CellCorners(0, 0, up);
    c.FillTriangle(p[0], p[1], p[2], Rgba{1, 1, 1, 1});
    return c;
}

bool WriteTriSet(DataSet& set) {
    FrameList frames(MQArt::kCellFrames), shapes(MQArt::kShapeFrames);
    for (int kind = 1; kind <= MQArt::kCellKinds; ++kind) {
        for (const bool up : {true, false}) {
            Canvas c(MQArt::kCellWidth, MQArt::kCellHeight);
            PaintCell(c, 0, 0, up, kind);
            if (kind == 7) RoughenStone(c, up ? 0x57011u : 0x57022u);
            frames.at(MQArt::CellFrame(kind, up)) = ToBitmap15(c, true);
        }
    }
    for (const bool up : {true, false}) shapes.at(MQArt::ShapeFrame(up)) = AlphaMap(TriangleShape(up));
    return set.WriteImageList(kImages + "TriSet.img", frames) &&
           set.WriteImageList(kImages + "AlphaSet.img", shapes);
}

// Heat from the lava below: dark red through orange to a yellow white.
Rgba Heat(float v) {
    v = Clamp01(v);
    return Rgba{Clamp01(v * 2.2f), Clamp01(v * 1.7f - 0.45f), Clamp01(v * 2.4f - 1.7f), 1.0f};
}

// The crumbling glow, stage by stage: embers along the edges and through the cracks, brighter at every
// stage. Black outside the triangle adds nothing.
bool WriteTriGlow(DataSet& set) {
    FrameList frames(MQArt::kGlowFrames);
    for (const bool up : {true, false}) {
        const Canvas shape = TriangleShape(up);
        const auto p = CellCorners(0, 0, up);
        for (int stage = 0; stage < MQArt::kGlowStages; ++stage) {
            const float level = (stage + 1) / static_cast<float>(MQArt::kGlowStages);
            Canvas c(MQArt::kCellWidth, MQArt::kCellHeight, Rgba{0, 0, 0, 1});
            for (int y = 0; y < MQArt::kCellHeight; ++y) {
                for (int x = 0; x < MQArt::kCellWidth; ++x) {
                    const float cover = shape.At(x, y).a;
                    if (cover <= 0.0f) continue;
                    // Distance to the nearest edge, in pixels.
                    float edge = 1e9f;
                    for (int i = 0; i < 3; ++i) {
                        const Vec2 a = p[i], b = p[(i + 1) % 3];
                        const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
                        const float d = std::fabs((x + 0.5f - a.x) * ey - (y + 0.5f - a.y) * ex) / len;
                        edge = std::min(edge, d);
                    }
                    const float n = FractalNoise(x + 0.5f, y + 0.5f, 9.0f, 3, up ? 0xC4A0u : 0xC4A1u);
                    const float crack = std::pow(1.0f - std::fabs(2.0f * n - 1.0f), 6.0f);
                    // Later stages spread the cracks further into the face.
                    const float rim = std::exp(-edge / (1.5f + 2.5f * level));
                    const float v = level * (0.22f + 0.78f * std::max(rim, crack * (0.4f + 0.6f * level)));
                    c.At(x, y) = Scale(Heat(v), cover);
                    c.At(x, y).a = 1.0f;
                }
            }
            frames.at(MQArt::GlowFrame(up, stage)) = ToBitmap15(c, false);
        }
    }
    return set.WriteImageList(kImages + "TriGlow.img", frames);
}

// The cursor highlight: a rim along the slanted edges only, so that the up and down frames together ring
// the stone without a line across its middle. The face stays clear (colour key) for the jewels to show
// through, and the rim lies mostly outside the edges, so it still shows around a held stone on top of it.
// A dark border round a near-white core keeps the tint the scene gives it clear on any jewel.
bool WriteTriHighlight(DataSet& set) {
    FrameList frames(MQArt::kShapeFrames);
    for (const bool up : {true, false}) {
        Canvas c(MQArt::kCellWidth, MQArt::kCellHeight);
        const auto p = CellCorners(0, 0, up);
        const Vec2 centre{(p[0].x + p[1].x + p[2].x) / 3.0f, (p[0].y + p[1].y + p[2].y) / 3.0f};
        // The slanted edges run from the point (p[0] up, p[2] down) to the other two corners.
        const Vec2 point = up ? p[0] : p[2];
        for (const Vec2 corner : {up ? p[1] : p[0], up ? p[2] : p[1]}) {
            const float ex = corner.x - point.x, ey = corner.y - point.y, len = std::sqrt(ex * ex + ey * ey);
            Vec2 out{ey / len, -ex / len};
            const Vec2 mid = Lerp(point, corner, 0.5f);
            if (out.x * (mid.x - centre.x) + out.y * (mid.y - centre.y) < 0.0f) out = {-out.x, -out.y};
            const Vec2 a{point.x + out.x, point.y + out.y}, b{corner.x + out.x, corner.y + out.y};
            c.Line(a, b, 3.6f, Rgba{0.3f, 0.3f, 0.3f, 1.0f});
            c.Line(a, b, 2.0f, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
        }
        frames.at(MQArt::ShapeFrame(up)) = ToBitmap15(c, true);
    }
    return set.WriteImageList(kImages + "TriHighlight.img", frames);
}

Vec2 Rotate(Vec2 p, Vec2 centre, float angle, float squash) {
    const float s = std::sin(angle), c = std::cos(angle);
    const float x = p.x - centre.x, y = p.y - centre.y;
    return {centre.x + (x * c - y * s) * squash, centre.y + x * s + y * c};
}

// Shards tumble through their spin frames; sparkles are four-pointed stars; dust is a soft brown speck.
bool WriteTriPieces(DataSet& set) {
    FrameList frames(MQArt::kPiecesFrames);
    const Vec2 shard[3] = {{8.0f, 1.5f}, {14.5f, 12.5f}, {2.0f, 13.0f}};
    const Vec2 centre{8.0f, 9.0f};
    const float spins = MQArt::kShardSpins;
    for (int kind = 1; kind <= MQArt::kJewelKinds; ++kind) {
        for (int f = 0; f < MQArt::kShardSpins; ++f) {
            const float angle = f * 2.0f * kPi / spins + kind * 0.4f;
            const float squash = 0.55f + 0.45f * std::fabs(std::cos(f * kPi / spins));
            Canvas c(16, 16);
            PaintTriangle(c, Rotate(shard[0], centre, angle, squash), Rotate(shard[1], centre, angle, squash),
                          Rotate(shard[2], centre, angle, squash), kind);
            frames.at(MQArt::ShardFrame(kind, f)) = ToBitmap15(c, true);
        }
    }
    for (int f = 0; f < MQArt::kSparkleFrames; ++f) {
        Canvas c(7, 7);
        const float arm = 1.8f + f * 0.8f;
        const Rgba gold{1.0f, 0.93f, 0.7f, 1.0f};
        c.Line({3.5f - arm, 3.5f}, {3.5f + arm, 3.5f}, 1.0f, gold);
        c.Line({3.5f, 3.5f - arm}, {3.5f, 3.5f + arm}, 1.0f, gold);
        c.FillCircle(3.5f, 3.5f, 0.9f, Rgba{1, 1, 1, 1});
        frames.at(MQArt::kSparkleFrameBase + f) = ToBitmap15(c, true);
    }
    for (int f = 0; f < MQArt::kDustFrames; ++f) {
        Canvas c(5, 5);
        const float shade = 0.35f + f * 0.08f;
        c.FillCircle(2.5f, 2.5f, 1.2f + f * 0.35f, Rgba{shade * 1.2f, shade, shade * 0.8f, 1.0f});
        frames.at(MQArt::kDustFrameBase + f) = ToBitmap15(c, true);
    }
    return set.WriteImageList(kImages + "TriPieces.img", frames);
}

// A twinkle: a soft star that opens, flares and closes again.
bool WriteTriEye(DataSet& set) {
    std::vector<VXBitmap> frames;
    for (int f = 0; f < MQArt::kEyeFrames; ++f) {
        const float open = std::sin((f + 0.5f) * kPi / static_cast<float>(MQArt::kEyeFrames));
        Canvas c(16, 16);
        const float arm = 2.0f + 5.5f * open;
        const Rgba light{1.0f, 0.97f, 0.85f, 0.35f + 0.6f * open};
        c.FillCircle(8, 8, 1.0f + 2.2f * open, Rgba{1.0f, 0.95f, 0.8f, 0.3f * open});
        c.Line({8 - arm, 8}, {8 + arm, 8}, 1.0f, light);
        c.Line({8, 8 - arm}, {8, 8 + arm}, 1.0f, light);
        const float diag = arm * 0.45f;
        c.Line({8 - diag, 8 - diag}, {8 + diag, 8 + diag}, 0.8f, Scale(light, 0.9f));
        c.Line({8 - diag, 8 + diag}, {8 + diag, 8 - diag}, 0.8f, Scale(light, 0.9f));
        c.FillCircle(8, 8, 0.8f + 0.7f * open, Rgba{1, 1, 1, 1});
        frames.push_back(ToBitmap15(c, true));
    }
    return set.WriteImageList(kImages + "TriEye.img", frames);
}

// One cut gem seen from above: a polygon whose corner count tells the kind (round, square, trillion,
// octagon, hexagon, pentagon), spun in its plane. The spin of one frame is the angle that brings the
// outline back onto itself shared out over the spin frames, so they loop without a jump.
Canvas Gem(int kind, int frame) {
    static const int kCorners[6] = {12, 4, 3, 8, 6, 5};
    const int n = kCorners[kind - 1];
    const Rgba colour = JewelColours()[kind - 1];
    Canvas c(12, 12);
    const float cx = 6.0f, cy = 6.0f, r = n == 3 ? 6.0f : 5.6f;
    const float spins = MQArt::kGemSpins;
    const float spin = frame * (2.0f * kPi / n) / spins - kPi / 2.0f;
    std::vector<Vec2> outer, inner;
    for (int i = 0; i < n; ++i) {
        const float a = spin + i * 2.0f * kPi / n;
        outer.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        inner.push_back({cx + 0.5f * r * std::cos(a), cy + 0.5f * r * std::sin(a)});
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const float mx = (outer[i].x + outer[j].x) * 0.5f - cx, my = (outer[i].y + outer[j].y) * 0.5f - cy;
        const float len = std::max(0.001f, std::sqrt(mx * mx + my * my));
        const float light = (-mx * 0.45f - my * 0.9f) / len;
        const Rgba facet = Scale(colour, 0.75f + 0.45f * light);
        c.FillTriangle(outer[i], outer[j], inner[j], facet);
        c.FillTriangle(outer[i], inner[j], inner[i], Scale(facet, 0.9f));
    }
    const Rgba table = Mix(colour, Rgba{1, 1, 1, 1}, 0.3f);
    for (int i = 0; i < n; ++i) c.FillTriangle({cx, cy}, inner[i], inner[(i + 1) % n], table);
    // The glint wanders round the table as the gem turns.
    const float g = frame * 2.0f * kPi / spins;
    c.FillCircle(cx - 1.5f + 0.8f * std::cos(g), cy - 1.5f + 0.8f * std::sin(g), 1.0f, Rgba{1, 1, 1, 0.9f});
    return c;
}

bool WriteGems(DataSet& set) {
    FrameList frames(MQArt::kGemFrames), alphas(MQArt::kGemFrames);
    for (int kind = 1; kind <= MQArt::kJewelKinds; ++kind) {
        for (int f = 0; f < MQArt::kGemSpins; ++f) {
            const Canvas c = Gem(kind, f);
            frames.at(MQArt::GemFrame(kind, f)) = ToBitmap15(c, true);
            alphas.at(MQArt::GemFrame(kind, f)) = AlphaMap(c);
        }
    }
    return set.WriteImageList(kImages + "Gems.img", frames) &&
           set.WriteImageList(kImages + "GemsAlpha.img", alphas);
}

// Falling water: a round drop, a stretched one and a thin streak.
bool WriteDrops(DataSet& set) {
    std::vector<VXBitmap> frames;
    const float stretch[MQArt::kDropFrames] = {1.0f, 1.5f, 2.1f};
    for (int f = 0; f < MQArt::kDropFrames; ++f) {
        const int h = static_cast<int>(6 * stretch[f]) + 2;
        Canvas c(5, h);
        const float body = h - 3.0f;
        const Rgba water{0.62f, 0.82f, 0.86f, 0.95f};
        c.FillCircle(2.5f, body, 1.9f, water);
        c.FillTriangle({2.5f, 0.5f}, {4.3f, body}, {0.7f, body}, water);
        c.FillCircle(1.9f, body - 0.6f, 0.6f, Rgba{1, 1, 1, 0.9f});
        frames.push_back(ToBitmap15(c, true));
    }
    return set.WriteImageList(kImages + "Drop.img", frames);
}

// A long, thin drift of mist, brightest in its middle, its edges broken by noise; on black so that it
// adds light, keyed where it fades away entirely.
bool WriteFogStreak(DataSet& set) {
    const int w = 256, h = 40;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w * 2.0f - 1.0f, v = (y + 0.5f) / h * 2.0f - 1.0f;
            const float noise = FractalNoise(static_cast<float>(x), y * 2.5f, 40.0f, 4, 0xF06u);
            const float shape = std::max(0.0f, 1.0f - u * u) * std::exp(-v * v * 5.0f);
            const float d = Clamp01(shape * (0.35f + 0.9f * noise) - 0.05f) * 0.55f;
            c.At(x, y) =
                d > 0.004f ? Rgba{0.62f * d / 0.55f, 0.7f * d / 0.55f, 0.66f * d / 0.55f, 1.0f} : Rgba{};
            if (d > 0.004f) c.At(x, y) = Scale(c.At(x, y), 0.55f);
        }
    }
    return set.WriteBitmap(kImages + "FogStreak.bmp", ToBitmap24(c, true));
}

// One turning triangle in a stone's 32 x 56 box: its base stays on the middle line while its point
// swings from apexFrom to apexTo; the face darkens as it turns edge-on and a glint runs along the base.
Canvas FlipFrame(int kind, float apexY) {
    Canvas c(MQArt::kCellWidth, 2 * MQArt::kCellHeight);
    const float width = MQArt::kCellWidth, middle = MQArt::kCellHeight;
    const float depth = std::fabs(apexY - middle) / MQArt::kCellHeight; // 1 flat on the wall, 0 edge-on
    const Vec2 left{0.0f, middle}, right{width, middle}, apex{width / 2, apexY};
    if (depth > 0.08f) {
        PaintTriangle(c, apex, right, left, kind);
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const float a = c.At(x, y).a;
                c.At(x, y) = Scale(c.At(x, y), 0.55f + 0.45f * depth);
                c.At(x, y).a = a;
            }
    }
    const float edge = 1.0f - depth;
    c.Line({1.0f, middle}, {width - 1.0f, middle}, 1.2f + 1.2f * edge,
           Mix(JewelColours()[kind - 1], Rgba{1, 1, 0.95f, 1}, 0.4f + 0.5f * edge));
    return c;
}

bool WriteTriFlip(DataSet& set) {
    FrameList frames(MQArt::kFlipFrames), alphas(MQArt::kFlipFrames);
    const float middle = MQArt::kCellHeight, lastStep = MQArt::kFlipSteps - 1;
    for (int kind = 1; kind <= MQArt::kCellKinds; ++kind) {
        for (const bool downward : {true, false}) {
            for (int step = 0; step < MQArt::kFlipSteps; ++step) {
                const float turn = std::cos(step * kPi / lastStep); // 1, 0.71, 0, -0.71, -1
                const float apex = downward ? middle - middle * turn : middle + middle * turn;
                const Canvas c = FlipFrame(kind, apex);
                frames.at(MQArt::FlipFrame(kind, downward, step)) = ToBitmap15(c, true);
                alphas.at(MQArt::FlipFrame(kind, downward, step)) = AlphaMap(c);
            }
        }
    }
    return set.WriteImageList(kImages + "TriFlip.img", frames) &&
           set.WriteImageList(kImages + "TriFlipAlpha.img", alphas);
}

bool WritePalette(DataSet& set, const std::string& name, Rgba (*colourAt)(float)) {
    VXBitmapPaletteEntry entries[256];
    for (int i = 0; i < 256; ++i) {
        const Rgba c = colourAt(i / 255.0f);
        entries[i] = {static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255.0f)),
                      static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255.0f)),
                      static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255.0f)), 0};
    }
    VXBuffer buffer;
    if (!VXWritePalette(buffer, entries, 256)) return set.Fail("cannot encode the palette '" + name + "'");
    const uint8_t* data = buffer.GetData();
    return set.WriteBytes(name, std::vector<uint8_t>(data, data + buffer.Tell()));
}

// Water: spent drops fade into the deep teal of the pool; fresh spray is a pale, almost white aqua.
Rgba WaterSplashColour(float t) {
    const Rgba deep = Rgba::Hex(0x0A2E34), teal = Rgba::Hex(0x2A8A90), foam = Rgba::Hex(0xE4F6F2);
    return t < 0.5f ? Mix(deep, teal, t * 2.0f) : Mix(teal, foam, (t - 0.5f) * 2.0f);
}

// Lava: black-red embers up to a yellow white; the fire pool's flames use the same ramp.
Rgba LavaColour(float t) {
    const Rgba stops[5] = {Rgba::Hex(0x1A0402), Rgba::Hex(0x7A1208), Rgba::Hex(0xD0400C), Rgba::Hex(0xF4A024),
                           Rgba::Hex(0xFFF0B0)};
    const float s = Clamp01(t) * 4.0f;
    const int i = std::min(3, static_cast<int>(s));
    return Mix(stops[i], stops[i + 1], s - i);
}

// The lava pool's surface by the light on its slopes: 0 turned away from the light, 128 level, 255 facing
// it. Shadows sink to blue-black, the level surface is the basin's teal, and the brightest crests catch a
// warm, molten glint.
Rgba WavesColour(float t) {
    const std::array<std::pair<float, Rgba>, 6> stops = {{{0.0f, Rgba::Hex(0x010608)},
                                                          {0.25f, Rgba::Hex(0x06222A)},
                                                          {0.5f, Rgba::Hex(0x0E3C42)},
                                                          {0.75f, Rgba::Hex(0x3FA6A2)},
                                                          {0.91f, Rgba::Hex(0xBDEBD8)},
                                                          {1.0f, Rgba::Hex(0xFFF0C0)}}};
    size_t i = 0;
    while (i + 2 < stops.size() && t > stops[i + 1].first) ++i;
    const float span = stops[i + 1].first - stops[i].first;
    return Mix(stops[i].second, stops[i + 1].second, Clamp01((t - stops[i].first) / span));
}

} // namespace

bool WritePlayArt(DataSet& set) {
    return WriteTriSet(set) && WriteTriGlow(set) && WriteTriHighlight(set) && WriteTriPieces(set) &&
           WriteTriEye(set) && WriteGems(set) && WriteDrops(set) && WriteFogStreak(set) &&
           WriteTriFlip(set) && WritePalette(set, kImages + "watersplash.pal", WaterSplashColour) &&
           WritePalette(set, kImages + "Lava2.pal", LavaColour) &&
           WritePalette(set, kImages + "waves.pal", WavesColour) && WritePlayFurniture(set);
}

} // namespace assets
