// The abacus beside the board (its bronze frame, the frame's alpha map and the bead) and the menu door:
// a heavy two-leaved stone door bound in bronze that comes down over the play field.

#include "art_gui.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

const std::string kGui = "Resources/images/gui/";

const Rgba kBronze = Rgba::Hex(0xB0803C);
const Rgba kBronzeLight = Rgba::Hex(0xE0B46C);
const Rgba kBronzeDark = Rgba::Hex(0x4A2E12);
const Rgba kTealDeep = Rgba::Hex(0x062A2E);
const Rgba kTeal = Rgba::Hex(0x0F4A50);
const Rgba kTealLight = Rgba::Hex(0x2A8A90);

// Where the game puts things inside the abacus: bead rows, their slot pitch and the first slot.
constexpr int kAbacusWidth = 172;
constexpr int kAbacusHeight = 136;
constexpr int kRowOffsets[6] = {5, 18, 63, 76, 104, 117};
constexpr int kBeadWidth = 7;
constexpr int kBeadHeight = 12;
constexpr int kTrackLeft = 32;
constexpr int kTrackRight = kTrackLeft + 3 * 34 + kBeadWidth; // right edge of a bead in the last slot

// Pictures drawn with the colour key have no soft edges: half-covered pixels become solid or vanish.
void HardenEdges(Canvas& canvas) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgba& p = canvas.At(x, y);
            p.a = p.a < 0.5f ? 0.0f : 1.0f;
        }
    }
}

// A domed bronze rivet.
void Rivet(Canvas& c, float x, float y, float r) {
    c.FillCircle(x + 0.6f, y + 0.8f, r, Rgba{0, 0, 0, 0.45f});
    c.FillCircle(x, y, r, kBronze);
    c.FillCircle(x - r * 0.3f, y - r * 0.3f, r * 0.45f, Rgba::Hex(0xF6DCA0, 0.85f));
}

// A round polished cabochon set in a bronze ring.
void Cabochon(Canvas& c, float x, float y, float r, const Rgba& colour) {
    c.Ring(x, y, r + 1.2f, 1.6f, kBronzeLight);
    c.FillCircle(x, y, r, Scale(colour, 0.55f));
    c.FillCircle(x - r * 0.15f, y - r * 0.15f, r * 0.75f, colour);
    c.FillCircle(x - r * 0.35f, y - r * 0.4f, r * 0.3f, Rgba{1, 1, 0.95f, 0.8f});
}

// Gouges a vertical groove: a dark line with a lit edge beside it.
void Groove(Canvas& c, float x, float y0, float y1) {
    c.Line({x, y0}, {x, y1}, 1.4f, Scale(kBronzeDark, 0.8f));
    c.Line({x + 1.2f, y0}, {x + 1.2f, y1}, 0.9f, Rgba::Hex(0xF0C880, 0.6f));
}

Canvas AbacusFrame() {
    const int w = kAbacusWidth, h = kAbacusHeight;
    Canvas c(w, h);
    // The bronze body with rounded corners, then the three recessed compartments the rods cross.
    c.Bevel(0, 0, w, h, 3, kBronze, kBronzeLight, kBronzeDark, 9.0f);
    const int left = kTrackLeft - 3, right = kTrackRight + 2;
    const int compartments[3][2] = {{3, 33}, {61, 91}, {102, 132}};
    for (const auto& box : compartments) {
        const int top = box[0], bottom = box[1];
        for (int y = top; y < bottom; ++y) {
            const float t = static_cast<float>(y - top) / (bottom - top);
            for (int x = left; x < right; ++x) c.At(x, y) = Mix(kTealDeep, kTeal, 0.3f + 0.5f * t);
        }
        // Recessed: shadow along the top and left, a lit lip along the bottom and right.
        for (int x = left; x < right; ++x) {
            c.Blend(x, top, Rgba{0, 0, 0, 0.7f});
            c.Blend(x, top + 1, Rgba{0, 0, 0, 0.35f});
            c.Blend(x, bottom - 1, Scale(kBronzeLight, 1.0f), 0.7f);
        }
        for (int y = top; y < bottom; ++y) {
            c.Blend(left, y, Rgba{0, 0, 0, 0.6f});
            c.Blend(right - 1, y, kBronzeLight, 0.6f);
        }
    }
    c.Grain(14.0f, 3, 0.25f, 0xABAC05u);

    // The rods: bronze wire through every bead row's centre, socketed into the posts.
    for (int offset : kRowOffsets) {
        const float y = offset + kBeadHeight / 2.0f - 0.5f;
        c.Line({left - 1.0f, y + 1.0f}, {right + 0.0f, y + 1.0f}, 1.2f, Rgba{0, 0, 0, 0.5f});
        c.Line({left - 1.0f, y}, {right + 0.0f, y}, 1.5f, kBronzeLight);
        c.FillCircle(left - 1.0f, y, 2.0f, kBronzeDark);
        c.FillCircle(right + 0.5f, y, 2.0f, kBronzeDark);
    }

    // The wide beam between the first two compartments carries the six jewels in kind order.
    const Rgba* jewels = JewelColours();
    c.Bevel(left + 4, 37, right - left - 8, 20, 2, kTeal, Scale(kBronzeDark, 0.9f), kBronzeLight, 4.0f);
    const float step = (right - left - 16) / 6.0f;
    for (int k = 0; k < 6; ++k) {
        const float cx = left + 8 + step * (k + 0.5f);
        const bool up = (k & 1) == 0;
        const Vec2 a = up ? Vec2{cx, 40.0f} : Vec2{cx - 7.0f, 41.0f};
        const Vec2 b = up ? Vec2{cx + 7.0f, 53.0f} : Vec2{cx + 7.0f, 41.0f};
        const Vec2 d = up ? Vec2{cx - 7.0f, 53.0f} : Vec2{cx, 53.0f};
        JewelTriangle(c, a, b, d, jewels[k], k);
    }
    // The narrow lower beam: a row of rivets.
    for (int i = 0; i < 7; ++i) Rivet(c, left + 8.0f + i * (right - left - 16) / 6.0f, 96.5f, 2.2f);

    // The posts: grooved bronze, a cabochon at the level of each compartment, rivets at the corners.
    for (const int x0 : {0, right}) {
        const int x1 = x0 == 0 ? left : w;
        const float mid = (x0 + x1) / 2.0f;
        Groove(c, mid - 6.0f, 8.0f, h - 8.0f);
        Groove(c, mid + 5.0f, 8.0f, h - 8.0f);
        const Rgba gems[3] = {jewels[4], jewels[3], jewels[0]};
        const float at[3] = {18.0f, 76.0f, 117.0f};
        for (int i = 0; i < 3; ++i) Cabochon(c, mid, at[i], 5.0f, gems[i]);
        Rivet(c, mid, 46.0f, 2.4f);
        Rivet(c, mid, 97.0f, 2.4f);
    }
    // Worn highlights along the top rail catch the light from above.
    for (int x = 8; x < w - 8; ++x) c.Blend(x, 1, Rgba{1, 0.95f, 0.8f, 0.35f});
    // The compartments are tinted glass: the wall behind shows through a little.
    for (const auto& box : compartments) {
        for (int y = box[0] + 2; y < box[1] - 1; ++y) {
            for (int x = left + 1; x < right - 1; ++x) {
                Rgba& p = c.At(x, y);
                const bool rod = p.r > 0.35f; // the bronze wire stays solid
                if (!rod) p.a = std::min(p.a, 0.78f);
            }
        }
    }
    return c;
}

// A bead seen edge on: an upright oval of polished amber, lit from the upper left, rimmed dark so that
// beads stacked three pixels apart read as separate discs.
Canvas AbacusBead() {
    Canvas c(kBeadWidth, kBeadHeight);
    const float cx = (kBeadWidth - 1) / 2.0f, cy = (kBeadHeight - 1) / 2.0f;
    const float rx = kBeadWidth / 2.0f, ry = kBeadHeight / 2.0f;
    const Rgba deep = Rgba::Hex(0x7A3A08), body = Rgba::Hex(0xE08A1E), glow = Rgba::Hex(0xFFD878);
    for (int y = 0; y < kBeadHeight; ++y) {
        for (int x = 0; x < kBeadWidth; ++x) {
            const float nx = (x - cx) / rx, ny = (y - cy) / ry;
            const float d = nx * nx + ny * ny;
            if (d > 1.0f) continue;
            // Light from the upper left, a warm inner glow low in the stone like a cut jewel.
            const float light = std::clamp(0.6f - 0.5f * nx - 0.45f * ny, 0.0f, 1.0f);
            Rgba p = Mix(deep, body, light);
            if (ny > 0.25f) p = Mix(p, glow, 0.25f * (ny - 0.25f));
            if (d > 0.62f) p = Mix(p, Rgba::Hex(0x2A1404), std::min(1.0f, (d - 0.62f) * 2.2f));
            p.a = 1.0f;
            c.At(x, y) = p;
        }
    }
    c.Blend(2, 2, Rgba{1, 1, 0.95f, 1}, 0.9f); // the specular glint
    c.Blend(2, 3, Rgba{1, 1, 0.9f, 1}, 0.55f);
    c.Blend(3, 2, Rgba{1, 1, 0.9f, 1}, 0.35f);
    HardenEdges(c);
    return c;
}

// One carved panel of a door leaf: a sunken field with a border and a jewel-triangle medallion.
void DoorPanel(Canvas& c, int x, int y, int w, int h, int kind) {
    const Rgba stone = Rgba::Hex(0x4C5048);
    c.Bevel(x, y, w, h, 4, Scale(stone, 0.8f), Scale(stone, 0.45f), Rgba::Hex(0x8A8E84), 3.0f);
    c.Bevel(x + 8, y + 8, w - 16, h - 16, 3, Scale(stone, 0.95f), Rgba::Hex(0x90948A), Scale(stone, 0.4f),
            2.0f);
    // The medallion: a bronze ring holding one jewel triangle and a faint teal halo.
    const float cx = x + w / 2.0f, cy = y + h / 2.0f, r = std::min(w, h) * 0.28f;
    c.FillCircle(cx, cy, r + 5.0f, Rgba::Hex(0x0F4A50, 0.55f));
    c.Ring(cx, cy, r + 2.0f, 3.5f, kBronze);
    c.Ring(cx - 0.6f, cy - 0.6f, r + 3.0f, 1.0f, Rgba::Hex(0xF0C880, 0.7f));
    c.FillCircle(cx, cy, r, Scale(kTealDeep, 1.2f));
    const float s = r * 0.78f;
    JewelTriangle(c, {cx, cy - s}, {cx + s * 0.92f, cy + s * 0.6f}, {cx - s * 0.92f, cy + s * 0.6f},
                  Scale(JewelColours()[kind], 0.85f), kind);
    // Carved chevrons above and below the medallion, echoing the wall's triangles.
    for (int i = 0; i < 3; ++i) {
        const float t = cy - r - 14.0f - i * 8.0f, b = cy + r + 14.0f + i * 8.0f;
        const Rgba cut = Rgba{0, 0, 0, 0.35f}, lip = Rgba::Hex(0xA0A498, 0.45f);
        c.Line({cx - 12.0f, t + 6.0f}, {cx, t}, 1.5f, cut);
        c.Line({cx, t}, {cx + 12.0f, t + 6.0f}, 1.5f, cut);
        c.Line({cx - 12.0f, t + 7.2f}, {cx, t + 1.2f}, 0.8f, lip);
        c.Line({cx - 12.0f, b - 6.0f}, {cx, b}, 1.5f, cut);
        c.Line({cx, b}, {cx + 12.0f, b - 6.0f}, 1.5f, cut);
        c.Line({cx, b + 1.2f}, {cx + 12.0f, b - 4.8f}, 0.8f, lip);
    }
}

// The menu door: two stone leaves in a bronze frame, a bronze seam with a lock boss, and a toothed
// bronze lower edge, the part that shows first as the door comes down.
Canvas MenuDoor() {
    const int w = 352, h = 364;
    Canvas c(w, h);
    Canvas wall(w, h);
    StoneWall(wall, 0xD0012u, 0.0f, 0.9f); // plain dressed stone as the leaves' grain
    c.Draw(wall, 0, 0);
    c.Grain(30.0f, 4, 0.3f, 0xD0013u);

    // Bronze frame: posts and a lintel, bevelled, with rivets along them.
    const int band = 14;
    c.Bevel(0, 0, w, band, 3, kBronze, kBronzeLight, kBronzeDark);
    c.Bevel(0, 0, band, h - 18, 3, kBronze, kBronzeLight, kBronzeDark);
    c.Bevel(w - band, 0, band, h - 18, 3, kBronze, kBronzeLight, kBronzeDark);
    for (int y = 26; y < h - 30; y += 28) {
        Rivet(c, band / 2.0f, static_cast<float>(y), 2.6f);
        Rivet(c, w - band / 2.0f, static_cast<float>(y), 2.6f);
    }
    for (int x = 28; x < w - 20; x += 28) Rivet(c, static_cast<float>(x), band / 2.0f, 2.6f);

    // Two leaves of two panels each.
    const int seam = w / 2;
    const int leafW = seam - band - 6;
    const int panelH = (h - band - 40) / 2 - 6;
    const int kinds[4] = {4, 3, 5, 0};
    for (int leaf = 0; leaf < 2; ++leaf) {
        const int x = leaf == 0 ? band + 4 : seam + 6;
        for (int p = 0; p < 2; ++p) {
            DoorPanel(c, x + 4, band + 8 + p * (panelH + 8), leafW - 8, panelH, kinds[leaf * 2 + p]);
        }
    }
    // The seam: a bronze strap down the middle with a round lock boss holding a large emerald.
    c.Bevel(seam - 6, band, 12, h - band - 18, 2, kBronze, kBronzeLight, kBronzeDark);
    const float bossY = band + 8 + panelH + 4.0f;
    c.FillCircle(seam + 1.5f, bossY + 2.0f, 24.0f, Rgba{0, 0, 0, 0.45f});
    c.FillCircle(static_cast<float>(seam), bossY, 24.0f, kBronzeDark);
    c.FillCircle(static_cast<float>(seam), bossY, 22.0f, kBronze);
    c.Ring(static_cast<float>(seam), bossY, 18.5f, 1.4f, kBronzeDark);
    c.Ring(seam - 0.8f, bossY - 0.8f, 21.0f, 1.2f, Rgba::Hex(0xF6DCA0, 0.7f));
    for (int i = 0; i < 8; ++i) {
        const float a = i * 3.14159265f / 4.0f;
        Rivet(c, seam + std::cos(a) * 20.0f, bossY + std::sin(a) * 20.0f, 1.6f);
    }
    Cabochon(c, static_cast<float>(seam), bossY, 11.0f, JewelColours()[3]);
    // Bronze hinge straps across both leaves.
    for (const int y : {band + 26, h - 64}) {
        c.Bevel(band, y, leafW - 10, 9, 2, kBronze, kBronzeLight, kBronzeDark, 2.0f);
        c.Bevel(w - band - leafW + 10, y, leafW - 10, 9, 2, kBronze, kBronzeLight, kBronzeDark, 2.0f);
    }

    // The lower edge: a heavy bronze sill with teeth hanging below it.
    const int sill = h - 24;
    c.Bevel(0, sill, w, 12, 3, kBronze, kBronzeLight, kBronzeDark);
    for (int y = sill + 12; y < h; ++y)
        for (int x = 0; x < w; ++x) c.At(x, y) = Rgba{};
    for (int x = 0; x + 16 <= w; x += 16) {
        const float cx = x + 8.0f;
        c.FillTriangle({x + 1.0f, sill + 11.0f}, {x + 15.0f, sill + 11.0f}, {cx, h - 1.0f}, kBronzeDark);
        c.FillTriangle({x + 2.5f, sill + 11.0f}, {x + 13.5f, sill + 11.0f}, {cx, h - 3.0f}, kBronze);
        c.FillTriangle({x + 2.5f, sill + 11.0f}, {cx, sill + 11.0f}, {cx, h - 3.0f}, kBronzeLight);
    }
    for (int x = 20; x < w - 10; x += 40) Rivet(c, static_cast<float>(x), sill + 6.0f, 2.4f);
    // A teal patina gathers in the sill's lower edge.
    for (int x = 0; x < w; ++x) c.Blend(x, sill + 10, kTealLight, 0.35f);
    HardenEdges(c);
    return c;
}

} // namespace

bool WritePlayWidgetArt(DataSet& set) {
    const Canvas frame = AbacusFrame();
    // The alpha map is asked for under "Resources/Images/"; archive names ignore letter case.
    return set.WriteBitmap(kGui + "abacus.bmp", ToBitmap24(frame, false)) &&
           set.WriteBitmap("Resources/images/abacus_alpha.bmp", AlphaMap(frame)) &&
           set.WriteBitmap(kGui + "abacus_bead.bmp", ToBitmap24(AbacusBead(), true)) &&
           set.WriteBitmap(kGui + "menu_door.bmp", ToBitmap15(MenuDoor(), true));
}

} // namespace assets
