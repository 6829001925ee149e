// The play screen's furniture around the board: the lintel, the pillars, the corner brackets, the recessed
// wall the board hangs on with its pool basin, the side bar, the two banners and the menu and game
// buttons. Carved grey-green stone bound in bronze, with deep teal panels and ivory lettering, like the
// base kit's buttons and frames.
//
// Screen places (MQGameScene.ent): TopBeam (0, 0) 640 x 58; LeftPillar (0, 58) 60 x 422; PlayArea
// (60, 58) 352 x 422, the board's 352 x 364 and a 58-pixel pool basin below; RightPillar (412, 58)
// 40 x 422; SideBar (452, 58) 188 x 422; LeftCorner (60, 58) and RightCorner (388, 58), 24 x 24.

#include "art_gui.h"
#include "art_play.h"

#include "files/buffer.h"
#include "render/image_formats.h"
#include "render/image_writers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace assets {

namespace {

const std::string kPlay = "Resources/images/play/";

const Rgba kTeal = Rgba::Hex(0x0F4A50);
const Rgba kIvory = Rgba::Hex(0xF0E2C4);
const Rgba kStone = Rgba::Hex(0x4A5046);

void Rivet(Canvas& c, float x, float y, float r) {
    c.FillCircle(x + 0.6f, y + 0.8f, r, Rgba{0, 0, 0, 0.45f});
    c.FillCircle(x, y, r, kBronze);
    c.FillCircle(x - r * 0.3f, y - r * 0.3f, r * 0.45f, Rgba::Hex(0xF6DCA0, 0.85f));
}

// A horizontal bronze band with rivets at both ends.
void Band(Canvas& c, int y, int h) {
    c.Bevel(0, y, c.Width(), h, 2, kBronze, kBronzeLight, kBronzeDark);
    for (float x = 6.0f; x < c.Width() - 3; x += std::max(12.0f, (c.Width() - 12.0f) / 3.0f))
        Rivet(c, x, y + h / 2.0f, 1.8f);
}

// Carved stone: a vertical gradient lit from above, grained, with a little moss in the grey.
void StoneBlock(Canvas& c, int x, int y, int w, int h, uint32_t seed, float brightness) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            const float moss = FractalNoise(static_cast<float>(xx), static_cast<float>(yy), 60.0f, 3, seed);
            const float t = static_cast<float>(yy - y) / std::max(1, h - 1);
            Rgba stone = Mix(kStone, Rgba::Hex(0x3A4A34), std::max(0.0f, moss - 0.45f) * 1.6f);
            c.At(xx, yy) = Scale(stone, brightness * (1.08f - 0.3f * t));
        }
}

void Grained(Canvas& c, uint32_t seed) {
    c.Grain(22.0f, 4, 0.35f, seed);
}

Canvas TopBeam(const Face& serif) {
    Canvas c(640, 58);
    StoneBlock(c, 0, 0, 640, 58, 0x7B01u, 1.0f);
    // Joints between the lintel's blocks.
    for (int x : {150, 300, 452}) {
        c.Line({x + 0.0f, 2.0f}, {x + 0.0f, 44.0f}, 1.2f, Rgba{0, 0, 0, 0.55f});
        c.Line({x + 1.2f, 2.0f}, {x + 1.2f, 44.0f}, 0.8f, Rgba{1, 1, 0.9f, 0.18f});
    }
    // A teal inlay over the board holding a row of small jewel triangles in kind order.
    c.Bevel(72, 12, 328, 22, 2, kTealDeep, Scale(kBronzeDark, 0.9f), kBronzeLight, 4.0f);
    for (int i = 0; i < 19; ++i) {
        const float x = 78.0f + i * 16.5f;
        const bool up = (i & 1) == 0;
        const int kind = 1 + (i / 2) % 6;
        const Vec2 a = up ? Vec2{x + 8, 15} : Vec2{x, 15}, b = up ? Vec2{x + 16, 31} : Vec2{x + 16, 15},
                   d = up ? Vec2{x, 31} : Vec2{x + 8, 31};
        PaintTriangle(c, a, b, d, kind);
    }
    // The game's name carved over the side bar.
    serif.DrawText(c, "Tessarine", 547, 37, 30.0f, Rgba{0, 0, 0, 0.6f}, true);
    serif.DrawText(c, "Tessarine", 545, 35, 30.0f, kIvory, true);
    Grained(c, 0x7B02u);
    Band(c, 46, 12);
    for (int x = 0; x < 640; ++x) c.Blend(x, 0, Rgba{1, 1, 0.9f, 0.25f});
    return c;
}

// A fluted column: vertical grooves, bronze bands at the foot, the capital and every 140 pixels.
Canvas Pillar(int w, uint32_t seed) {
    const int h = 422;
    Canvas c(w, h);
    StoneBlock(c, 0, 0, w, h, seed, 0.95f);
    const int flutes = w >= 50 ? 5 : 3;
    const float pitch = (w - 8.0f) / flutes;
    for (int i = 0; i < flutes; ++i) {
        const float x = 4.0f + pitch * (i + 0.5f);
        c.Line({x - 1.5f, 0}, {x - 1.5f, h + 0.0f}, 1.5f, Rgba{0, 0, 0, 0.4f});
        c.Line({x + 1.0f, 0}, {x + 1.0f, h + 0.0f}, 1.0f, Rgba{1, 1, 0.9f, 0.16f});
    }
    // Round the column: light from the left, shadow on the right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w;
            c.At(x, y) = Scale(c.At(x, y), 0.72f + 0.5f * std::sin(u * 3.14159f) - 0.18f * u);
        }
    Grained(c, seed + 1);
    for (int y : {0, 140, 280}) Band(c, y, 10);
    Band(c, h - 14, 14);
    return c;
}

// A bronze bracket in the corner of the board's recess, set with a small jewel.
Canvas Corner(bool left) {
    Canvas c(24, 24);
    const Vec2 a = left ? Vec2{0, 0} : Vec2{24, 0}, b = left ? Vec2{24, 0} : Vec2{0, 0},
               d = left ? Vec2{0, 24} : Vec2{24, 24};
    c.FillTriangle(a, b, d, kBronzeDark);
    c.FillTriangle(left ? Vec2{1, 1} : Vec2{23, 1}, left ? Vec2{20, 1} : Vec2{4, 1},
                   left ? Vec2{1, 20} : Vec2{23, 20}, kBronze);
    c.Line(left ? Vec2{2, 2} : Vec2{22, 2}, left ? Vec2{18, 2} : Vec2{6, 2}, 1.0f, kBronzeLight);
    const float cx = left ? 7.0f : 17.0f;
    PaintTriangle(c, {cx, 3.5f}, {cx + 4.5f, 11.5f}, {cx - 4.5f, 11.5f}, left ? 1 : 5);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) c.At(x, y).a = c.At(x, y).a < 0.5f ? 0.0f : 1.0f; // keyed
    return c;
}

// The recess the board hangs in: empty triangle sockets in dark stone, shadowed by the rim, and below
// the board the pool's basin of still dark water.
Canvas PlayArea() {
    const int w = 352, board = 364, h = 422;
    Canvas c(w, h);
    c.VerticalGradient(0, 0, w, board, Rgba::Hex(0x1C2420), Rgba::Hex(0x111815));
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 21; ++col) {
            const bool up = ((row + col) & 1) == 0;
            const float x = 16.0f * col, y = 28.0f * row;
            const Vec2 a = up ? Vec2{x + 16, y + 1.5f} : Vec2{x + 1.5f, y + 0.5f};
            const Vec2 b = up ? Vec2{x + 30.5f, y + 27.5f} : Vec2{x + 30.5f, y + 0.5f};
            const Vec2 d = up ? Vec2{x + 1.5f, y + 27.5f} : Vec2{x + 16, y + 26.5f};
            c.FillTriangle(a, b, d, Rgba::Hex(0x242C27, 0.9f));
            c.Line(a, d, 0.8f, Rgba{1, 1, 0.9f, 0.05f});
        }
    c.Grain(30.0f, 4, 0.4f, 0x9A11u);
    // The basin: dark teal water under a stone lip.
    c.VerticalGradient(0, board, w, h - board, Rgba::Hex(0x0E3438), Rgba::Hex(0x041214));
    for (int y = board; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float n = FractalNoise(x * 0.5f, y * 3.0f, 24.0f, 3, 0x9A12u);
            c.At(x, y) = Scale(c.At(x, y), 0.8f + 0.4f * n);
        }
    for (int x = 0; x < w; ++x) c.Blend(x, board, Rgba::Hex(0x6AB0B0, 0.5f));
    // The recess shadow along the top and the sides.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < w; ++x) c.Blend(x, y, Rgba{0, 0, 0, 0.5f * (1.0f - y / 14.0f)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 10; ++x) {
            const float a = 0.45f * (1.0f - x / 10.0f);
            c.Blend(x, y, Rgba{0, 0, 0, a});
            c.Blend(w - 1 - x, y, Rgba{0, 0, 0, a * 0.7f});
        }
    return c;
}

// The side bar: a stone slab with a bronze-rimmed window for the score, a dark niche the abacus sits in
// and a teal plaque for the level's counts.
Canvas SideBar() {
    const int w = 188, h = 422;
    Canvas c(w, h);
    StoneBlock(c, 0, 0, w, h, 0x5B01u, 0.9f);
    Grained(c, 0x5B02u);
    c.Bevel(0, 0, w, h, 3, Rgba{0, 0, 0, 0}, Scale(kBronzeLight, 0.8f), kBronzeDark);
    c.Bevel(14, 4, 160, 50, 3, kTealDeep, kBronzeDark, kBronzeLight, 6.0f); // score window
    c.Bevel(0, 60, w, 148, 2, Rgba::Hex(0x0C1412), Rgba{0, 0, 0, 0.8f}, Scale(kBronzeLight, 0.5f));
    c.Bevel(14, 200, 160, 74, 3, kTeal, kBronzeLight, kBronzeDark, 6.0f); // counts plaque
    for (int y = 203; y < 271; ++y)
        for (int x = 17; x < 171; ++x) c.Blend(x, y, Rgba{0, 0, 0, 0.25f * (y - 203) / 68.0f});
    for (const float y : {8.0f, 50.0f, 204.0f, 270.0f}) {
        Rivet(c, 8.0f, y, 2.0f);
        Rivet(c, w - 8.0f, y, 2.0f);
    }
    return c;
}

Canvas Banner(const Face& serif, const std::string& text) {
    const int w = 260, h = 64;
    Canvas c(w, h);
    c.Bevel(0, 0, w, h, 4, Rgba::Hex(0x0E3A3C, 0.94f), kBronzeLight, kBronzeDark, 10.0f);
    c.Bevel(7, 7, w - 14, h - 14, 1, Rgba{0, 0, 0, 0}, Rgba::Hex(0x0A2428), Scale(kBronzeLight, 0.6f), 6.0f);
    serif.DrawText(c, text, w / 2.0f + 2, 43, 28.0f, Rgba{0, 0, 0, 0.6f}, true);
    serif.DrawText(c, text, w / 2.0f, 41, 28.0f, kIvory, true);
    return c;
}

std::string SizeStem(int w, int h) {
    return "button_" + std::to_string(w) + "x" + std::to_string(h);
}

// Per size: the rounded outline's alpha map and the warm rim glow the highlight draws.
bool WriteButtonSize(DataSet& set, int w, int h) {
    const Canvas outline = ButtonOutline(w, h), glow = ButtonGlow(outline);
    const std::string stem = kPlay + SizeStem(w, h);
    return set.WriteBitmap(stem + "_alpha.bmp", AlphaMap(outline)) &&
           set.WriteBitmap(stem + "_highlight.bmp", ToBitmap24(glow, true)) &&
           set.WriteBitmap(stem + "_highlight_alpha.bmp", AlphaMap(glow));
}

struct ButtonSpec {
    const char* stem;
    const char* label;
    int w, h;
    int modeJewel = -1; // a mode button: the jewel kind it shows; its down picture is the chosen mode
};

// The mode buttons: the chosen one (held down by the game) lit, the other dim, so the choice reads at a
// glance.
constexpr ButtonLook kModeDim{Rgba::Hex(0x0A1C1E), Rgba::Hex(0x1C3436), Rgba::Hex(0x030A0A),
                              Rgba::Hex(0x6A5232), Rgba::Hex(0x948C78)};
constexpr ButtonLook kModeLit{Rgba::Hex(0x1E8A90), Rgba::Hex(0x8AE0D8), Rgba::Hex(0x0A3C40),
                              Rgba::Hex(0xF0C070), Rgba::Hex(0xFFF8E6)};

// A mode button with a jewel pip at either end: lit and glowing when chosen, dull stone when not.
Canvas ModeButton(const Face& sans, const ButtonSpec& b, bool chosen) {
    Canvas c = ButtonBody(sans, b.w, b.h, b.label, chosen ? kModeLit : kModeDim, chosen);
    if (chosen) {
        // Light welling up from the middle of the face.
        for (int y = 4; y < b.h - 4; ++y)
            for (int x = 5; x < b.w - 5; ++x) {
                const float dy = std::fabs(y - b.h / 2.0f) / (b.h / 2.0f);
                c.Blend(x, y, Rgba::Hex(0xB8FFF0), 0.12f * (1.0f - dy));
            }
    }
    const Rgba jewel = chosen ? JewelColours()[b.modeJewel] : Rgba::Hex(0x3A3E3A);
    const float cy = b.h / 2.0f + (chosen ? 1.0f : 0.0f);
    for (const float cx : {12.0f, b.w - 12.0f}) {
        if (chosen) c.FillCircle(cx, cy, 7.0f, Rgba::Hex(0xFFF0C0, 0.35f));
        JewelTriangle(c, {cx, cy - 5.0f}, {cx + 5.5f, cy + 4.0f}, {cx - 5.5f, cy + 4.0f}, jewel, b.modeJewel);
    }
    return c;
}

// Every button of the play scene, written as "<stem>_up", "_down" and "_disabled".
const ButtonSpec kButtons[] = {
    {"puzzle", "Puzzle", 110, 30, 4},
    {"action", "Action", 110, 30, 0},
    {"easy", "Easy", 150, 30},
    {"medium", "Medium", 150, 30},
    {"hard", "Hard", 150, 30},
    {"random", "Random", 150, 30},
    {"start", "Start Game", 170, 40},
    {"highscores", "High Scores", 150, 30},
    {"quit", "Quit", 150, 30},
    {"web", "Website", 150, 30},
    {"pause", "Pause", 150, 30},
    {"options", "Options", 150, 30},
    {"endgame", "End Game", 150, 30},
    {"close", "Close", 150, 30},
    {"return", "Return to Game", 150, 30},
    {"level1", "1", 44, 30},
    {"level10", "10", 44, 30},
    {"level20", "20", 44, 30},
    {"level30", "30", 44, 30},
    {"level40", "40", 44, 30},
    {"level50", "50", 44, 30},
    {"level60", "60", 44, 30},
    {"level70", "70", 44, 30},
    {"level80", "80", 44, 30},
    {"level90", "90", 44, 30},
};

bool WriteButtons(DataSet& set, const Face& sans) {
    for (const auto& size : {std::pair{110, 30}, std::pair{150, 30}, std::pair{170, 40}, std::pair{44, 30}})
        if (!WriteButtonSize(set, size.first, size.second)) return false;
    for (const ButtonSpec& b : kButtons) {
        const std::string stem = kPlay + "button_" + b.stem;
        // Only the game buttons and the later sets are ever disabled.
        const std::string name = b.stem;
        const bool disables =
            name == "pause" || name == "endgame" || (name.starts_with("level") && name != "level1");
        const bool mode = b.modeJewel >= 0;
        const Canvas up =
            mode ? ModeButton(sans, b, false) : ButtonBody(sans, b.w, b.h, b.label, kButtonNormal, false);
        const Canvas down =
            mode ? ModeButton(sans, b, true) : ButtonBody(sans, b.w, b.h, b.label, kButtonPressed, true);
        if (!set.WriteBitmap(stem + "_up.bmp", ToBitmap24(up, true)) ||
            !set.WriteBitmap(stem + "_down.bmp", ToBitmap24(down, true)) ||
            (disables &&
             !set.WriteBitmap(stem + "_disabled.bmp",
                              ToBitmap24(ButtonBody(sans, b.w, b.h, b.label, kButtonDisabled, false), true))))
            return false;
    }
    return true;
}

bool LoadFaces(Face& sans, Face& serif) {
    return sans.Load(FontFolder() / "DejaVuSans-Bold.ttf") &&
           serif.Load(FontFolder() / "DejaVuSerif-Bold.ttf");
}

} // namespace

Furniture PaintFurniture() {
    Face sans, serif;
    LoadFaces(sans, serif);
    return {PlayArea(), Pillar(60, 0x91A0u), Pillar(40, 0x91B0u), TopBeam(serif), Corner(true), Corner(false),
            SideBar()};
}

bool WritePlayFurniture(DataSet& set) {
    Face sans, serif;
    if (!LoadFaces(sans, serif))
        return set.Fail("cannot load the DejaVu faces from '" + FontFolder().string() + "'");
    const Furniture f = PaintFurniture();
    const Canvas completed = Banner(serif, "Level Complete"), paused = Banner(serif, "Paused");
    return set.WriteBitmap(kPlay + "play_area.bmp", ToBitmap15(f.playArea, false)) &&
           set.WriteBitmap(kPlay + "left_pillar.bmp", ToBitmap15(f.leftPillar, false)) &&
           set.WriteBitmap(kPlay + "right_pillar.bmp", ToBitmap15(f.rightPillar, false)) &&
           set.WriteBitmap(kPlay + "top_beam.bmp", ToBitmap15(f.topBeam, false)) &&
           set.WriteBitmap(kPlay + "left_corner.bmp", ToBitmap24(f.leftCorner, true)) &&
           set.WriteBitmap(kPlay + "right_corner.bmp", ToBitmap24(f.rightCorner, true)) &&
           set.WriteBitmap(kPlay + "side_bar.bmp", ToBitmap15(f.sideBar, false)) &&
           set.WriteBitmap(kPlay + "banner_completed.bmp", ToBitmap24(completed, true)) &&
           set.WriteBitmap(kPlay + "banner_completed_alpha.bmp", AlphaMap(completed)) &&
           set.WriteBitmap(kPlay + "banner_paused.bmp", ToBitmap24(paused, true)) &&
           set.WriteBitmap(kPlay + "banner_paused_alpha.bmp", AlphaMap(paused)) && WriteButtons(set, sans);
}

namespace {

// A staged bitmap read back through the engine's reader, as a canvas (opaque).
bool ReadStaged(const DataSet& set, const std::string& name, Canvas& out) {
    std::ifstream in(set.Folder() / fs::path(name), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VXBuffer buffer;
    if (bytes.empty() || !buffer.Allocate(static_cast<uint32_t>(bytes.size()), 0)) return false;
    std::copy(bytes.begin(), bytes.end(), buffer.GetData());
    VXBitmap bitmap;
    if (!LoadBitmapFile(buffer, bitmap, 0) || bitmap.bitsPerPixel != 24) return false;
    out = Canvas(static_cast<int>(bitmap.width), static_cast<int>(bitmap.height));
    for (uint32_t y = 0; y < bitmap.height; ++y)
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            const uint8_t* p = bitmap.Row(y) + x * 3;
            const bool key = p[0] == 0 && p[1] == 0 && p[2] == 0;
            out.At(static_cast<int>(x), static_cast<int>(y)) =
                Rgba{p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, key ? 0.0f : 1.0f};
        }
    return true;
}

} // namespace

bool WritePlayScreenMock(const DataSet& set, const fs::path& previewFolder, std::string& error) {
    Face sans, serif;
    if (!LoadFaces(sans, serif)) {
        error = "cannot load the DejaVu faces";
        return false;
    }
    const Furniture f = PaintFurniture();
    Canvas screen(640, 480, Rgba{0, 0, 0, 1});
    screen.Draw(f.playArea, 60, 58);
    screen.Draw(f.sideBar, 452, 58);
    screen.Draw(f.leftPillar, 0, 58);
    screen.Draw(f.rightPillar, 412, 58);
    Canvas abacus;
    if (ReadStaged(set, "Resources/images/gui/abacus.bmp", abacus)) screen.Draw(abacus, 455, 124);
    // A sample board: the lower nine rows filled, the bottom up triangles fixed stone, two cells crumbling.
    Rng rng(0x5A3B1Eu);
    for (int row = 4; row < 13; ++row)
        for (int col = 0; col < 21; ++col) {
            const bool up = ((row + col) & 1) == 0;
            if (row == 4 && rng.Below(3) == 0) continue;
            const int kind = row == 12 && up ? 7 : 1 + rng.Below(6);
            PaintCell(screen, 60.0f + 16 * col, 58.0f + 28 * row, up, kind);
        }
    // The held stone hanging at the mouse, and a jewel on its way to the abacus.
    PaintCell(screen, 204, 120, true, 3);
    PaintCell(screen, 204, 148, false, 5);
    screen.Draw(f.topBeam, 0, 0);
    screen.Draw(f.leftCorner, 60, 58);
    screen.Draw(f.rightCorner, 388, 58);
    const Rgba shadow{0, 0, 0, 0.6f};
    auto text = [&](const Face& face, const std::string& s, float x, float y, float size) {
        face.DrawText(screen, s, x + 1, y + 1, size, shadow, true);
        face.DrawText(screen, s, x, y, size, kIvory, true);
    };
    text(sans, "1840", 541, 100, 36.0f);
    text(sans, "12/60", 541, 281, 16.0f);
    text(sans, "Needed Tris: 60", 541, 300, 13.0f);
    text(serif, "LEVEL 3", 541, 326, 22.0f);
    const char* labels[] = {"Pause", "Options", "End Game", "Website"};
    for (int i = 0; i < 4; ++i)
        screen.Draw(ButtonBody(sans, 150, 30, labels[i], kButtonNormal, false), 466, 342 + 34 * i);

    VXBitmap bitmap = ToBitmap24(screen, false);
    VXBuffer buffer;
    if (!VXWriteBitmapFile(buffer, bitmap)) {
        error = "cannot encode the play screen preview";
        return false;
    }
    std::ofstream out(previewFolder / "play_screen.bmp", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(buffer.GetData()), static_cast<std::streamsize>(buffer.Tell()));
    if (!out) {
        error = "cannot write the play screen preview";
        return false;
    }
    return true;
}

} // namespace assets
