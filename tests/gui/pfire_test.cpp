// The flame widget: its palette, how its particles move and bounce, the heat their trails leave and how it
// rises and cools, the burning edge and burn image, and how the heat is painted onto the screen.
#include "gui/pfire.h"

#include <cmath>
#include <set>
#include <utility>

#include "base/random.h"
#include "support/gui_text_fixture.h"

namespace {

// No random effect in practice, so the particles do only what a test sets up.
constexpr const char* kQuiet = "RandEffectChance 1000000000\n";

// The fixture registers the fire prototype and seeds the shared random generator, so every test
// begins from the same random sequence.
class FireTest : public GuiWorld {
protected:
    void SetUp() override {
        GuiWorld::SetUp();
        registry.RegisterPrototype(&firePrototype, "PFire");
        VXGetRandom().Seed(1234);
    }

    // A fire of a fresh type made of the keys.
    std::unique_ptr<VXEntity2DGUIPFire> MakeFire(const std::string& keys) {
        // Each call defines a fresh type (Fire1, Fire2, …), so one test can make several fires
        // with different keys.
        const std::string name = "Fire" + std::to_string(++defined);
        // A rejected definition gives null, which callers catch with ASSERT_NE.
        if (Define("class PFire\ntype " + name + "\n" + keys) == nullptr) return nullptr;
        return Create<VXEntity2DGUIPFire>("PFire", name, "GUIE");
    }

    // The first fire, over seeds from 1 on, for which accept holds after its first update.
    template <typename Accept>
    std::unique_ptr<VXEntity2DGUIPFire> FireWhere(const std::string& keys, Accept accept,
                                                  bool update = false) {
        // Tries seeds 1 to 199, reseeding before each fire is made so that its random set-up comes
        // from that seed. It gives null if no seed passes or if the keys cannot be defined.
        for (uint32_t seed = 1; seed < 200; ++seed) {
            VXGetRandom().Seed(seed);
            auto fire = MakeFire(keys);
            if (fire == nullptr) return nullptr;
            // Only fires whose deciding property is settled on the first update need this update
            // before accept is tested.
            if (update) fire->Update(16.0f);
            if (accept(*fire)) return fire;
        }
        return nullptr;
    }

    // Covers the whole 640 x 480 screen of 16-bit pixels with one value, so any pixel the fire
    // leaves alone can be compared against it.
    void Fill(uint16_t pixel) {
        uint16_t* pixels = screen.GetSurfacePixels();
        std::fill(pixels, pixels + 640 * 480, pixel);
    }

    VXPrototypeOf<VXEntity2DGUIPFireType> firePrototype;
    int32_t defined = 0;
};

TEST_F(FireTest, PaletteFollowsTheSchemeAndTurnsWhiteAtTheTop) {
    struct Case {
        int32_t scheme, index;
        uint8_t r, g, b;
    };
    // Each case is a scheme, a palette index and the expected colour. For example, scheme 0 gives
    // (200, 100, 0) at index 100 and pure white at 255.
    const Case cases[] = {
        {0, 0, 0, 0, 0},         {0, 100, 200, 100, 0}, {0, 200, 255, 200, 0},   {0, 224, 255, 224, 7},
        {0, 255, 255, 255, 255}, {1, 64, 0, 64, 128},   {1, 200, 0, 200, 255},   {2, 60, 30, 30, 60},
        {2, 150, 86, 86, 150},   {3, 41, 10, 41, 10},   {3, 130, 34, 130, 34},   {4, 50, 100, 25, 25},
        {4, 200, 255, 136, 136}, {7, 127, 254, 127, 0}, {3, 255, 255, 255, 255}, {1, 240, 135, 247, 255},
    };
    for (const Case& c : cases) {
        // A fresh fire is made for each case because the palette comes from the ColorScheme key.
        auto fire = MakeFire("Width 16\nHeight 8\nColorScheme " + std::to_string(c.scheme) + "\n");
        ASSERT_NE(fire, nullptr);
        const VXBitmapPaletteEntry& e = fire->GetPalette()[static_cast<size_t>(c.index)];
        SCOPED_TRACE("scheme " + std::to_string(c.scheme) + " entry " + std::to_string(c.index));
        EXPECT_EQ(e.red, c.r);
        EXPECT_EQ(e.green, c.g);
        EXPECT_EQ(e.blue, c.b);
        EXPECT_EQ(e.alpha, 255);
    }
}

TEST_F(FireTest, FixedGravityPullsDownForEver) {
    // FireWhere finds a seed that switches gravity on, and GravTime 0 keeps its direction fixed
    // for the whole run.
    auto fire =
        FireWhere("Width 40\nHeight 200\nNumParticles 1\nGravTime 0\nGravity 0.25\n" + std::string(kQuiet),
                  [](VXEntity2DGUIPFire& f) { return f.IsGravityOn(); });
    ASSERT_NE(fire, nullptr);
    VXFireParticle& p = fire->GetParticles()[0];
    // Resetting the particle leaves only its position and gravity to drive it.
    p = VXFireParticle{};
    p.x = 20.0f;
    p.y = 6.0f;
    for (int32_t tick = 1; tick <= 25; ++tick) {
        ASSERT_TRUE(fire->Update(100.0f));
        EXPECT_EQ(fire->GetGravityX(), 0.0f);
        EXPECT_EQ(fire->GetGravityY(), 0.25f);
        EXPECT_FALSE(fire->IsInverted());
        // Each update adds 0.25 to vy and then moves by it, so after tick n vy is 0.25n and y is 6
        // + 0.25·n(n+1)/2. For example, tick 4 gives vy 1 and y 8.5.
        EXPECT_FLOAT_EQ(p.vy, 0.25f * static_cast<float>(tick));
        EXPECT_FLOAT_EQ(p.y, 6.0f + 0.25f * static_cast<float>(tick * (tick + 1) / 2));
        EXPECT_EQ(p.x, 20.0f);
    }
}

TEST_F(FireTest, TimedGravityTurnsAmongFourDirectionsAndInvertsOnlyUpwards) {
    // Unlike FireWhere, this fire keeps the fixture's seed of 1234, which fixes the directions
    // that get drawn.
    auto fire = MakeFire("Width 40\nHeight 40\nGravTime 1000\nGravity 0.5\n" + std::string(kQuiet));
    ASSERT_NE(fire, nullptr);
    std::set<std::pair<float, float>> seen;
    int32_t turns = 0;
    std::pair<float, float> last{0.0f, 0.0f};
    // The run is 400 updates of 250 ms, or 100 s, against a GravTime of 1000 ms. At most one turn
    // per four updates allows at most 100 turns.
    for (int32_t tick = 0; tick < 400; ++tick) {
        fire->Update(250.0f);
        const std::pair<float, float> now{fire->GetGravityX(), fire->GetGravityY()};
        seen.insert(now);
        // Inverted must be true exactly when gravity points up, that is, when its y is negative.
        EXPECT_EQ(fire->IsInverted(), now.second < 0.0f);
        // A turn is drawn every fourth update at most, even when it draws the same direction again.
        if (now != last) ++turns;
        last = now;
    }
    const std::set<std::pair<float, float>> four{{0.0f, 0.5f}, {-0.5f, 0.0f}, {0.0f, -0.5f}, {0.5f, 0.0f}};
    // The test requires that all four axis directions of strength 0.5 appear and that no other
    // direction does.
    EXPECT_EQ(seen, four);
    EXPECT_LE(turns, 100);
}

// A particle crossing a margin is put back inside, its speed across the edge reversed and reduced, and is
// kicked along the edge by at most KickStrength.
TEST_F(FireTest, ParticlesBounceOffEveryMargin) {
    struct Case {
        const char* edge;
        float x, y, vx, vy;
        float wantX, wantY, wantAcross; // the velocity across the edge after the bounce
        bool acrossIsX;
    };
    // A bounce multiplies the speed across the edge by −0.95. For example, −1 becomes 0.95 and 2
    // becomes −1.9.
    const Case cases[] = {
        {"left", 4.0f, 20.0f, -1.0f, 0.0f, 5.0f, 20.0f, 0.95f, true},
        {"right", 34.0f, 20.0f, 1.0f, 0.0f, 34.0f, 20.0f, -0.95f, true},
        {"top", 20.0f, 5.0f, 0.0f, -1.0f, 20.0f, 5.0f, 0.95f, false},
        {"bottom", 20.0f, 26.0f, 0.0f, 2.0f, 20.0f, 26.0f, -1.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        auto fire =
            MakeFire("Width 40\nHeight 30\nNumParticles 1\nGravTime 0\nGravity 0\nKickStrength 0.5\n" +
                     std::string(kQuiet));
        ASSERT_NE(fire, nullptr);
        VXFireParticle& p = fire->GetParticles()[0];
        p.x = c.x;
        p.y = c.y;
        p.vx = c.vx;
        p.vy = c.vy;
        fire->Update(16.0f);
        EXPECT_FLOAT_EQ(p.x, c.wantX);
        EXPECT_FLOAT_EQ(p.y, c.wantY);
        EXPECT_FLOAT_EQ(c.acrossIsX ? p.vx : p.vy, c.wantAcross);
        const float along = c.acrossIsX ? p.vy : p.vx;
        // Along the edge the speed started at 0, so whatever it has now came from the kick, which
        // KickStrength 0.5 bounds.
        EXPECT_LE(std::fabs(along), 0.5f);
    }
}

TEST_F(FireTest, FollowersTurnTowardTheirLeaderKeepingTheirSpeed) {
    auto fire =
        FireWhere("Width 60\nHeight 40\nNumParticles 2\nGravTime 0\nGravity 0\n" + std::string(kQuiet),
                  [](VXEntity2DGUIPFire& f) { return f.IsFollowingLeader(); });
    ASSERT_NE(fire, nullptr);
    VXFireParticle& leader = fire->GetParticles()[0];
    VXFireParticle& follower = fire->GetParticles()[1];
    leader = VXFireParticle{};
    leader.x = 40.0f;
    leader.y = 20.0f;
    follower = VXFireParticle{};
    follower.x = 10.0f;
    follower.y = 20.0f;
    // Heading straight down is an angle of π/2; the leader lies at angle 0 from the follower.
    follower.vy = 2.0f; // heading down, the leader straight to the right
    fire->Update(16.0f);
    EXPECT_EQ(follower.mode & VXFireParticle::kModeSteering, VXFireParticle::kModeSteering);
    EXPECT_FLOAT_EQ(follower.targetX, 40.0f);
    EXPECT_FLOAT_EQ(follower.targetY, 20.0f);
    EXPECT_NEAR(std::hypot(follower.vx, follower.vy), 2.0f, 1e-5f);
    const float heading = std::atan2(follower.vy, follower.vx);
    // Turning 5 % of the quarter turn toward the leader leaves a heading of π/2 × 0.95 ≈ 1.4923,
    // and the speed stays at 2.
    EXPECT_NEAR(heading, 1.5707963f * 0.95f, 1e-5f); // 5 % of the quarter turn
    // The leader itself never steers.
    EXPECT_EQ(leader.mode & VXFireParticle::kModeSteering, 0);
}

// One particle drawn along a row (centre 200, the rows beside it 100), then one propagation step: the
// heat moves one row ahead, spread over its neighbours and less the fade. Inverted gravity makes it fall.
TEST_F(FireTest, TrailHeatRisesOrFallsOneRowAndCools) {
    struct Case {
        bool inverted;
        int32_t hottest, warm, cooler, cold;
    };
    // Upright, the heat moves up from row 21, so the hottest row is 20. Inverted mirrors this, so
    // the hottest row is 22 and the coolest 20.
    const Case cases[] = {{false, 20, 19, 21, 22}, {true, 22, 23, 21, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverted ? "inverted" : "upright");
        const std::string keys = "Width 40\nHeight 40\nNumParticles 1\nGravity 0\nBurnFade 6\n" +
                                 std::string(c.inverted ? "GravTime 100000\n" : "GravTime 0\n") + kQuiet;
        auto fire = FireWhere(
            keys, [&c](VXEntity2DGUIPFire& f) { return f.IsInverted() == c.inverted; }, true);
        ASSERT_NE(fire, nullptr);
        // Clearing the map removes heat left by FireWhere's update, so only this particle's trail
        // counts.
        std::fill(fire->GetHeatMap().pixels.begin(), fire->GetHeatMap().pixels.end(), uint8_t{0});
        VXFireParticle& p = fire->GetParticles()[0];
        p.x = 10.0f;
        p.y = 21.0f;
        p.vx = 10.0f;
        p.vy = 0.0f;
        p.heat = 200;
        fire->SetPos({30, 40});
        screen.ClearDirtyRegion();
        fire->Update(16.0f);
        // The region marked dirty is the fire's 40 x 40 rectangle at (30, 40).
        EXPECT_EQ(DirtyBounds(), (VXRect{30, 70, 40, 80}));
        ASSERT_TRUE(fire->Draw());
        const VXHeatMap& heat = fire->GetHeatMap();
        // Columns 12 to 18 lie well inside the trail, so their neighbours carry equal heat. Each
        // value is therefore four cells of the rows behind it, less BurnFade, over 4. For example,
        // the hottest is (600 + 100 − 6) / 4 = 173.
        for (int32_t x = 12; x <= 18; ++x) {
            SCOPED_TRACE("column " + std::to_string(x));
            EXPECT_EQ(heat.At(x, c.hottest), (3 * 200 + 100 - 6) / 4);
            EXPECT_EQ(heat.At(x, c.warm), (3 * 100 + 200 - 6) / 4);
            EXPECT_EQ(heat.At(x, c.cooler), (3 * 100 - 6) / 4);
            EXPECT_EQ(heat.At(x, c.cold), 0);
        }
        EXPECT_EQ(heat.At(25, c.hottest), 0); // beyond the trail's end
    }
}

TEST_F(FireTest, BurningEdgeStaysWithinItsHalvedLimitAndFeedsFlames) {
    struct Case {
        int32_t flameHalf, most;
        bool flames;
    };
    // As FlameHalf grows, the burning edge's limit shrinks: 254, then 63, then 0. With 0 nothing
    // burns, so no flames can rise.
    const Case cases[] = {{0, 254, true}, {2, 63, true}, {8, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("FlameHalf " + std::to_string(c.flameHalf));
        auto fire = MakeFire("Width 48\nHeight 40\nGravTime 0\nBurnEdges 1\nFlameHalf " +
                             std::to_string(c.flameHalf) + "\n" + kQuiet);
        ASSERT_NE(fire, nullptr);
        int32_t hottest = 0, risen = 0;
        for (int32_t frame = 0; frame < 30; ++frame) {
            fire->Update(16.0f);
            ASSERT_TRUE(fire->Draw());
            // Row 38, columns 4 to 43, is where the burning edge is measured on this 48 x 40 fire.
            // The hottest value is kept over all 30 frames.
            for (int32_t x = 4; x <= 43; ++x)
                hottest = std::max<int32_t>(hottest, fire->GetHeatMap().At(x, 38));
        }
        EXPECT_LE(hottest, c.most);
        for (int32_t x = 0; x < 48; ++x) risen += fire->GetHeatMap().At(x, 30);
        EXPECT_EQ(risen > 0, c.flames);
        // A limit that can be reached must also be exceeded by half, and only then must heat rise
        // as far as row 30.
        EXPECT_EQ(hottest > c.most / 2, c.flames);
    }
}

TEST_F(FireTest, BurnImageBurnsOnlyItsHotPixels) {
    // The burn image is 16 x 16 with value 5, except for a block of 250 in rows 10 to 13, columns
    // 8 to 15.
    VXBitmap picture = AlphaMap(16, 16, 5);
    for (uint32_t y = 10; y <= 13; ++y)
        for (uint32_t x = 8; x < 16; ++x) picture.Row(y)[x] = 250;
    PutBitmap("burn.bmp", picture);
    auto fire = MakeFire("Width 40\nHeight 40\nGravTime 0\nBurnImage burn.bmp\n" + std::string(kQuiet));
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(fire->Draw());
    const VXHeatMap& heat = fire->GetHeatMap();
    // After one Draw, the block's heat has moved up one row. Row 9 has four hot cells behind it,
    // so (1000 − 6) / 4 = 248.
    EXPECT_EQ(heat.At(12, 9), (4 * 250 - 6) / 4);
    EXPECT_EQ(heat.At(12, 12), (3 * 250 - 6) / 4); // the block's last row: nothing hot behind it
    EXPECT_EQ(heat.At(12, 13), 0);                 // its heat moved on
    // Column 5 lies outside the block and holds only the value 5.
    for (int32_t y = 0; y < 16; ++y) EXPECT_EQ(heat.At(5, y), 0) << "row " << y; // 5 is too cool to burn
}

// The heat map painted at a position, partly off the screen or not: every pixel of the fire's rectangle
// on the screen shows its heat's colour (or the blend by heat), and nothing else is touched.
TEST_F(FireTest, PaintsTheHeatClippedToTheScreen) {
    struct Case {
        int32_t x, y;
        bool transparent;
    };
    // The cases are fully on screen, cut off at the bottom right (only 40 x 20 visible), cut off
    // at the top left, and blended.
    const Case cases[] = {{100, 100, false}, {600, 460, false}, {-30, -20, false}, {100, 100, true}};
    const uint16_t background = PixelOf(40, 80, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.transparent ? " blended" : ""));
        // Reseeding makes the particles of each case start alike.
        VXGetRandom().Seed(77);
        auto fire = MakeFire("Width 80\nHeight 40\nNumParticles 30\nBurnEdges 1\nTransparent " +
                             std::to_string(c.transparent ? 1 : 0) + "\n");
        ASSERT_NE(fire, nullptr);
        fire->SetPos({c.x, c.y});
        for (int32_t frame = 0; frame < 20; ++frame) {
            // Refilling before each frame means every blended pixel mixes with the plain
            // background once, rather than with blends stacked from earlier frames.
            Fill(background);
            fire->Update(16.0f);
            ASSERT_TRUE(fire->Draw());
        }
        const VXPixelFormat& format = screen.GetPixelFormat();
        int32_t painted = 0, mismatched = 0;
        for (int32_t sy = 0; sy < 480; ++sy) {
            for (int32_t sx = 0; sx < 640; ++sx) {
                const int32_t hx = sx - c.x, hy = sy - c.y;
                uint16_t want = background;
                if (hx >= 0 && hx < 80 && hy >= 0 && hy < 40) {
                    const uint8_t h = fire->GetHeatMap().At(hx, hy);
                    const VXBitmapPaletteEntry& e = fire->GetPalette()[h];
                    const uint16_t colour = PixelOf(e.red, e.green, e.blue);
                    if (!c.transparent) {
                        want = colour;
                    } else if (h != 0 && colour != 0) {
                        // This blends on 5-bit channels by heat. For example, heat 128 with a
                        // background channel of 10 and a colour channel of 30 gives (3840 + 1280)
                        // >> 8 = 20. Heat 0 or a black colour leaves the background.
                        const auto mix = [h](uint32_t d, uint32_t s) {
                            return (s * h + d * (256u - h)) >> 8;
                        };
                        want = static_cast<uint16_t>(
                            format.Pack(mix(format.Red(background) >> 3, format.Red(colour) >> 3) << 3,
                                        mix(format.Green(background) >> 3, format.Green(colour) >> 3) << 3,
                                        mix(format.Blue(background) >> 3, format.Blue(colour) >> 3) << 3));
                    }
                    // Counting heated pixels shows that the comparison actually covered some fire.
                    if (h != 0) ++painted;
                }
                if (Pixel(sx, sy) != want) ++mismatched;
            }
        }
        EXPECT_EQ(mismatched, 0);
        EXPECT_GT(painted, 0);
    }
}

TEST_F(FireTest, FiresWithoutRoomStayInert) {
    struct Case {
        int32_t width, height;
    };
    // Zero or negative sizes, a width of 9 and a height of 5 all leave the fire without a heat
    // map.
    const Case cases[] = {{0, 0}, {0, 30}, {40, 0}, {9, 30}, {40, 5}, {-5, 30}};
    const uint16_t background = PixelOf(40, 80, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto fire = MakeFire("Width " + std::to_string(c.width) + "\nHeight " + std::to_string(c.height) +
                             "\nNumParticles 20\nBurnEdges 1\nRandEffectChance 0\n");
        ASSERT_NE(fire, nullptr);
        EXPECT_FALSE(fire->HasHeatMap());
        Fill(background);
        screen.ClearDirtyRegion();
        for (int32_t frame = 0; frame < 5; ++frame) {
            fire->Update(16.0f);
            // A fire without room still reports success, but it marks nothing dirty and paints
            // nothing.
            EXPECT_TRUE(fire->Draw());
        }
        EXPECT_EQ(screen.GetDirtyRegion().count, 0);
        EXPECT_EQ(Pixel(0, 0), background);
        EXPECT_EQ(Pixel(5, 5), background);
    }
    // The smallest fire with room does burn.
    auto smallest = MakeFire("Width 10\nHeight 6\nNumParticles 20\nBurnEdges 1\nRandEffectChance 0\n");
    ASSERT_NE(smallest, nullptr);
    ASSERT_TRUE(smallest->HasHeatMap());
    for (int32_t frame = 0; frame < 50; ++frame) {
        smallest->Update(16.0f);
        ASSERT_TRUE(smallest->Draw());
    }
}

// Every effect, every update: the particles stay inside their margins, and a seed gives the same flames.
TEST_F(FireTest, SameSeedSameFlamesWhateverTheEffects) {
    // RandEffectChance 0 draws an effect on every update. The margins checked are 5 pixels inside
    // each side of the 96 x 64 fire.
    const std::string keys = "Width 96\nHeight 64\nNumParticles 150\nGravTime 300\nRandEffectChance 0\n"
                             "BurnEdges 1\nFlameHalf 1\n";
    const auto run = [&](uint32_t seed) {
        VXGetRandom().Seed(seed);
        auto fire = MakeFire(keys);
        // EXPECT is used here because ASSERT can only return from a function returning void, and
        // this lambda returns a vector.
        EXPECT_NE(fire, nullptr);
        if (fire == nullptr) return std::vector<uint8_t>{};
        // The mouse is held at (50, 30) inside the fire for the whole run.
        VXMouse().x = 50;
        VXMouse().y = 30;
        for (int32_t frame = 0; frame < 120; ++frame) {
            fire->Update(33.0f);
            for (const VXFireParticle& p : fire->GetParticles()) {
                EXPECT_TRUE(p.x >= 5.0f && p.x < 91.0f && p.y >= 5.0f && p.y < 61.0f)
                    << "frame " << frame << ": " << p.x << "," << p.y;
            }
            fire->Draw();
        }
        // The mouse state is shared, so it is reset for the tests that follow.
        VXMouse() = VXMouseState();
        return fire->GetHeatMap().pixels;
    };
    const std::vector<uint8_t> first = run(5);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(5), first);
    // A different seed must give a different heat map.
    EXPECT_NE(run(6), first);
}

} // namespace
