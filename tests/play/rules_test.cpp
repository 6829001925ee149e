#include "support/play_scene_fixture.h"

namespace playscene {
namespace {

// Row 12 of every test board: fixed-to-be up triangles between colour-6 down triangles, so a group of
// four stays possible (no game over) but none exists.
const std::string kFloor = "7676767676767676767676";

class RulesTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Start();
    }

    // Plays one board with a goal that is out of reach, so the level neither ends nor warns.
    void PlayBoard(const std::vector<std::string>& rows, int32_t mode = 0) {
        Play({BoardOf(rows)}, mode);
        scene->goal = 1000;
    }

    // Ticks until the board is quiet again (or the tick budget runs out).
    void Settle(int32_t budget = 2000) {
        Tick();
        for (int32_t i = 0; i < budget && scene->state != MQSTATE_Playing; ++i) Tick();
        Tick();
    }
};

std::vector<MQGroupCell> GroupOf(int32_t n) {
    std::vector<MQGroupCell> group;
    for (int32_t i = 0; i < n; ++i) group.push_back({i, 0, 1, (i % 2) == 0});
    return group;
}

TEST_F(RulesTest, ChainedGroupsScoreMoreAndTheChainStopsGrowingAtFour) {
    // chain before the group -> points of a group of 4
    const uint32_t expected[] = {114, 614, 2114, 4614, 8114, 8114};
    uint32_t total = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        scene->AddPoints(GroupOf(4));
        total += expected[i];
        EXPECT_EQ(scene->score, total) << "group " << i;
        EXPECT_EQ(scene->chain, std::min<int32_t>(static_cast<int32_t>(i) + 1, 4));
    }
    EXPECT_EQ(scene->earnedScore, total);
    EXPECT_EQ(scene->cutCount, 4u * std::size(expected));
    ASSERT_EQ(scene->effects.popups.size(), std::size(expected));
    EXPECT_FLOAT_EQ(scene->effects.popups.front().points, 114.0f);

    scene->chain = 0;
    scene->AddPoints(GroupOf(6));
    EXPECT_EQ(scene->score, total + 216 + 50);
}

TEST_F(RulesTest, OnlyFourOrMoreTouchingTrianglesOfOneKindAreCut) {
    struct Case {
        const char* name;
        std::string row10;
        std::string row11;
        int32_t bottomOfColumn1; // kind of (12,1), the down triangle under (11,1)
        bool cut;
    };
    // Row 11: odd columns are up triangles (tops of stones resting on row 12's down triangles).
    const Case cases[] = {
        {"three in a row", "", ".1112345", 6, false},
        {"four in a row", "", ".11112345", 6, true},
        {"two touching diamonds", "..1", ".113", 1, true},
        {"fixed triangles never join", "", ".1117", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows(13, "");
        rows[10] = c.row10;
        rows[11] = c.row11;
        rows[12] = kFloor;
        PlayBoard(rows);
        scene->board.SetKind(12, 1, c.bottomOfColumn1);
        const uint32_t before = scene->score;
        scene->recheck = true;
        Tick();
        EXPECT_EQ(scene->state == MQSTATE_Cutting, c.cut);
        if (c.cut) {
            EXPECT_EQ(scene->score - before, 114u);
            EXPECT_EQ(scene->cutQueue.size(), 4u);
            for (const MQGroupCell& cell : scene->cutQueue) EXPECT_EQ(cell.kind, 1);
        } else {
            EXPECT_EQ(scene->score, before);
            EXPECT_TRUE(scene->cutQueue.empty());
        }
    }
}

TEST_F(RulesTest, CutTrianglesRegrowFromTheirPartnersAndScoreOnce) {
    std::vector<std::string> rows(13, "");
    // A run of four in row 11, columns 5-8; the partners below (row 12) and above (row 10) differ.
    rows[10] = "......3.5";
    rows[11] = ".....1111";
    rows[12] = kFloor;
    PlayBoard(rows);
    scene->board.SetKind(12, 5, 2);
    scene->board.SetKind(12, 7, 4);
    scene->recheck = true;
    Tick();
    ASSERT_EQ(scene->state, MQSTATE_Cutting);
    EXPECT_EQ(scene->score, 114u);
    Settle();
    EXPECT_EQ(scene->state, MQSTATE_Playing);
    EXPECT_EQ(scene->board.KindAt(11, 5), 2) << "up half grows from the down triangle below";
    EXPECT_EQ(scene->board.KindAt(11, 6), 3) << "down half grows from the up triangle above";
    EXPECT_EQ(scene->board.KindAt(11, 7), 4);
    EXPECT_EQ(scene->board.KindAt(11, 8), 5);
    EXPECT_EQ(scene->score, 114u);
    EXPECT_EQ(scene->cutCount, 4u);
    EXPECT_EQ(scene->effects.jewels.size() + scene->jewelCount, 4u) << "one jewel per cut triangle";
    EXPECT_GE(Played(MQGS_Explode), 4);
}

TEST_F(RulesTest, AGroupMadeByFallingStonesScoresAsTheNextLinkOfTheChain) {
    std::vector<std::string> rows(13, "");
    rows[8] = "..3"; // a colour-3 stone resting on the first group
    rows[9] = "..3";
    rows[10] = "..1"; // first group: two touching colour-1 stones
    rows[11] = ".113";
    rows[12] = kFloor;
    PlayBoard(rows);
    scene->board.SetKind(12, 1, 1);
    scene->board.SetKind(12, 3, 3);
    scene->recheck = true;
    Settle();
    EXPECT_EQ(scene->score, 114u + 614u) << "the group the fall made is the second of the cascade";
    EXPECT_EQ(scene->cutCount, 8u);
    EXPECT_EQ(scene->chain, 2);
    for (int32_t row = 8; row < 12; ++row) EXPECT_EQ(scene->board.KindAt(row, 2), 0) << row;
}

TEST_F(RulesTest, ChainResetsOnLiftDropAndAQuietCheck) {
    std::vector<std::string> rows(13, "");
    rows[11] = ".1.2.3";
    rows[12] = kFloor;
    PlayBoard(rows);
    scene->board.SetKind(12, 1, 1);
    scene->chain = 3;
    scene->recheck = true;
    Tick();
    EXPECT_EQ(scene->chain, 0) << "a check finding neither group nor fall";

    AimAt(1, 11);
    scene->chain = 2;
    Click();
    ASSERT_TRUE(scene->holding);
    EXPECT_EQ(scene->chain, 0) << "lift";
    EXPECT_EQ(scene->board.KindAt(11, 1), 0);
    EXPECT_EQ(scene->board.KindAt(12, 1), 0);
    EXPECT_EQ(Played(MQGS_PickupStone), 1);

    AimAt(1, 11);
    scene->chain = 2;
    Click();
    EXPECT_FALSE(scene->holding);
    EXPECT_EQ(scene->chain, 0) << "drop";
    EXPECT_EQ(scene->board.KindAt(11, 1), 1);
}

TEST_F(RulesTest, AStoneDroppedInTheAirIsSilentAndFallsOnTheNextTick) {
    std::vector<std::string> rows(13, "");
    rows[11] = ".1.2.3.4";
    rows[12] = kFloor;
    PlayBoard(rows);
    scene->board.SetKind(12, 1, 5);
    Tick();
    AimAt(3, 11);
    Click();
    ASSERT_TRUE(scene->holding);

    AimAt(9, 3); // high above an empty column
    Click();
    ASSERT_FALSE(scene->holding);
    EXPECT_EQ(Played(MQGS_PlaceStone), 0);
    Tick();
    EXPECT_EQ(scene->state, MQSTATE_Falling);
    EXPECT_EQ(scene->falling.size(), 1u);

    // Dropped where it rests, the same stone clicks into place.
    Settle();
    AimAt(5, 11);
    Click();
    ASSERT_TRUE(scene->holding);
    AimAt(5, 11);
    Click();
    EXPECT_EQ(Played(MQGS_PlaceStone), 1);
}

TEST_F(RulesTest, RightButtonFlipsTheHeldStone) {
    std::vector<std::string> rows(13, "");
    rows[11] = ".1.2.3.4";
    rows[12] = kFloor;
    PlayBoard(rows);
    scene->board.SetKind(12, 1, 5);
    AimAt(1, 11);
    Click();
    ASSERT_TRUE(scene->holding);
    Click(2);
    EXPECT_EQ(scene->held->Entry(0, 0).kind, 5);
    EXPECT_EQ(scene->held->Entry(1, 0).kind, 1);
    EXPECT_EQ(Played(MQGS_Flipping), 1);
    EXPECT_TRUE(scene->effects.IsFlipping());
    EXPECT_TRUE(scene->OnKeyDown(32)) << "space flips too";
    EXPECT_EQ(scene->held->Entry(0, 0).kind, 1);
}

TEST_F(RulesTest, FallingStonesLandOnSupportOrSinkIntoThePool) {
    std::vector<std::string> rows(13, "");
    rows[12] = kFloor;
    PlayBoard(rows);
    // Column 4: a stone at rows 2-3 above the fixed bottom triangle (12,4): it settles at rows 10-11.
    scene->board.SetKind(2, 4, 1);
    scene->board.SetKind(3, 4, 2);
    // Column 7: the bottom down triangle and both its neighbours are missing; nothing holds a stone
    // there, so it sinks in Puzzle mode.
    for (int32_t col : {6, 7, 8}) scene->board.SetKind(12, col, 0);
    scene->board.SetKind(1, 7, 3);
    scene->board.SetKind(2, 7, 4);
    // Column 13: only the bottom down triangle is missing; its neighbours hold a stone in the gap, just
    // as they hold one the player drops there.
    scene->board.SetKind(12, 13, 0);
    ASSERT_TRUE(scene->board.IsSupported(13, 12));
    scene->board.SetKind(1, 13, 5);
    scene->board.SetKind(2, 13, 1);
    scene->recheck = true;
    Settle();
    EXPECT_EQ(scene->board.KindAt(10, 4), 1);
    EXPECT_EQ(scene->board.KindAt(11, 4), 2);
    EXPECT_EQ(scene->board.KindAt(2, 4), 0);
    for (int32_t row = 0; row < kMQBoardRows; ++row) EXPECT_EQ(scene->board.KindAt(row, 7), 0) << row;
    EXPECT_EQ(scene->board.KindAt(11, 13), 5) << "upper half above the gap";
    EXPECT_EQ(scene->board.KindAt(12, 13), 1) << "lower half in the gap";
    EXPECT_EQ(scene->board.KindAt(2, 13), 0);
    EXPECT_EQ(Played(MQGS_HitStone), 2);
    EXPECT_EQ(Played(MQGS_WaterSplashBig), 1) << "only the stone in column 7 sinks";
    EXPECT_TRUE(scene->falling.empty());
}

// A cut empties a bottom cell but leaves its countdown: the triangle that regrows there resumes it, and
// the countdown stays frozen while the cell is empty.
TEST_F(RulesTest, ARegrownBottomTriangleResumesItsCountdown) {
    std::vector<std::string> rows(13, "");
    rows[9] = ".6.6"; // keeps a group possible
    rows[10] = ".6.6";
    rows[11] = ".3.4";
    rows[12] = "1111"; // up, down, up, down: a group of four along the bottom
    PlayBoard(rows, 1);
    scene->board.At(12, 0)->timer = 40.0f; // runs out while the cell is empty
    for (int32_t col = 1; col < 4; ++col) scene->board.At(12, col)->timer = 7000.0f;
    scene->recheck = true;
    Tick();
    ASSERT_EQ(scene->state, MQSTATE_Cutting);
    Settle();
    ASSERT_EQ(scene->state, MQSTATE_Playing);
    EXPECT_EQ(scene->board.KindAt(12, 1), 3) << "regrown from its upper half, and still held";
    EXPECT_EQ(scene->board.KindAt(12, 3), 4);
    const float left = scene->board.At(12, 1)->timer;
    EXPECT_GT(left, 6000.0f) << "resumed, not restarted";
    EXPECT_LT(left, 7000.0f);
    Tick(10.0f, 10);
    EXPECT_EQ(scene->board.KindAt(12, 0), 0);
    EXPECT_TRUE(scene->effects.dust.empty()) << "an empty cell never crumbles";
    EXPECT_EQ(scene->board.KindAt(11, 1), 3);
}

TEST_F(RulesTest, AStoneOverALoneDownTriangleFillsTheGapAboveIt) {
    std::vector<std::string> rows(13, "");
    rows[9] = "2.3.4.5.6"; // row 9 starts with down triangles whose upper halves are missing
    rows[10] = "2323454565";
    rows[11] = "1212343456";
    rows[12] = kFloor;
    PlayBoard(rows);
    scene->board.SetKind(2, 8, 1);
    scene->board.SetKind(3, 8, 3);
    scene->recheck = true;
    Settle();
    EXPECT_EQ(scene->board.KindAt(9, 8), 6) << "the triangle below is kept";
    EXPECT_EQ(scene->board.KindAt(8, 8), 3) << "lower half in the gap";
    EXPECT_EQ(scene->board.KindAt(7, 8), 1) << "upper half above it";
    EXPECT_EQ(scene->state, MQSTATE_Playing) << "and it stays there";
    Tick(10.0f, 50);
    EXPECT_EQ(scene->board.KindAt(7, 8), 1);
}

TEST_F(RulesTest, GoalsFollowModeAndDifficulty) {
    struct Case {
        int32_t mode;
        int32_t difficulty;
        uint32_t goal;
    };
    const Case cases[] = {{0, 0, 60}, {0, 1, 80}, {0, 2, 110}, {1, 0, 45}, {1, 1, 60}, {1, 2, 82}};
    for (const Case& c : cases)
        EXPECT_EQ(MQEntityGameScene::GoalFor(100, 7, c.mode, c.difficulty), c.goal)
            << c.mode << "/" << c.difficulty;
    EXPECT_EQ(MQEntityGameScene::GoalFor(100, 77, 0, 3), 77u) << "Random takes the estimate";

    // A level of 100 triangles: five full rows minus five cells.
    std::vector<std::string> rows(13, "");
    for (int32_t r = 0; r < 5; ++r)
        rows[static_cast<size_t>(r)] = std::string(21, static_cast<char>('1' + r));
    rows[4] = std::string(16, '5');
    scene->difficulty = 2;
    Play({BoardOf(rows)}, 0);
    EXPECT_EQ(scene->goal, 110u);
    MQEntityAbacus* abacus = dynamic_cast<MQEntityAbacus*>(scene->Element(MQGE_Abacus));
    if (abacus != nullptr) {
        EXPECT_EQ(abacus->GetGoal(), 110u);
    }
}

TEST_F(RulesTest, BottomRowIsFixedInPuzzleAndCrumblesOnATimerInAction) {
    std::vector<std::string> rows(13, "");
    // Stones at rows 9-10 keep groups possible while every bottom cell is doomed.
    rows[9] = ".6.6.6.6";
    rows[10] = ".6.6.6.6";
    rows[11] = ".1.2.3.4";
    rows[12] = "123456123456123456123";
    Play({BoardOf(rows)}, 0);
    EXPECT_EQ(scene->board.KindAt(12, 0), kMQKindFixed);
    EXPECT_EQ(scene->board.KindAt(12, 1), 2) << "down triangles stay";

    Play({BoardOf(rows)}, 1, 0);
    scene->goal = 1000;
    EXPECT_EQ(scene->board.KindAt(12, 0), 1);
    EXPECT_FLOAT_EQ(scene->bottomTimerLength, 20000.0f);
    Tick();
    EXPECT_FLOAT_EQ(scene->board.At(12, 0)->timer, 20000.0f);
    Tick(19000.0f);
    EXPECT_EQ(scene->board.KindAt(12, 1), 2);
    Tick(1000.0f);
    EXPECT_EQ(scene->board.KindAt(12, 0), 0) << "up triangle crumbled";
    EXPECT_EQ(scene->board.KindAt(12, 1), 0) << "down triangle crumbled";
    EXPECT_EQ(scene->board.KindAt(11, 1), 0) << "and took its upper half along";
    EXPECT_FALSE(scene->effects.dust.empty());

    // From the 31st level on the timer is 12 s.
    std::vector<MQBoard> many(40, BoardOf(rows));
    Play(many, 1, 35);
    EXPECT_FLOAT_EQ(scene->bottomTimerLength, 12000.0f);
}

} // namespace
} // namespace playscene
