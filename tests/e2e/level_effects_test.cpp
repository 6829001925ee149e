// The real game headless with the real archive, from a won level into the next: the banner comes over the
// board, the board dissolves into falling pixels, and the next board flies in from below and forms.
// Pictures of the board dissolving and of the next one forming are kept for people to look at.

#include "support/e2e_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "play/erosion.h"
#include "play/formation.h"
#include "play/game_scene.h"

namespace {

// The scene's state, once it is in the play scene; otherwise Finished.
MQGameState StateOf(MQGame& game) {
    MQEntityGameScene* scene = PlayScene(game);
    return scene != nullptr ? scene->GetState() : MQGameState::Finished;
}

Step Until(MQGameState state) {
    return [state](MQGame& game, VXEventQueue&) { return StateOf(game) == state; };
}

Step UntilPlaying() {
    return [](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        return scene != nullptr && scene->IsWaitingForPlayer() && !scene->IsModal();
    };
}

MQEntityFormation& Formation(MQEntityGameScene& scene) {
    return *dynamic_cast<MQEntityFormation*>(scene.Element(MQGE_Formation));
}

class LevelEffectsRun : public ScriptedRunTest {};

TEST_F(LevelEffectsRun, AWonLevelDissolvesUnderItsBannerAndTheNextBoardFlyInAndForms) {
    std::vector<Step> steps;
    std::vector<MQGameState> states;
    size_t erodingPixels = 0;
    size_t formingPixels = 0;
    bool bannerOverTheDissolve = false;
    bool bannerGoneWhenFormed = false;
    bool oldLevelGone = false;
    int32_t levelAfter = -1;

    steps.push_back([](MQGame& game, VXEventQueue& queue) {
        MQEntityGameScene* scene = PlayScene(game);
        if (scene == nullptr || scene->GetState() != MQGameState::Menu) return false;
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        Click(queue, *scene->Element(MQGE_StartModeBtn));
        return true;
    });
    steps.push_back(UntilPlaying());
    // The level is won at once: playing it is the play tests' business.
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        MQPlayTally& tally = PlayScene(game)->GetRules().GetTally();
        tally.cut = tally.goal;
        return true;
    });
    steps.push_back(Until(MQGameState::LevelEnd));
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        erodingPixels =
            dynamic_cast<MQEntityErosion*>(scene->Element(MQGE_Erosion))->GetParticles().Live().size();
        return true;
    });
    // Half a second into the dissolve: the stones are crumbling into pixels that fall ever faster.
    steps.push_back(Wait(50));
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        bannerOverTheDissolve = StateOf(game) == MQGameState::LevelEnd &&
                                PlayScene(game)->Element(MQGE_Completed)->GetAlpha() == 255;
        Screenshot("level_dissolving.bmp");
        return true;
    });
    steps.push_back(Until(MQGameState::LevelIntro));
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        formingPixels = Formation(*scene).GetParticles().Live().size();
        const MQPlayEffects& effects = scene->GetEffects();
        oldLevelGone = effects.jewels.empty() && effects.shards.empty() && effects.sparkles.empty();
        levelAfter = scene->GetLevelIndex();
        return true;
    });
    // Past the pool, which they cross unseen, the pixels rise to their places; the lowest rows are in.
    steps.push_back(Wait(110));
    steps.push_back(Do([] { Screenshot("level_forming.bmp"); }));
    steps.push_back([&](MQGame& game, VXEventQueue&) {
        MQEntityGameScene* scene = PlayScene(game);
        if (scene == nullptr || !Formation(*scene).IsFormed()) return false;
        bannerGoneWhenFormed = !scene->Element(MQGE_Completed)->IsVisible();
        return true;
    });
    steps.push_back(UntilPlaying());
    // Every tick, the scene's states in the order they came.
    Step record = [&states](MQGame& game, VXEventQueue&) {
        const MQGameState now = StateOf(game);
        if (states.empty() || states.back() != now) states.push_back(now);
        return false;
    };
    for (Step& step : steps) {
        step = [step, record](MQGame& game, VXEventQueue& queue) mutable {
            record(game, queue);
            return step(game, queue);
        };
    }
    ASSERT_TRUE(RunScript(steps, settingsDir.Path())) << "the run stopped early";

    // At the default high detail every second pixel of a stone dissolves and every one forms.
    EXPECT_GT(erodingPixels, 10000u);
    EXPECT_GT(formingPixels, 10000u);
    EXPECT_TRUE(bannerOverTheDissolve);
    EXPECT_TRUE(oldLevelGone);
    EXPECT_TRUE(bannerGoneWhenFormed);
    EXPECT_EQ(levelAfter, 1);
    const std::vector<MQGameState> tail{MQGameState::Playing, MQGameState::LevelEnd, MQGameState::LevelIntro,
                                        MQGameState::Playing};
    ASSERT_GE(states.size(), tail.size());
    EXPECT_EQ(std::vector<MQGameState>(states.end() - static_cast<std::ptrdiff_t>(tail.size()), states.end()),
              tail);
}

} // namespace
