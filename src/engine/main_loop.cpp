/*
 * A fixed-step loop. Pending messages are dispatched before any tick is tried. A tick fires only
 * after kVXTickMilliseconds have elapsed; otherwise the loop sleeps 1 ms while inactive or waits
 * for a message until the next tick is due.
 */
#include "engine/main_loop.h"

#include "engine/event.h"
#include "engine/game.h"
#include "engine/timer.h"

#include <cmath>

bool VXRunTick(VXGame& game, VXEventQueue& queue, VXTimer& timer) {
    const double elapsed = timer.ElapsedSeconds() * 1000.0;
    if (elapsed < kVXTickMilliseconds) return false;
    timer.Reset();
    // The parameter is the elapsed time in tenths of a millisecond, truncated: 17.34 ms gives 173.
    queue.Push(VXEvent{VXEVENT_TICK, static_cast<int32_t>(elapsed * 10.0)});
    game.ProcessEvents(queue);
    return true;
}

uint32_t VXMillisecondsUntilTick(VXTimer& timer) {
    const double remaining = kVXTickMilliseconds - timer.ElapsedSeconds() * 1000.0;
    // Never 0, so the wait always yields; partial values round up, so 3.2 ms left gives a 4 ms
    // wait.
    if (remaining <= 1.0) return 1;
    if (remaining >= kVXTickMilliseconds) return static_cast<uint32_t>(kVXTickMilliseconds);
    return static_cast<uint32_t>(std::ceil(remaining));
}

int VXRunMainLoop(VXGame& game, VXEventQueue& queue, VXTimer& timer, VXMessagePump& pump) {
    int32_t exitCode = 0;
    while (!game.quitRequested) {
        if (pump.IsMessagePending()) {
            int32_t quitCode = 0;
            if (!pump.DispatchPending(&quitCode)) {
                // A failed dispatch means the pump saw a quit, so its code becomes the result and
                // the loop ends at the next check.
                exitCode = quitCode;
                game.quitRequested = true;
            }
            continue;
        }
        const bool ticked = VXRunTick(game, queue, timer);
        // While inactive the loop never blocks on messages; it polls every millisecond and still
        // ticks.
        if (game.inactive) {
            pump.SleepMilliseconds(1);
        } else if (!ticked && !game.quitRequested) {
            // Nothing to do until a message arrives or the next tick is due; waiting keeps a core free.
            pump.WaitForMessage(VXMillisecondsUntilTick(timer));
        }
    }
    return exitCode;
}
