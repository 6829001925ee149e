// The real game started headless from the build's data folder: the loading scene, the loading thread over
// the real archive, the switch to the play scene behind a page curl, and the options kept between runs.

#include "support/e2e_script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/mq_game.h"
#include "engine/event.h"
#include "engine/file_settings_manager.h"
#include "engine/frame.h"
#include "engine/main_loop.h"
#include "game/options.h"
#include "gui/scene.h"
#include "platform/headless/headless_back_end.h"
#include "platform/headless/memory_sound_manager.h"

namespace {

constexpr int32_t kKeyF5 = 272;
constexpr int32_t kMaxTicks = 200000; // a run that gets nowhere gives up long before this

// The game with a look after every tick; the observer answers whether the run should go on.
class ObservedGame : public MQGame {
public:
    using Observer = std::function<bool(ObservedGame& game, VXEventQueue& queue)>;
    explicit ObservedGame(Observer observer) : MQGame(false), observer(std::move(observer)) {}
    void ProcessEvents(VXEventQueue& queue) override {
        MQGame::ProcessEvents(queue);
        ++ticks;
        if (!observer(*this, queue) || ticks >= kMaxTicks) quitRequested = true;
    }
    std::string SceneClass() const {
        return GetScene() != nullptr ? GetScene()->GetType()->GetClassName() : std::string();
    }
    const std::vector<uint16_t>& Presented() const {
        return static_cast<VXMemoryScreen2D*>(VXGetScreen())->GetPresented();
    }
    bool SoundEnabled() const {
        auto* sound = static_cast<VXMemorySoundManager*>(VXGetSoundManager());
        return sound != nullptr && sound->IsSoundEnabled();
    }

    int32_t ticks = 0;

private:
    Observer observer;
};

int32_t RunGame(const std::string& settingsDir, const ObservedGame::Observer& observer) {
    DataFolderAsWorkingDirectory inDataFolder;
    E2EBackEnd backEnd(settingsDir);
    return VXRunFrame(backEnd, [&observer]() -> std::unique_ptr<VXGame> {
        return std::make_unique<ObservedGame>(observer);
    });
}

// The share of pixels in rows [top, bottom) that equal the reference picture's.
double MatchingShare(const std::vector<uint16_t>& picture, const std::vector<uint16_t>& reference,
                     int32_t top, int32_t bottom) {
    if (bottom <= top) return 1.0;
    int64_t same = 0;
    for (int32_t i = top * 640; i < bottom * 640; ++i) same += picture[i] == reference[i] ? 1 : 0;
    return static_cast<double>(same) / (static_cast<double>(bottom - top) * 640.0);
}

using StartUpRun = ScriptedRunTest;

TEST_F(StartUpRun, LoadsThenCurlsIntoThePlaySceneAndKeepsTheSoundOptionForTheNextStart) {
    std::vector<uint16_t> lastLoadingPicture; // the loading screen as last presented before the switch
    std::vector<uint16_t> curlPicture;        // half way through the page curl
    std::vector<uint16_t> playPicture;        // the play scene once the curl is over
    std::vector<float> elapsedAfterSwitch;    // the transition's elapsed time after each tick from the switch
    float curlElapsed = 0.0f;
    int32_t curlKind = -1;
    bool soundBeforeF5 = false;
    bool soundAfterF5 = true;
    int32_t ticksAfterPlay = -1;

    RunGame(settingsDir.Path(), [&](ObservedGame& game, VXEventQueue& queue) {
        const bool inPlay = game.SceneClass() == "MQGameScene";
        if (!inPlay) {
            if (game.loadingDone) lastLoadingPicture = game.Presented();
            return true;
        }
        if (elapsedAfterSwitch.size() < 3) elapsedAfterSwitch.push_back(game.GetTransitionElapsed());
        if (game.IsTransitionRunning()) {
            if (curlPicture.empty() && game.GetTransitionElapsed() >= 400.0f) {
                curlPicture = game.Presented();
                curlElapsed = game.GetTransitionElapsed();
                curlKind = game.GetTransitionKind();
                std::filesystem::create_directories(kE2EScreenshotDir);
                static_cast<VXMemoryScreen2D*>(VXGetScreen())->SaveScreenshot(kE2EScreenshotDir + "curl.bmp");
            }
            return true;
        }
        ++ticksAfterPlay;
        if (ticksAfterPlay == 1) {
            playPicture = game.Presented();
            static_cast<VXMemoryScreen2D*>(VXGetScreen())->SaveScreenshot(kE2EScreenshotDir + "play.bmp");
            soundBeforeF5 = game.SoundEnabled();
            queue.Push(VXEvent{VXEVENT_KEY_DOWN, kKeyF5});
        }
        if (ticksAfterPlay == 3) soundAfterF5 = game.SoundEnabled();
        return ticksAfterPlay < 3;
    });

    ASSERT_FALSE(lastLoadingPicture.empty()) << "loading never finished";
    ASSERT_EQ(elapsedAfterSwitch.size(), 3u) << "the play scene was never reached";
    // The switch tick and the one after it hold the curl still; the third moves it.
    EXPECT_EQ(elapsedAfterSwitch[0], 0.0f);
    EXPECT_EQ(elapsedAfterSwitch[1], 0.0f);
    EXPECT_GT(elapsedAfterSwitch[2], 0.0f);

    // The loading scene asks for the curl from the top: the play scene above the fold, the loading
    // screen below the rolled band.
    ASSERT_FALSE(curlPicture.empty());
    ASSERT_FALSE(playPicture.empty());
    EXPECT_EQ(curlKind, 0);
    const int32_t fold = static_cast<int32_t>(curlElapsed / 1000.0f * 480.0f);
    ASSERT_GT(fold, 60);
    ASSERT_LT(fold + MQGame::kCurlBand, 420);
    EXPECT_GT(MatchingShare(curlPicture, playPicture, 0, fold - 1), 0.97);
    EXPECT_GT(MatchingShare(curlPicture, lastLoadingPicture, fold + MQGame::kCurlBand, 480), 0.97);
    // The two pictures really differ there, so the halves above prove something.
    EXPECT_LT(MatchingShare(playPicture, lastLoadingPicture, 0, 480), 0.5);

    EXPECT_TRUE(soundBeforeF5); // the default
    EXPECT_FALSE(soundAfterF5);
    EXPECT_EQ(MQGetOptions().soundOn, 0);

    // A clean start defines every type once: the loading scene's file, read first, is not read again.
    const std::string log = settingsDir.Read("Harrowfen/Tessarine/log.txt");
    EXPECT_EQ(log.find("already defined"), std::string::npos) << log;

    // Written at exit ...
    {
        VXFileSettingsManager stored("Harrowfen", "Tessarine", settingsDir.Path(), settingsDir.Path());
        ASSERT_TRUE(stored.Open());
        int32_t musicOn = -1;
        EXPECT_TRUE(stored.GetInt("Music On", &musicOn));
        EXPECT_EQ(musicOn, 0);
    }

    // ... and read at the next start, before the first tick.
    MQGetOptions() = MQOptions();
    bool soundAtStart = true;
    RunGame(settingsDir.Path(), [&](ObservedGame& game, VXEventQueue&) {
        soundAtStart = game.SoundEnabled();
        return false;
    });
    EXPECT_FALSE(soundAtStart);
    EXPECT_EQ(MQGetOptions().soundOn, 0);
}

} // namespace
