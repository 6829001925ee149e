#pragma once
// Scripted runs of the real game on the headless back end: a run is a list of steps, each called once per
// tick until it answers true; the run quits after the last step (or after a tick limit, so a step that
// never comes true cannot hang the suite). Helpers to click elements, type keys and keep screenshots.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/mq_game.h"
#include "base/random.h"
#include "engine/event.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "game/options.h"
#include "play/game_scene.h"
#include "support/e2e_fixture.h"

using Step = std::function<bool(MQGame&, VXEventQueue&)>;

class ScriptedGame : public MQGame {
public:
    static constexpr int32_t kMaxTicks = 60000;

    explicit ScriptedGame(std::vector<Step>& steps) : MQGame(false), steps(steps) { VXGetRandom().Seed(1); }
    void ProcessEvents(VXEventQueue& queue) override {
        MQGame::ProcessEvents(queue);
        if (next < steps.size() && steps[next](*this, queue)) ++next;
        if (next == steps.size() || ++ticks >= kMaxTicks) quitRequested = true;
    }

private:
    std::vector<Step>& steps;
    size_t next = 0;
    int32_t ticks = 0;
};

// Runs the game over the steps in the data folder, with its settings in settingsDir; true when every step
// ran.
inline bool RunScript(std::vector<Step> steps, const std::string& settingsDir,
                      const std::string& dataFolder = kE2EDataDir) {
    bool finished = false;
    steps.push_back([&finished](MQGame&, VXEventQueue&) { return finished = true; });
    DataFolderAsWorkingDirectory inDataFolder(dataFolder);
    E2EBackEnd backEnd(settingsDir);
    VXRunFrame(backEnd,
               [&steps]() -> std::unique_ptr<VXGame> { return std::make_unique<ScriptedGame>(steps); });
    return finished;
}

// A test of scripted runs: the archive is built, and the options are the defaults before and after.
class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kE2EArchive)) << kE2EArchive << " is not built";
        MQGetOptions() = MQOptions();
    }
    void TearDown() override { MQGetOptions() = MQOptions(); }

    TempFolder settingsDir;
};

// The play scene once no transition runs; null otherwise.
inline MQEntityGameScene* PlayScene(MQGame& game) {
    return game.IsTransitionRunning() ? nullptr : dynamic_cast<MQEntityGameScene*>(game.GetScene());
}

inline void Click(VXEventQueue& queue, VXEntity2DGUIElement& element) {
    VXRect rect;
    element.GetRect(&rect);
    queue.Push(VXMouseMoveEvent((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    queue.Push(VXMouseButtonEvent(VXMouseButton::Left, true));
    queue.Push(VXMouseButtonEvent(VXMouseButton::Left, false));
}

// Clicks a button of the play scene's menu once the menu takes clicks, with hints and warnings off.
inline Step InMenuClick(MQGameElement button) {
    return [button](MQGame& game, VXEventQueue& queue) {
        MQEntityGameScene* scene = PlayScene(game);
        if (scene == nullptr || scene->GetState() != MQGameState::Menu || scene->IsModal()) return false;
        MQGetOptions().showHints = 0;
        MQGetOptions().showWarning = 0;
        Click(queue, *scene->Element(button));
        return true;
    };
}

inline void Keys(VXEventQueue& queue, const std::string& keys) {
    for (char key : keys) {
        queue.Push(VXEvent{VXEVENT_KEY_DOWN, static_cast<unsigned char>(key)});
        queue.Push(VXEvent{VXEVENT_KEY_UP, static_cast<unsigned char>(key)});
    }
}

inline void Screenshot(const std::string& name) {
    std::filesystem::create_directories(kE2EScreenshotDir);
    static_cast<VXMemoryScreen2D*>(VXGetScreen())->SaveScreenshot(kE2EScreenshotDir + name);
}

inline Step Wait(int32_t ticks) {
    return [ticks](MQGame&, VXEventQueue&) mutable { return --ticks <= 0; };
}

inline Step Do(std::function<void()> action) {
    return [action = std::move(action)](MQGame&, VXEventQueue&) {
        action();
        return true;
    };
}
