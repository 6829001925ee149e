/*
 * Runs VXRunFrame against a back end whose parts all log their construction and destruction into
 * one shared CallLog, so the tests can check the order in which the frame builds the game and its
 * managers, initialises, pumps, ticks, shuts down and tears down. The pump works on a virtual
 * clock. Without a quit code it stays idle and the game quits on its first tick. With a quit code
 * it reports a message at 5 ms whose dispatch ends the run with that code. After a run every
 * global access point must be cleared.
 */
#include "base/globals.h"
#include "engine/event.h"
#include "engine/frame.h"
#include "engine/game.h"
#include "engine/main_loop.h"
#include "engine/timer.h"
#include "render/screen.h"
#include "resources/resource_cache.h"
#include "support/engine_fakes.h"
#include "support/recording_sound.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A screen whose only effect is logging its destruction; every platform call succeeds and does
// nothing.
class RecordingScreen : public VXScreen2D {
public:
    RecordingScreen(VXGame* game, CallLog* log) : VXScreen2D(game), log(log) {}
    ~RecordingScreen() override { log->push_back("~Screen"); }

    bool Create(VXScreenSettings*, const std::string&) override { return true; }
    bool Present() override { return true; }
    int32_t Minimise(bool) override { return 1; }
    void SetHighPriority(bool) override {}
    int32_t ShowCursor(bool) override { return 1; }
    void SetCursorPos(const VXPoint&) override {}
    void GetCursorPos(VXPoint&) override {}

private:
    CallLog* log;
};

// Checks at Init that every access point is installed, records each call, and quits on its first tick.
class FrameGame : public VXGame {
public:
    explicit FrameGame(CallLog* log) : log(log) { log->push_back("Game"); }
    ~FrameGame() override { log->push_back("~Game"); }

    // Runs inside the frame, so it checks that the frame has installed every global before Init;
    // two file managers are expected because the frame creates two, as the two "FileManager" log
    // entries show.
    bool Init() override {
        VXFileSystem* fileSystem = VXGetFileSystem();
        const bool ready = VXGetGame() == this && VXGetScreen() != nullptr &&
                           VXGetScreen()->GetGame() == this && VXGetResourceCache() != nullptr &&
                           VXGetSoundManager() != nullptr && VXGetSettings() != nullptr &&
                           fileSystem != nullptr && fileSystem->GetManagerCount() == 2;
        log->push_back(ready ? "Init" : "Init without access points");
        if (VXGetSettings() != nullptr) {
            log->push_back("Settings " + VXGetSettings()->GetCompanyName() + "/" +
                           VXGetSettings()->GetProductName());
        }
        // The sound manager logs the load here and the matching "FreeSound(1)" during Shutdown,
        // which places music release before the managers are destroyed.
        AddMusic(1, "music.wav");
        return false; // a failed start still runs the loop
    }
    // Each event is logged as type:param; the first call sees "1:0 1:100", the start tick and a 10
    // ms tick.
    void ProcessEvents(VXEventQueue& queue) override {
        std::string text = "ProcessEvents";
        while (!queue.Empty()) {
            const VXEvent event = queue.Pop();
            text += " " + std::to_string(event.type) + ":" + std::to_string(event.param);
        }
        log->push_back(text);
        // quitOnTick stays true in these tests, so the first tick ends the run with exit code 0.
        if (quitOnTick) RequestQuit();
    }
    void Shutdown() override {
        log->push_back("Shutdown");
        VXGame::Shutdown();
    }
    void RequestScene(const std::string&, const std::string&, int32_t) override {}

    bool quitOnTick = true;

private:
    CallLog* log;
};

class IdlePump : public VXMessagePump {
public:
    IdlePump(VXVirtualClock& clock, VXEventQueue& queue, CallLog* log, int32_t quitCode)
        : clock(clock), queue(queue), log(log), quitCode(quitCode) {
        log->push_back("Pump");
    }
    ~IdlePump() override { log->push_back("~Pump"); }
    // 5000000 ns is 5 ms, earlier than the first tick at 10 ms, so a quit code always arrives
    // before any tick.
    bool IsMessagePending() override { return quitCode >= 0 && clock.GetNanoseconds() >= 5000000u; }
    // Returning false ends the loop with *exitCode as the run's result, which is 3 in the quit
    // test.
    bool DispatchPending(int32_t* exitCode) override {
        queue.Push({2, 0}); // left behind in the queue at exit
        *exitCode = quitCode;
        return false;
    }
    // With a quit code, a wait advances exactly 5 ms so the next check finds the quit pending;
    // otherwise the whole wait passes and the loop reaches its tick.
    void WaitForMessage(uint32_t milliseconds) override { clock.Advance(quitCode >= 0 ? 5.0 : milliseconds); }
    void SleepMilliseconds(uint32_t milliseconds) override { clock.Advance(milliseconds); }

private:
    VXVirtualClock& clock;
    VXEventQueue& queue;
    CallLog* log;
    int32_t quitCode;
};

// Every factory logs its name before building its part, so the log records construction order; all
// parts write into the one log.
class RecordingBackEnd : public VXBackEnd {
public:
    std::unique_ptr<VXScreen2D> CreateScreen(VXGame* game) override {
        log.push_back("Screen");
        return std::make_unique<RecordingScreen>(game, &log);
    }
    std::unique_ptr<VXSoundManager> CreateSoundManager() override {
        log.push_back("SoundManager");
        // The two numbers are the first sound id and the first voice id handed out, which gives
        // "LoadSound=1" in the log.
        return std::make_unique<support::RecordingSoundManager>(&log, 1, 100);
    }
    std::unique_ptr<VXSettingsManager> CreateSettingsManager(const std::string& company,
                                                             const std::string& product) override {
        log.push_back("SettingsManager");
        return std::make_unique<RecordingSettingsManager>(company, product, &log);
    }
    std::unique_ptr<VXFileManager> CreateFileManager() override {
        log.push_back("FileManager");
        return std::make_unique<FakeFileManager>(&log);
    }
    std::unique_ptr<VXMessagePump> CreateMessagePump(VXGame&, VXScreen2D&, VXEventQueue& queue) override {
        return std::make_unique<IdlePump>(clock, queue, &log, quitCode);
    }
    // The pump advances this same clock, so the frame's timer sees the virtual time the pump
    // moves.
    VXClock& GetClock() override { return clock; }

    CallLog log;
    VXVirtualClock clock;
    int32_t quitCode = -1; // -1: no quit message; the game quits on its first tick
};

TEST(FrameTest, BuildsRunsAndTearsDownInOrder) {
    RecordingBackEnd backEnd;
    const int exitCode = VXRunFrame(backEnd, [&] { return std::make_unique<FrameGame>(&backEnd.log); });
    EXPECT_EQ(exitCode, 0);
    // The game is built first and destroyed last. The pump goes before Shutdown. The game's music
    // is freed while the sound manager still exists. The screen outlives all the managers.
    const CallLog expected = {
        "Game",
        "Screen",
        "SoundManager",
        "SettingsManager",
        "FileManager",
        "FileManager",
        "Init",
        "Settings Harrowfen/Tessarine",
        "LoadSound=1",
        "Pump",
        "ProcessEvents 1:0 1:100",
        "~Pump",
        "Shutdown",
        "FreeSound(1)",
        "~SettingsManager",
        "~SoundManager",
        "~FileManager()",
        "~FileManager(Resources/)",
        "~Screen",
        "~Game",
    };
    // The file system's own order of dropping its managers is not the frame's concern.
    CallLog log = backEnd.log;
    auto managers = std::find(log.begin(), log.end(), "~FileManager()");
    // The swap is done only when the Resources/ manager was logged just before the other, which
    // turns either order into the expected one; any other placement still fails the comparison.
    if (managers != log.end() && managers != log.begin() && *(managers - 1) == "~FileManager(Resources/)") {
        std::iter_swap(managers, managers - 1);
    }
    EXPECT_EQ(log, expected);
    // None of the access points outlives the frame, so a later test or run starts with all of them
    // null.
    EXPECT_EQ(VXGetGame(), nullptr);
    EXPECT_EQ(VXGetScreen(), nullptr);
    EXPECT_EQ(VXGetSoundManager(), nullptr);
    EXPECT_EQ(VXGetSettings(), nullptr);
    EXPECT_EQ(VXGetResourceCache(), nullptr);
    EXPECT_EQ(VXGetFileSystem(), nullptr);
}

TEST(FrameTest, QuitMessageEndsTheRunWithItsExitCode) {
    RecordingBackEnd backEnd;
    backEnd.quitCode = 3;
    const int exitCode = VXRunFrame(backEnd, [&] { return std::make_unique<FrameGame>(&backEnd.log); });
    EXPECT_EQ(exitCode, 3);
    // The quit arrives at 5 ms, before the first tick: the start tick and the move are never processed.
    for (const std::string& call : backEnd.log) EXPECT_EQ(call.rfind("ProcessEvents", 0), std::string::npos);
    // Teardown still runs through to the game when a quit message ends the run.
    EXPECT_EQ(backEnd.log.back(), "~Game");
}

} // namespace
