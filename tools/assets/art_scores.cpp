// The high scores screen: the temple wall with the title on a bronze plaque, a recess for the two
// congratulation lines, the table's teal panel with its headings and carved rank numbers, the seat of the
// Done button; the arrow that marks a new entry, the Done button itself, and the name field of the
// name-entry box. Bronze and deep teal as in the menu, warm ivory for text.

#include "art_gui.h"
#include "scenes/high_scores_layout.h"

#include <algorithm>
#include <string>

namespace assets {

namespace {

using Layout = MQHighScoresLayout;

const std::string kScores = "Resources/images/scores/";
constexpr Rgba kIvory = Rgba::Hex(0xF2E6C8);
constexpr Rgba kGold = Rgba::Hex(0xE0B870);
constexpr Rgba kScoresBronzeLight = Rgba::Hex(0xECC47C);
constexpr Rgba kShadow{0, 0, 0, 0.6f};

// The table panel; the rows lie inside it.
constexpr int kPanelX = 24, kPanelY = 186, kPanelW = 592, kPanelH = 204;
constexpr int kHeadingBaseline = 214;
constexpr float kRowTextSize = 13.0f; // the size of font,FontSmall, which the row texts use

// A sunken bevel: dark on the lit edges, light on the others, as the loading bar's recess.
void Recess(Canvas& c, int x, int y, int w, int h, float faceAlpha) {
    c.Bevel(x, y, w, h, 3, Rgba::Hex(0x061C1E, faceAlpha), Rgba::Hex(0x3A2410), Rgba::Hex(0xC89858), 8.0f);
}

Canvas Background(const Face& serif, const Face& sans) {
    Canvas bg(640, 480);
    StoneWall(bg, 0x5C0Eu, 0.12f, 0.55f);
    // Light falls on the title through the canopy, as on the loading screen.
    ShaftOfLight(bg, 320.0f, 60.0f, 320.0f, 180.0f, 0.2f);
    bg.Bevel(160, 14, 320, 66, 4, Rgba::Hex(0x0E3A3C, 0.9f), Rgba::Hex(0xD8A860), kBronzeDark, 10.0f);
    serif.DrawText(bg, "High Scores", 322, 62, 40.0f, kShadow, true);
    serif.DrawText(bg, "High Scores", 320, 60, 40.0f, kIvory, true);

    Recess(bg, 70, 100, 500, 64, 0.85f);

    bg.Bevel(kPanelX, kPanelY, kPanelW, kPanelH, 6, kBronze, kScoresBronzeLight, kBronzeDark, 8.0f);
    bg.VerticalGradient(kPanelX + 6, kPanelY + 6, kPanelW - 12, kPanelH - 12, Rgba::Hex(0x0C4044),
                        Rgba::Hex(0x052A2E));
    const struct {
        const char* text;
        int x;
    } kHeadings[] = {{"Name", Layout::kNameX}, {"Score", Layout::kScoreX}, {"Level", Layout::kLevelX}};
    for (const auto& heading : kHeadings) {
        sans.DrawText(bg, heading.text, heading.x + 1.0f, kHeadingBaseline + 1.0f, 15.0f, kShadow);
        sans.DrawText(bg, heading.text, static_cast<float>(heading.x), kHeadingBaseline, 15.0f, kGold);
    }
    bg.Line({kPanelX + 14.0f, 221.5f}, {kPanelX + kPanelW - 14.0f, 221.5f}, 1.0f, Scale(kBronze, 0.9f));
    bg.Line({kPanelX + 14.0f, 222.5f}, {kPanelX + kPanelW - 14.0f, 222.5f}, 1.0f, Rgba{0, 0, 0, 0.5f});
    // Every other row a shade darker, so a line can be followed across; the ranks carved at the left.
    for (int row = 0; row < Layout::kRows; ++row) {
        const int top = Layout::RowY(row);
        if (row % 2 == 1)
            bg.FillRect(kPanelX + 10, top - 1, kPanelW - 20, Layout::kRowPitch, Rgba{0, 0, 0, 0.2f});
        const std::string rank = std::to_string(row + 1) + ".";
        const float left = Layout::kRankRight - sans.Measure(rank, kRowTextSize);
        const float baseline = static_cast<float>(top) + 12.0f;
        sans.DrawText(bg, rank, left + 1.0f, baseline + 1.0f, kRowTextSize, kShadow);
        sans.DrawText(bg, rank, left, baseline, kRowTextSize, Scale(kGold, 0.85f));
    }
    Recess(bg, 237, 403, 166, 44, 0.9f);
    return bg;
}

// A topaz pointing right at the new row, with a bronze edge.
Canvas Arrow() {
    Canvas arrow(24, 13);
    arrow.FillTriangle({1.0f, 0.0f}, {23.5f, 6.5f}, {1.0f, 13.0f}, kBronze);
    JewelTriangle(arrow, {2.5f, 1.8f}, {21.0f, 6.5f}, {2.5f, 11.2f}, JewelColours()[2], 6);
    return arrow;
}

// The field the name is typed into: a sunken teal strip in a bronze rim, as the input box's field but
// wide enough for a name of 32 characters.
Canvas NameField() {
    const int w = 360, h = 30;
    Canvas field(w, h);
    field.Bevel(0, 0, w, h, 3, Rgba::Hex(0x061C1E), Scale(kBronze, 0.5f), Rgba::Hex(0xD8A860), 6.0f);
    return field;
}

} // namespace

bool WriteScoresArt(DataSet& set) {
    Face sans, serif;
    if (!sans.Load(FontFolder() / "DejaVuSans-Bold.ttf") ||
        !serif.Load(FontFolder() / "DejaVuSerif-Bold.ttf"))
        return set.Fail("cannot load the DejaVu faces from '" + FontFolder().string() + "'");
    const Canvas arrow = Arrow(), field = NameField();
    // The Done button takes the play scene's outline and highlight of its 150 x 30 buttons.
    return set.WriteBitmap(kScores + "background.bmp", ToBitmap15(Background(serif, sans), false)) &&
           set.WriteBitmap(kScores + "arrow.bmp", ToBitmap24(arrow, true)) &&
           set.WriteBitmap(kScores + "arrow_alpha.bmp", AlphaMap(arrow)) &&
           set.WriteBitmap(kScores + "button_done_up.bmp",
                           ToBitmap24(ButtonBody(sans, 150, 30, "Done", kButtonNormal, false), true)) &&
           set.WriteBitmap(kScores + "button_done_down.bmp",
                           ToBitmap24(ButtonBody(sans, 150, 30, "Done", kButtonPressed, true), true)) &&
           set.WriteBitmap(kScores + "name_field.bmp", ToBitmap24(field, true)) &&
           set.WriteBitmap(kScores + "name_field_alpha.bmp", AlphaMap(field));
}

} // namespace assets
