// The board's two pixel-particle effects on their own: which pixels of the picture become particles, how
// the particles move, when each effect stops, and where they are drawn.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

#include "base/random.h"
#include "game/options.h"
#include "play/erosion.h"
#include "play/formation.h"
#include "support/play_widget_fixture.h"

namespace playwidgets {
namespace {

// Both effects are placed here in SetUp. x 60 is also the play area's left edge that the later
// tests count from, so the picture's column 0 lands exactly on that edge.
constexpr int32_t kX = 60;
constexpr int32_t kY = 58;
// A 16-bit pixel with the top five-bit field at its maximum. The colour test expects it to come
// back as r 248 (31 × 8), g 0, b 0, a 255.
constexpr uint16_t kRed = 31 << 10;

// A screen position compared with the defaulted ==, so the floats in the expected and actual lists
// must match exactly, not just nearly.
struct Spot {
    float x, y;
    bool operator==(const Spot&) const = default;
};

class BoardEffectsTest : public PlayWidgetTest {
protected:
    void SetUp() override {
        // Saved here and written back in TearDown, because the tests change the detail level
        // through SetDetail.
        savedOptions = MQGetOptions();
        // The prototypes are registered before Start so that the definitions below can be turned
        // into entities by Make.
        registry.RegisterPrototype(&erosionPrototype, "MQErosion");
        registry.RegisterPrototype(&formationPrototype, "MQFormation");
        // The first two give both effects a 40 x 30 element; the third has no Width or Height, and
        // the first test expects it to fall back to 32 x 32.
        definitions = {"class MQErosion\ntype Erosion\nWidth 40\nHeight 30\n",
                       "class MQFormation\ntype Formation\nWidth 40\nHeight 30\n",
                       "class MQFormation\ntype Unsized\n"};
        Start();
        erosion = Make<MQEntityErosion>("MQErosion", "Erosion");
        formation = Make<MQEntityFormation>("MQFormation", "Formation");
        ASSERT_NE(erosion, nullptr);
        ASSERT_NE(formation, nullptr);
        // Each effect is put at (kX, kY) and Reset, so every test starts from a positioned, empty
        // effect.
        for (MQEntityParticleEffect* effect : Effects()) {
            effect->SetPos({kX, kY});
            effect->Reset();
        }
        // Seeded after the effects are made and reset, so the random velocities and styles drawn
        // later in each test come out the same on every run.
        VXGetRandom().Seed(11);
    }
    void TearDown() override {
        // The effects are released before the base fixture's teardown runs.
        MQGetOptions() = savedOptions;
        erosion.reset();
        formation.reset();
        PlayWidgetTest::TearDown();
    }

    // Erosion first, formation second; the tests treat both only through the shared
    // particle-effect interface.
    std::vector<MQEntityParticleEffect*> Effects() { return {erosion.get(), formation.get()}; }

    static void Paint(MQEntityParticleEffect& effect, uint32_t px, uint32_t py, uint16_t pixel) {
        // The caller keeps px below the picture's width and py below its height; the pixel goes at
        // index py × width + px.
        VXImage& picture = *effect.GetPicture();
        picture.pixels[static_cast<size_t>(py) * picture.width + px] = pixel;
    }

    // Non-zero pixels on screen.
    int32_t Lit() const {
        // Counts over the whole 640 x 480 surface, so a stamp anywhere on screen shows up in the
        // total.
        int32_t lit = 0;
        for (size_t i = 0; i < 640u * 480u; ++i) lit += screen.GetSurfacePixels()[i] != 0 ? 1 : 0;
        return lit;
    }

    // The picture pixels each effect made particles of: erosion's start on them, formation's settle
    // one row lower.
    std::vector<Spot> ErosionSpots() const {
        std::vector<Spot> spots;
        // Right after Start, each erosion particle still sits on the picture pixel it came from,
        // so its current x and y are that pixel.
        for (const MQErosionParticle& p : erosion->GetParticles().Live()) spots.push_back({p.x, p.y});
        return spots;
    }
    std::vector<Spot> FormationSpots() const {
        std::vector<Spot> spots;
        // Formation particles settle one row below their pixel, so one is taken off targetY to
        // give back the pixel's own row.
        for (const MQFormationParticle& p : formation->GetParticles().Live())
            spots.push_back({p.targetX, p.targetY - 1.0f});
        return spots;
    }

    MQOptions savedOptions;
    VXPrototypeOf<MQEntityErosionType> erosionPrototype;
    VXPrototypeOf<MQEntityFormationType> formationPrototype;
    std::unique_ptr<MQEntityErosion> erosion;
    std::unique_ptr<MQEntityFormation> formation;
};

TEST_F(BoardEffectsTest, TheTypeSizesTheElementAndAnEmptyPictureAndEachEffectStartsHiddenAndDisabled) {
    // Made from the definition with no size, so the element and the picture take the default 32 x
    // 32.
    auto unsized = Make<MQEntityFormation>("MQFormation", "Unsized");
    ASSERT_NE(unsized, nullptr);
    const std::pair<MQEntityParticleEffect*, int32_t> cases[] = {{erosion.get(), 40}, {unsized.get(), 32}};
    for (const auto& [effect, width] : cases) {
        VXRect rect;
        effect->GetRect(&rect);
        EXPECT_EQ(rect.Width(), width);
        // Height 30 belongs to the 40-wide sized definition, and 32 to the unsized one.
        EXPECT_EQ(rect.Height(), width == 40 ? 30 : 32);
        const VXImage* picture = effect->GetPicture();
        ASSERT_NE(picture, nullptr);
        // The picture has exactly one pixel per element pixel, and every one of them starts at
        // zero.
        EXPECT_EQ(picture->pixels.size(), static_cast<size_t>(rect.Width() * rect.Height()));
        EXPECT_EQ(std::count(picture->pixels.begin(), picture->pixels.end(), 0),
                  static_cast<std::ptrdiff_t>(picture->pixels.size()));
    }
    // A fresh entity is checked, because SetUp has already positioned and reset the fixture's own
    // ones.
    auto fresh = Make<MQEntityErosion>("MQErosion", "Erosion");
    EXPECT_FALSE(fresh->IsVisible());
    EXPECT_TRUE(fresh->IsDisabled());
    EXPECT_FALSE(fresh->IsRunning());
}

// The detail picks how many pixels are skipped between two particles; the scan runs row by row, left to
// right, and counts only the pixels that are drawn.
TEST_F(BoardEffectsTest, OneDrawnPixelInSamplingPlusOneBecomesAParticleInItsColour) {
    // 27 drawn pixels over three rows, with gaps the count must step over.
    std::vector<Spot> drawn;
    // Row 2 steps by 3 across 0..39 (14 pixels), row 9 steps by 5 (8 pixels), and row 29 stops
    // after x 12 (0, 3, 6, 9, 12: 5 pixels), giving 27.
    for (uint32_t py : {2u, 9u, 29u}) {
        for (uint32_t px = 0; px < 40; px += (py == 9 ? 5 : 3)) {
            if (py == 29 && px > 12) break;
            drawn.push_back({static_cast<float>(kX + static_cast<int32_t>(px)),
                             static_cast<float>(kY + static_cast<int32_t>(py))});
        }
    }
    ASSERT_EQ(drawn.size(), 27u);
    struct Case {
        int32_t detail;
        int32_t erosionSampling, formationSampling;
    };
    // Each case is a detail level with the sampling it gives each effect. At detail 0, erosion
    // keeps drawn pixels 3, 7, ..., 23 (6 particles) and formation keeps 4, 9, ..., 24 (5). At
    // detail 2, formation's sampling 0 keeps all 27.
    for (const Case& c : {Case{0, 3, 4}, Case{1, 2, 1}, Case{2, 1, 0}}) {
        MQGetOptions().SetDetail(c.detail);
        for (MQEntityParticleEffect* effect : Effects()) {
            // Reset clears the picture as well as the particles, so the pixels are painted again
            // after it, before each Start.
            effect->Reset();
            for (const Spot& s : drawn)
                Paint(*effect, static_cast<uint32_t>(s.x) - kX, static_cast<uint32_t>(s.y) - kY, kRed);
            effect->Start();
        }
        auto expected = [&](int32_t sampling) {
            // Starts at index sampling and steps by sampling + 1. For example, sampling 1 takes
            // drawn pixels 1, 3, 5, ... 25, which is 13 spots.
            std::vector<Spot> every;
            for (size_t i = static_cast<size_t>(sampling); i < drawn.size();
                 i += static_cast<size_t>(sampling) + 1)
                every.push_back(drawn[i]);
            return every;
        };
        EXPECT_EQ(ErosionSpots(), expected(c.erosionSampling)) << "detail " << c.detail;
        EXPECT_EQ(FormationSpots(), expected(c.formationSampling)) << "detail " << c.detail;
    }
    // These are the detail-2 erosion particles left by the last case, all made from kRed pixels.
    for (const MQErosionParticle& p : erosion->GetParticles().Live()) {
        EXPECT_EQ(p.colour.r, 248);
        EXPECT_EQ(p.colour.g, 0);
        EXPECT_EQ(p.colour.b, 0);
        EXPECT_EQ(p.colour.a, 255);
    }
}

TEST_F(BoardEffectsTest, AnEmptyPictureStopsEachEffectWithoutParticles) {
    erosion->Start();
    // With nothing to erode, the effect is still running after Start; only the first Update finds
    // no particles and stops it.
    EXPECT_TRUE(erosion->IsRunning()) << "until its next update";
    erosion->Update(10.0f);
    EXPECT_FALSE(erosion->IsRunning());

    formation->Start();
    EXPECT_FALSE(formation->IsFormed());
    formation->Update(10.0f);
    // Formed here means that no particle is still approaching. The fade has already grown a little
    // during this one update.
    EXPECT_TRUE(formation->IsFormed()) << "nothing is still approaching";
    EXPECT_GT(formation->GetFade(), 0.0f);
    formation->Update(10.0f);
    EXPECT_FALSE(formation->IsRunning()) << "the little fade gathered is gone in one step";
    EXPECT_EQ(formation->GetFade(), 0.0f);
}

TEST_F(BoardEffectsTest, ErodedPixelsFallStraightDownEverFasterUntilPastThePoolThenTheirRecordsAreReused) {
    // Detail 2 gives erosion a sampling of 1, so every second drawn pixel becomes a particle.
    MQGetOptions().SetDetail(2);
    erosion->SetPos({kX - 10, kY}); // the picture's first ten columns lie left of the play area
    // Rows 0, 4, ..., 28 are painted full width: 8 rows × 40 = 320 drawn pixels, so 160 particles.
    for (uint32_t py = 0; py < 30; py += 4) {
        for (uint32_t px = 0; px < 40; ++px) Paint(*erosion, px, py, kRed);
    }
    erosion->Start();
    const std::vector<MQErosionParticle> start(erosion->GetParticles().Live().begin(),
                                               erosion->GetParticles().Live().end());
    const size_t made = start.size();
    ASSERT_GT(made, 0u);
    for (const MQErosionParticle& p : start) {
        // Each particle starts with a random fall speed in [0.01, 0.05] and a random downward
        // acceleration in [0.0001, 0.0004].
        EXPECT_GE(p.vy, 0.01f);
        EXPECT_LE(p.vy, 0.05f);
        EXPECT_GE(p.ay, 0.0001f);
        EXPECT_LE(p.ay, 0.0004f);
        EXPECT_LT(p.style, 255);
    }

    erosion->Update(10.0f);
    std::vector<MQErosionParticle> before(erosion->GetParticles().Live().begin(),
                                          erosion->GetParticles().Live().end());
    size_t leftOfTheArea = 0;
    // With the effect at x 50, picture columns 0..9 land at screen x 50..59, left of x 60.
    for (const MQErosionParticle& p : start) leftOfTheArea += p.x < 60.0f ? 1 : 0;
    EXPECT_GT(leftOfTheArea, 0u);
    EXPECT_EQ(before.size(), made - leftOfTheArea) << "those left of the play area went at once";
    // The records of the removed particles are kept as spares, not dropped, so the spare count
    // equals the number removed.
    EXPECT_EQ(erosion->GetParticles().SpareCount(), leftOfTheArea);

    int32_t ticks = 1;
    while (erosion->IsRunning() && ticks < 1000) {
        erosion->Update(10.0f);
        ++ticks;
        const auto live = erosion->GetParticles().Live();
        // Nothing leaves until it has fallen past the floor, and what stays keeps its order.
        size_t next = 0;
        // before and live are walked together in order. A survivor keeps its x, has moved down and
        // has sped up; any other particle must have been removed, which is allowed only if one
        // more step of 10 would carry it past the floor.
        for (const MQErosionParticle& p : before) {
            if (next < live.size() && live[next].x == p.x && live[next].y > p.y) {
                EXPECT_GT(live[next].vy, p.vy);
                ++next;
            } else {
                EXPECT_GT(p.y + p.vy * 10.0f, MQEntityErosion::kFloorY) << "left before reaching the floor";
            }
        }
        EXPECT_EQ(next, live.size());
        for (const MQErosionParticle& p : live) EXPECT_LE(p.y, MQEntityErosion::kFloorY);
        before.assign(live.begin(), live.end());
    }
    EXPECT_FALSE(erosion->IsRunning());
    EXPECT_LT(ticks, 400) << "the slowest pixel falls 372 px in under 2.7 s";
    // After the effect stops, every one of the 160 records has gone back to the spare pool.
    EXPECT_EQ(erosion->GetParticles().SpareCount(), made);

    // Restarting on the unchanged picture makes the same particles again, taking every record from
    // the spares.
    erosion->Start();
    EXPECT_EQ(erosion->GetParticles().Live().size(), made);
    EXPECT_EQ(erosion->GetParticles().SpareCount(), 0u) << "the spare records were used, none were added";
}

TEST_F(BoardEffectsTest, FormedPixelsFlyInFromTheBottomEdgeSettleOnTheirPlacesThenFadeOut) {
    // Detail 2 gives formation a sampling of 0, so every drawn pixel becomes a particle.
    MQGetOptions().SetDetail(2);
    // Columns 0, 7, 14, 21, 28 and 35 in rows 0 and 29 give 6 × 2 = 12 pixels.
    for (uint32_t px = 0; px < 40; px += 7) {
        Paint(*formation, px, 0, kRed);
        Paint(*formation, px, 29, kRed);
    }
    formation->SetVisible(true);
    formation->Start();
    const size_t made = formation->GetParticles().Live().size();
    ASSERT_EQ(made, 12u);
    for (const MQFormationParticle& p : formation->GetParticles().Live()) {
        EXPECT_TRUE(p.active);
        EXPECT_EQ(p.y, MQEntityFormation::kStartY);
        EXPECT_GE(p.x, 58.0f);
        EXPECT_LT(p.x, 412.0f);
        // Each particle starts on the kStartY line with speed exactly kSpeed.
        EXPECT_NEAR(std::hypot(p.vx, p.vy), MQEntityFormation::kSpeed, 1e-6f);
        // Aimed at the target, and speeding up along the same line.
        EXPECT_NEAR(p.vx * (p.targetY - p.y) - p.vy * (p.targetX - p.x), 0.0f, 1e-4f);
        // The acceleration is 0.05 times the velocity, so the particle speeds up without turning.
        EXPECT_NEAR(p.ax, p.vx * 0.05f, 1e-9f);
        EXPECT_NEAR(p.ay, p.vy * 0.05f, 1e-9f);
    }
    Blank();
    formation->Draw();
    EXPECT_EQ(Lit(), 0) << "below the play area nothing is drawn";

    int32_t ticks = 0;
    float fade = 0.0f;
    // Until every particle is formed, the fade must rise on every update.
    while (!formation->IsFormed() && ticks < 1000) {
        formation->Update(10.0f);
        ++ticks;
        EXPECT_GT(formation->GetFade(), fade);
        fade = formation->GetFade();
    }
    ASSERT_TRUE(formation->IsFormed());
    EXPECT_LT(ticks, 300) << "the longest way, about 420 px, takes about 2.3 s";
    for (const MQFormationParticle& p : formation->GetParticles().Live()) {
        EXPECT_FALSE(p.active);
        EXPECT_EQ(p.x, p.targetX);
        EXPECT_EQ(p.y, p.targetY);
        // Style 128 falls in the 86..170 band, which the last test ties to the five-pixel plus.
        EXPECT_EQ(p.style, 128);
    }
    Blank();
    formation->Draw();
    // The two of column 0 sit on the play area's left edge, x 60, which is not inside.
    EXPECT_EQ(Lit(), 10 * 5) << "every other settled pixel a plus";
    // Picture pixel (7, 0) settles one row lower, at screen (67, 59).
    EXPECT_NE(Pixel(kX + 7, kY + 1) & kRed, 0);

    // After forming, the fade must fall on every update until the effect stops. ticks carries on
    // from the approach phase, so the cap covers both phases.
    while (formation->IsRunning() && ticks < 2000) {
        formation->Update(10.0f);
        ++ticks;
        EXPECT_LT(formation->GetFade(), fade);
        fade = formation->GetFade();
    }
    EXPECT_FALSE(formation->IsRunning());
    EXPECT_TRUE(formation->GetParticles().Live().empty());
    // All 12 records end up as spares once the fade is gone.
    EXPECT_EQ(formation->GetParticles().SpareCount(), made);
}

TEST_F(BoardEffectsTest, ResetTakesBackAFormationInFlight) {
    Paint(*formation, 5, 5, kRed);
    formation->Start();
    // One update leaves the single particle still in flight and live.
    formation->Update(10.0f);
    ASSERT_EQ(formation->GetParticles().Live().size(), 1u);
    formation->Reset();
    EXPECT_FALSE(formation->IsRunning());
    EXPECT_FALSE(formation->IsFormed());
    EXPECT_TRUE(formation->GetParticles().Live().empty());
    EXPECT_EQ(formation->GetParticles().SpareCount(), 1u);
    // Index 5 × 40 + 5 = 205 is pixel (5, 5) of the 40-wide picture.
    EXPECT_EQ(formation->GetPicture()->pixels[5 * 40 + 5], 0) << "the picture is cleared";
}

// The stamp follows the particle's style: one pixel, a plus of five, or a blot of thirteen.
TEST_F(BoardEffectsTest, EachErodedPixelIsStampedAtItsPlaceSizedByItsStyle) {
    // Detail 2 gives erosion a sampling of 1.
    MQGetOptions().SetDetail(2);
    // Pixels 6 apart in both directions (7 columns × 5 rows = 35 drawn, so 17 particles) keep each
    // 5 x 5 window around a particle clear of its neighbours' stamps.
    for (uint32_t py = 3; py < 30; py += 6) {
        for (uint32_t px = 3; px < 40; px += 6) Paint(*erosion, px, py, kRed);
    }
    erosion->SetVisible(true);
    erosion->Start();
    Blank();
    erosion->Draw();
    std::set<int32_t> sizes;
    for (const MQErosionParticle& p : erosion->GetParticles().Live()) {
        // The window spans ±2 pixels around the particle's truncated position, which is enough to
        // hold the largest, 13-pixel stamp.
        const auto x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
        int32_t lit = 0;
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) lit += Pixel(x + dx, y + dy) != 0 ? 1 : 0;
        }
        EXPECT_EQ(lit, p.style > 170 ? 13 : p.style < 86 ? 1 : 5) << "style " << p.style;
        // Only the kRed bits may be set, so the stamp takes the particle's colour unchanged.
        EXPECT_EQ(Pixel(x, y) & ~kRed, 0) << "in the pixel's colour";
        sizes.insert(lit);
    }
    // The screen total must equal the sum of the stamp sizes, so nothing else on screen is lit.
    EXPECT_EQ(Lit(),
              std::accumulate(erosion->GetParticles().Live().begin(), erosion->GetParticles().Live().end(), 0,
                              [](int32_t sum, const MQErosionParticle& p) {
                                  return sum + (p.style > 170 ? 13 : p.style < 86 ? 1 : 5);
                              }))
        << "nothing drawn elsewhere";
    // With seed 11, the 17 random styles cover all three bands.
    EXPECT_EQ(sizes.size(), 3u) << "the random styles gave every stamp";
}

} // namespace
} // namespace playwidgets
