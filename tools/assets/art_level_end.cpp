// The level-end scenes: the congratulations hall (the temple wall lit from above, a bronze-rimmed plaque
// crowned with the six jewels), its Continue button, and the catch-up box's groove with one socket per
// skipped set, dim while waiting and lit with a jewel once its score is counted.

#include "art_gui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

const std::string kArt = "Resources/images/level_end/";

const Rgba kIvory = Rgba::Hex(0xF2E6C8);

// The catch-up markers: 20 x 20, on a row 265 pixels wide (see data/level_end/catchup_scene.ent).
constexpr int kMarker = 20;
constexpr int kGrooveWidth = 265;
constexpr int kGrooveHeight = 32;

bool WriteSprite(DataSet& set, const std::string& name, const Canvas& canvas, bool withAlpha) {
    if (!set.WriteBitmap(kArt + name + ".bmp", ToBitmap24(canvas, true))) return false;
    return !withAlpha || set.WriteBitmap(kArt + name + "_alpha.bmp", AlphaMap(canvas));
}

// An upright jewel triangle centred at (cx, cy) with the given half width.
void Jewel(Canvas& c, float cx, float cy, float half, int kind, float brightness = 1.0f) {
    const float h = half * 1.7f;
    JewelTriangle(c, {cx, cy - h * 0.55f}, {cx + half, cy + h * 0.45f}, {cx - half, cy + h * 0.45f},
                  Scale(JewelColours()[kind], brightness), kind);
}

// Soft light falling from the canopy: a warm ellipse of light over the wall.
void LightShaft(Canvas& c, float cx, float cy, float rx, float ry, float strength) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            const float glow = std::max(0.0f, 1.0f - dx * dx - dy * dy);
            c.Blend(x, y, Rgba{0.75f, 0.8f, 0.55f, strength * glow * glow});
        }
    }
}

Canvas CongratsBackground(const Face& serif) {
    Canvas c(640, 480);
    StoneWall(c, 0xC0261u, 0.1f, 0.5f);
    LightShaft(c, 320.0f, 170.0f, 360.0f, 300.0f, 0.3f);
    // Rays from behind the crown.
    const Vec2 centre{320.0f, 112.0f};
    for (int ray = 0; ray < 18; ++ray) {
        const float angle = static_cast<float>(ray) * std::numbers::pi_v<float> / 9.0f + 0.09f;
        const Vec2 end{centre.x + std::cos(angle) * 420.0f, centre.y + std::sin(angle) * 420.0f};
        c.Line(centre, end, 14.0f, Rgba{1.0f, 0.9f, 0.6f, 0.07f});
    }

    // The crown behind the plaque: a bronze arc rising from it, holding the six jewels.
    c.Ring(centre.x, centre.y + 40.0f, 92.0f, 5.0f, Scale(kBronzeDark, 0.9f));
    c.Ring(centre.x, centre.y + 40.0f, 92.0f, 3.0f, kBronze);
    for (int kind = 0; kind < 6; ++kind) {
        const float angle = std::numbers::pi_v<float> * (1.25f + 0.1f * static_cast<float>(kind));
        const float x = centre.x + std::cos(angle) * 92.0f, y = centre.y + 40.0f + std::sin(angle) * 92.0f;
        c.FillCircle(x, y + 2.0f, 15.0f, Rgba{0, 0, 0, 0.4f});
        c.FillCircle(x, y, 14.0f, kTealDeep);
        c.Ring(x, y, 14.0f, 2.5f, kBronzeLight);
        Jewel(c, x, y + 1.0f, 9.0f, kind);
    }

    // The plaque: bronze rim, deep teal face fading down, an inner rule.
    const int px = 92, py = 128, pw = 456, ph = 250;
    c.Bevel(px + 4, py + 6, pw, ph, 1, Rgba{0, 0, 0, 0.45f}, Rgba{0, 0, 0, 0.45f}, Rgba{0, 0, 0, 0.45f},
            14.0f);
    c.Bevel(px, py, pw, ph, 6, kBronze, kBronzeLight, kBronzeDark, 14.0f);
    for (int y = py + 6; y < py + ph - 6; ++y) {
        const float t = static_cast<float>(y - py) / ph;
        for (int x = px + 6; x < px + pw - 6; ++x) c.Blend(x, y, Mix(Rgba::Hex(0x0E4A4E), kTealDeep, t));
    }
    c.Bevel(px + 14, py + 14, pw - 28, ph - 28, 1, Rgba{0, 0, 0, 0}, Scale(kBronze, 0.7f),
            Scale(kBronzeLight, 0.6f), 8.0f);
    // Rivets in the rim's corners.
    for (const Vec2 at : {Vec2{px + 10.0f, py + 10.0f}, Vec2{px + pw - 10.0f, py + 10.0f},
                          Vec2{px + 10.0f, py + ph - 10.0f}, Vec2{px + pw - 10.0f, py + ph - 10.0f}}) {
        c.FillCircle(at.x + 0.6f, at.y + 0.8f, 3.2f, Rgba{0, 0, 0, 0.45f});
        c.FillCircle(at.x, at.y, 3.2f, kBronzeLight);
        c.FillCircle(at.x - 1.0f, at.y - 1.0f, 1.4f, Rgba::Hex(0xFFF0C8, 0.85f));
    }

    // The title, cut into the plaque.
    serif.DrawText(c, "Congratulations!", 322.0f, py + 64.0f, 40.0f, Rgba{0, 0, 0, 0.6f}, true);
    serif.DrawText(c, "Congratulations!", 320.0f, py + 62.0f, 40.0f, kIvory, true);
    for (int x = px + 70; x < px + pw - 70; ++x) {
        const float fade = 1.0f - std::fabs((x - 320.0f) / (pw / 2.0f - 70.0f));
        c.Blend(x, py + 80, kBronzeLight, 0.8f * fade);
        c.Blend(x, py + 81, kBronzeDark, 0.6f * fade);
    }
    return c;
}

// The recess the set sockets sit in: a dark channel with a lit lower lip.
Canvas CatchUpGroove() {
    Canvas c(kGrooveWidth, kGrooveHeight);
    c.Bevel(0, 0, kGrooveWidth, kGrooveHeight, 3, Rgba::Hex(0x041C1F), Scale(kBronzeDark, 0.9f), kBronzeLight,
            8.0f);
    for (int y = 3; y < kGrooveHeight / 2; ++y)
        for (int x = 4; x < kGrooveWidth - 4; ++x) c.Blend(x, y, Rgba{0, 0, 0, 0.25f});
    return c;
}

// A set's socket: a bronze ring around a dark hollow, empty (a dull stone) or holding a lit jewel.
Canvas Marker(int kind, bool lit) {
    Canvas c(kMarker, kMarker);
    const float mid = kMarker / 2.0f;
    c.FillCircle(mid, mid, mid - 0.5f, kBronzeDark);
    c.FillCircle(mid, mid, mid - 2.0f, lit ? Scale(JewelColours()[kind], 0.35f) : kTealDeep);
    c.Ring(mid, mid, mid - 1.2f, 1.6f, lit ? kBronzeLight : kBronze);
    if (lit) {
        c.FillCircle(mid, mid, mid - 3.0f, Rgba{1.0f, 0.95f, 0.7f, 0.25f});
        Jewel(c, mid, mid + 0.5f, 6.0f, kind, 1.15f);
    } else {
        Jewel(c, mid, mid + 0.5f, 5.0f, 6, 0.55f);
    }
    return c;
}

bool WriteContinueButton(DataSet& set, const Face& sans) {
    const int w = 120, h = 30;
    if (!WriteSprite(set, "button_continue_up", ButtonBody(sans, w, h, "Continue", kButtonNormal, false),
                     false) ||
        !WriteSprite(set, "button_continue_down", ButtonBody(sans, w, h, "Continue", kButtonPressed, true),
                     false))
        return false;
    const Canvas outline = ButtonOutline(w, h);
    return set.WriteBitmap(kArt + "button_120x30_alpha.bmp", AlphaMap(outline)) &&
           WriteSprite(set, "button_120x30_highlight", ButtonGlow(outline), true);
}

} // namespace

bool WriteLevelEndArt(DataSet& set) {
    Face sans, serif;
    if (!sans.Load(FontFolder() / "DejaVuSans-Bold.ttf") ||
        !serif.Load(FontFolder() / "DejaVuSerif-Bold.ttf"))
        return set.Fail("cannot load the DejaVu faces from '" + FontFolder().string() + "'");
    if (!set.WriteBitmap(kArt + "congrats_bg.bmp", ToBitmap15(CongratsBackground(serif), false)))
        return false;
    if (!WriteContinueButton(set, sans)) return false;
    if (!WriteSprite(set, "catchup_groove", CatchUpGroove(), true)) return false;
    if (!WriteSprite(set, "marker_empty", Marker(6, false), true)) return false;
    for (int kind = 0; kind < 6; ++kind) {
        if (!WriteSprite(set, "marker_lit_" + std::to_string(kind), Marker(kind, true), false)) return false;
    }
    return true;
}

} // namespace assets
