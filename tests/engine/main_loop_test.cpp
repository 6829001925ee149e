#include "engine/event.h"
#include "engine/game.h"
#include "engine/main_loop.h"
#include "engine/timer.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Records the events of every ProcessEvents call and quits after a given number of calls.
class LoopGame : public VXGame {
public:
    bool Init() override { return true; }
    void ProcessEvents(VXEventQueue& queue) override {
        std::vector<VXEvent> events;
        while (!queue.Empty()) events.push_back(queue.Pop());
        calls.push_back(events);
        if (static_cast<int>(calls.size()) >= quitAfterCalls) RequestQuit();
    }
    void RequestScene(const std::string&, const std::string&, int32_t) override {}

    std::vector<std::vector<VXEvent>> calls;
    int quitAfterCalls = 1;
};

enum class MessageKind { Plain, Close, Quit };

struct ScriptedMessage {
    double atMs;
    MessageKind kind;
    int32_t exitCode = 0;
};

// A pump on virtual time: messages become pending when the clock reaches them; waiting and sleeping move
// the clock. Records every wait and sleep so the tests can see the loop never spins.
class ScriptedPump : public VXMessagePump {
public:
    ScriptedPump(VXVirtualClock& clock, VXGame& game, VXEventQueue& queue)
        : clock(clock), game(game), queue(queue) {}

    bool IsMessagePending() override {
        // A loop that spins on virtual time would never return; end it so the test fails instead of hanging.
        if (++pendingChecks > 1000) game.RequestQuit();
        return !script.empty() && NowMs() >= script.front().atMs;
    }
    bool DispatchPending(int32_t* exitCode) override {
        while (!script.empty() && NowMs() >= script.front().atMs) {
            const ScriptedMessage message = script.front();
            script.pop_front();
            clock.Advance(dispatchCostMs);
            switch (message.kind) {
            case MessageKind::Plain:
                queue.Push({2, 0});
                break;
            case MessageKind::Close:
                game.RequestQuit();
                break;
            case MessageKind::Quit:
                *exitCode = message.exitCode;
                return false;
            }
        }
        return true;
    }
    void WaitForMessage(uint32_t milliseconds) override {
        waits.push_back(milliseconds);
        double until = NowMs() + milliseconds;
        if (!script.empty() && script.front().atMs < until) until = script.front().atMs;
        if (until > NowMs()) clock.Advance(until - NowMs());
    }
    void SleepMilliseconds(uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        clock.Advance(milliseconds);
    }

    double NowMs() const { return static_cast<double>(clock.GetNanoseconds()) / 1.0e6; }

    std::deque<ScriptedMessage> script;
    std::vector<uint32_t> waits;
    std::vector<uint32_t> sleeps;
    int pendingChecks = 0;
    double dispatchCostMs = 0.0;

private:
    VXVirtualClock& clock;
    VXGame& game;
    VXEventQueue& queue;
};

class MainLoopTest : public ::testing::Test {
protected:
    int Run() {
        timer.Reset();
        queue.Push({1, 0});
        return VXRunMainLoop(game, queue, timer, pump);
    }

    VXVirtualClock clock;
    VXTimer timer{clock};
    VXEventQueue queue;
    LoopGame game;
    ScriptedPump pump{clock, game, queue};
};

TEST_F(MainLoopTest, NoTickBeforeTenMilliseconds) {
    timer.Reset();
    clock.Advance(9.99);
    EXPECT_FALSE(VXRunTick(game, queue, timer));
    EXPECT_TRUE(game.calls.empty());
    clock.Advance(0.01);
    EXPECT_TRUE(VXRunTick(game, queue, timer));
    ASSERT_EQ(game.calls.size(), 1u);
    EXPECT_EQ(game.calls[0], (std::vector<VXEvent>{{1, 100}}));
}

TEST_F(MainLoopTest, LongPauseGivesOneLongTick) {
    timer.Reset();
    clock.Advance(2000.0);
    EXPECT_TRUE(VXRunTick(game, queue, timer));
    EXPECT_FALSE(VXRunTick(game, queue, timer));
    ASSERT_EQ(game.calls.size(), 1u);
    EXPECT_EQ(game.calls[0], (std::vector<VXEvent>{{1, 20000}}));
}

TEST_F(MainLoopTest, FirstProcessEventsSeesStartTickAndFirstRealTick) {
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(game.calls.size(), 1u);
    EXPECT_EQ(game.calls[0], (std::vector<VXEvent>{{1, 0}, {1, 100}}));
}

TEST_F(MainLoopTest, ActiveIdleWaitsForTheRemainingTimeInsteadOfSpinning) {
    game.quitAfterCalls = 3;
    pump.script.push_back({3.0, MessageKind::Plain});
    pump.script.push_back({23.5, MessageKind::Plain});
    EXPECT_EQ(Run(), 0);
    // Wait 10, woken at 3 by a message, wait the 7 left; tick at 10; wait 10, tick at 20;
    // wait 10, woken at 23.5, wait ceil(6.5) = 7; tick at 30.5.
    EXPECT_EQ(pump.waits, (std::vector<uint32_t>{10, 7, 10, 10, 7}));
    EXPECT_TRUE(pump.sleeps.empty());
    ASSERT_EQ(game.calls.size(), 3u);
    EXPECT_EQ(game.calls[1], (std::vector<VXEvent>{{1, 100}}));
    EXPECT_EQ(game.calls[2], (std::vector<VXEvent>{{2, 0}, {1, 105}}));
    EXPECT_LE(pump.pendingChecks, 12); // each pass waits, dispatches or ticks
}

TEST_F(MainLoopTest, InactiveGameSleepsOneMillisecondEachPass) {
    game.inactive = true;
    game.quitAfterCalls = 3;
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(pump.waits.empty());
    // Passes at 0 ... 30 ms, one sleep each, the ticking passes (10, 20, 30) included.
    ASSERT_EQ(pump.sleeps.size(), 31u);
    for (uint32_t sleep : pump.sleeps) EXPECT_EQ(sleep, 1u);
    ASSERT_EQ(game.calls.size(), 3u);
    EXPECT_EQ(game.calls[0], (std::vector<VXEvent>{{1, 0}, {1, 100}}));
    EXPECT_EQ(game.calls[2], (std::vector<VXEvent>{{1, 100}}));
}

TEST_F(MainLoopTest, PendingMessagesGoFirstAndDelayTheTick) {
    pump.dispatchCostMs = 1.0;
    for (int i = 0; i < 25; ++i) pump.script.push_back({static_cast<double>(i), MessageKind::Plain});
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(game.calls.size(), 1u);
    const std::vector<VXEvent>& events = game.calls[0];
    ASSERT_EQ(events.size(), 27u); // start tick, 25 moves, then one tick for all 25 ms
    EXPECT_EQ(events.back(), (VXEvent{1, 250}));
}

TEST_F(MainLoopTest, EndsWithExitCode) {
    struct Case {
        MessageKind kind;
        int32_t code;
        int expected;
    };
    const Case cases[] = {{MessageKind::Close, 0, 0}, {MessageKind::Quit, 3, 3}, {MessageKind::Quit, 0, 0}};
    for (const Case& c : cases) {
        VXVirtualClock localClock;
        VXTimer localTimer(localClock);
        VXEventQueue localQueue;
        LoopGame localGame;
        localGame.quitAfterCalls = 1000;
        ScriptedPump localPump(localClock, localGame, localQueue);
        localPump.script.push_back({5.0, c.kind, c.code});
        localTimer.Reset();
        EXPECT_EQ(VXRunMainLoop(localGame, localQueue, localTimer, localPump), c.expected);
        EXPECT_TRUE(localGame.quitRequested);
        EXPECT_TRUE(localGame.calls.empty()); // closed before the first tick was due
    }
}

} // namespace
