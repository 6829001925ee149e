// The base art kit: the temple wall backgrounds, the loading screen and its bar, the cursor, buttons in
// their states, toggles and the input field. Bronze and deep teal for the furniture, warm ivory for text.

#include "art_gui.h"

#include "play/art_layout.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

const std::string kGui = "Resources/images/gui/";

} // namespace

Canvas ButtonBody(const Face& face, int w, int h, const std::string& label, const ButtonLook& look,
                  bool pressed) {
    Canvas c(w, h);
    c.Bevel(0, 0, w, h, 3, look.rim, Mix(look.rim, Rgba{1, 0.95f, 0.8f, 1}, 0.45f), Scale(look.rim, 0.45f),
            7.0f);
    const Rgba light = pressed ? look.dark : look.light, dark = pressed ? look.light : look.dark;
    c.Bevel(3, 3, w - 6, h - 6, 2, look.face, light, dark, 5.0f);
    // A faint sheen on the upper half of the face.
    for (int y = 4; y < h / 2; ++y)
        for (int x = 5; x < w - 5; ++x) c.Blend(x, y, Rgba{1, 1, 1, 0.05f * (1.0f - 2.0f * y / h)});
    if (!label.empty()) {
        const float size = std::min(h * 0.55f, 17.0f);
        const float base = h * 0.5f + size * 0.36f + (pressed ? 1.0f : 0.0f);
        const float x = w * 0.5f + (pressed ? 1.0f : 0.0f);
        face.DrawText(c, label, x + 1, base + 1, size, Rgba{0, 0, 0, 0.55f}, true);
        face.DrawText(c, label, x, base, size, look.label, true);
    }
    return c;
}

Canvas ButtonOutline(int w, int h) {
    Canvas outline(w, h);
    outline.Bevel(0, 0, w, h, 1, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 1}, 7.0f);
    return outline;
}

Canvas ButtonGlow(const Canvas& outline) {
    const int w = outline.Width(), h = outline.Height();
    Canvas glow(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const float a = edge < 4 ? 0.9f - edge * 0.2f : 0.08f;
            glow.At(x, y) = Rgba{1.0f, 0.86f, 0.55f, a * outline.At(x, y).a};
        }
    }
    return glow;
}

void ShaftOfLight(Canvas& canvas, float cx, float cy, float rx, float ry, float strength) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = (static_cast<float>(x) - cx) / rx, dy = (static_cast<float>(y) - cy) / ry;
            const float glow = std::max(0.0f, 1.0f - dx * dx - dy * dy);
            canvas.Blend(x, y, Rgba{0.55f, 0.75f, 0.5f, strength * glow});
        }
    }
}

void StoneWall(Canvas& canvas, uint32_t seed, float jewelChance, float brightness) {
    const int w = canvas.Width(), h = canvas.Height();
    canvas.VerticalGradient(0, 0, w, h, Rgba::Hex(0x1A2420), Rgba::Hex(0x0C1210));
    Rng rng(seed);
    const float tw = 40.0f, th = 34.0f; // one triangle: 40 wide, 34 high; rows alternate up and down
    const int cols = static_cast<int>(w / (tw / 2)) + 3, rows = static_cast<int>(h / th) + 2;
    const Rgba* jewels = JewelColours();
    for (int row = 0; row < rows; ++row) {
        for (int col = -1; col < cols; ++col) {
            const bool up = ((row + col) & 1) == 0;
            const float x = col * tw / 2, y = row * th;
            const float g = 2.0f; // mortar between the stones
            Vec2 a, b, c;
            if (up) {
                a = {x + tw / 2, y + g};
                b = {x + tw - g, y + th - g / 2};
                c = {x + g, y + th - g / 2};
            } else {
                a = {x + g, y + g / 2};
                b = {x + tw - g, y + g / 2};
                c = {x + tw / 2, y + th - g};
            }
            const float shade = rng.Range(0.75f, 1.1f);
            if (rng.Unit() < jewelChance) {
                const int kind = rng.Below(6);
                JewelTriangle(canvas, a, b, c, Scale(jewels[kind], brightness * shade * 0.8f), kind);
            } else {
                const Rgba stone =
                    Mix(Rgba::Hex(0x383E36), Rgba::Hex(0x2C3C2A), rng.Unit()); // moss in the grey
                JewelTriangle(canvas, a, b, c, Scale(stone, brightness * shade), 6);
            }
        }
    }
    canvas.Grain(48.0f, 4, 0.55f, seed ^ 0x5A17u);
    canvas.Vignette(0.85f);
}

const Rgba* JewelColours() {
    // Picked so that every pair stays apart for each colour-vision deficiency and in grey (lightness steps
    // from sapphire, ruby, amethyst, amber, emerald up to topaz); the content tests hold them to it.
    static const Rgba kJewels[7] = {
        Rgba::Hex(0xC6102D), // ruby
        Rgba::Hex(0xE2883A), // amber
        Rgba::Hex(0xFEFA1E), // topaz
        Rgba::Hex(0x57DDB6), // emerald
        Rgba::Hex(0x0E3D72), // sapphire
        Rgba::Hex(0x9361E2), // amethyst
        Rgba::Hex(0x787874), // stone
    };
    return kJewels;
}

namespace {

bool WriteSprite(DataSet& set, const std::string& name, const Canvas& canvas, bool withAlpha,
                 bool key = true) {
    if (!set.WriteBitmap(kGui + name + ".bmp", ToBitmap24(canvas, key))) return false;
    return !withAlpha || set.WriteBitmap(kGui + name + "_alpha.bmp", AlphaMap(canvas));
}

bool WriteBackgrounds(DataSet& set, const Face& title) {
    Canvas wall(640, 480);
    StoneWall(wall, 0xB4C6u, 0.12f, 0.55f);
    if (!set.WriteBitmap(kGui + "background.bmp", ToBitmap15(wall, false))) return false;

    Canvas loading(640, 480);
    StoneWall(loading, 0x10ADu, 0.2f, 0.6f);
    // A dark lintel for the name, lit from above like a shaft of light through the canopy.
    ShaftOfLight(loading, 320.0f, 150.0f, 300.0f, 210.0f, 0.22f);
    loading.Bevel(120, 112, 400, 100, 4, Rgba::Hex(0x0E3A3C, 0.88f), Rgba::Hex(0xD8A860), Rgba::Hex(0x4A2E12),
                  10.0f);
    title.DrawText(loading, "Tessarine", 323, 186, 62.0f, Rgba{0, 0, 0, 0.6f}, true);
    title.DrawText(loading, "Tessarine", 320, 183, 62.0f, Rgba::Hex(0xF2E6C8), true);
    // The recess the progress bar sits in.
    loading.Bevel(114, 394, 412, 32, 3, Rgba::Hex(0x061C1E, 0.95f), Rgba::Hex(0x3A2410), Rgba::Hex(0xC89858),
                  6.0f);
    return set.WriteBitmap(kGui + "loading_bg.bmp", ToBitmap15(loading, false));
}

bool WriteProgressBar(DataSet& set) {
    const int w = 400, h = 20;
    Canvas bar(w, h);
    for (int x = 0; x < w; ++x) {
        const float t = static_cast<float>(x) / (w - 1);
        const Rgba base = t < 0.5f ? Mix(Rgba::Hex(0x147C80), Rgba::Hex(0x2AA65A), t * 2.0f)
                                   : Mix(Rgba::Hex(0x2AA65A), Rgba::Hex(0xE8C630), (t - 0.5f) * 2.0f);
        for (int y = 0; y < h; ++y) {
            const float v = 1.0f - std::fabs((y + 0.5f) / h - 0.4f) * 1.3f; // rounded, lit from above
            bar.At(x, y) = Scale(base, 0.55f + 0.6f * v);
        }
    }
    // Facet notches every 20 pixels, so the bar reads as a row of cut stones.
    for (int x = 20; x < w; x += 20)
        bar.Line({x - 3.0f, 1.0f}, {x + 3.0f, h - 1.0f}, 1.2f, Rgba{0, 0, 0, 0.35f});
    for (int x = 0; x < w; ++x) bar.Blend(x, 2, Rgba{1, 1, 0.9f, 0.35f});
    // Round ends: the alpha map cuts them.
    Canvas shape(w, h);
    shape.Bevel(0, 0, w, h, 1, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 1}, 9.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bar.At(x, y).a = shape.At(x, y).a;
    return WriteSprite(set, "loading_bar", bar, true, false);
}

bool WriteCursor(DataSet& set) {
    // A bronze arrow with an ivory edge.
    Canvas arrow(24, 24);
    const Vec2 tip{1.5f, 1.5f}, left{1.5f, 19.0f}, notch{6.5f, 14.5f}, right{13.5f, 13.5f};
    arrow.FillTriangle({tip.x + 1, tip.y + 1.5f}, {left.x + 1, left.y + 1.5f}, {right.x + 1, right.y + 1.5f},
                       Rgba{0, 0, 0, 0.4f}); // shadow
    arrow.FillTriangle(tip, left, notch, Rgba::Hex(0xF2E6C8));
    arrow.FillTriangle(tip, notch, right, Rgba::Hex(0xF2E6C8));
    arrow.FillTriangle({tip.x + 1.5f, tip.y + 3.5f}, {left.x + 1.5f, left.y - 3.5f},
                       {notch.x, notch.y - 1.0f}, Rgba::Hex(0xB07A34));
    arrow.FillTriangle({tip.x + 1.5f, tip.y + 3.5f}, {notch.x, notch.y - 1.0f},
                       {right.x - 3.0f, right.y - 1.0f}, Rgba::Hex(0x8A5A22));
    arrow.Line(notch, {11.0f, 21.5f}, 3.2f, Rgba::Hex(0xF2E6C8));
    arrow.Line(notch, {11.0f, 21.5f}, 1.2f, Rgba::Hex(0x8A5A22));
    // A small sapphire triangle held in a bronze ring, the cursor over the wall.
    Canvas gem(24, 24);
    gem.Ring(12, 12, 9.5f, 2.5f, Rgba::Hex(0xC89858));
    JewelTriangle(gem, {12, 4.5f}, {19, 17}, {5, 17}, JewelColours()[4], 0);
    std::vector<VXBitmap> frames(MQArt::kCursorFrames), alphas(MQArt::kCursorFrames);
    for (const auto& [frame, c] :
         {std::pair{MQArt::kCursorArrowFrame, &arrow}, std::pair{MQArt::kCursorGemFrame, &gem}}) {
        frames.at(frame) = ToBitmap15(*c, true); // image lists hold 8, 15 or 16-bit pictures
        alphas.at(frame) = AlphaMap(*c);
    }
    return set.WriteImageList(kGui + "cursor.img", frames) &&
           set.WriteImageList(kGui + "cursor_alpha.img", alphas);
}

bool WriteButtons(DataSet& set, const Face& face) {
    const int w = 96, h = 30;
    const struct {
        const char* stem;
        const char* label;
    } kButtons[] = {{"ok", "OK"},   {"yes", "Yes"},       {"no", "No"},    {"cancel", "Cancel"},
                    {"low", "Low"}, {"medium", "Medium"}, {"high", "High"}};
    for (const auto& b : kButtons) {
        const std::string stem = std::string("button_") + b.stem;
        if (!WriteSprite(set, stem + "_up", ButtonBody(face, w, h, b.label, kButtonNormal, false), false) ||
            !WriteSprite(set, stem + "_down", ButtonBody(face, w, h, b.label, kButtonPressed, true), false) ||
            !WriteSprite(set, stem + "_disabled", ButtonBody(face, w, h, b.label, kButtonDisabled, false),
                         false))
            return false;
    }
    // The shared outline alpha (rounded corners) and the highlight, drawn over the normal picture.
    const Canvas outline = ButtonOutline(w, h);
    if (!set.WriteBitmap(kGui + "button_alpha.bmp", AlphaMap(outline))) return false;
    if (!WriteSprite(set, "button_highlight", ButtonGlow(outline), true)) return false;

    // The on/off box of the options: a bronze-rimmed socket, empty or holding an emerald.
    const int s = 26;
    for (int state = 0; state < 2; ++state) {
        Canvas box(s, s);
        box.Bevel(0, 0, s, s, 3, Rgba::Hex(0x0A2E32), Scale(Rgba::Hex(0xB0803C), 0.5f), Rgba::Hex(0xD8A860),
                  5.0f);
        if (state == 1) JewelTriangle(box, {13, 5}, {21, 20}, {5, 20}, JewelColours()[3], 3);
        if (!WriteSprite(set, state ? "toggle_on" : "toggle_off", box, true)) return false;
    }
    Canvas boxGlow(s, s);
    boxGlow.Ring(13, 13, 11.5f, 2.5f, Rgba{1.0f, 0.86f, 0.55f, 0.85f});
    return WriteSprite(set, "toggle_highlight", boxGlow, true);
}

bool WriteInputField(DataSet& set) {
    const int w = 320, h = 32;
    Canvas field(w, h);
    field.Bevel(0, 0, w, h, 3, Rgba::Hex(0x061C1E), Scale(Rgba::Hex(0xB0803C), 0.5f), Rgba::Hex(0xD8A860),
                6.0f);
    return WriteSprite(set, "input_field", field, true);
}

} // namespace

bool WriteGuiArt(DataSet& set) {
    Face sans, serif;
    if (!sans.Load(FontFolder() / "DejaVuSans-Bold.ttf") ||
        !serif.Load(FontFolder() / "DejaVuSerif-Bold.ttf"))
        return set.Fail("cannot load the DejaVu faces from '" + FontFolder().string() + "'");
    return WriteBackgrounds(set, serif) && WriteProgressBar(set) && WriteCursor(set) &&
           WriteButtons(set, sans) && WriteInputField(set);
}

} // namespace assets
