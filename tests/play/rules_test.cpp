// The rules of play on their own, ticked the way the play scene ticks them: scoring and chains, what is
// cut and how it grows back, falls, the player's moves, the crumbling bottom row and the goals.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "play/play_rules.h"
#include "support/board_rows.h"

namespace {

constexpr VXPoint kOrigin{60, 58};

// What the rules reported.
struct Heard : MQPlayRulesListener {
    struct Cut {
        float x, y;
        int32_t kind;
    };
    void GroupScored(float, float, uint32_t points) override { scored.push_back(points); }
    void TriangleCut(float x, float y, bool, int32_t kind) override { cuts.push_back({x, y, kind}); }
    void TriangleCrumbled(float, float, bool) override { ++crumbled; }
    void CrumbleNear() override { ++near; }
    void StoneLanded() override { ++landed; }
    void StoneSplashed(float, float) override { ++splashed; }
    void StoneSank(float) override { ++sank; }

    std::vector<uint32_t> scored;
    std::vector<Cut> cuts;
    int32_t crumbled = 0;
    int32_t near = 0;
    int32_t landed = 0;
    int32_t splashed = 0;
    int32_t sank = 0;
};

MQPiece StoneMask() {
    MQPiece mask(1, 2);
    mask.ResetToStoneMask();
    return mask;
}

std::vector<MQGroupCell> GroupOf(int32_t n) {
    std::vector<MQGroupCell> group;
    for (int32_t i = 0; i < n; ++i) group.push_back({i, 0, 1, (i % 2) == 0});
    return group;
}

class RulesTest : public ::testing::Test {
protected:
    void Play(const std::vector<std::string>& rows, MQPlayMode mode = MQPlayMode::Puzzle, int32_t level = 0) {
        rules.StartLevel(BoardOf(rows), level, mode, MQDifficulty::Medium);
    }

    // Ticks as the play scene does: while waiting the bottom row's timers, then the check; otherwise the
    // cut, regrowth or fall.
    void Tick(float ms = 10.0f, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) {
            if (rules.GetPhase() == MQPlayPhase::Waiting) {
                rules.CheckBoard(rules.CrumbleStep(ms));
            } else {
                rules.Step(ms);
            }
        }
    }

    // Ticks until the board is still again (or the tick budget runs out).
    void Settle(int32_t budget = 2000) {
        Tick();
        for (int32_t i = 0; i < budget && rules.GetPhase() != MQPlayPhase::Waiting; ++i) Tick();
        Tick();
    }

    MQBoard& Board() { return rules.GetBoard(); }
    MQPlayTally& Tally() { return rules.GetTally(); }

    Heard heard;
    MQPlayRules rules{kOrigin, &heard};
};

TEST_F(RulesTest, ChainedGroupsScoreMoreAndTheChainStopsGrowingAtFour) {
    // chain before the group -> points of a group of 4
    const std::vector<uint32_t> expected = {114, 614, 2114, 4614, 8114, 8114};
    uint32_t total = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        rules.AddPoints(GroupOf(4));
        total += expected[i];
        EXPECT_EQ(Tally().score, total) << "group " << i;
        EXPECT_EQ(Tally().chain, std::min<int32_t>(static_cast<int32_t>(i) + 1, 4));
    }
    EXPECT_EQ(Tally().earned, total);
    EXPECT_EQ(Tally().cut, 4u * expected.size());
    EXPECT_EQ(heard.scored, expected);

    Tally().chain = 0;
    rules.AddPoints(GroupOf(6));
    EXPECT_EQ(Tally().score, total + 216 + 50);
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
        rows[12] = kFloorRow;
        Play(rows);
        Board().SetKind(12, 1, c.bottomOfColumn1);
        const uint32_t before = Tally().score;
        rules.BoardChanged();
        Tick();
        EXPECT_EQ(rules.GetPhase() == MQPlayPhase::Cutting, c.cut);
        if (c.cut) {
            EXPECT_EQ(Tally().score - before, 114u);
            EXPECT_EQ(rules.GetCutQueue().size(), 4u);
            for (const MQGroupCell& cell : rules.GetCutQueue()) EXPECT_EQ(cell.kind, 1);
        } else {
            EXPECT_EQ(Tally().score, before);
            EXPECT_TRUE(rules.GetCutQueue().empty());
        }
    }
}

TEST_F(RulesTest, CutTrianglesRegrowFromTheirPartnersAndScoreOnce) {
    Play(RunOfFourRows());
    rules.BoardChanged();
    Tick();
    ASSERT_EQ(rules.GetPhase(), MQPlayPhase::Cutting);
    EXPECT_EQ(Tally().score, 114u);
    const MQGroupCell first = rules.GetCutQueue().front();
    Settle();
    EXPECT_EQ(rules.GetPhase(), MQPlayPhase::Waiting);
    EXPECT_EQ(Board().KindAt(11, 5), 2) << "up half grows from the down triangle below";
    EXPECT_EQ(Board().KindAt(11, 6), 3) << "down half grows from the up triangle above";
    EXPECT_EQ(Board().KindAt(11, 7), 4);
    EXPECT_EQ(Board().KindAt(11, 8), 5);
    EXPECT_TRUE(rules.GetGrowing().empty());
    EXPECT_TRUE(rules.GetReformQueue().empty());
    EXPECT_EQ(Tally().score, 114u);
    EXPECT_EQ(Tally().cut, 4u);
    ASSERT_EQ(heard.cuts.size(), 4u) << "one report per cut triangle";
    for (const Heard::Cut& cut : heard.cuts) EXPECT_EQ(cut.kind, 1);
    const VXPoint at = MQBoard::CellPos(first.col, first.row);
    EXPECT_FLOAT_EQ(heard.cuts[0].x, static_cast<float>(kOrigin.x + at.x)) << "on the screen";
    EXPECT_FLOAT_EQ(heard.cuts[0].y, static_cast<float>(kOrigin.y + at.y));
}

TEST_F(RulesTest, AGroupMadeByFallingStonesScoresAsTheNextLinkOfTheChain) {
    std::vector<std::string> rows(13, "");
    rows[8] = "..3"; // a colour-3 stone resting on the first group
    rows[9] = "..3";
    rows[10] = "..1"; // first group: two touching colour-1 stones
    rows[11] = ".113";
    rows[12] = kFloorRow;
    Play(rows);
    Board().SetKind(12, 1, 1);
    Board().SetKind(12, 3, 3);
    rules.BoardChanged();
    Settle();
    EXPECT_EQ(Tally().score, 114u + 614u) << "the group the fall made is the second of the cascade";
    EXPECT_EQ(Tally().cut, 8u);
    EXPECT_EQ(Tally().chain, 2);
    for (int32_t row = 8; row < 12; ++row) EXPECT_EQ(Board().KindAt(row, 2), 0) << row;
}

TEST_F(RulesTest, ChainResetsOnLiftDropAndAQuietCheck) {
    std::vector<std::string> rows(13, "");
    rows[11] = ".1.2.3";
    rows[12] = kFloorRow;
    Play(rows);
    Board().SetKind(12, 1, 1);
    Tally().chain = 3;
    rules.BoardChanged();
    Tick();
    EXPECT_EQ(Tally().chain, 0) << "a check finding neither group nor fall";

    Tally().chain = 2;
    ASSERT_TRUE(rules.Lift(1, 11, StoneMask()));
    EXPECT_EQ(Tally().chain, 0) << "lift";
    EXPECT_EQ(Board().KindAt(11, 1), 0);
    EXPECT_EQ(Board().KindAt(12, 1), 0);
    ASSERT_NE(rules.GetHeld(), nullptr);
    EXPECT_EQ(rules.GetHeld()->Entry(0, 0).kind, 1);
    EXPECT_EQ(rules.GetHeld()->Entry(1, 0).kind, 1);
    EXPECT_FALSE(rules.Lift(3, 11, StoneMask())) << "one stone at a time";

    Tally().chain = 2;
    ASSERT_TRUE(rules.Drop(1, 11));
    EXPECT_EQ(rules.GetHeld(), nullptr);
    EXPECT_EQ(Tally().chain, 0) << "drop";
    EXPECT_EQ(Board().KindAt(11, 1), 1);
    EXPECT_FALSE(rules.Drop(1, 11)) << "nothing held";
}

// Nothing may be lifted or dropped while a group is being cut, regrown or stones fall.
TEST_F(RulesTest, ThePlayerMovesOnlyWhileTheBoardIsStill) {
    std::vector<std::string> rows(13, "");
    rows[11] = ".1111..3";
    rows[12] = kFloorRow;
    Play(rows);
    ASSERT_TRUE(rules.Lift(7, 11, StoneMask()));
    rules.BoardChanged();
    Tick();
    ASSERT_EQ(rules.GetPhase(), MQPlayPhase::Cutting);
    EXPECT_FALSE(rules.Drop(7, 11));
    EXPECT_NE(rules.GetHeld(), nullptr);
    EXPECT_TRUE(rules.FlipHeld()) << "turning the held stone over changes no board";
}

TEST_F(RulesTest, FallingStonesLandOnSupportOrSinkIntoThePool) {
    std::vector<std::string> rows(13, "");
    rows[12] = kFloorRow;
    Play(rows);
    // Column 4: a stone at rows 2-3 above the fixed bottom triangle (12,4): it settles at rows 10-11.
    Board().SetKind(2, 4, 1);
    Board().SetKind(3, 4, 2);
    // Column 7: the bottom down triangle and both its neighbours are missing; nothing holds a stone
    // there, so it sinks in Puzzle mode.
    for (int32_t col : {6, 7, 8}) Board().SetKind(12, col, 0);
    Board().SetKind(1, 7, 3);
    Board().SetKind(2, 7, 4);
    // Column 13: only the bottom down triangle is missing; its neighbours hold a stone in the gap, just
    // as they hold one the player drops there.
    Board().SetKind(12, 13, 0);
    ASSERT_TRUE(Board().IsSupported(13, 12));
    Board().SetKind(1, 13, 5);
    Board().SetKind(2, 13, 1);
    rules.BoardChanged();
    Settle();
    EXPECT_EQ(Board().KindAt(10, 4), 1);
    EXPECT_EQ(Board().KindAt(11, 4), 2);
    EXPECT_EQ(Board().KindAt(2, 4), 0);
    for (int32_t row = 0; row < kMQBoardRows; ++row) EXPECT_EQ(Board().KindAt(row, 7), 0) << row;
    EXPECT_EQ(Board().KindAt(11, 13), 5) << "upper half above the gap";
    EXPECT_EQ(Board().KindAt(12, 13), 1) << "lower half in the gap";
    EXPECT_EQ(Board().KindAt(2, 13), 0);
    EXPECT_EQ(heard.landed, 2);
    EXPECT_EQ(heard.splashed, 1) << "only the stone in column 7 reaches the pool";
    EXPECT_EQ(heard.sank, 1);
    EXPECT_TRUE(rules.GetFalling().empty());
}

// A cut empties a bottom cell but leaves its countdown: the triangle that regrows there resumes it, and
// the countdown stays frozen while the cell is empty.
TEST_F(RulesTest, ARegrownBottomTriangleResumesItsCountdown) {
    std::vector<std::string> rows(13, "");
    rows[9] = ".6.6";
    rows[10] = ".6.6";
    rows[11] = ".3.4";
    rows[12] = "1111"; // up, down, up, down: a group of four along the bottom
    Play(rows, MQPlayMode::Action);
    Board().At(12, 0)->timer = 40.0f; // runs out while the cell is empty
    for (int32_t col = 1; col < 4; ++col) Board().At(12, col)->timer = 7000.0f;
    rules.BoardChanged();
    Tick();
    ASSERT_EQ(rules.GetPhase(), MQPlayPhase::Cutting);
    Settle();
    ASSERT_EQ(rules.GetPhase(), MQPlayPhase::Waiting);
    EXPECT_EQ(Board().KindAt(12, 1), 3) << "regrown from its upper half, and still held";
    EXPECT_EQ(Board().KindAt(12, 3), 4);
    const float left = Board().At(12, 1)->timer;
    EXPECT_GT(left, 6000.0f) << "resumed, not restarted";
    EXPECT_LT(left, 7000.0f);
    Tick(10.0f, 10);
    EXPECT_EQ(Board().KindAt(12, 0), 0);
    EXPECT_EQ(heard.crumbled, 0) << "an empty cell never crumbles";
    EXPECT_EQ(Board().KindAt(11, 1), 3);
}

TEST_F(RulesTest, AStoneOverALoneDownTriangleFillsTheGapAboveIt) {
    std::vector<std::string> rows(13, "");
    rows[9] = "2.3.4.5.6"; // row 9 starts with down triangles whose upper halves are missing
    rows[10] = "2323454565";
    rows[11] = "1212343456";
    rows[12] = kFloorRow;
    Play(rows);
    Board().SetKind(2, 8, 1);
    Board().SetKind(3, 8, 3);
    rules.BoardChanged();
    Settle();
    EXPECT_EQ(Board().KindAt(9, 8), 6) << "the triangle below is kept";
    EXPECT_EQ(Board().KindAt(8, 8), 3) << "lower half in the gap";
    EXPECT_EQ(Board().KindAt(7, 8), 1) << "upper half above it";
    EXPECT_EQ(rules.GetPhase(), MQPlayPhase::Waiting) << "and it stays there";
    Tick(10.0f, 50);
    EXPECT_EQ(Board().KindAt(7, 8), 1);
}

TEST_F(RulesTest, GoalsFollowModeAndDifficulty) {
    struct Case {
        MQPlayMode mode;
        MQDifficulty difficulty;
        uint32_t goal;
    };
    const Case cases[] = {
        {MQPlayMode::Puzzle, MQDifficulty::Easy, 60},   {MQPlayMode::Puzzle, MQDifficulty::Medium, 80},
        {MQPlayMode::Puzzle, MQDifficulty::Hard, 110},  {MQPlayMode::Action, MQDifficulty::Easy, 45},
        {MQPlayMode::Action, MQDifficulty::Medium, 60}, {MQPlayMode::Action, MQDifficulty::Hard, 82},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MQPlayRules::GoalFor(100, 7, c.mode, c.difficulty), c.goal)
            << static_cast<int32_t>(c.mode) << "/" << static_cast<int32_t>(c.difficulty);
    EXPECT_EQ(MQPlayRules::GoalFor(100, 77, MQPlayMode::Puzzle, MQDifficulty::Random), 77u)
        << "Random takes the estimate";

    rules.StartLevel(HundredTriangles(), 0, MQPlayMode::Puzzle, MQDifficulty::Hard);
    EXPECT_EQ(Tally().goal, 110u);
    Tally().cut = 109;
    EXPECT_FALSE(rules.GoalReached());
    Tally().cut = 110;
    EXPECT_TRUE(rules.GoalReached());
}

TEST_F(RulesTest, BottomRowIsFixedInPuzzleAndCrumblesOnATimerInAction) {
    const std::vector<std::string> rows = DoomedBottomRows();
    Play(rows, MQPlayMode::Puzzle);
    EXPECT_EQ(Board().KindAt(12, 0), kMQKindFixed);
    EXPECT_EQ(Board().KindAt(12, 1), 2) << "down triangles stay";

    Play(rows, MQPlayMode::Action);
    EXPECT_EQ(Board().KindAt(12, 0), 1);
    EXPECT_FLOAT_EQ(rules.GetBottomTimerLength(), 20000.0f);
    Tick();
    EXPECT_FLOAT_EQ(Board().At(12, 0)->timer, 20000.0f);
    EXPECT_EQ(heard.near, 0);
    Tick(19000.0f);
    EXPECT_EQ(Board().KindAt(12, 1), 2);
    EXPECT_EQ(heard.near, kMQBoardCols) << "every cell is down to its last seconds";
    Tick(1000.0f);
    EXPECT_EQ(Board().KindAt(12, 0), 0) << "up triangle crumbled";
    EXPECT_EQ(Board().KindAt(12, 1), 0) << "down triangle crumbled";
    EXPECT_EQ(Board().KindAt(11, 1), 0) << "and took its upper half along";
    EXPECT_EQ(heard.crumbled, kMQBoardCols + kMQBoardCols / 2) << "each cell, and each upper half";

    // From the 31st level on the timer is 12 s.
    Play(rows, MQPlayMode::Action, 35);
    EXPECT_FLOAT_EQ(rules.GetBottomTimerLength(), 12000.0f);
}

} // namespace
