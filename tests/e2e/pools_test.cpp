// The real game played headless with the real archive: in Puzzle mode a cut throws its shards into the
// lava pool, which ripples under the splashes; in Action mode the fire pool burns under the board. The
// pictures of both are kept for people to look at.

#include "support/e2e_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/globals.h"
#include "play/fire_pool.h"
#include "play/lava_pool.h"
#include "render/screen.h"
#include "support/board_rows.h"

namespace {

// FieryPixels scans from four rows below this line down to row 477, and the fire test rebuilds the
// same band from these bounds, so both places must change together.
constexpr int32_t kSurfaceY = 422;

Step WhenWaitingForPlayer(std::function<void(MQEntityGameScene&)> action) {
    // Answers false each tick until there is a play scene that waits for the player, then runs the
    // action once.
    return [action = std::move(action)](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        if (scene == nullptr || !scene->IsWaitingForPlayer()) return false;
        action(*scene);
        return true;
    };
}

// Pixels of the band below the surface whose red leads both green and blue.
int32_t FieryPixels() {
    VXScreen2D* screen = VXGetScreen();
    const VXPixelFormat& format = screen->GetPixelFormat();
    int32_t fiery = 0;
    for (int32_t y = kSurfaceY + 4; y < 478; ++y)
        for (int32_t x = 64; x < 408; ++x) {
            // The surface is read as one 32-bit pixel per position, row after row, with the screen
            // width as the row stride.
            const uint32_t p = screen->GetSurfacePixels()[y * screen->GetWidth() + x];
            // A pixel counts only when red leads each of the other channels by more than 16: red
            // 200, green 150, blue 100 counts, red 120 with green 110 does not.
            fiery += format.Red(p) > format.Green(p) + 16 && format.Red(p) > format.Blue(p) + 16 ? 1 : 0;
        }
    return fiery;
}

class PoolsRun : public ScriptedRunTest {};

TEST_F(PoolsRun, ACutsShardsRippleTheLavaPool) {
    MQEntityLavaPool* lava = nullptr;
    // Starts true, so the expectation fails if the step that reads it never runs.
    bool fireShown = true;
    size_t ringsAtShot = 0;
    std::vector<Step> steps;
    steps.push_back(InMenuClick(MQGE_StartModeBtn));
    steps.push_back(WhenWaitingForPlayer([&](MQEntityGameScene& scene) {
        lava = dynamic_cast<MQEntityLavaPool*>(scene.Element(MQGE_LavaPool));
        fireShown = scene.Element(MQGE_FirePool)->IsVisible();
        // BoardChanged follows the swap so the rules take up the new board and find its run of
        // four.
        scene.GetRules().GetBoard() = BoardOf(RunOfFourRows());
        scene.GetRules().GetTally().goal = 1000;
        scene.GetRules().BoardChanged();
    }));
    // Waits for the first ring, then thirty more ticks, so later shards can add rings before the
    // picture.
    steps.push_back([&](MQGame&, VXEventQueue&) { return lava != nullptr && !lava->GetRings().empty(); });
    steps.push_back(Wait(30));
    steps.push_back(Do([&] {
        ringsAtShot = lava->GetRings().size();
        Screenshot("pool_lava_splash.bmp");
    }));
    ASSERT_TRUE(RunScript(steps, settingsDir.Path()));
    EXPECT_FALSE(fireShown) << "only the current mode's pool shows";
    EXPECT_GE(ringsAtShot, 2u) << "the shards fell in one after another";
}

TEST_F(PoolsRun, TheFirePoolBurnsUnderTheBoardInActionMode) {
    bool lavaShown = true;
    int32_t fieryInMenu = 0, fieryInGame = 0;
    std::vector<Step> steps;
    steps.push_back(InMenuClick(MQGE_ActionBtn));
    steps.push_back(Wait(5));
    steps.push_back(Do([&] { fieryInMenu = FieryPixels(); }));
    steps.push_back(InMenuClick(MQGE_StartModeBtn));
    steps.push_back(WhenWaitingForPlayer([&](MQEntityGameScene& scene) {
        lavaShown = scene.Element(MQGE_LavaPool)->IsVisible();
        scene.GetRules().GetTally().goal = 1000;
    }));
    steps.push_back(Wait(40));
    steps.push_back(Do([&] {
        fieryInGame = FieryPixels();
        Screenshot("pool_fire.bmp");
    }));
    ASSERT_TRUE(RunScript(steps, settingsDir.Path()));
    EXPECT_FALSE(lavaShown);
    // (478 - 422 - 4) * (408 - 64) = 52 * 344 = 17888 pixels, so each count must exceed 13416.
    const int32_t band = (478 - kSurfaceY - 4) * (408 - 64);
    EXPECT_GT(fieryInGame, band * 3 / 4) << "a sheet of flames over the basin";
    EXPECT_GT(fieryInMenu, band * 3 / 4) << "the menu shows it too";
}

} // namespace
