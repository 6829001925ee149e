#pragma once
// The main loop's tick logic, written once for every back end. A back end supplies a VXMessagePump that
// turns its window messages into events on the queue; the loop decides when the game ticks: at most once
// per 10 ms, only when no message is waiting, carrying the real time since the last tick.

#include <cstdint>

class VXGame;
class VXEventQueue;
class VXTimer;

inline constexpr double kVXTickMilliseconds = 10.0;

class VXMessagePump {
public:
    virtual ~VXMessagePump() = default;
    // Whether a message is waiting, without removing it.
    virtual bool IsMessagePending() = 0;
    // Dispatches messages until none is pending, pushing what they mean onto the event queue. Returns false
    // when a quit message arrived (dispatching stops there) and stores its exit code in *exitCode.
    virtual bool DispatchPending(int32_t* exitCode) = 0;
    // Blocks until a message arrives or the time is up.
    virtual void WaitForMessage(uint32_t milliseconds) = 0;
    virtual void SleepMilliseconds(uint32_t milliseconds) = 0;
};

// The tick of one idle pass: when at least 10 ms passed since the last tick, resets the timer, queues a
// tick event with the elapsed tenths of a millisecond and lets the game process the queue. True when a
// tick ran. A headless runner calls this directly after advancing its virtual clock.
bool VXRunTick(VXGame& game, VXEventQueue& queue, VXTimer& timer);

// Whole milliseconds to wait until the next tick is due; at least 1, at most 10.
uint32_t VXMillisecondsUntilTick(VXTimer& timer);

// Runs until the game requests quit or the pump reports a quit message; returns the exit code (the quit
// message's, or 0 when the game asked to quit).
int VXRunMainLoop(VXGame& game, VXEventQueue& queue, VXTimer& timer, VXMessagePump& pump);
