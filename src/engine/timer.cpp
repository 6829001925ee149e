/*
 * Implements the clocks and the frame timer. VXSteadyClock derives both its wrapping milliseconds
 * and its nanosecond counter from one steady_clock reading, and VXVirtualClock moves only when
 * advanced. VXTimer snapshots both readings at Reset, then prefers the counter difference unless
 * it strays 100 seconds or more from the millisecond one.
 */
#include "engine/timer.h"

#include <chrono>
#include <cmath>

namespace {

uint64_t SteadyNanoseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

} // namespace

uint32_t VXSteadyClock::Milliseconds() {
    // Truncating to 32 bits makes this wrap about every 49.7 days.
    return static_cast<uint32_t>(SteadyNanoseconds() / 1000000u);
}

// The counter counts nanoseconds, so it reports 10^9 of them per second.
bool VXSteadyClock::CounterFrequency(uint64_t* frequency) {
    *frequency = 1000000000u;
    return true;
}

uint64_t VXSteadyClock::Counter() {
    return SteadyNanoseconds();
}

VXClock& VXSystemClock() {
    static VXSteadyClock clock;
    return clock;
}

bool VXVirtualClock::CounterFrequency(uint64_t* frequency) {
    if (!hasCounter) return false;
    *frequency = 1000000000u;
    return true;
}

void VXVirtualClock::Advance(double milliseconds) {
    // The negated test also drops zero and NaN; 2.5 ms adds 2,500,000 ns.
    if (!(milliseconds > 0.0)) return;
    nanoseconds += static_cast<uint64_t>(std::llround(milliseconds * 1.0e6));
}

VXTimer::VXTimer(VXClock& clock) : clock(clock) {
    uint64_t ticksPerSecond = 0;
    // A zero frequency counts as no counter, which keeps ElapsedSeconds from dividing by it.
    hasCounter = clock.CounterFrequency(&ticksPerSecond) && ticksPerSecond != 0;
    frequency = hasCounter ? ticksPerSecond : 0;
}

void VXTimer::Reset() {
    startMilliseconds = clock.Milliseconds();
    if (hasCounter) startCounter = clock.Counter();
    running = true;
}

double VXTimer::ElapsedSeconds() {
    if (!running) return 0.0;
    // The unsigned difference stays right across the 49-day wrap of the millisecond clock.
    const double coarse = static_cast<double>(clock.Milliseconds() - startMilliseconds) * 0.001;
    if (!hasCounter) return coarse;
    const double fine = static_cast<double>(clock.Counter() - startCounter) / static_cast<double>(frequency);
    // A counter that jumped (power state changes, broken hardware) is not trusted over the coarse clock.
    return std::fabs(fine - coarse) < 100.0 ? fine : coarse;
}
