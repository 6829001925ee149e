// The board-level rules the automatic player plays by, and the player itself.

#include "play/auto_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFloor = "7.7.7.7.7.7.7.7.7.7.7";

// Rows of text from the given row down; '.' empty, digits the kind.
MQBoard Board(int32_t firstRow, const std::vector<std::string>& rows) {
    MQBoard board;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != '.')
                board.SetKind(firstRow + static_cast<int32_t>(r), static_cast<int32_t>(c), rows[r][c] - '0');
        }
    }
    return board;
}

} // namespace

TEST(AutoPlayerTest, CutHalvesRegrowFromTheirPartnersAndWholeStonesStayGone) {
    MQBoard board = Board(9, {".3", "1111", "2.4", kFloor});
    const MQCascade cascade = MQResolve(board);
    EXPECT_EQ(cascade.cut, 4u);
    EXPECT_EQ(cascade.groups, 1u);
    EXPECT_EQ(board.KindAt(10, 0), 2); // up half regrows from the half below
    EXPECT_EQ(board.KindAt(10, 1), 3); // down half regrows from the half above
    EXPECT_EQ(board.KindAt(10, 2), 4);
    EXPECT_EQ(board.KindAt(10, 3), 0); // no partner: gone
    EXPECT_TRUE(MQIsStable(board));
}

TEST(AutoPlayerTest, UnsupportedStonesLandOrSinkIntoThePool) {
    MQBoard landing = Board(0, {"3", "5"});
    landing.SetKind(12, 0, kMQKindFixed);
    MQCascade cascade = MQResolve(landing);
    EXPECT_EQ(cascade.sunk, 0u);
    EXPECT_EQ(landing.KindAt(10, 0), 3);
    EXPECT_EQ(landing.KindAt(11, 0), 5);
    EXPECT_EQ(landing.KindAt(0, 0), 0);

    MQBoard sinking = Board(10, {"3", "5"});
    cascade = MQResolve(sinking);
    EXPECT_EQ(cascade.sunk, 1u);
    EXPECT_EQ(sinking.CountTriangles(), 0u);

    // A stone that falls next to its colour makes a group after it lands.
    MQBoard chain = Board(0, {"1", "1"});
    chain.SetKind(11, 1, 1);
    chain.SetKind(11, 2, 1);
    chain.SetKind(12, 0, kMQKindFixed);
    chain.SetKind(12, 2, kMQKindFixed);
    cascade = MQResolve(chain);
    EXPECT_EQ(cascade.cut, 4u);
}

TEST(AutoPlayerTest, GoalsFollowDifficultyAndMode) {
    MQBoard board;
    for (int32_t i = 0; i < 100; ++i) board.SetKind(i / kMQBoardCols, i % kMQBoardCols, 1 + i % 6);
    board.SetKind(12, 0, kMQKindFixed); // fixed triangles are not counted
    ASSERT_EQ(board.CountTriangles(), 100u);
    struct Case {
        MQDifficulty difficulty;
        MQPlayMode mode;
        uint32_t goal;
    };
    const Case cases[] = {
        {MQDifficulty::Easy, MQPlayMode::Puzzle, 60},   {MQDifficulty::Medium, MQPlayMode::Puzzle, 80},
        {MQDifficulty::Hard, MQPlayMode::Puzzle, 110},  {MQDifficulty::Easy, MQPlayMode::Action, 45},
        {MQDifficulty::Medium, MQPlayMode::Action, 60}, {MQDifficulty::Hard, MQPlayMode::Action, 82},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MQLevelGoal(board, c.difficulty, c.mode), c.goal)
            << static_cast<int>(c.difficulty) << static_cast<int>(c.mode);
    EXPECT_EQ(MQLevelGoal(board, MQDifficulty::Random, MQPlayMode::Puzzle), board.EstimateObtainable());
}

TEST(AutoPlayerTest, PuzzleFixesOnlyOccupiedBottomUpTriangles) {
    MQBoard board = Board(12, {"1.2.3"});
    board.SetKind(12, 1, 4);
    MQFixBottomRow(board);
    EXPECT_EQ(board.KindAt(12, 0), kMQKindFixed);
    EXPECT_EQ(board.KindAt(12, 1), 4); // down triangle
    EXPECT_EQ(board.KindAt(12, 2), kMQKindFixed);
    EXPECT_EQ(board.KindAt(12, 6), 0);
}

TEST(AutoPlayerTest, FindsAndPlaysTheMoveThatCutsMost) {
    // Three red triangles on the floor; a red-over-amber stone elsewhere must be flipped so its red half
    // lands beside them.
    MQBoard board = Board(10, {"..........2", "111.......1", kFloor});
    ASSERT_TRUE(MQIsStable(board));
    MQMove move;
    ASSERT_TRUE(MQFindMove(board, move));
    EXPECT_GE(move.cut, 4u);
    MQCascade cascade;
    ASSERT_TRUE(MQApplyMove(board, move, cascade));
    EXPECT_EQ(cascade.cut, move.cut);
    EXPECT_TRUE(MQIsStable(board));

    // A move that is no longer possible leaves the board alone.
    const MQBoard before = board;
    MQMove impossible{0, 0, false, 4, 10, 0};
    EXPECT_FALSE(MQApplyMove(board, impossible, cascade));
    EXPECT_EQ(board.CountTriangles(), before.CountTriangles());
}

TEST(AutoPlayerTest, PlayStopsWhenNoGroupIsPossible) {
    // Three of every colour: a goal of 10 that can never be reached.
    MQBoard board = Board(11, {"123456123456123456", kFloor});
    ASSERT_TRUE(board.NoGroupPossible(nullptr));
    const MQPlayResult result = MQPlayLevel(board, MQDifficulty::Medium, 50);
    EXPECT_EQ(result.goal, 10u);
    EXPECT_EQ(result.moves, 0u);
    EXPECT_FALSE(result.won);
}
