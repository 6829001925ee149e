// The way from one level to the next as a player sees it: the counter reaches the goal, then the banner
// comes, the board dissolves, and the next board forms with nothing of the last level over it.

#include <memory>
#include <string>
#include <vector>

#include "files/buffer.h"
#include "platform/headless/memory_screen.h"
#include "play/art_layout.h"
#include "play/erosion.h"
#include "play/formation.h"
#include "render/image_writers.h"
#include "support/bitmaps.h"
#include "support/play_scene_fixture.h"

namespace playscene {
namespace {

// 31 shifted up ten bits, 31744; BoardDrawn compares one screen pixel against this exact value.
constexpr uint16_t kRed = 31 << 10;

// Keeps the last text it was given, standing in for the side bar's counter.
class TextRecorder : public VXEntity2DGUIElement {
public:
    using VXEntity2DGUIElement::VXEntity2DGUIElement;
    // Ignores the property id and keeps any string value given, so the last text set is always
    // readable.
    bool SetString(int32_t, const std::string& value) override {
        text = value;
        return true;
    }
    std::string text;
};

// Every triangle frame solid red, so the board's picture is the stones' shape in red.
std::string RedTriangles() {
    // Every one of the kCellFrames frames is the same solid 32 by 28 bitmap.
    std::vector<VXBitmap> frames(static_cast<size_t>(MQArt::kCellFrames), support::SolidBitmap(32, 28, kRed));
    VXBuffer list;
    // Written as an image list and served under the triangle set's file name, so the scene loads
    // these frames.
    EXPECT_TRUE(VXWriteImageList(list, frames));
    return std::string(reinterpret_cast<const char*>(list.GetData()), list.Tell());
}

class LevelTransitionTest : public PlaySceneTest {
protected:
    // The screen must exist before Start, since the scene's pictures are made on it.
    void SetUp() override {
        VXScreenSettings settings;
        ASSERT_TRUE(screen.Create(&settings, "level transition"));
        // Registered before Start, so the definitions naming these classes can be built.
        registry.RegisterPrototype(&erosionPrototype, "MQErosion");
        registry.RegisterPrototype(&formationPrototype, "MQFormation");
        registry.RegisterPrototype(&recorderPrototype, "TextRecorder");
        files.push_back({MQPlayEffectResources::kTriSetFile, RedTriangles()});
        definitions = {"class MQErosion\ntype erosion\nWidth 352\nHeight 364\n",
                       "class MQFormation\ntype formation\nWidth 352\nHeight 364\n",
                       "class TextRecorder\ntype counter\n"};
        // Erosion and formation sit at the same place and priority; the banner's priority of 700
        // puts it above them.
        sceneKeys = "ErosionEnt MQErosion,erosion\nErosionEntPos 60,58\nErosionEntPriority 510\n"
                    "FormationEnt MQFormation,formation\nFormationEntPos 60,58\nFormationEntPriority 510\n"
                    "TriCurTxtEnt TextRecorder,counter\nCompletedEnt 2DGUIElement,plain\n"
                    "CompletedEntPriority 700\n";
        Start();
    }
    void TearDown() override {
        // The scene's pictures live on the screen; they go first.
        scene.reset();
        registry.Clear();
    }

    // Unchecked casts: they hold only while the definitions give these elements the registered
    // classes.
    MQEntityErosion& Erosion() const { return *dynamic_cast<MQEntityErosion*>(scene->Element(MQGE_Erosion)); }
    MQEntityFormation& Formation() const {
        return *dynamic_cast<MQEntityFormation*>(scene->Element(MQGE_Formation));
    }
    VXEntity2DGUIElement& Banner() const { return *scene->Element(MQGE_Completed); }
    const std::string& Counter() const {
        return dynamic_cast<TextRecorder*>(scene->Element(MQGE_TriCurTxt))->text;
    }
    // Starts the first of the boards and waits until it has formed.
    void PlayFormed(std::vector<MQBoard> boards) {
        scene->SetBoards(std::move(boards));
        scene->StartLevel(0);
        ASSERT_EQ(scene->GetState(), MQGameState::LevelIntro);
        // Ticks up to 1000 times until the formed board waits for the player.
        for (int32_t i = 0; i < 1000 && !scene->IsWaitingForPlayer(); ++i) Tick();
        ASSERT_TRUE(scene->IsWaitingForPlayer());
    }
    // The old level is in flight while any jewel, shard, sparkle or popup is still alive.
    bool OldLevelInFlight() const {
        const MQPlayEffects& e = scene->GetEffects();
        return !e.jewels.empty() || !e.shards.empty() || !e.sparkles.empty() || !e.popups.empty();
    }

    // Draws the whole scene and answers whether the stone at (row 11, column 5), there on both boards,
    // shows in its own colour.
    // The particles blend at half strength, which never quite reaches the colour: only the board does.
    bool BoardDrawn() {
        // Marks the whole screen dirty, so Draw paints everything and the pixel reflects the full
        // scene.
        screen.AddDirtyRect({0, 640, 0, 480}, true);
        scene->Draw();
        // The centre of cell (11, 5): 16 * 5 + 16 = 96 pixels right of the play area and
        // kMQCellHeight * 11 + 14 down.
        const VXPoint centre{MQEntityGameScene::kPlayAreaX + 16 * 5 + 16,
                             MQEntityGameScene::kPlayAreaY + kMQCellHeight * 11 + 14};
        // The surface is 640 pixels wide, so the pixel sits at y * 640 + x.
        return screen
                   .GetSurfacePixels()[static_cast<size_t>(centre.y) * 640 + static_cast<size_t>(centre.x)] ==
               kRed;
    }

    VXMemoryScreen2D screen;
    VXScopedGlobal<VXScreen2D> screenInstalled{&screen};
    VXPrototypeOf<MQEntityErosionType> erosionPrototype;
    VXPrototypeOf<MQEntityFormationType> formationPrototype;
    VXPrototypeOf<VXEntityTypeOf<TextRecorder, VXEntity2DGUIElementType>> recorderPrototype;
};

TEST_F(LevelTransitionTest, CounterThenBannerThenDissolveThenTheNextBoardFormsClean) {
    // The run of four on the first board is the group whose cut completes the level.
    PlayFormed({BoardOf(RunOfFourRows()), QuietBoard()});
    // A goal of 4, so cutting that single group finishes the level.
    Tally().goal = 4;
    ASSERT_TRUE(BoardDrawn());

    // Records each state only when it differs from the last recorded one, so the list holds the
    // order of states.
    std::vector<MQGameState> states{scene->GetState()};
    bool bannerSeen = false;
    bool boardSeenUnformed = false;
    int32_t ticks = 0;
    // Stops once level index 1 has formed and waits for the player, or after 2000 ticks.
    for (; ticks < 2000 && !(scene->GetLevelIndex() == 1 && scene->IsWaitingForPlayer()); ++ticks) {
        const MQGameState before = scene->GetState();
        Tick();
        const MQGameState now = scene->GetState();
        if (now != states.back()) states.push_back(now);

        if (Banner().IsVisible() && !bannerSeen) {
            bannerSeen = true;
            EXPECT_TRUE(scene->GetEffects().jewels.empty()) << "the banner waits for the last jewel";
            EXPECT_EQ(Counter(), "4/4") << "the counter has reached the goal when the banner comes";
            EXPECT_EQ(now, MQGameState::LevelEnd);
        }
        // Checked only on the tick the scene enters LevelEnd.
        if (now == MQGameState::LevelEnd && before != MQGameState::LevelEnd) {
            EXPECT_EQ(Played(MQGS_Dissolve), 1);
            EXPECT_TRUE(Erosion().IsVisible());
            EXPECT_FALSE(Erosion().GetParticles().Live().empty()) << "the board's picture was drawn in";
            EXPECT_EQ(Rules().GetHeld(), nullptr);
        }
        if (now == MQGameState::LevelEnd) {
            EXPECT_FALSE(BoardDrawn()) << "only its particles, tick " << ticks;
        }
        // Checked only on the tick the scene enters LevelIntro for the next level.
        if (now == MQGameState::LevelIntro && before != MQGameState::LevelIntro) {
            EXPECT_EQ(scene->GetLevelIndex(), 1);
            EXPECT_EQ(Played(MQGS_Formation), 2) << "once for each level";
            EXPECT_FALSE(Erosion().IsVisible());
            EXPECT_TRUE(Formation().IsVisible());
            EXPECT_FALSE(Formation().GetParticles().Live().empty());
            EXPECT_LT(Banner().GetFadeRate(), 0.0f) << "the banner fades out as the new board begins";
        }
        if (now == MQGameState::LevelIntro) {
            EXPECT_FALSE(OldLevelInFlight()) << "tick " << ticks;
            // Once the formation is done the board must show; any tick where it shows before that
            // is recorded as a failure after the loop.
            if (Formation().IsFormed()) {
                EXPECT_FALSE(Banner().IsVisible()) << "gone before the new board shows";
                EXPECT_TRUE(BoardDrawn()) << "the board under the formed particles";
            } else if (BoardDrawn()) {
                boardSeenUnformed = true;
            }
        }
    }
    EXPECT_FALSE(boardSeenUnformed) << "the new board showed before it had formed";
    EXPECT_TRUE(bannerSeen);
    const std::vector<MQGameState> expected{MQGameState::Playing, MQGameState::LevelDone,
                                            MQGameState::LevelEnd, MQGameState::LevelIntro,
                                            MQGameState::Playing};
    EXPECT_EQ(states, expected);
    ASSERT_TRUE(scene->IsWaitingForPlayer()) << "after " << ticks << " ticks";
    EXPECT_FALSE(Formation().IsVisible());
    EXPECT_TRUE(Formation().IsDisabled());
    // The counter has started over for the new level's goal.
    EXPECT_EQ(Counter(), "0/" + std::to_string(Tally().goal));
    EXPECT_TRUE(BoardDrawn());
}

TEST_F(LevelTransitionTest, AGameLeftWhileTheBoardFormsLeavesNothingOverTheMenu) {
    scene->SetBoards({QuietBoard()});
    scene->StartLevel(0);
    ASSERT_EQ(scene->GetState(), MQGameState::LevelIntro);
    // Five ticks, enough for the formation to be running when the game is left.
    Tick(10.0f, 5);
    ASSERT_TRUE(Formation().IsRunning());
    scene->ResetToMenu();
    EXPECT_FALSE(Formation().IsVisible());
    EXPECT_FALSE(Formation().IsRunning());
    EXPECT_TRUE(Formation().GetParticles().Live().empty());
}

} // namespace
} // namespace playscene
