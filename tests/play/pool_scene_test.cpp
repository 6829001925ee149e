// The play scene's splashes reach the lava pool at the pool's own coordinates, whoever makes them: a
// stone falling in and sinking, shards going under, drips.

#include "play/lava_pool.h"
#include "support/play_scene_fixture.h"

namespace playscene {
namespace {

// One call seen by the pool; fullRing tells DisturbRing apart from DisturbHalf.
struct Disturbance {
    float x, y, amplitude;
    bool fullRing;
};

// Each override records the call and then forwards it, so the pool still builds its rings and
// GetRings can be checked.
class RecordingLavaPool : public MQEntityLavaPool {
public:
    using MQEntityLavaPool::MQEntityLavaPool;
    void DisturbHalf(float x, float y, float amplitude, float delayMs) override {
        seen.push_back({x, y, amplitude, false});
        MQEntityLavaPool::DisturbHalf(x, y, amplitude, delayMs);
    }
    void DisturbRing(float x, float y, float amplitude, float delayMs) override {
        seen.push_back({x, y, amplitude, true});
        MQEntityLavaPool::DisturbRing(x, y, amplitude, delayMs);
    }
    std::vector<Disturbance> seen;
};

class PoolSceneTest : public PlaySceneTest {
protected:
    void SetUp() override {
        // The recording prototype is registered under MQLavaPool, so the scene builds a
        // RecordingLavaPool; the dynamic_cast below relies on that.
        registry.RegisterPrototype(&lavaPrototype, "MQLavaPool");
        definitions.push_back("class MQLavaPool\ntype pool\nWidth 352\nHeight 58\n");
        // The pool is placed at (60, 422) and is 352 by 58.
        sceneKeys = "LavaPoolEnt MQLavaPool,pool\nLavaPoolEntPos 60,422\n";
        Start();
        // At detail 0 a disturbance makes no ring, so detail 1 is set after Start.
        MQGetOptions().SetDetail(1);
        lava = dynamic_cast<RecordingLavaPool*>(scene->Element(MQGE_LavaPool));
        ASSERT_NE(lava, nullptr);
    }

    void PlayBoard(const std::vector<std::string>& rows) {
        Play({BoardOf(rows)});
        Tally().goal = 1000;
    }

    // Ticks until the pool has seen `count` disturbances of the kind, or the budget runs out.
    std::vector<Disturbance> TickUntil(size_t count, bool fullRing, int32_t budget = 3000) {
        // seen is cleared each tick, so only that tick's calls are collected. One tick can add
        // several, so more than count may come back.
        std::vector<Disturbance> found;
        for (int32_t i = 0; i < budget && found.size() < count; ++i) {
            lava->seen.clear();
            Tick();
            for (const Disturbance& d : lava->seen)
                if (d.fullRing == fullRing) found.push_back(d);
        }
        return found;
    }

    VXPrototypeOf<VXEntityTypeOf<RecordingLavaPool, MQEntityLavaPoolType>> lavaPrototype;
    RecordingLavaPool* lava = nullptr;
};

TEST_F(PoolSceneTest, AStoneRipplesTheSurfaceAboveItsColumnAsItFallsInAndAsItSinks) {
    std::vector<std::string> rows(13, "");
    rows[12] = kFloorRow;
    PlayBoard(rows);
    MQBoard& board = Rules().GetBoard();
    // Clearing row 12 in columns 6 to 8 removes what would hold the stones in column 7.
    for (int32_t col : {6, 7, 8}) board.SetKind(12, col, 0); // nothing holds a stone in column 7
    board.SetKind(1, 7, 3);
    board.SetKind(2, 7, 4);
    Rules().BoardChanged();
    const std::vector<Disturbance> seen = TickUntil(2, false);
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Column 7's centre, 16 * 8 = 128, is in the pool's own coordinates. The pool's x 60 has
        // already been taken off.
        EXPECT_EQ(seen[i].x, 16.0f * 8);
        EXPECT_EQ(seen[i].y, 0.0f) << "on the surface";
        EXPECT_EQ(seen[i].amplitude, i == 0 ? 50.0f : 30.0f) << "falling in, then sinking";
    }
    EXPECT_EQ(lava->GetRings().size(), 2u);
}

TEST_F(PoolSceneTest, ShardsGoUnderAtTheSurfaceAndDripsFallInBelowIt) {
    PlayBoard(RunOfFourRows());
    Rules().BoardChanged();
    const std::vector<Disturbance> shards = TickUntil(3, false);
    ASSERT_EQ(shards.size(), 3u);
    for (const Disturbance& d : shards) {
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_EQ(d.amplitude, 30.0f);
        // Every shard enters within the pool's width of 352.
        EXPECT_TRUE(d.x >= 0.0f && d.x < 352.0f) << d.x;
    }
    // A drip lands somewhere in the basin's upper half, seen at a slant.
    const std::vector<Disturbance> drips = TickUntil(1, true, 20000);
    ASSERT_EQ(drips.size(), 1u);
    // 29 is half the pool's 58 rows.
    EXPECT_TRUE(drips[0].y >= 0.0f && drips[0].y < 29.0f) << drips[0].y;
    EXPECT_TRUE(drips[0].x >= 0.0f && drips[0].x < 352.0f) << drips[0].x;
    EXPECT_EQ(drips[0].amplitude, 30.0f);
}

} // namespace
} // namespace playscene
