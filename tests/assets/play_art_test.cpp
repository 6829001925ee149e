// The play scene's content in the built archive: every picture, palette and sound it asks for is stored
// under the name it uses, decodes, and has the frame layout the scene indexes; its definition places every
// element and names only stored sounds.

#include "assets.h"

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

// Without colour the kinds still differ: their brightness patterns are far apart from each other.
TEST_F(PlayArtTest, KindsDifferInTheirFacetPatternsNotOnlyInColour) {
    const std::vector<VXBitmap> set = List("Resources/Images/TriSet.img");
    ASSERT_EQ(set.size(), static_cast<size_t>(MQArt::kCellFrames));
    std::vector<std::vector<double>> shapes;
    for (int kind = 1; kind <= MQArt::kJewelKinds; ++kind) {
        std::vector<double> v;
        for (uint32_t y = 6; y < 27; ++y)
            for (uint32_t x = 8; x < 24; ++x) {
                int r, g, b;
                Channels(Pixel16(set[MQArt::CellFrame(kind, true)], x, y), r, g, b);
                v.push_back(0.3 * r + 0.59 * g + 0.11 * b);
            }
        // Normalised, so only the pattern counts, not the brightness of the colour.
        double mean = 0, var = 0;
        for (double d : v) mean += d;
        mean /= v.size();
        for (double& d : v) d -= mean, var += d * d;
        for (double& d : v) d /= std::sqrt(var);
        shapes.push_back(v);
    }
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            double corr = 0;
            for (size_t i = 0; i < shapes[a].size(); ++i) corr += shapes[a][i] * shapes[b][i];
            EXPECT_LT(corr, 0.97) << "kinds " << a + 1 << " and " << b + 1;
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
                             "Resources\\Images\\lava2.pal"}) {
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

} // namespace
