/*
 * Tests the play effects system: the particles it spawns and moves, the flip animation, the glow
 * and the play texts. Recorder turns the hook callbacks into counters, so tests can count catches,
 * pool disturbances and sounds by name. Tick builds an update step with elapsed milliseconds, mode
 * and play area. Every test seeds the shared random source with the same value. Each either spawns
 * effects through the public calls or pushes particles straight into the public vectors, then runs
 * Update and checks what is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/random.h"
#include "play/play_effects.h"

namespace {

// The board's box down to the pool surface, as the play scene lays it out.
constexpr MQPlayArea kArea{0, 60, 640, 364};

// halves and rings keep only the x and y of each disturbance; the amplitude is dropped.
struct Recorder {
    int32_t caught = 0;
    std::vector<std::pair<float, float>> halves;
    std::vector<std::pair<float, float>> rings;
    std::map<std::string, int32_t> sounds;

    // The lambdas capture this, so the hooks are valid only while the Recorder lives; every test
    // keeps both in the same scope.
    MQEffectHooks Hooks() {
        MQEffectHooks hooks;
        hooks.jewelCaught = [this] { ++caught; };
        hooks.disturbHalf = [this](float x, float y, float) { halves.emplace_back(x, y); };
        hooks.disturbRing = [this](float x, float y, float) { rings.emplace_back(x, y); };
        hooks.playSound = [this](const std::string& name) { ++sounds[name]; };
        return hooks;
    }
};

// When not given, the mode is Puzzle and the area is kArea, whose floor is at y 60 + 364 = 424.
MQEffectTick Tick(float ms, MQPlayMode mode = MQPlayMode::Puzzle, MQPlayArea area = kArea) {
    MQEffectTick tick;
    tick.elapsedMs = ms;
    tick.mode = mode;
    tick.area = area;
    return tick;
}

class PlayEffectsTest : public ::testing::Test {
protected:
    // A fixed seed makes the random spreads of spawned particles repeat from run to run.
    void SetUp() override { VXGetRandom().Seed(12345); }
    MQPlayEffects effects;
    Recorder recorder;
};

// Jewels start anywhere on the board, including right of the abacus, and must come down at it.
TEST_F(PlayEffectsTest, JewelArcsToTheAbacusFromAnyCell) {
    struct Case {
        float x, y;
    };
    const Case cases[] = {{100, 380}, {300, 60},  {520, 200}, {535, 330},
                          {545, 200}, {560, 380}, {600, 100}, {541 - 11, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell at " << c.x << ", " << c.y);
        // A fresh effects object and recorder for each case makes the counts start at zero.
        MQPlayEffects local;
        Recorder rec;
        const MQEffectHooks hooks = rec.Hooks();
        local.SpawnJewel(c.x, c.y, 3);
        ASSERT_EQ(local.jewels.size(), 1u);
        // Kind 3 becomes gem value 2.
        EXPECT_EQ(local.jewels[0].gem, 2.0f);
        EXPECT_LT(local.jewels[0].vy, 0.0f) << "thrown upward";
        // last holds the jewel as it was before the tick that removed it.
        MQJewel last = local.jewels[0];
        int ticks = 0;
        // The budget of 2000 ticks is 20 seconds of flight.
        while (!local.jewels.empty() && ticks < 2000) {
            last = local.jewels[0];
            local.Update(Tick(10.0f), hooks);
            ++ticks;
        }
        ASSERT_TRUE(local.jewels.empty()) << "never caught";
        EXPECT_EQ(rec.caught, 1);
        EXPECT_EQ(rec.sounds["CatchJewel"], 1);
        // The last position before the catch: at the target height, within the aim spread of x 541.
        EXPECT_LT(last.y, 124.0f + 5.0f);
        EXPECT_GT(last.vy, -0.01f);
        // The tolerance of 16 is the aim spread of 10 plus 6 pixels of slack.
        EXPECT_NEAR(last.x, 541.0f, 10.0f + 6.0f);
        EXPECT_GT(ticks, 10) << "caught at once instead of flying";
    }
}

TEST_F(PlayEffectsTest, CutSpawnsJewelShardsSparklesAndExplodes) {
    const MQEffectHooks hooks = recorder.Hooks();
    // The up cell at (100, 200) and the down cell at (116, 200) each give one jewel, three shards
    // and 100 sparkles.
    effects.SpawnCut(100, 200, true, 4, hooks);
    effects.SpawnCut(116, 200, false, 5, hooks);
    EXPECT_EQ(effects.jewels.size(), 2u);
    ASSERT_EQ(effects.shards.size(), 6u);
    EXPECT_EQ(effects.sparkles.size(), 200u);
    EXPECT_EQ(recorder.sounds["Explode"], 2);
    // Up cells throw the top shard upward and the lower ones down; down cells the other way round.
    EXPECT_FLOAT_EQ(effects.shards[0].vy, -0.2f);
    EXPECT_FLOAT_EQ(effects.shards[1].vy, 0.08f);
    EXPECT_FLOAT_EQ(effects.shards[3].vy, 0.2f);
    EXPECT_FLOAT_EQ(effects.shards[5].vy, -0.08f);
    // 132 and 214 are 116 + 16 and 200 + 14, the centre of the down cell's 32x28 box.
    EXPECT_FLOAT_EQ(effects.shards[5].x, 132.0f);
    EXPECT_FLOAT_EQ(effects.shards[5].y, 214.0f);
    for (const MQSparkle& s : effects.sparkles) {
        // Every sparkle starts on a frame between 30 and 32.
        EXPECT_GE(s.frame, 30.0f);
        EXPECT_LE(s.frame, 32.0f);
    }
    // Fixed and empty cells are never cut.
    effects.SpawnCut(0, 0, true, 7, hooks);
    effects.SpawnCut(0, 0, true, 0, hooks);
    EXPECT_EQ(effects.jewels.size(), 2u);
}

TEST_F(PlayEffectsTest, EveryThirdShardReachingTheFloorSplashesAudibly) {
    struct Case {
        MQPlayMode mode;
        const char* sound;
        size_t disturbances;
    };
    for (const Case& c :
         {Case{MQPlayMode::Puzzle, "WaterSplash", 7}, Case{MQPlayMode::Action, "LavaSplash", 0}}) {
        SCOPED_TRACE(c.sound);
        MQPlayEffects local;
        Recorder rec;
        // Each shard is at y 419 moving down at 0.5 per ms, so one 10 ms tick takes it to the
        // floor at 424.
        for (int i = 0; i < 7; ++i) local.shards.push_back({100.0f + 20 * i, 419.0f, 0.0f, 0.5f, 0.0f, 0.0f});
        local.Update(Tick(10.0f, c.mode), rec.Hooks());
        EXPECT_TRUE(local.shards.empty());
        EXPECT_EQ(rec.sounds[c.sound], 2) << "the 3rd and 6th of 7";
        EXPECT_EQ(rec.halves.size(), c.disturbances);
        // Each shard that lands spawns 50 sparks.
        EXPECT_EQ(local.sparks.size(), 7u * 50u);
        // Two more: the ninth makes the third sound.
        for (int i = 0; i < 2; ++i) local.shards.push_back({300.0f, 419.0f, 0.0f, 0.5f, 0.0f, 0.0f});
        local.Update(Tick(10.0f, c.mode), rec.Hooks());
        EXPECT_EQ(rec.sounds[c.sound], 3);
    }
}

TEST_F(PlayEffectsTest, ShardsLeavingSidewaysVanishSilently) {
    // The first shard, at x 1 moving left at 0.5 per ms, leaves by the left side within one tick.
    // The second stays still with frame 4.9.
    effects.shards.push_back({1.0f, 200.0f, -0.5f, 0.0f, 0.0f, 0.0f});
    effects.shards.push_back({300.0f, 200.0f, 0.0f, 0.0f, 4.9f, 0.0f});
    effects.Update(Tick(10.0f), recorder.Hooks());
    ASSERT_EQ(effects.shards.size(), 1u);
    // 4.9 plus 10 ms at 0.02 frames per ms is 5.1, which wraps to 0.1.
    EXPECT_NEAR(effects.shards[0].frame, 0.1f, 1e-4f) << "20 frames per second, wrapping after 5";
    EXPECT_TRUE(recorder.sounds.empty());
    // A shard leaving by the side makes no sound and no sparks.
    EXPECT_TRUE(effects.sparks.empty());
}

TEST_F(PlayEffectsTest, SparksLiveFor850Milliseconds) {
    effects.SpawnSparks(320, 300, MQPlayMode::Puzzle);
    ASSERT_EQ(effects.sparks.size(), 50u);
    // Every spark starts moving upward.
    for (const MQSpark& s : effects.sparks) EXPECT_LT(s.vy, 0.0f) << "thrown up out of the pool";
    const MQEffectHooks hooks = recorder.Hooks();
    // 84 ticks are 840 ms, so all sparks are still alive; two more ticks pass 850 ms.
    for (int i = 0; i < 84; ++i) effects.Update(Tick(10.0f), hooks);
    EXPECT_EQ(effects.sparks.size(), 50u);
    for (int i = 0; i < 2; ++i) effects.Update(Tick(10.0f), hooks);
    EXPECT_TRUE(effects.sparks.empty());
}

TEST_F(PlayEffectsTest, ParticlesOutsideThePlayAreaAreRemoved) {
    // This area spans x 100 to 436 and y 60 to 424.
    const MQPlayArea area{100, 60, 336, 364};
    effects.sparks.push_back({101.5f, 200.0f, 0.0f, 0.0f, 255.0f, 0.0f}); // within 2 pixels of the left side
    effects.sparks.push_back({434.5f, 200.0f, 0.0f, 0.0f, 255.0f, 0.0f}); // and of the right side
    effects.sparks.push_back({300.0f, 200.0f, 0.0f, 0.0f, 255.0f, 0.0f});
    effects.sparkles.push_back({99.0f, 200.0f, 0.0f, 0.0f, 255.0f, 30.0f});
    effects.sparkles.push_back({300.0f, 430.0f, 0.0f, 0.0f, 255.0f, 30.0f});
    effects.sparkles.push_back({300.0f, 200.0f, 0.0f, 0.0f, 255.0f, 30.0f});
    // A 1 ms tick is enough to remove the sparks near the edges, the sparkle left of the area and
    // the sparkle below its floor.
    effects.Update(Tick(1.0f, MQPlayMode::Puzzle, area), recorder.Hooks());
    ASSERT_EQ(effects.sparks.size(), 1u);
    EXPECT_EQ(effects.sparks[0].x, 300.0f);
    ASSERT_EQ(effects.sparkles.size(), 1u);
    EXPECT_EQ(effects.sparkles[0].y, 200.0f);
    EXPECT_LT(effects.sparkles[0].life, 255.0f - 0.09f);
}

TEST_F(PlayEffectsTest, DripsRingThePoolWithTheirOwnSound) {
    for (int i = 0; i < 20; ++i) effects.SpawnDrip(kArea, 3);
    for (const MQDrip& d : effects.drips) {
        // Each drip starts at the area's top, y 60, and has a floor somewhere in the 30 pixels
        // from 424 down.
        EXPECT_EQ(d.y, 60.0f);
        EXPECT_GE(d.floorY, 424.0f);
        EXPECT_LT(d.floorY, 424.0f + 30.0f);
        // Each drip's sound variant is below the count of 3 passed in.
        EXPECT_LT(d.sound, 3.0f);
    }
    const MQEffectHooks hooks = recorder.Hooks();
    // Up to 2 seconds; the loop stops early once every drip has landed.
    for (int i = 0; i < 200 && !effects.drips.empty(); ++i) effects.Update(Tick(10.0f), hooks);
    EXPECT_TRUE(effects.drips.empty());
    EXPECT_EQ(recorder.rings.size(), 20u);
    int32_t total = 0;
    for (const auto& [name, count] : recorder.sounds) {
        // rfind at position 0 returns 0 only when the name begins with "Drip".
        EXPECT_EQ(name.rfind("Drip", 0), 0u) << name;
        total += count;
    }
    EXPECT_EQ(total, 20);
}

TEST_F(PlayEffectsTest, ActionEmbersFollowTheCrumblingTimers) {
    MQBoard board;
    board.SetKind(12, 0, 1);
    board.At(12, 0)->timer = 20000.0f; // just started: one ember a tick
    board.SetKind(12, 5, 1);
    board.At(12, 5)->timer = 1000.0f; // almost gone: three a tick
    board.SetKind(12, 7, 1);          // no timer: none
    MQEffectTick tick = Tick(10.0f, MQPlayMode::Action);
    tick.board = &board;
    tick.detail = 1;
    effects.Update(tick, recorder.Hooks());
    // The ember counts are 1 for the new timer, 3 for the almost-gone one and 0 for the cell with
    // no timer, 4 in all.
    ASSERT_EQ(effects.embers.size(), 4u);
    for (const MQEmber& e : effects.embers) {
        EXPECT_LT(e.vy, 0.0f);
        EXPECT_LE(e.y, 424.0f);
        // Embers start within 26 pixels above the floor at 424.
        EXPECT_GT(e.y, 424.0f - 26.0f);
    }
    tick.detail = 0;
    effects.embers.clear();
    effects.Update(tick, recorder.Hooks());
    EXPECT_TRUE(effects.embers.empty()) << "no embers at low detail";
    tick.mode = MQPlayMode::Puzzle;
    tick.detail = 2;
    effects.Update(tick, recorder.Hooks());
    EXPECT_TRUE(effects.embers.empty()) << "none in Puzzle";
}

TEST_F(PlayEffectsTest, DustWaitsThenFallsIntoThePool) {
    // The dust fills the up triangle of the cell at (200, 396). Its apex is at (216, 396), and its
    // half-width grows 16 pixels over 28 rows, like the masks.
    effects.SpawnDust(200, 396, true);
    ASSERT_EQ(effects.dust.size(), 100u);
    for (const MQDust& d : effects.dust) {
        EXPECT_GE(d.y, 396.0f);
        EXPECT_LE(d.y, 424.0f);
        EXPECT_LE(std::fabs(d.x - 216.0f), (d.y - 396.0f) * 16.0f / 28.0f + 1e-3f)
            << "inside the up triangle";
    }
    const std::vector<MQDust> before = effects.dust;
    effects.Update(Tick(10.0f, MQPlayMode::Action), recorder.Hooks());
    for (size_t i = 0; i < effects.dust.size() && i < before.size(); ++i) {
        // A delay of at least 10 ms outlasts the tick, so that grain must not have moved.
        if (before[i].delay >= 10.0f) {
            EXPECT_EQ(effects.dust[i].y, before[i].y) << "still waiting";
        }
    }
    // After 2 more seconds every grain has reached the pool and been removed.
    for (int i = 0; i < 200; ++i) effects.Update(Tick(10.0f, MQPlayMode::Action), recorder.Hooks());
    EXPECT_TRUE(effects.dust.empty());
}

TEST_F(PlayEffectsTest, MistCrossesThePlayAreaAndScorePopupsRise) {
    effects.SpawnMist(kArea);
    effects.SpawnScorePopup(300, 20, 114);
    ASSERT_EQ(effects.mist.size(), 1u);
    // Mist starts at x -250, so crossing the 640-pixel area takes 890 pixels of travel.
    EXPECT_EQ(effects.mist[0].x, -250.0f);
    const MQEffectHooks hooks = recorder.Hooks();
    for (int i = 0; i < 40; ++i) effects.Update(Tick(10.0f), hooks);
    EXPECT_TRUE(effects.popups.empty()) << "y 20 - 0.06 x 400 < 0";
    int ticks = 0;
    while (!effects.mist.empty() && ticks < 10000) {
        effects.Update(Tick(10.0f), hooks);
        ++ticks;
    }
    // 890 pixels at 0.01 to 0.02 per ms.
    EXPECT_GT(ticks, 4400);
    EXPECT_LT(ticks, 9000);
}

TEST_F(PlayEffectsTest, FlipAnimationRunsFiveFramesAtThirtyPerSecond) {
    // The figures 15 and 20 for this call are fixed by the two frame checks that follow.
    effects.StartFlip(2, 3);
    EXPECT_TRUE(effects.IsFlipping());
    EXPECT_EQ(effects.FlipFrameUpper(), 15);
    EXPECT_EQ(effects.FlipFrameLower(), 20);
    // 110 ms at 30 frames per second is 3.3 frames, so both frames have moved on by 3.
    for (int i = 0; i < 11; ++i) effects.UpdateFlip(10.0f);
    EXPECT_EQ(effects.FlipFrameUpper(), 18);
    EXPECT_EQ(effects.FlipFrameLower(), 23);
    for (int i = 0; i < 5; ++i) effects.UpdateFlip(10.0f);
    EXPECT_TRUE(effects.IsFlipping()) << "4.8 frames";
    // 170 ms is 5.1 frames, which passes the fifth and ends the flip.
    effects.UpdateFlip(10.0f);
    EXPECT_FALSE(effects.IsFlipping());
}

TEST_F(PlayEffectsTest, GlowSwingsBetween160And255) {
    float low = 255.0f, high = 0.0f;
    // 4 seconds are enough for the glow to reach both ends several times.
    for (int i = 0; i < 400; ++i) {
        effects.UpdateGlow(10.0f);
        low = std::min(low, effects.GetGlow());
        high = std::max(high, effects.GetGlow());
    }
    EXPECT_EQ(low, 160.0f);
    EXPECT_EQ(high, 255.0f);
    // A full swing down takes 0.95 s.
    MQPlayEffects fresh;
    // The glow falls from 255 by 95 over 950 ms, 0.1 per ms, so after 900 ms it is at 165.
    for (int i = 0; i < 90; ++i) fresh.UpdateGlow(10.0f);
    EXPECT_NEAR(fresh.GetGlow(), 165.0f, 0.01f);
}

TEST(PlayTexts, Formats) {
    struct Case {
        MQPlayTextValues values;
        const char* score;
        const char* level;
        const char* triCur;
        const char* triGoal;
        const char* tooltip;
    };
    // The level text shows the stored value plus one. The tooltip gives goal minus current while
    // that is positive, and the general abacus text otherwise.
    const Case cases[] = {
        {{0, 0, 0, 60},
         "0",
         "LEVEL 1",
         "0/60",
         "Needed Tris: 60",
         "You need 60 more jewels\r\nto pass the level."},
        {{123456, 41, 59, 60},
         "123456",
         "LEVEL 42",
         "59/60",
         "Needed Tris: 60",
         "You need 1 more jewels\r\nto pass the level."},
        {{7, 2, 60, 60},
         "7",
         "LEVEL 3",
         "60/60",
         "Needed Tris: 60",
         "The abacus shows how many\r\njewels you have and how\r\nmany you need to pass the level"},
        // Late jewels never make the count negative.
        {{7, 2, 63, 60},
         "7",
         "LEVEL 3",
         "63/60",
         "Needed Tris: 60",
         "The abacus shows how many\r\njewels you have and how\r\nmany you need to pass the level"},
    };
    for (const Case& c : cases) {
        const MQPlayTexts texts = MQFormatPlayTexts(c.values);
        EXPECT_EQ(texts.score, c.score);
        EXPECT_EQ(texts.level, c.level);
        EXPECT_EQ(texts.triCur, c.triCur);
        EXPECT_EQ(texts.triGoal, c.triGoal);
        EXPECT_EQ(texts.abacusTooltip, c.tooltip);
    }
}

} // namespace
