#pragma once
// The real game on the headless back end at the speed of its ticks, for the end-to-end tests and the
// benchmarks that play it in process (nothing here needs the test framework).

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/mq_game.h"
#include "engine/main_loop.h"
#include "engine/timer.h"
#include "platform/headless/headless_back_end.h"

// Waiting moves the virtual clock; while the loading thread works, a little real time passes too, so the
// virtual seconds do not race far ahead of it.
class VirtualPump : public VXMessagePump {
public:
    VirtualPump(VXVirtualClock& clock, const MQGame& game) : clock(clock), game(game) {}
    bool IsMessagePending() override { return false; }
    bool DispatchPending(int32_t*) override { return true; }
    void WaitForMessage(uint32_t milliseconds) override {
        if (!game.loadingDone) std::this_thread::sleep_for(std::chrono::microseconds(200));
        clock.Advance(milliseconds);
    }
    void SleepMilliseconds(uint32_t milliseconds) override { clock.Advance(milliseconds); }

private:
    VXVirtualClock& clock;
    const MQGame& game;
};

// The headless back end with the virtual pump and its settings in the given folder.
class E2EBackEnd : public VXHeadlessBackEnd {
public:
    explicit E2EBackEnd(const std::string& settingsDir) : VXHeadlessBackEnd(MakeOptions(settingsDir)) {}
    std::unique_ptr<VXMessagePump> CreateMessagePump(VXGame& game, VXScreen2D&, VXEventQueue&) override {
        return std::make_unique<VirtualPump>(GetVirtualClock(), static_cast<MQGame&>(game));
    }

private:
    static VXHeadlessOptions MakeOptions(const std::string& settingsDir) {
        VXHeadlessOptions options;
        options.settingsDir = settingsDir;
        return options;
    }
};
