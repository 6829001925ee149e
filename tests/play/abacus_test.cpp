/*
 * Tests MQEntityAbacus, a widget that lays out beads in six rows of slots for a jewel goal and
 * slides one bead per counted jewel toward slot 34 of its row. It also fades the beads alone and
 * draws them over a frame picture. The fixture writes the frame and bead pictures into the file
 * set, declares the class, starts the play fixture and makes one abacus at (100, 50). NeededPerRow
 * and CountedInRow read slot states through GetSlot. The tests advance motion and fading by
 * calling Update with a time step in milliseconds, then check GetSlot, GetMovingBeads, GetAlpha or
 * drawn pixels.
 */
#include <array>

#include "support/play_widget_fixture.h"

namespace playwidgets {
namespace {

constexpr uint16_t kFrameColour = 0x1084; // dim grey
constexpr uint16_t kBeadColour = 0x7C00;  // full red
constexpr int32_t kLeft = 100;
constexpr int32_t kTop = 50;

// The frame's first ten columns are the transparent key.
std::string FramePicture() {
    // 150 by 135 pixels, the size GetRect must report; pixel value 0 in the key columns lets the
    // drawing test see that keyed pixels are left alone.
    return FileOf(
        PictureOf(150, 135, [](uint32_t col, uint32_t) { return col < 10 ? uint16_t{0} : kFrameColour; }));
}

class AbacusTest : public PlayWidgetTest {
protected:
    void SetUp() override {
        // The bead picture is a solid red 2x6 block, so any of its pixels shows whether a bead was
        // drawn there.
        files = {{MQEntityAbacusType::kFrameFile, FramePicture()},
                 {MQEntityAbacusType::kBeadFile,
                  FileOf(PictureOf(2, 6, [](uint32_t, uint32_t) { return kBeadColour; }))}};
        definitions = {"class MQAbacus\ntype Abacus\n"};
        Start();
        // Make returns null when the entity cannot be built, which the assertion stops on.
        abacus = Make<MQEntityAbacus>("MQAbacus", "Abacus");
        ASSERT_NE(abacus, nullptr);
        abacus->SetPos({kLeft, kTop});
    }

    // Needed beads per row, checking that they sit together from slot 0.
    std::array<uint32_t, 6> NeededPerRow() const {
        // The nth needed bead found in a row must lie at slot n: needed beads at slots 0, 1 and 3
        // would fail when slot 3 is reached with a count of 2.
        std::array<uint32_t, 6> counts{};
        for (int32_t row = 0; row < MQEntityAbacus::kRows; ++row) {
            for (int32_t slot = 0; slot < MQEntityAbacus::kSlots; ++slot) {
                if (abacus->GetSlot(row, slot) != MQEntityAbacus::kNeeded) continue;
                EXPECT_EQ(static_cast<uint32_t>(slot), counts[static_cast<size_t>(row)])
                    << "gap in row " << row;
                ++counts[static_cast<size_t>(row)];
            }
        }
        return counts;
    }

    // Counted beads are tallied wherever they lie in the row.
    uint32_t CountedInRow(int32_t row) const {
        uint32_t counted = 0;
        for (int32_t slot = 0; slot < MQEntityAbacus::kSlots; ++slot) {
            counted += abacus->GetSlot(row, slot) == MQEntityAbacus::kCounted ? 1u : 0u;
        }
        return counted;
    }

    // Screen y of a row's beads, taken from the widget's own row offsets.
    int32_t BeadTop(int32_t row) const {
        return kTop + MQEntityAbacus::kRowOffsets[static_cast<size_t>(row)];
    }

    std::unique_ptr<MQEntityAbacus> abacus;
};

TEST_F(AbacusTest, LaysOutOneBeadPerTriangleToCut) {
    const struct {
        uint32_t goal;
        std::array<uint32_t, 6> rows;
        uint32_t scale;
    } cases[] = {
        {60, {10, 10, 10, 10, 10, 10}, 1},
        {65, {10, 10, 10, 10, 10, 15}, 1},
        {3, {1, 1, 1, 0, 0, 0}, 1},
        {7, {1, 1, 1, 1, 1, 2}, 1},
        {0, {0, 0, 0, 0, 0, 0}, 1},
        {210, {35, 35, 35, 35, 35, 35}, 1},
        // A sixth each would leave 39 for the last rod; the surplus moves up.
        {209, {35, 35, 35, 35, 34, 35}, 1},
        {191, {32, 31, 31, 31, 31, 35}, 1},
        // More than the grid holds: two triangles per bead.
        {280, {23, 23, 23, 23, 23, 25}, 2},
    };
    // For 65 the six rows of 10 take 60 and the remaining 5 go on the last row; 280 at scale 2
    // needs 140 beads, five rows of 23 and 25 on the last.
    for (const auto& c : cases) {
        abacus->SetBeads(c.goal);
        EXPECT_EQ(NeededPerRow(), c.rows) << c.goal;
        EXPECT_EQ(abacus->GetBeadScale(), c.scale) << c.goal;
        EXPECT_EQ(abacus->GetGoal(), c.goal);
    }
}

TEST_F(AbacusTest, CountingSlidesTheRightMostNeededBeadOfTheFirstRow) {
    abacus->CountBead(); // nothing laid out yet
    EXPECT_TRUE(abacus->GetMovingBeads().empty());

    abacus->SetBeads(12); // two beads on every rod
    for (int i = 0; i < 3; ++i) abacus->CountBead();
    ASSERT_EQ(abacus->GetMovingBeads().size(), 3u);
    EXPECT_EQ(abacus->GetMovingBeads()[0].row, 0);
    // Row 0 holds beads at slots 0 and 1: the right-most, slot 1, starts at x 3, so slots are 3
    // pixels apart; the next count takes slot 0 at x 0.
    EXPECT_FLOAT_EQ(abacus->GetMovingBeads()[0].x, 3.0f);
    EXPECT_EQ(abacus->GetMovingBeads()[1].row, 0);
    EXPECT_FLOAT_EQ(abacus->GetMovingBeads()[1].x, 0.0f);
    // Row 0 has no needed bead left, so the third count moves on to row 1.
    EXPECT_EQ(abacus->GetMovingBeads()[2].row, 1);

    // Both beads of row 0 counted in one tick: the second rests against the first.
    abacus->Update(1000.0f);
    EXPECT_TRUE(abacus->GetMovingBeads().empty());
    // The first bead parks in slot 34 and the second one stops in slot 33, against it.
    EXPECT_EQ(abacus->GetSlot(0, 34), MQEntityAbacus::kCounted);
    EXPECT_EQ(abacus->GetSlot(0, 33), MQEntityAbacus::kCounted);
    EXPECT_EQ(abacus->GetSlot(1, 34), MQEntityAbacus::kCounted);
    EXPECT_EQ(NeededPerRow(), (std::array<uint32_t, 6>{0, 1, 2, 2, 2, 2}));

    // A bead that arrives later stops against those already counted.
    abacus->CountBead();
    abacus->Update(1000.0f);
    EXPECT_EQ(abacus->GetSlot(1, 33), MQEntityAbacus::kCounted);
}

TEST_F(AbacusTest, BeadsTravelThreeHundredPixelsPerSecondAndParkAtTheEnd) {
    abacus->SetBeads(210);
    abacus->CountBead(); // slot 34 of row 0 starts at its own place
    abacus->Update(10.0f);
    EXPECT_TRUE(abacus->GetMovingBeads().empty());
    // A bead already at slot 34 has no distance to go and parks on the first Update.
    EXPECT_EQ(abacus->GetSlot(0, 34), MQEntityAbacus::kCounted);

    abacus->SetBeads(6); // one bead per rod, at slot 0
    abacus->CountBead();
    abacus->Update(10.0f);
    ASSERT_EQ(abacus->GetMovingBeads().size(), 1u);
    // 300 pixels per second over a 10 ms tick moves the bead 3 pixels from x 0.
    EXPECT_FLOAT_EQ(abacus->GetMovingBeads()[0].x, 3.0f);
    // From x = 3 the bead passes x = 105 (slot 35) after 102 more pixels: 34 ticks of 3.
    for (int tick = 0; tick < 33; ++tick) abacus->Update(10.0f);
    // After 33 more ticks it is at x 102, short of 105, so still moving.
    EXPECT_EQ(abacus->GetMovingBeads().size(), 1u);
    abacus->Update(10.0f);
    EXPECT_TRUE(abacus->GetMovingBeads().empty());
    EXPECT_EQ(abacus->GetSlot(0, 34), MQEntityAbacus::kCounted);
    // The slot the bead left is empty once it parks.
    EXPECT_EQ(abacus->GetSlot(0, 0), MQEntityAbacus::kEmpty);
}

TEST_F(AbacusTest, EveryGoalFinishesWithItsLastJewel) {
    const struct {
        uint32_t goal;
        uint32_t beads;
    } cases[] = {{209, 209}, {280, 140}, {273, 137}};
    for (const auto& c : cases) {
        abacus->SetBeads(c.goal);
        uint32_t needed = 0;
        for (uint32_t n : NeededPerRow()) needed += n;
        EXPECT_EQ(needed, c.beads) << c.goal;
        // All jewels but the last are counted, each bead given time to park.
        for (uint32_t jewel = 1; jewel < c.goal; ++jewel) {
            abacus->CountBead();
            abacus->Update(1000.0f);
        }
        needed = 0;
        for (uint32_t n : NeededPerRow()) needed += n;
        EXPECT_EQ(needed, 1u) << c.goal << ": one bead waits for the last jewel";
        abacus->CountBead();
        abacus->CountBead(); // a jewel beyond the goal changes nothing
        abacus->Update(1000.0f);
        uint32_t counted = 0;
        for (int32_t row = 0; row < MQEntityAbacus::kRows; ++row) counted += CountedInRow(row);
        EXPECT_EQ(counted, c.beads) << c.goal;
        EXPECT_TRUE(abacus->GetMovingBeads().empty());
    }
}

TEST_F(AbacusTest, BeadsFadeByWholeStepsAndStopAtTheEnds) {
    const struct {
        int32_t from;
        bool in;
        int32_t to;
    } cases[] = {{0, true, 255}, {255, false, 0}};
    for (const auto& c : cases) {
        // SetAlpha sets the starting alpha, and the fade runs over 1000 ms.
        abacus->SetAlpha(c.from);
        if (c.in) {
            abacus->FadeIn(1000.0f);
        } else {
            abacus->FadeOut(1000.0f);
        }
        // 0.255 per ms: steps of 2 at 10 ms ticks, so 128 ticks.
        for (int tick = 0; tick < 127; ++tick) abacus->Update(10.0f);
        // One tick short of the end, alpha is one step away and the rate is still set.
        EXPECT_EQ(abacus->GetAlpha(), c.in ? 254 : 1);
        EXPECT_NE(abacus->beadFadeRate, 0.0f);
        abacus->Update(10.0f);
        EXPECT_EQ(abacus->GetAlpha(), c.to);
        // Reaching either end stops the fade by clearing its rate.
        EXPECT_EQ(abacus->beadFadeRate, 0.0f);
        EXPECT_TRUE(abacus->IsVisible()) << "only the beads fade, the frame stays";
    }
    // The rate the play scene sets by hand works alike.
    abacus->beadAlpha = 100;
    // At -0.1 per ms, a 10 ms tick takes 1 off the alpha: 100 becomes 99.
    abacus->beadFadeRate = -0.1f;
    abacus->Update(10.0f);
    EXPECT_EQ(abacus->beadAlpha, 99);
}

TEST_F(AbacusTest, DrawsTheFrameAndEveryBeadWhereItLies) {
    VXRect rect;
    abacus->GetRect(&rect);
    EXPECT_EQ(rect, (VXRect{kLeft, kLeft + 150, kTop, kTop + 135})) << "size of the frame picture";

    abacus->SetBeads(6);
    abacus->CountBead();
    abacus->Update(10.0f); // row 0's bead is 3 pixels on its way
    Blank();
    EXPECT_TRUE(abacus->Draw());
    EXPECT_EQ(Pixel(kLeft + 5, kTop + 60), 0) << "the frame's key colour is not drawn";
    EXPECT_EQ(Pixel(kLeft + 20, kTop + 60), kFrameColour);
    // Slot 0's bead covered x 32 and 33 and has moved 3 pixels, so x 32 shows the frame and x 35
    // shows the bead.
    EXPECT_EQ(Pixel(kLeft + 32, BeadTop(0)), kFrameColour) << "slot 0 of row 0 is empty now";
    EXPECT_EQ(Pixel(kLeft + 35, BeadTop(0)), kBeadColour) << "the sliding bead";
    for (int32_t row = 1; row < MQEntityAbacus::kRows; ++row) {
        EXPECT_EQ(Pixel(kLeft + 32, BeadTop(row)), kBeadColour) << row;
        // The pixel just above BeadTop is frame, so beads start exactly at their row's offset.
        EXPECT_EQ(Pixel(kLeft + 32, BeadTop(row) - 1), kFrameColour) << row;
    }

    abacus->SetAlpha(128);
    Blank();
    abacus->Draw();
    // Half alpha blends bead over frame, giving neither colour.
    const uint16_t half = Pixel(kLeft + 32, BeadTop(1));
    EXPECT_NE(half, kBeadColour);
    EXPECT_NE(half, kFrameColour);

    abacus->SetAlpha(0);
    Blank();
    abacus->Draw();
    // At alpha 0 no bead shows over the frame.
    EXPECT_EQ(Pixel(kLeft + 32, BeadTop(1)), kFrameColour);
}

TEST_F(AbacusTest, ReloadsPicturesTheDisplayLost) {
    abacus->SetBeads(6);
    // After the display drops every image, Draw must load the pictures again itself.
    screen.FreeAllImages();
    Blank();
    EXPECT_TRUE(abacus->Draw());
    EXPECT_EQ(Pixel(kLeft + 20, kTop + 60), kFrameColour);
    EXPECT_EQ(Pixel(kLeft + 32, BeadTop(0)), kBeadColour);
}

class AbacusAlphaTest : public PlayWidgetTest {
protected:
    void SetUp() override {
        // Opaque but for a see-through band across the top rows.
        files = {{MQEntityAbacusType::kFrameFile, FramePicture()},
                 {MQEntityAbacusType::kAlphaFile, FileOf(AlphaPicture(150, 135, [](uint32_t, uint32_t row) {
                      return row < 4 ? uint8_t{0} : uint8_t{255};
                  }))}};
        definitions = {"class MQAbacus\ntype Abacus\n"};
        Start();
    }
};

TEST_F(AbacusAlphaTest, FrameBlendsThroughItsAlphaMapAndBeadsAreOptional) {
    auto abacus = Make<MQEntityAbacus>("MQAbacus", "Abacus");
    ASSERT_NE(abacus, nullptr);
    ASSERT_NE(abacus->GetAbacusType()->GetAlphaMap(), nullptr);
    abacus->SetBeads(60);
    abacus->SetPos({kLeft, kTop});
    // The whole screen is marked dirty and filled, and the background value is read back in the
    // screen's own pixel format.
    screen.AddDirtyRect({0, 640, 0, 480}, false);
    screen.FillRect({0, 640, 0, 480}, VXColour(0xFF00FF00u));
    const uint16_t background = Pixel(0, 0);
    EXPECT_TRUE(abacus->Draw());
    // Row 1 of the frame has alpha 0, so the background shows through.
    EXPECT_EQ(Pixel(kLeft + 20, kTop + 1), background);
    // Row 60 is opaque, so the frame covers the background there.
    EXPECT_NE(Pixel(kLeft + 20, kTop + 60), background);
    EXPECT_EQ(Pixel(kLeft + 32, kTop + 60), Pixel(kLeft + 20, kTop + 60)) << "no bead picture, no beads";
}

} // namespace
} // namespace playwidgets
