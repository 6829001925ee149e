#pragma once
// VXScriptPump: the main loop's message pump for the headless runner. Its messages are the script's
// actions; its waiting moves the virtual clock instead of sleeping, so virtual minutes take real
// milliseconds.
// Implements: IsMessagePending, DispatchPending, WaitForMessage, SleepMilliseconds.
//
//   input actions          -> events through the portable input functions, once their time has come
//   screenshot             -> due once the screen has presented at or after its time (so it shows that
//                             tick's picture); written into the screenshots folder
//   quit / end of script   -> the game's RequestQuit; the end comes one tick after the last action
//   waiting                -> the clock moves by the time asked, or only up to the next action's time;
//                             the memory mixer renders the frames of every step so sounds play out

#include "engine/main_loop.h"
#include "platform/headless/script.h"

#include <cstdint>
#include <string>
#include <vector>

class VXEventQueue;
class VXGame;
class VXHeadlessScreen2D;
class VXMemorySoundManager;
class VXVirtualClock;
struct VXHeadlessReport;

class VXScriptPump : public VXMessagePump {
public:
    // Nothing here is owned. sound may be null (nothing to mix).
    VXScriptPump(VXGame& game, VXHeadlessScreen2D& screen, VXEventQueue& queue, VXVirtualClock& clock,
                 VXMemorySoundManager* sound, std::vector<VXScriptAction> actions, std::string screenshotDir,
                 VXHeadlessReport& report, uint32_t soundRate);

    bool IsMessagePending() override;
    bool DispatchPending(int32_t* exitCode) override;
    void WaitForMessage(uint32_t milliseconds) override;
    void SleepMilliseconds(uint32_t milliseconds) override;

private:
    bool IsNextDue() const;
    // Virtual nanoseconds at which the next step (action or end) may happen.
    uint64_t NextTime() const;
    void Dispatch(const VXScriptAction& action);
    void Advance(uint64_t nanoseconds);

    VXGame& game;
    VXHeadlessScreen2D& screen;
    VXEventQueue& queue;
    VXVirtualClock& clock;
    VXMemorySoundManager* sound; // not owned; may be null
    std::vector<VXScriptAction> actions;
    std::string screenshotDir;
    VXHeadlessReport& report;
    uint32_t soundRate;
    size_t next = 0;            // index of the next action
    uint64_t endTime = 0;       // virtual nanoseconds of the implicit end
    uint64_t quitSince = 0;     // when quit was requested, for the give-up limit
    bool quitRequested = false; // the script's quit or end was dispatched
    uint64_t framesMixed = 0;   // sound frames rendered so far
};
