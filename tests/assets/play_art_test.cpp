// The play scene's content in the built archive: every picture, palette and sound it asks for is stored
// under the name it uses, decodes, and has the frame layout the scene indexes; its definition places every
// element and names only stored sounds.

#include "assets.h"
#include "paint.h"

#include "entity/definition.h"
#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/loose_file_manager.h"
#include "play/art_layout.h"
#include "render/image_formats.h"
#include "sound/wave_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PlayArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder =
            new fs::path(fs::temp_directory_path() / ("tessarine_play_art_" + std::to_string(::getpid())));
        fs::create_directories(*folder);
        std::string error;
        built =
            assets::BuildDataSet(fs::path(TESSARINE_SOURCE_DIR) / "data", *folder / "play.vxa", {}, error);
        buildError = new std::string(error);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*folder, ec);
        delete folder;
        delete buildError;
    }

    void SetUp() override {
        ASSERT_TRUE(built) << *buildError;
        fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), "");
        archive = std::make_unique<VXArchiveManager>(&fileSystem, (*folder / "play.vxa").string());
        ASSERT_TRUE(archive->IsOpen());
    }

    VXFileHandle Open(const std::string& name) {
        return archive->Open(name, VXOPEN_READ | VXOPEN_UNTRANSLATED);
    }

    std::vector<VXBitmap> List(const std::string& name) {
        std::vector<VXBitmap> bitmaps;
        auto file = Open(name);
        EXPECT_TRUE(file) << name;
        uint32_t count = 0;
        if (file) {
            EXPECT_TRUE(LoadImageList(*file, count, bitmaps, 0)) << name;
        }
        return bitmaps;
    }

    static inline fs::path* folder = nullptr;
    static inline bool built = false;
    static inline std::string* buildError = nullptr;
    VXFileSystem fileSystem;
    std::unique_ptr<VXArchiveManager> archive;
};

// The 5-5-5 value of a decoded 15- or 16-bit pixel (0 is the transparent key).
uint16_t Pixel16(const VXBitmap& b, uint32_t x, uint32_t y) {
    const uint8_t* row = b.Row(y);
    return static_cast<uint16_t>(row[x * 2] | (row[x * 2 + 1] << 8));
}

void Channels(uint16_t v, int& r, int& g, int& b) {
    r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
}

constexpr uint32_t kCellW = MQArt::kCellWidth, kCellH = MQArt::kCellHeight;

void ExpectFrames(const std::vector<VXBitmap>& frames, int32_t count, uint32_t w, uint32_t h,
                  const char* name) {
    ASSERT_EQ(frames.size(), static_cast<size_t>(count)) << name;
    for (const VXBitmap& f : frames) {
        EXPECT_EQ(f.width, w) << name;
        EXPECT_EQ(f.height, h) << name;
    }
}

TEST_F(PlayArtTest, TrianglesComeInKindOrderUpThenDownWithTriangleAlphaMaps) {
    const std::vector<VXBitmap> set = List("Resources/Images/TriSet.img");
    ExpectFrames(set, MQArt::kCellFrames, kCellW, kCellH, "TriSet");
    const std::vector<VXBitmap> alpha = List("Resources/Images/AlphaSet.img");
    ExpectFrames(alpha, MQArt::kShapeFrames, kCellW, kCellH, "AlphaSet");
    if (set.size() != static_cast<size_t>(MQArt::kCellFrames) ||
        alpha.size() != static_cast<size_t>(MQArt::kShapeFrames))
        return;
    for (const VXBitmap& a : alpha) ASSERT_EQ(a.bitsPerPixel, 8u);
    auto coverage = [&](bool up, uint32_t x, uint32_t y) {
        const VXBitmap& map = alpha[MQArt::ShapeFrame(up)];
        return map.palette[map.Row(y)[x]].red;
    };
    // Up: the point at the top middle, the base along the bottom. Down: the other way round.
    EXPECT_EQ(coverage(true, 16, 26), 255);
    EXPECT_EQ(coverage(true, 1, 1), 0);
    EXPECT_EQ(coverage(true, 30, 1), 0);
    EXPECT_EQ(coverage(false, 16, 1), 255);
    EXPECT_EQ(coverage(false, 1, 26), 0);
    EXPECT_EQ(coverage(false, 30, 26), 0);
    // Outside its triangle a frame holds the transparent key, so falling stones can be drawn keyed.
    for (int kind = 1; kind <= MQArt::kCellKinds; ++kind) {
        EXPECT_EQ(Pixel16(set[MQArt::CellFrame(kind, true)], 1, 1), 0) << kind;
        EXPECT_EQ(Pixel16(set[MQArt::CellFrame(kind, false)], 1, 26), 0) << kind;
        EXPECT_NE(Pixel16(set[MQArt::CellFrame(kind, true)], 16, 20), 0) << kind;
        EXPECT_NE(Pixel16(set[MQArt::CellFrame(kind, false)], 16, 8), 0) << kind;
    }
    // Colours in kind order: the average over the up triangle leans to the kind's hue.
    auto mean = [&](const VXBitmap& b, double& r, double& g, double& bl) {
        r = g = bl = 0;
        int n = 0;
        for (uint32_t y = 0; y < kCellH; ++y)
            for (uint32_t x = 0; x < kCellW; ++x) {
                if (coverage(true, x, y) < 255) continue;
                int pr, pg, pb;
                Channels(Pixel16(b, x, y), pr, pg, pb);
                r += pr, g += pg, bl += pb, ++n;
            }
        r /= n, g /= n, bl /= n;
    };
    double r[7], g[7], b[7];
    for (int k = 0; k < 7; ++k) mean(set[MQArt::CellFrame(k + 1, true)], r[k], g[k], b[k]);
    EXPECT_GT(r[0], 2 * g[0]);                 // ruby
    EXPECT_GT(r[1], g[1]);                     // amber: red over green over blue
    EXPECT_GT(g[1], b[1]);                     //
    EXPECT_GT(std::min(r[2], g[2]), 2 * b[2]); // topaz
    EXPECT_GT(g[3], std::max(r[3], b[3]));     // emerald
    EXPECT_GT(b[4], std::max(r[4], g[4]));     // sapphire
    EXPECT_GT(std::min(r[5], b[5]), g[5]);     // amethyst
    EXPECT_LT(std::max({r[6], g[6], b[6]}) - std::min({r[6], g[6], b[6]}), 3.0); // grey stone
}

// CIELAB of an sRGB colour, D65 white.
struct Lab {
    double l, a, b;
};

Lab ToLab(const assets::Rgba& c) {
    const double r = assets::SrgbToLinear(c.r), g = assets::SrgbToLinear(c.g), b = assets::SrgbToLinear(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// CIEDE2000 colour difference, as in Sharma, Wu and Dalal, "The CIEDE2000 Color-Difference Formula:
// Implementation Notes, Supplementary Test Data, and Mathematical Observations", 2005.
double DeltaE2000(const Lab& p, const Lab& q) {
    constexpr double kDeg = 3.14159265358979 / 180.0;
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        const double h = std::atan2(b, a) / kDeg;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = cp1 == 0 ? 0 : hue(p.b, a1), h2 = cp2 == 0 ? 0 : hue(q.b, a2);
    double dh = 0, hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
        hMean = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2
                                          : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    }
    const double dL = q.l - p.l, dC = cp2 - cp1, dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * kDeg);
    const double lMean = (p.l + q.l) / 2, cpMean = (cp1 + cp2) / 2;
    const double t = 1 - 0.17 * std::cos((hMean - 30) * kDeg) + 0.24 * std::cos(2 * hMean * kDeg) +
                     0.32 * std::cos((3 * hMean + 6) * kDeg) - 0.20 * std::cos((4 * hMean - 63) * kDeg);
    const double theta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(2 * theta * kDeg) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// The checks below are only as good as the yardstick: a few pairs of the published test data, picked to
// cover the hue wrap-around, the blue region's rotation term and a large difference; and the simulation
// matrices must keep white and greys as they are (each row sums to one), which catches a mistyped digit.
TEST(ColourYardstick, MatchesPublishedDifferencesAndKeepsGreys) {
    const struct {
        Lab p, q;
        double expected;
    } kPairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                  {{50, 0, 0}, {50, -1, 2}, 2.3669},
                  {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
                  {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
                  {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
                  {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                  {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644}};
    for (const auto& pair : kPairs) {
        EXPECT_NEAR(DeltaE2000(pair.p, pair.q), pair.expected, 1e-4);
        EXPECT_NEAR(DeltaE2000(pair.q, pair.p), pair.expected, 1e-4);
    }
    for (const auto vision : {assets::ColourVision::Protanopia, assets::ColourVision::Deuteranopia,
                              assets::ColourVision::Tritanopia})
        for (const float grey : {0.2f, 0.6f, 1.0f}) {
            const assets::Rgba seen = assets::SeenWith({grey, grey, grey, 1}, vision);
            EXPECT_NEAR(seen.r, grey, 2e-3);
            EXPECT_NEAR(seen.g, grey, 2e-3);
            EXPECT_NEAR(seen.b, grey, 2e-3);
        }
}

// Players with any of the three dichromacies must still tell every pair of kinds apart on the wall, and a
// greyscale view must still order the six jewels by lightness. Each kind's colour is the mean of its up
// and down triangles as the pipeline wrote them, averaged in linear light (how a small triangle blends to
// the eye), then simulated (see SeenWith) and compared with CIEDE2000.
TEST_F(PlayArtTest, KindsStayApartForEveryColourVisionAndInGrey) {
    const std::vector<VXBitmap> set = List("Resources/Images/TriSet.img");
    const std::vector<VXBitmap> alpha = List("Resources/Images/AlphaSet.img");
    ASSERT_EQ(set.size(), static_cast<size_t>(MQArt::kCellFrames));
    ASSERT_EQ(alpha.size(), static_cast<size_t>(MQArt::kShapeFrames));
    std::vector<assets::Rgba> means;
    for (int kind = 1; kind <= MQArt::kCellKinds; ++kind) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (const bool up : {true, false}) {
            const VXBitmap& shape = alpha[MQArt::ShapeFrame(up)];
            for (uint32_t y = 0; y < kCellH; ++y)
                for (uint32_t x = 0; x < kCellW; ++x) {
                    if (shape.palette[shape.Row(y)[x]].red < 255) continue;
                    int r, g, b;
                    Channels(Pixel16(set[MQArt::CellFrame(kind, up)], x, y), r, g, b);
                    sum[0] += assets::SrgbToLinear(r / 31.0f), sum[1] += assets::SrgbToLinear(g / 31.0f);
                    sum[2] += assets::SrgbToLinear(b / 31.0f), ++n;
                }
        }
        means.push_back({assets::LinearToSrgb(static_cast<float>(sum[0] / n)),
                         assets::LinearToSrgb(static_cast<float>(sum[1] / n)),
                         assets::LinearToSrgb(static_cast<float>(sum[2] / n)), 1.0f});
    }
    // A CIEDE2000 difference of about 1 is just noticeable side by side and 2-10 is seen at a glance on
    // large patches; a 28-pixel triangle among many on a busy wall needs well above that. 15 keeps
    // neighbouring kinds clearly apart for the player who must match them; stone, which no match takes and
    // whose rough grain and missing mark set it apart too, needs only 8 from each jewel.
    constexpr double kMinJewelDifference = 15.0, kMinStoneDifference = 8.0;
    const struct {
        assets::ColourVision vision;
        const char* name;
    } kVisions[] = {{assets::ColourVision::Normal, "normal"},
                    {assets::ColourVision::Protanopia, "protanopia"},
                    {assets::ColourVision::Deuteranopia, "deuteranopia"},
                    {assets::ColourVision::Tritanopia, "tritanopia"}};
    for (const auto& v : kVisions) {
        std::vector<Lab> seen;
        for (const assets::Rgba& m : means) seen.push_back(ToLab(assets::SeenWith(m, v.vision)));
        for (size_t a = 0; a < seen.size(); ++a)
            for (size_t b = a + 1; b < seen.size(); ++b) {
                const double d = DeltaE2000(seen[a], seen[b]);
                const bool stone = b + 1 == static_cast<size_t>(MQArt::kCellKinds);
                EXPECT_GE(d, stone ? kMinStoneDifference : kMinJewelDifference)
                    << v.name << ": kinds " << a + 1 << " and " << b + 1;
            }
    }
    // In grey only lightness is left: the jewels' L* must step apart by at least 8, enough to sort them
    // at a glance even before the marks are read.
    std::vector<double> lightness;
    for (int k = 0; k < MQArt::kJewelKinds; ++k) lightness.push_back(ToLab(means[k]).l);
    std::sort(lightness.begin(), lightness.end());
    for (size_t i = 1; i < lightness.size(); ++i) EXPECT_GE(lightness[i] - lightness[i - 1], 8.0) << i;
}

// Without colour each kind must still be told by its mark: in the middle of the table the mark stands
// apart from its ground by a large step of lightness, covers enough pixels to be seen at 1x, and has its own
// shape, told by the pixels it covers, not by its shade.
TEST_F(PlayArtTest, EachKindCarriesABoldMarkOfItsOwnShape) {
    const std::vector<VXBitmap> set = List("Resources/Images/TriSet.img");
    const std::vector<VXBitmap> alpha = List("Resources/Images/AlphaSet.img");
    ASSERT_EQ(set.size(), static_cast<size_t>(MQArt::kCellFrames));
    ASSERT_EQ(alpha.size(), static_cast<size_t>(MQArt::kShapeFrames));
    // L* 30 apart is the step between a mid grey and black or white: plain in a greyscale view. 12 pixels is
    // a mark of a few strokes two pixels wide, not a speck.
    constexpr double kMinMarkContrast = 30.0, kMinShapeDifference = 0.5;
    constexpr int kMinMarkPixels = 12;
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        // The middle: pixels at least 4 pixels inside the triangle, clear of the facets and the rim.
        const VXBitmap& shape = alpha[MQArt::ShapeFrame(up)];
        std::vector<std::pair<uint32_t, uint32_t>> middle;
        for (uint32_t y = 0; y < kCellH; ++y)
            for (uint32_t x = 0; x < kCellW; ++x) {
                bool inside = true;
                for (int dy = -4; dy <= 4 && inside; ++dy)
                    for (int dx = -4; dx <= 4 && inside; ++dx) {
                        const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                        inside = dx * dx + dy * dy > 16 ||
                                 (px >= 0 && py >= 0 && px < static_cast<int>(kCellW) &&
                                  py < static_cast<int>(kCellH) &&
                                  shape.palette[shape.Row(static_cast<uint32_t>(py))[px]].red == 255);
                    }
                if (inside) middle.emplace_back(x, y);
            }
        std::vector<std::vector<bool>> marks;
        for (int kind = 1; kind <= MQArt::kJewelKinds; ++kind) {
            SCOPED_TRACE(kind);
            std::vector<double> lightness;
            for (const auto& [x, y] : middle) {
                int r, g, b;
                Channels(Pixel16(set[MQArt::CellFrame(kind, up)], x, y), r, g, b);
                lightness.push_back(ToLab({r / 31.0f, g / 31.0f, b / 31.0f, 1}).l);
            }
            // Otsu's split: the threshold that best parts the pixels into two groups of lightness.
            double bestSpread = -1, split = 0;
            for (double t = 1; t < 100; t += 0.5) {
                double sum[2] = {0, 0};
                int count[2] = {0, 0};
                for (double l : lightness) sum[l > t] += l, ++count[l > t];
                if (!count[0] || !count[1]) continue;
                const double gap = sum[1] / count[1] - sum[0] / count[0];
                const double spread = static_cast<double>(count[0]) * count[1] * gap * gap;
                if (spread > bestSpread) bestSpread = spread, split = t;
            }
            double sum[2] = {0, 0};
            int count[2] = {0, 0};
            for (double l : lightness) sum[l > split] += l, ++count[l > split];
            ASSERT_TRUE(count[0] && count[1]) << "no mark at all";
            EXPECT_GE(sum[1] / count[1] - sum[0] / count[0], kMinMarkContrast);
            // The mark is the smaller group, whether dark on light or light on dark.
            const bool markIsLight = count[1] < count[0];
            EXPECT_GE(std::min(count[0], count[1]), kMinMarkPixels);
            std::vector<bool> mark;
            for (double l : lightness) mark.push_back((l > split) == markIsLight);
            marks.push_back(mark);
        }
        for (size_t a = 0; a < marks.size(); ++a)
            for (size_t b = a + 1; b < marks.size(); ++b) {
                int both = 0, either = 0;
                for (size_t i = 0; i < middle.size(); ++i)
                    both += marks[a][i] && marks[b][i], either += marks[a][i] || marks[b][i];
                EXPECT_GE(1.0 - static_cast<double>(both) / either, kMinShapeDifference)
                    << "kinds " << a + 1 << " and " << b + 1;
            }
    }
}

TEST_F(PlayArtTest, GlowStagesBrightenAndEffectListsHaveTheirLayouts) {
    const std::vector<VXBitmap> glow = List("Resources/Images/TriGlow.img");
    ExpectFrames(glow, MQArt::kGlowFrames, kCellW, kCellH, "TriGlow");
    if (glow.size() == static_cast<size_t>(MQArt::kGlowFrames)) {
        for (const bool up : {true, false}) {
            double last = -1;
            for (int s = 0; s < MQArt::kGlowStages; ++s) {
                double sum = 0;
                for (uint32_t y = 0; y < kCellH; ++y)
                    for (uint32_t x = 0; x < kCellW; ++x) {
                        int r, g, b;
                        Channels(Pixel16(glow[MQArt::GlowFrame(up, s)], x, y), r, g, b);
                        sum += r + g + b;
                    }
                EXPECT_GT(sum, last) << "stage " << s << (up ? " up" : " down");
                last = sum;
            }
            // Black outside the triangle: additive drawing leaves the neighbours alone.
            int r, g, b;
            Channels(Pixel16(glow[MQArt::GlowFrame(up, MQArt::kGlowStages - 1)], 1, up ? 1 : 26), r, g, b);
            EXPECT_LE(r + g + b, 1);
        }
    }
    const std::vector<VXBitmap> highlight = List("Resources/Images/TriHighlight.img");
    ExpectFrames(highlight, MQArt::kShapeFrames, kCellW, kCellH, "TriHighlight");
    if (highlight.size() == static_cast<size_t>(MQArt::kShapeFrames)) {
        for (const bool up : {true, false}) {
            // A rim on the slanted edges around a clear face: the cursor never hides the jewels it rings.
            const VXBitmap& frame = highlight[MQArt::ShapeFrame(up)];
            for (uint32_t y = 2; y < kCellH - 2; ++y) {
                const uint32_t depth = up ? y : kCellH - y; // the face's half width grows with it
                const uint32_t edge = 16 - depth * 16 / kCellH;
                if (edge < 13) {
                    EXPECT_EQ(Pixel16(frame, 16, y), 0) << (up ? "up" : "down") << " face, row " << y;
                }
                bool rim = false;
                for (uint32_t x = edge > 3 ? edge - 3 : 0; x <= edge; ++x)
                    rim = rim || Pixel16(frame, x, y) != 0;
                EXPECT_TRUE(rim) << (up ? "up" : "down") << " rim, row " << y;
            }
        }
    }
    // Shards of every jewel kind, then sparkles, then dust specks, each part at its own size.
    const std::vector<VXBitmap> pieces = List("Resources/Images/TriPieces.img");
    ASSERT_EQ(pieces.size(), static_cast<size_t>(MQArt::kPiecesFrames));
    const struct {
        int32_t first, count;
        uint32_t size;
    } kParts[] = {{0, MQArt::kSparkleFrameBase, 16},
                  {MQArt::kSparkleFrameBase, MQArt::kSparkleFrames, 7},
                  {MQArt::kDustFrameBase, MQArt::kDustFrames, 5}};
    for (const auto& part : kParts)
        for (int32_t i = part.first; i < part.first + part.count; ++i)
            EXPECT_EQ(pieces[i].width, part.size) << "TriPieces frame " << i;
    EXPECT_EQ(List("Resources/Images/TriEye.img").size(), static_cast<size_t>(MQArt::kEyeFrames));
    EXPECT_EQ(List("Resources/Images/Drop.img").size(), static_cast<size_t>(MQArt::kDropFrames));
    auto fog = Open("Resources\\Images\\FogStreak.bmp");
    ASSERT_TRUE(fog);
    VXBitmap streak;
    EXPECT_TRUE(LoadBitmapFile(*fog, streak, 0));
    EXPECT_GE(streak.width, 200u);
}

// Pictures drawn through alpha lists need one map per frame of the same size, 8 bits deep.
TEST_F(PlayArtTest, GemsAndFlipFramesHaveMatchingAlphaLists) {
    const struct {
        const char* image;
        const char* alpha;
        size_t frames;
    } kPairs[] = {{"Resources/Images/Gems.img", "Resources/Images/GemsAlpha.img", MQArt::kGemFrames},
                  {"Resources/Images/TriFlip.img", "Resources/Images/TriFlipAlpha.img", MQArt::kFlipFrames}};
    for (const auto& pair : kPairs) {
        const std::vector<VXBitmap> images = List(pair.image), alphas = List(pair.alpha);
        ASSERT_EQ(images.size(), pair.frames) << pair.image;
        ASSERT_EQ(alphas.size(), pair.frames) << pair.alpha;
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(alphas[i].bitsPerPixel, 8u) << pair.alpha << " " << i;
            EXPECT_EQ(alphas[i].width, images[i].width) << pair.alpha << " " << i;
            EXPECT_EQ(alphas[i].height, images[i].height) << pair.alpha << " " << i;
        }
    }
    // A flip frame covers a whole stone: the downward turn of every kind starts as an up triangle in the
    // top half and ends as a down triangle in the bottom half; the upward turn ends pointing up.
    const std::vector<VXBitmap> flip = List("Resources/Images/TriFlipAlpha.img");
    ASSERT_EQ(flip.size(), static_cast<size_t>(MQArt::kFlipFrames));
    EXPECT_EQ(flip[0].width, kCellW);
    EXPECT_EQ(flip[0].height, 2 * kCellH);
    auto at = [&](int frame, uint32_t x, uint32_t y) {
        return flip[frame].palette[flip[frame].Row(y)[x]].red;
    };
    const int last = MQArt::kFlipSteps - 1;
    for (int kind = 1; kind <= MQArt::kCellKinds; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(at(MQArt::FlipFrame(kind, true, 0), 16, 24), 255);
        EXPECT_EQ(at(MQArt::FlipFrame(kind, true, 0), 16, 40), 0);
        EXPECT_EQ(at(MQArt::FlipFrame(kind, true, last), 16, 40), 255);
        EXPECT_EQ(at(MQArt::FlipFrame(kind, true, last), 16, 10), 0);
        EXPECT_EQ(at(MQArt::FlipFrame(kind, false, last), 16, 10), 255);
        EXPECT_EQ(at(MQArt::FlipFrame(kind, false, last), 16, 40), 0);
    }
}

// The spellings the game uses, with '\' and other letter cases, find the palettes.
TEST_F(PlayArtTest, SplashPalettesHoldFullRampsFromSpentToFresh) {
    for (const char* name : {"Resources\\Images\\watersplash.pal", "Resources\\Images\\Lava2.pal",
                             "Resources\\Images\\lava2.pal", "Resources\\Images\\waves.pal"}) {
        auto file = Open(name);
        ASSERT_TRUE(file) << name;
        VXBitmapPaletteEntry table[256] = {};
        ASSERT_TRUE(ReadPaletteFile(*file, table, 256)) << name;
        auto light = [&](int i) { return table[i].red + table[i].green + table[i].blue; };
        EXPECT_GT(light(255), light(128) + 60) << name;
        EXPECT_GT(light(128), light(0)) << name;
    }
}

// Every element the play scene looks for is placed, except the ones whose classes are still missing;
// every sound it plays names a stored mono 16-bit wave that stays below -3 dBFS.
TEST_F(PlayArtTest, SceneDefinitionPlacesEveryElementAndNamesStoredSounds) {
    auto file = Open("MQGameScene.ent");
    ASSERT_TRUE(file);
    VXEntityDefinition definition;
    ASSERT_TRUE(definition.LoadFromFile(*file));
    ASSERT_TRUE(definition.FindKey("class"));
    std::string value;
    ASSERT_TRUE(definition.ReadString(&value));
    EXPECT_EQ(value, "MQGameScene");
    for (const char* name :
         {"LeftPillar", "RightPillar", "TopBeam",    "LeftCorner",     "RightCorner",  "PlayArea",
          "SideBar",    "Abacus",      "Completed",  "Paused",         "WebBtn",       "PauseBtn",
          "OptionsBtn", "EndGameBtn",  "ActionBtn",  "PuzzleBtn",      "StartModeBtn", "EasyBtn",
          "MediumBtn",  "HardBtn",     "RandomBtn",  "HighScoresBtn",  "QuitBtn",      "Level1Btn",
          "Level10Btn", "Level20Btn",  "Level30Btn", "Level40Btn",     "Level50Btn",   "Level60Btn",
          "Level70Btn", "Level80Btn",  "Level90Btn", "MenuBackground", "ScoreTxt",     "LevelTxt",
          "TriCurTxt",  "TriGoalTxt",  "Ver"}) { // no "FrmRateTxt": players are not shown a frame rate
        const std::string key = name;
        EXPECT_TRUE(definition.FindKey(key + "Ent")) << key;
        int32_t pos[2] = {-1, -1};
        ASSERT_TRUE(definition.FindKey(key + "EntPos")) << key;
        ASSERT_TRUE(definition.ReadInts(pos, 2)) << key;
        EXPECT_TRUE(pos[0] >= 0 && pos[0] < 640 && pos[1] >= 0 && pos[1] < 480) << key;
    }
    int32_t abacus[2] = {0, 0};
    ASSERT_TRUE(definition.FindKey("AbacusEntPos"));
    ASSERT_TRUE(definition.ReadInts(abacus, 2));
    EXPECT_NEAR(abacus[0] + 86, 541, 4); // the jewels fly to x 541, y 124
    EXPECT_NEAR(abacus[1], 124, 4);

    int sounds = 0;
    for (const std::string key : {"WaterSplash", "WaterSplashBig", "LavaSplash", "Explode", "HitStone",
                                  "Flipping", "Dissolve", "Formation", "CatchJewel", "OpenDoor", "CloseDoor",
                                  "PickupStone", "PlaceStone", "Drip1", "Drip2"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(definition.FindKey(key));
        std::string wave;
        ASSERT_TRUE(definition.ReadString(&wave));
        auto sound = Open(wave);
        ASSERT_TRUE(sound) << wave;
        VXWaveSound decoded;
        ASSERT_EQ(VXReadWave(*sound, decoded), VXWaveResult::Ok);
        EXPECT_EQ(decoded.format.channels, 1);
        EXPECT_EQ(decoded.format.bitsPerSample, 16);
        EXPECT_EQ(decoded.format.samplesPerSecond, 22050u);
        double peak = 0;
        for (size_t i = 0; i + 1 < decoded.samples.size(); i += 2)
            peak = std::max(
                peak, std::fabs(static_cast<int16_t>(decoded.samples[i] | (decoded.samples[i + 1] << 8)) /
                                32768.0));
        EXPECT_GT(peak, 0.05);
        EXPECT_LE(20.0 * std::log10(peak), -3.0);
        ++sounds;
    }
    EXPECT_EQ(sounds, 15);
}

// The menu door is carved around the menu: every button stands in its socket at the place the scene
// definition gives it, with a picture of the socket's size, on the door's face, and no two overlap.
TEST_F(PlayArtTest, MenuButtonsStandInTheDoorsSockets) {
    auto file = Open("MQGameScene.ent");
    ASSERT_TRUE(file);
    std::string text(file->GetSize(), '\0');
    ASSERT_EQ(file->ReadBytes(static_cast<uint32_t>(text.size()), text.data()), text.size());
    VXEntityDefinition definition;
    ASSERT_TRUE(definition.LoadFromText(text.data(), static_cast<uint32_t>(text.size())));
    const auto sockets = assets::MenuDoorSockets();
    ASSERT_FALSE(sockets.empty());
    for (const assets::MenuSocket& socket : sockets) {
        const std::string name = socket.element;
        SCOPED_TRACE(name);
        int32_t pos[2] = {-1, -1};
        ASSERT_TRUE(definition.FindKey(name + "EntPos"));
        ASSERT_TRUE(definition.ReadInts(pos, 2));
        EXPECT_EQ(pos[0], socket.x);
        EXPECT_EQ(pos[1], socket.y);
        // The face inside the door's bronze frame and above its sill (the door stands at 60, 58).
        EXPECT_GE(socket.x, 60 + 14);
        EXPECT_LE(socket.x + socket.w, 60 + 352 - 14);
        EXPECT_GE(socket.y, 58 + 14);
        EXPECT_LE(socket.y + socket.h, 58 + 364 - 24);
        // The first picture the button names is its normal face.
        const size_t block = text.find("\n" + name + "Ent @{");
        ASSERT_NE(block, std::string::npos);
        const size_t image = text.find("image ", block);
        ASSERT_NE(image, std::string::npos);
        const size_t end = text.find_first_of("\r\n", image);
        auto picture = Open(text.substr(image + 6, end - image - 6));
        ASSERT_TRUE(picture);
        VXBitmap bitmap;
        ASSERT_TRUE(LoadBitmapFile(*picture, bitmap, 0));
        EXPECT_EQ(bitmap.width, static_cast<uint32_t>(socket.w));
        EXPECT_EQ(bitmap.height, static_cast<uint32_t>(socket.h));
        for (const assets::MenuSocket& other : sockets) {
            if (&other == &socket) continue;
            const bool apart = socket.x + socket.w <= other.x || other.x + other.w <= socket.x ||
                               socket.y + socket.h <= other.y || other.y + other.h <= socket.y;
            EXPECT_TRUE(apart) << other.element;
        }
    }
}

// The game holds the chosen mode's button down: its down picture is lit, far brighter than the dim face
// of the mode not chosen.
TEST_F(PlayArtTest, ChosenModeButtonIsLitAndTheOtherDim) {
    auto meanLight = [&](const std::string& name) {
        auto file = Open(name);
        EXPECT_TRUE(file) << name;
        VXBitmap bitmap;
        if (!file || !LoadBitmapFile(*file, bitmap, 0) || bitmap.bitsPerPixel != 24) return 0.0;
        double sum = 0;
        int count = 0;
        for (uint32_t y = 0; y < bitmap.height; ++y)
            for (uint32_t x = 0; x < bitmap.width; ++x) {
                const uint8_t* p = bitmap.Row(y) + x * 3;
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue; // the cut corners
                sum += 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2];
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };
    for (const std::string mode : {"puzzle", "action"}) {
        const double up = meanLight("Resources/images/play/button_" + mode + "_up.bmp");
        const double down = meanLight("Resources/images/play/button_" + mode + "_down.bmp");
        EXPECT_GT(up, 0.0) << mode;
        EXPECT_GT(down, 2.0 * up) << mode << ": chosen " << down << ", not chosen " << up;
    }
}

} // namespace
