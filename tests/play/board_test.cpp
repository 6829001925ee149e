// The board primitives: geometry, lifting and dropping, support, groups, estimates and the end-of-moves
// test.

#include "files/buffer.h"
#include "play/board.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets kinds from rows of text ('.' empty, digits the kind), starting at the given row.
void Paint(MQBoard& board, int32_t firstRow, const std::vector<std::string>& rows) {
    // Each row string covers the columns from 0; a character's digit minus '0' becomes the kind.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != '.')
                board.SetKind(firstRow + static_cast<int32_t>(r), static_cast<int32_t>(c), rows[r][c] - '0');
        }
    }
}

MQPiece Stone(int32_t upper, int32_t lower) {
    // A piece of width 1 and height 2, where Entry(0, 0) is the upper half and Entry(1, 0) the
    // lower one.
    MQPiece stone(1, 2);
    stone.Entry(0, 0).kind = upper;
    stone.Entry(1, 0).kind = lower;
    return stone;
}

} // namespace

TEST(BoardTest, UpFlagsAlternateAndEveryRowStartsOpposite) {
    MQBoard board;
    // The cases show a cell is up exactly when row + column is even; for example, (12, 20) gives
    // 32 and is up.
    EXPECT_TRUE(board.At(0, 0)->up);
    EXPECT_FALSE(board.At(0, 1)->up);
    EXPECT_FALSE(board.At(1, 0)->up);
    EXPECT_TRUE(board.At(12, 20)->up);
    // At takes (row, column) and returns null outside the 13 × 21 grid.
    EXPECT_EQ(board.At(13, 0), nullptr);
    EXPECT_EQ(board.At(0, -1), nullptr);
}

TEST(BoardTest, CellAtClampsColumnsAndCellPosInverts) {
    struct Case {
        int32_t x, y, col, row;
    };
    const Case cases[] = {
        {7, 0, 0, 0}, {8 + 16 * 25, 27, 20, 0}, {100, 28, 5, 1}, {8, 363, 0, 12}, {23, -5, 0, 0}};
    for (const Case& c : cases) {
        int32_t col = -1, row = -1;
        MQBoard::CellAt(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    int32_t col = 0, row = 0;
    // Rows are not clamped: 29 px above the top gives a negative row.
    MQBoard::CellAt(0, -29, col, row);
    EXPECT_LT(row, 0);
    const VXPoint pos = MQBoard::CellPos(7, 3);
    // Column 7 × 16 = 112 and row 3 × 28 = 84.
    EXPECT_EQ(pos.x, 112);
    EXPECT_EQ(pos.y, 84);
}

TEST(BoardTest, PieceSizesAreOddByEvenAndFlagsAlternate) {
    // The width is rounded up to odd and the height up to even: 6 gives 7 and 5 gives 6, while 1
    // and 2 stay as they are.
    const MQPiece piece(6, 5);
    EXPECT_EQ(piece.Width(), 7u);
    EXPECT_EQ(piece.Height(), 6u);
    EXPECT_TRUE(piece.Entry(0, 0).up);
    EXPECT_FALSE(piece.Entry(0, 1).up);
    EXPECT_FALSE(piece.Entry(1, 0).up);
    EXPECT_EQ(MQPiece(1, 2).Width(), 1u);
    EXPECT_EQ(MQPiece(1, 2).Height(), 2u);
}

TEST(BoardTest, FlipExchangesHalvesTwiceRestoresAndCentres) {
    MQPiece stone = Stone(3, 5);
    stone.Flip();
    EXPECT_EQ(stone.Entry(0, 0).kind, 5);
    EXPECT_EQ(stone.Entry(1, 0).kind, 3);
    EXPECT_TRUE(stone.Entry(0, 0).up); // up flags stay in place
    // Flipping this 1 x 2 stone also sets its offsets to (−16, −28) and its fall position to −28.
    EXPECT_EQ(stone.offsetX, -16);
    EXPECT_EQ(stone.offsetY, -28);
    EXPECT_EQ(stone.fallY, -28.0f);
    stone.Flip();
    EXPECT_EQ(stone.Entry(0, 0).kind, 3);
    EXPECT_EQ(stone.Entry(1, 0).kind, 5);

    MQPiece row(3, 2);
    // With verticalFlip off, Flip mirrors the piece left to right, so columns 0 and 2 swap.
    row.verticalFlip = false;
    row.Entry(0, 0).kind = 1;
    row.Entry(0, 2).kind = 4;
    row.Flip();
    EXPECT_EQ(row.Entry(0, 0).kind, 4);
    EXPECT_EQ(row.Entry(0, 2).kind, 1);
}

TEST(BoardTest, CursorMaskCopiesOnlyPiecesThatFit) {
    MQPiece cursor(7, 6);
    cursor.ResetToStoneMask();
    // The stone mask marks the two entries of column 0 with 1 and leaves every other entry 0.
    EXPECT_EQ(cursor.Entry(0, 0).kind, 1);
    EXPECT_EQ(cursor.Entry(1, 0).kind, 1);
    EXPECT_EQ(cursor.Entry(0, 1).kind, 0);

    // Each entry becomes 1 where the source is non-zero and 0 where it is empty.
    cursor.CopyMaskFrom(Stone(6, 0));
    EXPECT_EQ(cursor.Entry(0, 0).kind, 1);
    EXPECT_EQ(cursor.Entry(1, 0).kind, 0);

    // The piece is 9 x 8, larger than the 7 x 6 cursor.
    MQPiece big(9, 8);
    big.Entry(0, 0).kind = 2;
    cursor.CopyMaskFrom(big); // too large: nothing changes
    EXPECT_EQ(cursor.Entry(1, 0).kind, 0);
}

TEST(BoardTest, CanPlaceAtChecksBoundsThenDropOrLiftRules) {
    MQBoard board;
    board.SetKind(4, 6, 2);
    board.SetKind(5, 6, 3);
    board.SetKind(6, 8, 7);
    board.SetKind(7, 8, 1);
    board.SetKind(2, 10, 4);
    board.SetKind(3, 10, 4);
    board.At(3, 10)->timer = 5000.0f;
    const MQPiece stone = Stone(1, 1);
    struct Case {
        int32_t col, row, mode;
        bool expected;
    };
    // Lifting needs two occupied cells with no fixed kind 7 and no running timer, while dropping
    // needs empty cells. For bounds, column 20 row 12 fails because the stone's lower half would
    // be row 13, row 11 fits, and column 21 is past the last column.
    const Case cases[] = {
        {6, 4, MQPLACE_LIFT, true},      {6, 4, MQPLACE_DROP, false},    {0, 0, MQPLACE_DROP, true},
        {0, 0, MQPLACE_LIFT, false},     {8, 6, MQPLACE_LIFT, false},    {10, 2, MQPLACE_LIFT, false},
        {20, 12, MQPLACE_BOUNDS, false}, {20, 11, MQPLACE_BOUNDS, true}, {21, 0, MQPLACE_BOUNDS, false},
        {0, -1, MQPLACE_DROP, false},    {-1, 0, MQPLACE_DROP, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board.CanPlaceAt(c.col, c.row, stone, c.mode), c.expected)
            << c.col << "," << c.row << " " << c.mode;
}

TEST(BoardTest, LiftPlaceAndEraseMoveKinds) {
    MQBoard board;
    board.SetKind(4, 6, 2);
    board.SetKind(5, 6, 3);
    MQPiece held(1, 2);
    held.ResetToStoneMask();
    // LiftInto takes (column, row) and copies the two kinds under the piece.
    ASSERT_TRUE(board.LiftInto(6, 4, held));
    EXPECT_EQ(held.Entry(0, 0).kind, 2);
    EXPECT_EQ(held.Entry(1, 0).kind, 3);
    board.EraseUnder(6, 4, held);
    EXPECT_EQ(board.KindAt(4, 6), 0);
    EXPECT_EQ(board.KindAt(5, 6), 0);
    // The piece goes at column 0 with its upper half in row 10.
    board.PlacePiece(0, 10, held);
    EXPECT_EQ(board.KindAt(10, 0), 2);
    EXPECT_EQ(board.KindAt(11, 0), 3);

    // An empty lower half stops the copy; the entry not reached keeps its mask value.
    board.SetKind(0, 0, 5);
    MQPiece partial(1, 2);
    partial.ResetToStoneMask();
    EXPECT_FALSE(board.LiftInto(0, 0, partial));
    EXPECT_EQ(partial.Entry(0, 0).kind, 5);
    EXPECT_EQ(partial.Entry(1, 0).kind, 1);
    // Out of the board: false, nothing read.
    MQPiece outside(1, 2);
    outside.ResetToStoneMask();
    EXPECT_FALSE(board.LiftInto(20, 12, outside));
}

TEST(BoardTest, IsSupportedByNeighboursTheCellBelowOrABottomTimer) {
    MQBoard board;
    // IsSupported takes (column, row); row 12 is the bottom row.
    EXPECT_FALSE(board.IsSupported(1, 12)); // bottom row, empty, no timer
    board.At(12, 1)->timer = 5000.0f;
    EXPECT_TRUE(board.IsSupported(1, 12));
    EXPECT_FALSE(board.IsSupported(1, 13));
    EXPECT_FALSE(board.IsSupported(1, -1));

    board.SetKind(12, 4, 7); // neighbour of the bottom down cell at column 3
    // (12, 3) is a down cell, since 15 is odd, and the kind-7 cell at column 4 beside it holds it.
    EXPECT_TRUE(board.IsSupported(3, 12));
    EXPECT_FALSE(board.IsSupported(5, 10));
    board.SetKind(11, 5, 1); // the up cell below a down cell
    // (10, 5) is down and (11, 5) is up, since their sums are 15 and 16.
    EXPECT_TRUE(board.IsSupported(5, 10));
    board.SetKind(11, 5, 0);
    board.SetKind(10, 6, -2); // any non-zero kind holds, even one no colour has
    EXPECT_TRUE(board.IsSupported(5, 10));
}

TEST(BoardTest, GroupOfFourFoundAndThreeNot) {
    MQBoard board;
    // Two touching one-coloured stones: four triangles.
    Paint(board, 4, {"..11", "..11"});
    std::vector<MQGroupCell> group;
    board.FindGroup(2, 4, group);
    EXPECT_EQ(group.size(), 4u);
    // A different kind at (5, 3) removes one cell from the group.
    board.SetKind(5, 3, 2);
    group.clear();
    board.FindGroup(2, 4, group);
    EXPECT_EQ(group.size(), 3u);
    // Each cell once, with its kind and direction.
    for (const MQGroupCell& cell : group) {
        EXPECT_EQ(cell.kind, 1);
        EXPECT_EQ(cell.up, MQIsUpCell(cell.row, cell.col));
    }
}

TEST(BoardTest, GroupFollowsOnlyEdgesAndStopsAtFixedTriangles) {
    MQBoard board;
    // Row 0: up(0,0) down(0,1) up(0,2); (0,0) and (1,1) only touch at a corner.
    Paint(board, 0, {"33.3", ".3.3"});
    std::vector<MQGroupCell> group;
    board.FindGroup(0, 0, group);
    EXPECT_EQ(group.size(), 2u);

    MQBoard fixedWall;
    // Row 6 holds kind 2 in columns 0, 1 and 3..6, with fixed kind 7 in column 2. From column 0
    // the group stops at 2 cells, and starting on the fixed cell itself gives none.
    Paint(fixedWall, 6, {"2272222"});
    group.clear();
    fixedWall.FindGroup(0, 6, group);
    EXPECT_EQ(group.size(), 2u);
    group.clear();
    fixedWall.FindGroup(2, 6, group);
    EXPECT_TRUE(group.empty());
    MQBoard fixedOnly;
    Paint(fixedOnly, 6, {"7777"});
    group.clear();
    fixedOnly.FindGroup(0, 6, group);
    EXPECT_TRUE(group.empty());
}

TEST(BoardTest, CountsAndEstimates) {
    MQBoard twoColours;
    twoColours.SetKind(0, 0, 2);
    twoColours.SetKind(1, 0, 5);
    // These expected values are the test's only specification of EstimateObtainable; no formula is
    // shown.
    EXPECT_EQ(twoColours.EstimateObtainable(), 3u);
    MQBoard oneColour;
    oneColour.SetKind(0, 0, 4);
    oneColour.SetKind(1, 0, 4);
    EXPECT_EQ(oneColour.EstimateObtainable(), 2u);
    EXPECT_EQ(oneColour.CountTriangles(), 2u);

    MQBoard mixed;
    // Row 12 holds 7, 1, 7, 2. The fixed 7s are not counted, so with (11, 1) added there are 3
    // triangles.
    Paint(mixed, 12, {"7172"});
    mixed.SetKind(11, 1, 3); // an up cell of row 11 over the down cell at (12, 1)
    EXPECT_EQ(mixed.CountTriangles(), 3u);
    // Only up cells of rows 0-11 count; (11, 1) differs from the cell below.
    EXPECT_EQ(mixed.EstimateObtainable(), 3u);
    mixed.Clear();
    EXPECT_EQ(mixed.CountTriangles(), 0u);
    // Clear empties the kinds but keeps the alternating up flags.
    EXPECT_TRUE(mixed.At(0, 0)->up);
}

TEST(BoardTest, NoGroupPossibleCountsAvailableAndDoomed) {
    struct Case {
        const char* name;
        int32_t available;
        int32_t doomed;
        int32_t held; // same-kind halves of the held stone
        bool expected;
    };
    const Case cases[] = {
        {"three available and one doomed", 3, 1, 0, false},
        {"four doomed, none available", 0, 4, 0, true},
        {"three available", 3, 0, 0, true},
        {"two available and a held one-coloured stone", 2, 0, 2, false},
    };
    for (const Case& c : cases) {
        MQBoard board;
        // Available triangles in row 0, doomed ones in the bottom row with running timers.
        for (int32_t i = 0; i < c.available; ++i) board.SetKind(0, 2 * i, 4);
        for (int32_t i = 0; i < c.doomed; ++i) {
            board.SetKind(12, 2 * i, 4);
            board.At(12, 2 * i)->timer = 1000.0f;
        }
        // Stone(4, 4) for two held halves and Stone(4, 0) for one; with no halves held, null is
        // passed instead of a piece.
        const MQPiece held = Stone(c.held > 0 ? 4 : 0, c.held > 1 ? 4 : 0);
        EXPECT_EQ(board.NoGroupPossible(c.held ? &held : nullptr), c.expected) << c.name;
    }
    // An up cell of row 11 over a crumbling cell is doomed too; fixed triangles never count.
    MQBoard board;
    board.SetKind(11, 1, 6);
    board.SetKind(12, 1, 6);
    board.At(12, 1)->timer = 100.0f;
    board.SetKind(0, 0, 6);
    // Kind 7 in (0, 2) and (0, 4) is fixed and adds nothing.
    board.SetKind(0, 2, 7);
    board.SetKind(0, 4, 7);
    EXPECT_TRUE(board.NoGroupPossible(nullptr));
    board.SetKind(0, 6, 6);
    EXPECT_FALSE(board.NoGroupPossible(nullptr));
}

TEST(BoardTest, RecordRoundTripsAndRefusesOtherSizes) {
    MQBoard board;
    board.SetKind(0, 0, 3);
    board.SetKind(12, 20, 7);
    board.SetKind(6, 6, -1);
    board.header = 99;
    VXBuffer buffer;
    ASSERT_TRUE(board.WriteRecord(buffer));
    // A record is exactly kMQBoardRecordSize bytes.
    EXPECT_EQ(buffer.Tell(), kMQBoardRecordSize);
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 0));
    MQBoard read;
    ASSERT_TRUE(read.ReadRecord(buffer, 0));
    EXPECT_EQ(read.KindAt(0, 0), 3);
    EXPECT_EQ(read.KindAt(12, 20), 7);
    EXPECT_EQ(read.KindAt(6, 6), -1); // kept as read, sign-extended
    // The header word written as 99 is not carried by the record; the fresh board reads back 0.
    EXPECT_EQ(read.header, 0u);

    // 12 rows, or a body cut short: refused, nothing changed.
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 0));
    // Only the row count at the start is overwritten, with 12; the rest of the record is
    // unchanged.
    buffer.WriteU32(12);
    ASSERT_TRUE(buffer.Seek(VXSeekOrigin::Start, 0));
    EXPECT_FALSE(read.ReadRecord(buffer, 0));
    EXPECT_EQ(read.KindAt(0, 0), 3);
    VXBuffer shortBody;
    // Only the 8 header bytes exist, with no kinds after them.
    ASSERT_TRUE(shortBody.Allocate(8, 0));
    shortBody.WriteU32(13);
    shortBody.WriteU32(21);
    ASSERT_TRUE(shortBody.Seek(VXSeekOrigin::Start, 0));
    EXPECT_FALSE(read.ReadRecord(shortBody, 0));
    EXPECT_EQ(read.KindAt(12, 20), 7);
}

TEST(BoardTest, CopyCellsKeepsTheHeaderWord) {
    MQBoard loaded;
    loaded.SetKind(3, 3, 2);
    MQBoard live;
    live.header = 42;
    live.CopyCellsFrom(loaded);
    EXPECT_EQ(live.header, 42u);
    EXPECT_EQ(live.KindAt(3, 3), 2);
}

TEST(BoardTest, DrawIntoUsesTheKindsFramePair) {
    auto frame = [](uint16_t colour) {
        // Each frame is a 32 x 28 block filled with one colour, so a picture pixel shows which
        // frame covered it.
        auto image = std::make_unique<VXImage>();
        image->width = 32;
        image->height = 28;
        image->pixels.assign(32 * 28, colour);
        return image;
    };
    std::vector<std::unique_ptr<VXImage>> owned;
    std::vector<const VXImage*> frames;
    for (uint16_t i = 0; i < 4; ++i) {
        owned.push_back(frame(static_cast<uint16_t>(100 + i)));
        frames.push_back(owned.back().get());
    }
    MQBoard board;
    // Kind 2 uses frame 2 for up cells and frame 3 for down cells. Kind 6 would need frames 10 and
    // 11, which the 4 frames do not have.
    board.SetKind(0, 0, 2); // up, kind 2: frame 2
    board.SetKind(0, 1, 2); // down, kind 2: frame 3
    board.SetKind(1, 0, 6); // no frame for kind 6: skipped
    VXImage picture;
    // 352 = 20 × 16 + 32 fits the last column's frame, and 364 = 13 × 28 fits all rows.
    picture.width = 352;
    picture.height = 364;
    picture.pixels.assign(352 * 364, 0);
    board.DrawInto(picture, frames, 0, 0);
    EXPECT_EQ(picture.pixels[0], 102);
    // The up cell at column 0 covers x 0..31; the down cell at CellPos x 16 covers x 16..47.
    EXPECT_EQ(picture.pixels[47], 103); // x 47 lies only in the down cell's box
    // Pixel (0, 30) lies in row 1, whose kind-6 cell was skipped, so it stays 0.
    EXPECT_EQ(picture.pixels[30 * 352], 0);
}
