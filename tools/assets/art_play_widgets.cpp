// The abacus beside the board (its bronze frame, the frame's alpha map and the bead) and the menu door:
// a heavy two-leaved stone door bound in bronze that comes down over the play field.

#include "art_gui.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

const std::string kGui = "Resources/images/gui/";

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

// The door's place on the screen (MQGameScene.ent) and its face inside the bronze frame.
constexpr int kDoorX = 60;
constexpr int kDoorY = 58;
constexpr int kDoorWidth = 352;
constexpr int kDoorHeight = 364;
constexpr int kFrameBand = 14;
constexpr int kSillTop = kDoorHeight - 24;

// The menu buttons in screen coordinates, as MQGameScene.ent places them: the mode buttons under their
// emblems, the difficulty, two rows of starting sets, Start Game, then High Scores and Quit.
constexpr MenuSocket kMenuSockets[] = {
    {"PuzzleBtn", 100, 142, 110, 30},    {"ActionBtn", 262, 142, 110, 30},
    {"MediumBtn", 161, 186, 150, 30},    {"Level1Btn", 114, 228, 44, 30},
    {"Level10Btn", 164, 228, 44, 30},    {"Level20Btn", 214, 228, 44, 30},
    {"Level30Btn", 264, 228, 44, 30},    {"Level40Btn", 314, 228, 44, 30},
    {"Level50Btn", 114, 264, 44, 30},    {"Level60Btn", 164, 264, 44, 30},
    {"Level70Btn", 214, 264, 44, 30},    {"Level80Btn", 264, 264, 44, 30},
    {"Level90Btn", 314, 264, 44, 30},    {"StartModeBtn", 151, 304, 170, 40},
    {"HighScoresBtn", 80, 352, 150, 30}, {"QuitBtn", 242, 352, 150, 30},
};

// A socket's rectangle on the door: x, y, w, h.
struct DoorRect {
    int x, y, w, h;
};

DoorRect OnDoor(const MenuSocket& socket) {
    return {socket.x - kDoorX, socket.y - kDoorY, socket.w, socket.h};
}

DoorRect SocketOf(const char* element) {
    for (const MenuSocket& socket : kMenuSockets)
        if (std::string(socket.element) == element) return OnDoor(socket);
    return {};
}

// A recess cut into the stone for a button: the stone darkened inside, deepest under the top edge, with a
// shadow along the top and left and a bronze lip below; the door shows it empty as it opens.
void Socket(Canvas& c, const DoorRect& r, int margin) {
    const int x = r.x - margin, y = r.y - margin, w = r.w + 2 * margin, h = r.h + 2 * margin;
    c.Bevel(x, y, w, h, 2, Rgba::Hex(0x041010, 0.6f), Rgba{0, 0, 0, 0.85f}, Scale(kBronzeLight, 0.7f), 9.0f);
    for (int yy = y + 2; yy < y + 8; ++yy)
        for (int xx = x + 4; xx < x + w - 4; ++xx) c.Blend(xx, yy, Rgba{0, 0, 0, 0.3f * (y + 8 - yy) / 6.0f});
}

// A mode's emblem: a jewel over the bottom row of stones in a bronze ring. Puzzle: a sapphire above still
// water, the row whole. Action: a ruby above the glow of lava, the row breaking up into it.
void Emblem(Canvas& c, float cx, float cy, float r, bool action) {
    const int size = static_cast<int>(2 * r) + 2;
    Canvas inner(size, size);
    const float ox = cx - r - 1, oy = cy - r - 1; // the inner canvas's corner on the door
    const Rgba top = action ? Rgba::Hex(0x201008) : Rgba::Hex(0x0A3A40);
    const Rgba bottom = action ? Rgba::Hex(0xD8501A) : Rgba::Hex(0x041C22);
    inner.VerticalGradient(0, 0, size, size, top, bottom);
    const float floor = r * 1.55f; // the stones' base line inside the inner canvas
    if (!action) {
        // Ripples on the water above the stones.
        for (int i = 0; i < 2; ++i) {
            const float y = floor - r * (0.5f + 0.22f * i);
            for (float x = 3; x < size - 4; x += 6)
                inner.Line({x, y}, {x + 3, y - 1.2f}, 1.0f, Rgba::Hex(0x6AC8C8, 0.55f - 0.2f * i));
        }
    }
    // The bottom row: five small stones, in Action sagging and split apart over the glow.
    for (int i = 0; i < 5; ++i) {
        const bool up = (i & 1) == 0;
        const float w = r * 0.42f, x = r + 1 + (i - 2) * w * 0.95f;
        const float sag = action ? (i == 1 || i == 3 ? 3.0f : (i == 2 ? 5.0f : 0.0f)) : 0.0f;
        const float spread = action ? (i - 2) * 1.5f : 0.0f;
        const float y0 = floor - w * 0.8f + sag, y1 = floor + sag;
        const float l = x - w / 2 + spread, m = x + spread, rr = x + w / 2 + spread;
        const Vec2 a = up ? Vec2{m, y0} : Vec2{l, y0}, b = up ? Vec2{rr, y1} : Vec2{rr, y0},
                   d = up ? Vec2{l, y1} : Vec2{m, y1};
        JewelTriangle(inner, a, b, d, Rgba::Hex(0x7C8076), 6);
    }
    const float s = r * 0.62f, jy = r * 0.82f;
    const int kind = action ? 0 : 4;
    JewelTriangle(inner, {r + 1, jy - s}, {r + 1 + s, jy + s * 0.72f}, {r + 1 - s, jy + s * 0.72f},
                  JewelColours()[kind], kind);
    if (action) {
        // Sparks rising from the lava.
        for (const Vec2 spark :
             {Vec2{r * 0.5f, floor - 4}, Vec2{r * 1.5f, floor - 7}, Vec2{r * 1.2f, floor - 2}})
            inner.FillCircle(spark.x, spark.y, 1.1f, Rgba::Hex(0xFFC860, 0.9f));
    }
    // Round it off and set it in the ring.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - (r + 1), y + 0.5f - (r + 1));
            inner.At(x, y).a *= std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        }
    c.FillCircle(cx + 1.0f, cy + 1.5f, r + 4.0f, Rgba{0, 0, 0, 0.5f});
    c.FillCircle(cx, cy, r + 3.5f, kBronzeDark);
    c.FillCircle(cx, cy, r + 2.5f, kBronze);
    c.Draw(inner, static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)));
    c.Ring(cx, cy, r + 0.5f, 1.0f, Scale(kBronzeDark, 0.8f));
    c.Ring(cx - 0.7f, cy - 0.7f, r + 2.6f, 0.9f, Rgba::Hex(0xF6DCA0, 0.75f));
}

// A mode's plaque: a teal panel in a bronze rim holding the emblem above the mode button's socket.
void ModePlaque(Canvas& c, const DoorRect& button, bool action) {
    const int x = button.x - 16, y = button.y - 64, w = button.w + 32, h = button.h + 72;
    c.FillRect(x + 2, y + 3, w, h, Rgba{0, 0, 0, 0.35f});
    c.Bevel(x, y, w, h, 3, kTealDeep, kBronzeLight, kBronzeDark, 8.0f);
    for (int yy = y + 3; yy < y + h - 3; ++yy)
        for (int xx = x + 3; xx < x + w - 3; ++xx)
            c.Blend(xx, yy, Rgba::Hex(0x1E6A70), 0.35f * (1.0f - static_cast<float>(yy - y) / h));
    for (const float rx : {x + 8.0f, x + w - 8.0f})
        for (const float ry : {y + 8.0f, y + h - 8.0f}) Rivet(c, rx, ry, 2.0f);
    Emblem(c, button.x + button.w / 2.0f, button.y - 33.0f, 23.0f, action);
    Socket(c, button, 3);
}

// The menu door: two stone leaves in a bronze frame, carved for the menu. Each mode's emblem sits in a
// plaque with its button, the other buttons sit in sockets down the middle, the starting sets on a sunken
// panel. A toothed bronze sill is its lower edge, the part that shows first as the door comes down.
Canvas MenuDoor() {
    const int w = kDoorWidth, h = kDoorHeight, band = kFrameBand;
    Canvas c(w, h);
    Canvas wall(w, h);
    StoneWall(wall, 0xD0012u, 0.0f, 0.9f); // plain dressed stone as the leaves' grain
    c.Draw(wall, 0, 0);
    // Worn smooth and mossy, so the carving stays quiet behind the buttons.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float moss = FractalNoise(static_cast<float>(x), static_cast<float>(y), 40.0f, 3, 0xD0014u);
            c.At(x, y) = Mix(c.At(x, y), Mix(Rgba::Hex(0x3A4038), Rgba::Hex(0x2A3828), moss), 0.55f);
        }
    c.Grain(30.0f, 4, 0.3f, 0xD0013u);

    // The two leaves: an engraved border on each and the bronze strap over the seam between them.
    const int seam = w / 2;
    for (const int x : {band + 4, seam + 6}) {
        c.Bevel(x, band + 4, seam - band - 10, kSillTop - band - 8, 1, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 0.5f},
                Rgba::Hex(0xA0A498, 0.4f), 4.0f);
    }
    c.Bevel(seam - 5, band, 10, kSillTop - band, 2, kBronze, kBronzeLight, kBronzeDark);
    // Hinge straps from the posts.
    for (const int y : {band + 126, band + 246}) {
        c.Bevel(band - 2, y, 30, 9, 2, kBronze, kBronzeLight, kBronzeDark, 2.0f);
        c.Bevel(w - band - 28, y, 30, 9, 2, kBronze, kBronzeLight, kBronzeDark, 2.0f);
        Rivet(c, band + 20.0f, y + 4.5f, 1.8f);
        Rivet(c, w - band - 20.0f, y + 4.5f, 1.8f);
    }

    ModePlaque(c, SocketOf("PuzzleBtn"), false);
    ModePlaque(c, SocketOf("ActionBtn"), true);
    // The starting sets share one sunken panel.
    const DoorRect first = SocketOf("Level1Btn"), last = SocketOf("Level90Btn");
    c.Bevel(first.x - 9, first.y - 9, last.x + last.w - first.x + 18, last.y + last.h - first.y + 18, 3,
            Rgba::Hex(0x1A201E, 0.6f), Rgba{0, 0, 0, 0.8f}, Scale(kBronzeLight, 0.6f), 6.0f);
    for (const MenuSocket& socket : kMenuSockets) {
        const std::string name = socket.element;
        if (name != "PuzzleBtn" && name != "ActionBtn") Socket(c, OnDoor(socket), 3);
    }

    // Bronze frame: posts and a lintel, bevelled, with rivets along them.
    c.Bevel(0, 0, w, band, 3, kBronze, kBronzeLight, kBronzeDark);
    c.Bevel(0, 0, band, h - 18, 3, kBronze, kBronzeLight, kBronzeDark);
    c.Bevel(w - band, 0, band, h - 18, 3, kBronze, kBronzeLight, kBronzeDark);
    for (int y = 26; y < h - 30; y += 28) {
        Rivet(c, band / 2.0f, static_cast<float>(y), 2.6f);
        Rivet(c, w - band / 2.0f, static_cast<float>(y), 2.6f);
    }
    for (int x = 28; x < w - 20; x += 28) Rivet(c, static_cast<float>(x), band / 2.0f, 2.6f);

    // The lower edge: a heavy bronze sill with teeth hanging below it.
    const int sill = kSillTop;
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

std::span<const MenuSocket> MenuDoorSockets() {
    return kMenuSockets;
}

bool WritePlayWidgetArt(DataSet& set) {
    const Canvas frame = AbacusFrame();
    // The alpha map is asked for under "Resources/Images/"; archive names ignore letter case.
    return set.WriteBitmap(kGui + "abacus.bmp", ToBitmap24(frame, false)) &&
           set.WriteBitmap("Resources/images/abacus_alpha.bmp", AlphaMap(frame)) &&
           set.WriteBitmap(kGui + "abacus_bead.bmp", ToBitmap24(AbacusBead(), true)) &&
           set.WriteBitmap(kGui + "menu_door.bmp", ToBitmap15(MenuDoor(), true));
}

} // namespace assets
