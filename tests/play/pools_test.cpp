// The pools under the board: the lava pool's rings, heights, shading and its blend of the scene under it;
// the fire pool's slices of heat and the flames it paints from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "entity/registry.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "game/options.h"
#include "platform/headless/memory_screen.h"
#include "play/fire_pool.h"
#include "play/lava_pool.h"
#include "play/noise.h"
#include "render/image_writers.h"
#include "support/entity_fixture.h"

namespace {

// SetUp saves the options, sets detail 1, creates the screen, registers both pool prototypes and
// installs an in-memory file manager. TearDown clears the registry and restores the saved options.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = MQGetOptions();
        MQGetOptions().SetDetail(1);
        VXScreenSettings settings;
        ASSERT_TRUE(screen.Create(&settings, "pools"));
        registry.RegisterPrototype(&lavaPrototype, "MQLavaPool");
        registry.RegisterPrototype(&firePrototype, "MQFirePool");
        auto manager = std::make_unique<MemoryFileManager>();
        // The raw pointer is kept after ownership moves to the file system, so tests can add files
        // later.
        files = manager.get();
        fileSystem.AddManager(std::move(manager), "");
    }
    void TearDown() override {
        registry.Clear();
        MQGetOptions() = saved;
    }

    template <typename T>
    std::unique_ptr<T> Make(const std::string& className, int32_t width, int32_t height) {
        // The type name includes the size, for example MQLavaPool32x16. Each size is defined once
        // and reused by later calls.
        const std::string typeName = className + std::to_string(width) + "x" + std::to_string(height);
        if (registry.FindType(className, typeName) == nullptr) {
            VXEntityDefinition definition =
                DefinitionOf("class " + className + "\ntype " + typeName + "\nWidth " +
                             std::to_string(width) + "\nHeight " + std::to_string(height) + "\n");
            EXPECT_NE(registry.DefineType(definition, false), nullptr);
        }
        auto pool = VXEntityCast<T>(registry.CreateEntity(className, typeName, VXClassCode("GUIE")));
        EXPECT_NE(pool, nullptr);
        return pool;
    }

    uint16_t& Pixel(int32_t px, int32_t py) {
        // The surface is row-major with 640 pixels per row; the reference lets tests write pixels
        // too.
        return screen.GetSurfacePixels()[static_cast<size_t>(py) * 640 + static_cast<size_t>(px)];
    }
    void Fill(uint16_t value) {
        for (int32_t py = 0; py < 480; ++py)
            for (int32_t px = 0; px < 640; ++px) Pixel(px, py) = value;
        // The dirty region is cleared after filling, so only the pool's own drawing is marked.
        screen.ClearDirtyRegion();
    }

    MQOptions saved;
    VXMemoryScreen2D screen;
    VXEntityTypeRegistry registry;
    VXFileSystem fileSystem;
    MemoryFileManager* files = nullptr;
    VXScopedGlobal<VXScreen2D> screenInstalled{&screen};
    VXScopedGlobal<VXEntityTypeRegistry> registryInstalled{&registry};
    VXScopedFileSystem fileSystemInstalled{&fileSystem};
    VXPrototypeOf<MQEntityLavaPoolType> lavaPrototype;
    VXPrototypeOf<MQEntityFirePoolType> firePrototype;
};

// ---- lava pool ----

class LavaPoolTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        lava = Make<MQEntityLavaPool>("MQLavaPool", 32, 16);
        ASSERT_NE(lava, nullptr);
        lava->SetVisible(true);
    }
    MQEntityLavaPoolType& Type() { return *lava->GetLavaType(); }
    float Height(int32_t col, int32_t row) { return Type().At(col, row).height; }
    // A ring of one point, ready to move.
    MQRipplePoint& Plant(MQRipplePoint point, float delayMs = 0.0f) {
        // The limits 31 and 15 are the 32x16 pool's width and height minus one.
        lava->GetRings().push_back({31.0f, 15.0f, delayMs, {point}});
        return lava->GetRings().back().points.front();
    }

    std::unique_ptr<MQEntityLavaPool> lava;
};

TEST_F(LavaPoolTest, DisturbancesSpreadAsManyPointsAsTheDetailAsksAndNoneAtLow) {
    struct Case {
        int32_t detail;
        size_t half, full;
    };
    // Detail 0 makes no rings. Detail 1 makes 100 points for a half ring and 150 for a full one,
    // and detail 2 doubles both.
    for (const Case c : {Case{0, 0, 0}, Case{1, 100, 150}, Case{2, 200, 300}}) {
        SCOPED_TRACE(c.detail);
        MQGetOptions().SetDetail(c.detail);
        lava->GetRings().clear();
        lava->DisturbHalf(20.0f, 4.0f, 50.0f, 0.0f);
        lava->DisturbRing(10.0f, 8.0f, 30.0f, 40.0f);
        if (c.half == 0) {
            EXPECT_TRUE(lava->GetRings().empty());
            continue;
        }
        ASSERT_EQ(lava->GetRings().size(), 2u);
        const MQRippleRing& half = lava->GetRings().front();
        const MQRippleRing& full = lava->GetRings().back();
        EXPECT_EQ(half.points.size(), c.half);
        EXPECT_EQ(full.points.size(), c.full);
        EXPECT_EQ(half.limitX, 31.0f);
        EXPECT_EQ(half.limitY, 15.0f);
        EXPECT_EQ(half.delayMs, 0.0f);
        EXPECT_EQ(full.delayMs, 40.0f);
        bool upward = false;
        for (const MQRipplePoint& p : half.points) {
            EXPECT_EQ(p.x, 20.0f);
            EXPECT_EQ(p.y, 4.0f);
            EXPECT_GE(p.dy, 0.0f) << "a half ring spreads downward";
            // The directions lie on an ellipse squashed to half height, so dy only reaches plus or
            // minus 0.5. That is why the full-ring check looks for dy below -0.49.
            EXPECT_NEAR(p.dx * p.dx + 4.0f * p.dy * p.dy, 1.0f, 1e-5f);
            EXPECT_EQ(p.speed, 0.075f);
            EXPECT_EQ(p.amplitude, 50.0f);
        }
        for (const MQRipplePoint& p : full.points) upward = upward || p.dy < -0.49f;
        EXPECT_TRUE(upward) << "a full ring spreads all round";
        // The half ring's points sweep from dx 1 round through the lower side to dx -1.
        EXPECT_EQ(half.points.front().dx, 1.0f);
        EXPECT_LT(half.points.back().dx, -0.99f);
    }
}

TEST_F(LavaPoolTest, PointsBounceOffTheRimLeaveByTheBottomAndFadeOut) {
    struct Case {
        const char* what;
        MQRipplePoint start;
        bool stays;
        float x, y, dx, dy;
    };
    // 10 ms at speed 0.1: one pixel along the direction.
    const Case cases[] = {
        {"left rim", {0.5f, 5.0f, -1.0f, 0.0f, 0.1f, 9.0f}, true, 0.5f, 5.0f, 1.0f, 0.0f},
        {"right rim", {30.5f, 5.0f, 1.0f, 0.0f, 0.1f, 9.0f}, true, 30.5f, 5.0f, -1.0f, 0.0f},
        {"top rim", {8.0f, 0.25f, 0.0f, -0.5f, 0.1f, 9.0f}, true, 8.0f, 0.25f, 0.0f, 0.5f},
        {"inside", {8.0f, 7.0f, 0.6f, 0.4f, 0.1f, 9.0f}, true, 8.6f, 7.4f, 0.6f, 0.4f},
        {"bottom", {8.0f, 14.5f, 0.0f, 1.0f, 0.1f, 9.0f}, false, 0, 0, 0, 0},
        {"faded", {8.0f, 7.0f, 0.0f, 0.0f, 0.1f, 0.1f}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lava->GetRings().clear();
        Plant(c.start);
        lava->Update(10.0f);
        if (!c.stays) {
            EXPECT_TRUE(lava->GetRings().empty()) << "a ring without points goes";
            continue;
        }
        ASSERT_EQ(lava->GetRings().size(), 1u);
        const MQRipplePoint& p = lava->GetRings().front().points.front();
        EXPECT_NEAR(p.x, c.x, 1e-4f);
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        EXPECT_EQ(p.dx, c.dx);
        EXPECT_EQ(p.dy, c.dy);
        EXPECT_NEAR(p.amplitude, 9.0f - 0.15f, 1e-4f);
    }
}

TEST_F(LavaPoolTest, APointLiftsItsNinePixelsUpTo255AndTheyRelaxBackToRest) {
    // A still point at (5.5, 6.5) lifts the 3x3 block around pixel (5, 6) by its amplitude, from
    // rest at 128 to 228.
    MQRipplePoint& still = Plant({5.5f, 6.5f, 0.0f, 0.0f, 0.0f, 100.0f});
    lava->Update(0.0f);
    for (int32_t row = 4; row <= 8; ++row)
        for (int32_t col = 3; col <= 7; ++col) {
            const bool near = std::abs(col - 5) <= 1 && std::abs(row - 6) <= 1;
            EXPECT_EQ(Height(col, row), near ? 228.0f : 128.0f) << col << "," << row;
        }
    // A second lift would give 328, which is clamped to 255.
    lava->Update(0.0f);
    EXPECT_EQ(Height(5, 6), 255.0f);
    EXPECT_EQ(Type().At(5, 6).colour, 228) << "the level top of the block keeps the colour of its height";
    still.amplitude = 0.0f; // gone on the next tick
    lava->Update(100.0f);
    EXPECT_TRUE(lava->GetRings().empty());
    // In 100 ms the height relaxes by 50, 0.5 per ms.
    EXPECT_EQ(Height(5, 6), 205.0f);
    lava->Update(1000.0f);
    EXPECT_EQ(Height(5, 6), 128.0f) << "never past rest";

    // On the rim, or still waiting, a point lifts nothing.
    Plant({1.0f, 6.5f, 0.0f, 0.0f, 0.0f, 100.0f});
    Plant({30.0f, 6.5f, 0.0f, 0.0f, 0.0f, 100.0f});
    Plant({8.5f, 6.5f, 1.0f, 0.0f, 0.1f, 100.0f}, 25.0f);
    lava->Update(10.0f);
    for (const MQLavaPixel& p : Type().GetCells()) EXPECT_EQ(p.height, 128.0f);
    EXPECT_EQ(lava->GetRings().back().delayMs, 15.0f);
    EXPECT_EQ(lava->GetRings().back().points.front().x, 8.5f);
}

// Only lifted pixels are shaded; the level around a lifted block stays at rest.
TEST_F(LavaPoolTest, SlopesFacingTheUpperLeftTakeTheBrightColours) {
    // The 3x3 block at 200 sits 72 above the rest level around it.
    for (int32_t row = 7; row <= 9; ++row)
        for (int32_t col = 7; col <= 9; ++col) Type().At(col, row).height = 200.0f;
    lava->Update(0.0f);
    struct Case {
        int32_t col, row;
        uint8_t colour, tint;
        int16_t dx, dy;
    };
    // A slope of 72 either way: acos(-/+0.707) of pi times 255, tint 72 / 360 x 128 + 128.
    // The corners see 72 on both axes.
    for (const Case c : {Case{7, 8, 191, 153, 4, 0}, Case{9, 8, 63, 153, -4, 0}, Case{8, 7, 191, 153, 0, 4},
                         Case{8, 9, 63, 153, 0, -4}, Case{7, 7, 253, 164, 4, 4}, Case{9, 9, 1, 164, -4, -4},
                         Case{8, 8, 200, 128, 0, 0}, Case{6, 8, 128, 128, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        const MQLavaPixel& p = Type().At(c.col, c.row);
        EXPECT_EQ(p.colour, c.colour);
        EXPECT_EQ(p.tint, c.tint);
        EXPECT_EQ(p.dx, c.dx);
        EXPECT_EQ(p.dy, c.dy);
    }
}

TEST_F(LavaPoolTest, DrawingBlendsTheSampledSceneTowardTheColourTable) {
    const VXPixelFormat& format = screen.GetPixelFormat();
    const auto base = static_cast<uint16_t>(format.Pack(80, 160, 240));
    const auto marker = static_cast<uint16_t>(format.Pack(248, 0, 0));
    lava->SetPos({100, 100});
    // Mode 0 samples a single screen pixel.
    MQGetOptions().lavaSamplingMode = 0;
    // The fallback table is grey: entry i is i, i, i.
    auto expect = [&](uint32_t r, uint32_t g, uint32_t b, int32_t colour, int32_t tint) {
        // Each channel moves toward the table colour by (colour - s) * weight / 256, truncated
        // toward zero. For red 80 at rest, weight 127 gives 80 + 6096 / 256 = 103.
        const int32_t weight = 255 - tint;
        auto blend = [&](uint32_t s) {
            return static_cast<uint32_t>(static_cast<int32_t>(s) +
                                         (colour - static_cast<int32_t>(s)) * weight / 256);
        };
        return static_cast<uint16_t>(format.Pack(blend(r), blend(g), blend(b)));
    };
    struct Case {
        const char* what;
        uint8_t colour, tint;
        int16_t dx, dy;
        int32_t shimmer;
        uint16_t drawn;
    };
    // The marker sits at (105, 103): five pixels right of and three below the pool pixel drawn.
    const Case cases[] = {
        {"at rest", 128, 128, 0, 0, 0, expect(80, 160, 240, 128, 128)},
        {"lit slope", 230, 150, 0, 0, 0, expect(80, 160, 240, 230, 150)},
        {"black", 128, 0, 0, 0, 0, 0},
        {"bent by the slope", 128, 255, 5, 3, 0, marker},
        {"shimmering", 128, 200, 2, 3, 3, expect(248, 0, 0, 128, 200)},
        {"off the screen", 100, 128, 0, 500, 0, expect(50, 50, 50, 100, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(base);
        Pixel(105, 103) = marker;
        // Only cell (0, 0) changes. The fields are dx, dy, colour, height, tint and shimmer.
        Type().At(0, 0) = {c.dx, c.dy, c.colour, 128.0f, c.tint, c.shimmer};
        lava->Draw();
        EXPECT_EQ(Pixel(100, 100), c.drawn);
        EXPECT_EQ(Pixel(101, 100), expect(80, 160, 240, 128, 128)) << "the others at rest";
        EXPECT_EQ(Pixel(99, 100), base) << "nothing outside the pool";
    }
}

TEST_F(LavaPoolTest, SamplingModesAverageWiderAroundThePoint) {
    lava->SetPos({100, 100});
    struct Case {
        int32_t mode;
        int16_t dx, dy;
        uint32_t red; // of a lone white pixel at (110, 110), as the pool shows it
    };
    // Mode 1 averages the 2x2 block right of and below the sample point, and mode 2 the 3x3 block
    // centred on it. For example, mode 1 at offset 9 covers 109 to 110 and takes a quarter of the
    // white pixel.
    for (const Case c : {Case{0, 10, 10, 248}, Case{0, 9, 10, 0}, Case{1, 9, 9, 248 / 4}, Case{1, 11, 10, 0},
                         Case{2, 11, 11, 248 / 9}, Case{2, 12, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.dx << "," << c.dy);
        MQGetOptions().lavaSamplingMode = c.mode;
        Fill(0);
        Pixel(110, 110) = 0x7FFF;
        Type().At(0, 0) = {c.dx, c.dy, 0, 128.0f, 255, 0};
        lava->Draw();
        // The 5-bit channel keeps only multiples of 8, so 62 reads back as 56 and 27 as 24.
        EXPECT_EQ(screen.GetPixelFormat().Red(Pixel(100, 100)), c.red & ~7u);
    }
}

// A calm surface is not relaxed or shaded again; that must look the same as doing it. A block lifted and
// shaded relaxes to rest with every pixel as a new pool's, stays so, and a ring arriving later still lifts.
TEST_F(LavaPoolTest, ACalmSurfaceStaysAtRestUntilARingArrives) {
    MQGetOptions().SetDetail(0); // no shimmer, so whole pixels compare
    auto atRest = [&] {
        for (const MQLavaPixel& p : Type().GetCells())
            if (p.height != 128.0f || p.colour != 128 || p.tint != 128 || p.dx != 0 || p.dy != 0)
                return false;
        return true;
    };
    // A 6x6 block is set to 240, 112 above rest.
    for (int32_t row = 4; row <= 9; ++row)
        for (int32_t col = 4; col <= 9; ++col) Type().At(col, row).height = 240.0f;
    lava->Update(0.0f);
    EXPECT_FALSE(atRest());
    // At 0.5 per ms, 112 takes 224 ms to relax, so 1000 ms brings the surface fully to rest.
    lava->Update(1000.0f);
    EXPECT_TRUE(atRest()) << "relaxed and shaded back";
    for (int32_t tick = 0; tick < 3; ++tick) lava->Update(10.0f);
    EXPECT_TRUE(atRest());
    // A ring still waiting makes the pool relax and shade again: the same surface.
    Plant({8.5f, 6.5f, 0.0f, 0.0f, 0.0f, 100.0f}, 5.0f);
    // The first 10 ms tick is used up by the 5 ms delay, and the point lifts nothing yet. On the
    // next tick its amplitude of 100 lifts the block to 228.
    lava->Update(10.0f);
    EXPECT_TRUE(atRest());
    lava->Update(10.0f);
    EXPECT_GT(Height(8, 6), 220.0f) << "the ring lifts once it moves";
    // The shading of the lifted block shows after the following Update.
    lava->Update(0.0f);
    EXPECT_NE(Type().At(7, 6).tint, 128) << "and the lifted block is shaded";
}

// Drawing averages each sampled screen row once; every pool pixel must still see exactly the block around
// its own sample point, clipped at the screen's edges, and 50, 50, 50 off the screen. Checked against the
// block summed pixel by pixel, with the pool across each corner of the screen.
TEST_F(LavaPoolTest, EveryPixelSeesTheAverageOfItsOwnBlockUpToTheScreensEdges) {
    const VXPixelFormat& format = screen.GetPixelFormat();
    // A small linear congruential generator gives a repeatable scene without touching the game's
    // random source.
    uint32_t state = 12345;
    auto next = [&](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 8) % n);
    };
    std::vector<uint16_t> scene(640 * 480);
    // Values stay below 0x8000, so each fits the 15-bit pixel format.
    for (uint16_t& pixel : scene) pixel = static_cast<uint16_t>(next(0x8000));
    auto at = [&](int32_t px, int32_t py) { return scene[static_cast<size_t>(py * 640 + px)]; };
    // This is the reference: off the screen it gives 50, 50, 50. Otherwise it averages the mode's
    // block, clipped to the screen, dividing by the number of pixels actually inside.
    auto average = [&](int32_t mode, int32_t sx, int32_t sy) {
        std::array<uint32_t, 3> sum{50, 50, 50};
        if (sx < 0 || sy < 0 || sx >= 640 || sy >= 480) return sum;
        // The block spans 0 to 0 for mode 0, 0 to 1 for mode 1 and -1 to 1 for mode 2, on each
        // axis.
        const int32_t from = mode == 2 ? -1 : 0, to = mode == 0 ? 0 : 1;
        sum = {0, 0, 0};
        uint32_t count = 0;
        for (int32_t py = std::max(sy + from, 0); py <= std::min(sy + to, 479); ++py)
            for (int32_t px = std::max(sx + from, 0); px <= std::min(sx + to, 639); ++px, ++count) {
                sum[0] += format.Red(at(px, py));
                sum[1] += format.Green(at(px, py));
                sum[2] += format.Blue(at(px, py));
            }
        for (uint32_t& channel : sum) channel /= count;
        return sum;
    };
    const auto& colours = Type().GetColours();
    for (const int32_t mode : {0, 1, 2}) {
        MQGetOptions().lavaSamplingMode = mode;
        for (const VXPoint corner :
             {VXPoint{-4, -3}, VXPoint{612, -3}, VXPoint{-4, 468}, VXPoint{612, 468}}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << corner.x << "," << corner.y);
            std::copy(scene.begin(), scene.end(), screen.GetSurfacePixels());
            lava->SetPos(corner);
            // Random dx and dy between -4 and 4 and a shimmer of 0 to 3 push samples across the
            // screen edges.
            for (MQLavaPixel& p : Type().GetCells())
                p = {static_cast<int16_t>(next(9) - 4), static_cast<int16_t>(next(9) - 4),
                     static_cast<uint8_t>(next(256)),   128.0f,
                     static_cast<uint8_t>(next(256)),   next(4)};
            lava->Draw();
            for (int32_t row = 0; row < 16; ++row)
                for (int32_t col = 0; col < 32; ++col) {
                    const MQLavaPixel& p = Type().At(col, row);
                    // The sample point is the screen pixel plus dx and shimmer across, and plus dy
                    // down.
                    const auto s = average(mode, corner.x + col + p.dx + p.shimmer, corner.y + row + p.dy);
                    const VXBitmapPaletteEntry& c = colours[p.colour];
                    const int32_t weight = 255 - p.tint;
                    auto toward = [&](uint32_t sample, uint32_t colour) {
                        const auto v = static_cast<int32_t>(sample);
                        return static_cast<uint32_t>(v + (static_cast<int32_t>(colour) - v) * weight / 256);
                    };
                    // A tint of 0 always draws black.
                    const uint32_t drawn =
                        p.tint == 0
                            ? 0
                            : format.Pack(toward(s[0], c.red), toward(s[1], c.green), toward(s[2], c.blue));
                    // The pool's own bitmap is checked, not the screen, reading each pixel as two
                    // little-endian bytes.
                    const uint8_t* out = Type().GetBitmap().Row(static_cast<uint32_t>(row)) + 2 * col;
                    ASSERT_EQ(static_cast<uint32_t>(out[0] | (out[1] << 8)), drawn) << col << "," << row;
                }
        }
    }
}

// ---- fire pool ----

class FirePoolTest : public PoolTest {
protected:
    std::unique_ptr<MQEntityFirePool> Shown(int32_t width, int32_t height) {
        auto fire = Make<MQEntityFirePool>("MQFirePool", width, height);
        if (fire != nullptr) fire->SetVisible(true);
        return fire;
    }
    // Reads the pool's bitmap, two little-endian bytes per pixel.
    static uint16_t Painted(MQEntityFirePool& fire, int32_t col, int32_t row) {
        const uint8_t* at = fire.GetFireType()->GetBitmap().Row(static_cast<uint32_t>(row)) + 2 * col;
        return static_cast<uint16_t>(at[0] | (at[1] << 8));
    }
};

TEST_F(FirePoolTest, TheFirstUpdatePaintsAtOnceAndThenEveryThirdWhileShown) {
    MQGetOptions().SetDetail(2);
    auto fire = Shown(16, 80);
    ASSERT_NE(fire, nullptr);
    VXBitmap& bitmap = fire->GetFireType()->GetBitmap();
    const int32_t expectedPhases[] = {1, 2, 3, 1, 2, 3, 1};
    for (int32_t update = 0; update < 7; ++update) {
        SCOPED_TRACE(update);
        // The byte is rewritten before each update, so a 0 afterwards means that update painted.
        bitmap.Row(0)[0] = 0xAB; // painting clears the top rows
        fire->Update(30.0f);
        EXPECT_EQ(bitmap.Row(0)[0] == 0, update % 3 == 0);
        EXPECT_EQ(fire->GetPhase(), expectedPhases[update]);
        // Time advances 0.01 per update, whatever the elapsed milliseconds.
        EXPECT_FLOAT_EQ(fire->GetTime(), 0.01f * static_cast<float>(update + 1));
        if (update == 0) {
            // The heat is 3 octaves of noise at 0.02841 per column and 0.106818 per row, with the
            // time as z, scaled by 196 and offset by 128.
            EXPECT_FLOAT_EQ(fire->GetFireType()->At(3, 22).heat,
                            MQFractalNoise(3 * 0.02841f, 22 * 0.106818f, 0.0f, 3) * 196.0f + 128.0f);
            EXPECT_FLOAT_EQ(fire->GetFireType()->At(5, 79).heat,
                            MQFractalNoise(5 * 0.02841f, 79 * 0.106818f, 0.0f, 3) * 196.0f + 128.0f);
        }
    }
    // While hidden, neither the time nor the phase advances.
    fire->SetVisible(false);
    fire->Update(30.0f);
    EXPECT_FLOAT_EQ(fire->GetTime(), 0.07f) << "hidden, it rests";
    EXPECT_EQ(fire->GetPhase(), 1);
}

// Each cell of row 20 and below paints heat / 32 pixels of its colour straight above it, a lower cell
// over a higher one; 240 and more paints nothing.
TEST_F(FirePoolTest, EveryCellThrowsAStreakAsLongAsItsHeatOver32) {
    MQGetOptions().SetDetail(1);
    auto fire = Shown(24, 40);
    ASSERT_NE(fire, nullptr);
    fire->Update(10.0f);
    MQEntityFirePoolType& type = *fire->GetFireType();
    const std::array<uint16_t, 256> colours = type.ScreenColours(screen.GetPixelFormat());
    int32_t painted = 0;
    for (int32_t col = 0; col < 24; ++col) {
        for (int32_t row = 0; row < 40; ++row) {
            uint16_t expected = 0;
            // Heat below 240 gives at most 7 rows, so only the 7 cells below can reach a pixel.
            // Cells lower down are checked later and win, and negative heat is skipped.
            for (int32_t cell = std::max(row + 1, 20); cell <= std::min(row + 7, 39); ++cell) {
                const auto v = static_cast<int32_t>(type.At(col, cell).heat);
                if (v >= 0 && v < 240 && cell - v / 32 <= row) expected = colours[static_cast<size_t>(v)];
            }
            EXPECT_EQ(Painted(*fire, col, row), expected) << col << "," << row;
            painted += expected != 0 ? 1 : 0;
        }
    }
    // Over 240 painted pixels means more than 10 per column on average.
    EXPECT_GT(painted, 24 * 10) << "a sheet of flames";
}

TEST_F(FirePoolTest, APoolOfTwentyRowsOrFewerShowsNothing) {
    for (const int32_t rows : {20, 21}) {
        SCOPED_TRACE(rows);
        auto fire = Shown(32, rows);
        ASSERT_NE(fire, nullptr);
        fire->SetPos({200, 200});
        fire->Update(10.0f);
        Fill(0x1234);
        fire->Draw();
        int32_t changed = 0;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < 32; ++col) changed += Pixel(200 + col, 200 + row) != 0x1234 ? 1 : 0;
        // Twenty rows draw nothing, and a twenty-first row makes the pool draw.
        EXPECT_EQ(changed == 0, rows == 20);
    }
}

TEST_F(FirePoolTest, ColoursComeFromThePaletteOrARedRampWithoutIt) {
    auto fallback = Make<MQEntityFirePool>("MQFirePool", 8, 8);
    ASSERT_NE(fallback, nullptr);
    for (int32_t i : {0, 101, 255}) {
        const VXBitmapPaletteEntry& c = fallback->GetFireType()->GetColours()[static_cast<size_t>(i)];
        // With no palette file, entry i is red 128 + i / 2, for example 101 gives 178.
        EXPECT_EQ(c.red, 128 + i / 2);
        EXPECT_EQ(c.green, 0);
        EXPECT_EQ(c.blue, 0);
        EXPECT_EQ(c.alpha, 255);
    }
    VXBitmapPaletteEntry entries[256];
    for (uint32_t i = 0; i < 256; ++i)
        entries[i] = {static_cast<uint8_t>(i), 7, static_cast<uint8_t>(255 - i), 0};
    VXBuffer palette;
    ASSERT_TRUE(VXWritePalette(palette, entries, 256));
    files->Put("Resources\\Images\\lava2.pal", palette);
    // Entry 40 was written as red 40, blue 215 and alpha 0. It is read back with red and blue
    // exchanged and alpha 255.
    auto fire = Make<MQEntityFirePool>("MQFirePool", 9, 9);
    ASSERT_NE(fire, nullptr);
    const VXBitmapPaletteEntry& c = fire->GetFireType()->GetColours()[40];
    EXPECT_EQ(c.blue, 40);
    EXPECT_EQ(c.green, 7);
    EXPECT_EQ(c.red, 215);
    EXPECT_EQ(c.alpha, 255);
}

} // namespace
