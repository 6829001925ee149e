/*
 * Checks the timer's elapsed-time reading against fake clocks that supply a coarse 32-bit
 * millisecond count and an optional fine counter with a frequency. ManualClock lets each reading
 * be set by hand, VXVirtualClock moves both together through Advance, and a default-built timer
 * runs on the real steady clock. The cases cover the value before Reset, millisecond-only
 * resolution, wrap of the coarse count, and when the fine value is preferred.
 */
#include "engine/timer.h"

#include <gtest/gtest.h>

namespace {

// A clock whose coarse and fine readings are set independently.
class ManualClock : public VXClock {
public:
    uint32_t Milliseconds() override { return milliseconds; }
    // A frequency of 0 reports that no fine counter exists, leaving only the coarse milliseconds.
    bool CounterFrequency(uint64_t* out) override {
        *out = frequency;
        return frequency != 0;
    }
    uint64_t Counter() override { return counter; }

    uint32_t milliseconds = 0;
    uint64_t counter = 0;
    uint64_t frequency = 1000;
};

TEST(TimerTest, ZeroUntilReset) {
    VXVirtualClock clock;
    VXTimer timer(clock);
    clock.Advance(500.0);
    EXPECT_EQ(timer.ElapsedSeconds(), 0.0);
    timer.Reset();
    clock.Advance(9.99);
    // With a fine counter, 9.99 ms is reported exactly as 0.00999 s.
    EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.00999);
}

TEST(TimerTest, CoarseClockAloneWithoutCounter) {
    VXVirtualClock clock(false);
    VXTimer timer(clock);
    timer.Reset();
    clock.Advance(9.99);
    EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.009); // whole milliseconds only
}

TEST(TimerTest, CoarseDifferenceSurvivesWrap) {
    ManualClock clock;
    clock.frequency = 0;
    clock.milliseconds = 0xFFFFFFF0u;
    VXTimer timer(clock);
    timer.Reset();
    // Unsigned subtraction across the wrap gives 0x10 - 0xFFFFFFF0 = 0x20, which is 32 ms.
    clock.milliseconds = 0x10u; // 32 ms later, across the wrap
    EXPECT_DOUBLE_EQ(timer.ElapsedSeconds(), 0.032);
}

TEST(TimerTest, FineValueTrustedOnlyWithin100SecondsOfCoarse) {
    struct Case {
        uint32_t coarseMs;
        uint64_t fineTicks; // at 1000 per second
        double expected;
    };
    const Case cases[] = {
        {1000, 1234, 1.234},     // agree: the finer value
        {1000, 100999, 100.999}, // 99.999 s apart: still fine
        {1000, 101000, 1.0},     // 100 s apart: coarse
        {300000, 5000, 300.0},   // counter behind by far: coarse
    };
    for (const Case& c : cases) {
        ManualClock clock;
        VXTimer timer(clock);
        timer.Reset();
        clock.milliseconds = c.coarseMs;
        clock.counter = c.fineTicks;
        EXPECT_NEAR(timer.ElapsedSeconds(), c.expected, 1e-9) << c.coarseMs << " / " << c.fineTicks;
    }
}

TEST(TimerTest, SteadyClockMovesForward) {
    VXTimer timer;
    timer.Reset();
    const double first = timer.ElapsedSeconds();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(timer.ElapsedSeconds(), first);
    EXPECT_LT(timer.ElapsedSeconds(), 100.0);
}

} // namespace
