// The play scene around its rules: the mouse and keys routed to them, and what they report turned into
// effects, sounds and the abacus.

#include "support/play_scene_fixture.h"

namespace playscene {
namespace {

class SceneRulesTest : public PlaySceneTest {
protected:
    void SetUp() override {
        definitions.push_back("class MQAbacus\ntype abacus\n");
        sceneKeys = "AbacusEnt MQAbacus,abacus\n";
        Start();
    }

    // Plays one board with a goal that is out of reach, so the level neither ends nor warns.
    void PlayBoard(const std::vector<std::string>& rows, MQPlayMode mode = MQPlayMode::Puzzle) {
        Play({BoardOf(rows)}, mode);
        Tally().goal = 1000;
    }

    // Four lone stones on the floor, the first of colours 1 and 5.
    void PlayLoneStones() {
        std::vector<std::string> rows(13, "");
        rows[11] = ".1.2.3.4";
        rows[12] = kFloorRow;
        PlayBoard(rows);
        Rules().GetBoard().SetKind(12, 1, 5);
    }

    // Ticks until the board is still again (or the tick budget runs out).
    void Settle(int32_t budget = 2000) {
        Tick();
        for (int32_t i = 0; i < budget && !scene->IsWaitingForPlayer(); ++i) Tick();
        Tick();
    }
};

TEST_F(SceneRulesTest, AStoneDroppedInTheAirIsSilentAndFallsOnTheNextTick) {
    PlayLoneStones();
    Tick();
    AimAt(3, 11);
    Click();
    ASSERT_NE(Rules().GetHeld(), nullptr);
    EXPECT_EQ(Played(MQGS_PickupStone), 1);

    AimAt(9, 3); // high above an empty column
    Click();
    ASSERT_EQ(Rules().GetHeld(), nullptr);
    EXPECT_EQ(Played(MQGS_PlaceStone), 0);
    Tick();
    EXPECT_EQ(Rules().GetPhase(), MQPlayPhase::Falling);
    EXPECT_EQ(Rules().GetFalling().size(), 1u);
    EXPECT_FALSE(scene->IsWaitingForPlayer());

    // Dropped where it rests, the same stone clicks into place.
    Settle();
    AimAt(5, 11);
    Click();
    ASSERT_NE(Rules().GetHeld(), nullptr);
    AimAt(5, 11);
    Click();
    EXPECT_EQ(Played(MQGS_PlaceStone), 1);
}

TEST_F(SceneRulesTest, RightButtonFlipsTheHeldStone) {
    PlayLoneStones();
    AimAt(1, 11);
    Click();
    ASSERT_NE(Rules().GetHeld(), nullptr);
    Click(2);
    EXPECT_EQ(Rules().GetHeld()->Entry(0, 0).kind, 5);
    EXPECT_EQ(Rules().GetHeld()->Entry(1, 0).kind, 1);
    EXPECT_EQ(Played(MQGS_Flipping), 1);
    EXPECT_TRUE(scene->GetEffects().IsFlipping());
    EXPECT_TRUE(scene->OnKeyDown(32)) << "space flips too";
    EXPECT_EQ(Rules().GetHeld()->Entry(0, 0).kind, 1);
}

// The mark shows what a click would do where the pointer is on the wall: it goes with the pointer off
// the wall, hides behind a dialog, and follows the board under a still pointer.
TEST_F(SceneRulesTest, CursorMarkFollowsThePointerAndTheBoard) {
    PlayLoneStones();
    Rules().GetBoard().At(11, 3)->timer = 500.0f; // crumbling: not to be lifted
    const struct {
        int32_t col, row;
        MQCursorMark mark;
        const char* what;
    } kAims[] = {{1, 11, MQCursorMark::Possible, "a loose stone"},
                 {3, 11, MQCursorMark::Impossible, "a crumbling stone"},
                 {9, 11, MQCursorMark::None, "half a stone"},
                 {9, 3, MQCursorMark::None, "empty space"}};
    for (const auto& aim : kAims) {
        AimAt(aim.col, aim.row);
        EXPECT_EQ(scene->GetCursorMark(), aim.mark) << aim.what;
    }

    constexpr int32_t kLeft = MQEntityGameScene::kPlayAreaX, kTop = MQEntityGameScene::kPlayAreaY;
    constexpr int32_t kRight = kLeft + MQEntityGameScene::kPlayAreaWidth;
    constexpr int32_t kBottom = kTop + MQEntityGameScene::kPlayAreaHeight;
    const VXPoint kOffTheWall[] = {
        {kRight, 320}, {540, 400}, {kLeft - 1, 320}, {200, kBottom}, {200, kTop - kMQCellHeight - 1}};
    for (const bool holding : {false, true}) {
        if (holding) {
            AimAt(1, 11);
            Click();
            ASSERT_NE(Rules().GetHeld(), nullptr);
            AimAt(9, 3);
            EXPECT_EQ(scene->GetCursorMark(), MQCursorMark::Possible) << "room to drop";
            AimAt(5, 11);
            EXPECT_EQ(scene->GetCursorMark(), MQCursorMark::Impossible) << "a stone in the way";
        }
        for (const VXPoint& off : kOffTheWall) {
            AimAt(holding ? 5 : 3, 11);
            ASSERT_NE(scene->GetCursorMark(), MQCursorMark::None);
            VXMouse().x = off.x;
            VXMouse().y = off.y;
            Tick();
            EXPECT_EQ(scene->GetCursorMark(), MQCursorMark::None) << off.x << "," << off.y;
        }
    }

    AimAt(1, 11);
    Click(); // the held stone goes back where it came from
    ASSERT_EQ(Rules().GetHeld(), nullptr);
    Settle();
    AimAt(1, 11);
    ASSERT_EQ(scene->GetCursorMark(), MQCursorMark::Possible);
    // Defined only now: from the start, the missing boards file would have opened its error box.
    VXEntityDefinition messageBox = DefinitionOf("class VXMessageBox\ntype messagebox\n");
    ASSERT_NE(registry.DefineType(messageBox, false), nullptr);
    scene->ShowMessageBox("?", MQDLG_EndGame, VXEntityMessageBox::kButtonYes | VXEntityMessageBox::kButtonNo);
    Tick();
    EXPECT_EQ(scene->GetCursorMark(), MQCursorMark::None) << "behind a dialog";
    ASSERT_NE(TopDialog(), nullptr);
    TopDialog()->Close(VXEntityMessageBox::kResultNo);
    Tick();
    EXPECT_EQ(scene->GetCursorMark(), MQCursorMark::Possible);

    Rules().GetBoard().SetKind(11, 1, 0);
    Rules().GetBoard().SetKind(12, 1, 0);
    Tick();
    ASSERT_TRUE(scene->IsWaitingForPlayer());
    EXPECT_EQ(scene->GetCursorMark(), MQCursorMark::None) << "the stone under the still pointer is gone";
}

TEST_F(SceneRulesTest, ACutShowsItsPointsAndThrowsAJewelPerTriangle) {
    PlayBoard(RunOfFourRows());
    Rules().BoardChanged();
    Tick();
    ASSERT_EQ(Rules().GetPhase(), MQPlayPhase::Cutting);
    ASSERT_EQ(scene->GetEffects().popups.size(), 1u);
    EXPECT_FLOAT_EQ(scene->GetEffects().popups.front().points, 114.0f);
    Settle();
    EXPECT_EQ(scene->GetEffects().jewels.size() + static_cast<size_t>(Played(MQGS_CatchJewel)), 4u)
        << "one jewel per cut triangle";
    EXPECT_GE(Played(MQGS_Explode), 4);
}

TEST_F(SceneRulesTest, FallingStonesKnockWhenTheyLandAndSplashWhenTheySink) {
    std::vector<std::string> rows(13, "");
    rows[12] = kFloorRow;
    PlayBoard(rows);
    MQBoard& board = Rules().GetBoard();
    board.SetKind(2, 4, 1); // lands on the fixed bottom triangle
    board.SetKind(3, 4, 2);
    for (int32_t col : {6, 7, 8}) board.SetKind(12, col, 0); // nothing holds a stone in column 7
    board.SetKind(1, 7, 3);
    board.SetKind(2, 7, 4);
    Rules().BoardChanged();
    Settle();
    EXPECT_EQ(Played(MQGS_HitStone), 1);
    EXPECT_EQ(Played(MQGS_WaterSplashBig), 1);
    EXPECT_EQ(Played(MQGS_LavaSplash), 0);
}

TEST_F(SceneRulesTest, ACrumblingBottomRowThrowsDust) {
    PlayBoard(DoomedBottomRows(), MQPlayMode::Action);
    Tick();
    Tick(19000.0f);
    EXPECT_TRUE(scene->GetEffects().dust.empty());
    Tick(1000.0f);
    EXPECT_EQ(Rules().GetBoard().KindAt(12, 0), 0);
    EXPECT_FALSE(scene->GetEffects().dust.empty());
}

TEST_F(SceneRulesTest, AStartingLevelSetsItsGoalOnTheAbacus) {
    scene->SetDifficulty(MQDifficulty::Hard);
    Play({HundredTriangles()});
    EXPECT_EQ(Tally().goal, 110u);
    auto* abacus = dynamic_cast<MQEntityAbacus*>(scene->Element(MQGE_Abacus));
    ASSERT_NE(abacus, nullptr);
    EXPECT_EQ(abacus->GetGoal(), 110u);
}

} // namespace
} // namespace playscene
