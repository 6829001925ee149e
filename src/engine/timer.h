#pragma once
// The frame timer and the clocks it reads. A coarse millisecond clock (32 bits, wrapping) is always there;
// a fine counter is used when the clock has one. Tests and the headless mode run on VXVirtualClock.

#include <cstdint>

class VXClock {
public:
    virtual ~VXClock() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual uint32_t Milliseconds() = 0;
    // Ticks per second of the fine counter; false when there is none.
    virtual bool CounterFrequency(uint64_t* frequency) = 0;
    virtual uint64_t Counter() = 0;
};

// The real clock on std::chrono::steady_clock, with a nanosecond counter.
class VXSteadyClock : public VXClock {
public:
    uint32_t Milliseconds() override;
    bool CounterFrequency(uint64_t* frequency) override;
    uint64_t Counter() override;
};

// The process's real clock.
VXClock& VXSystemClock();

// A clock that moves only when told to; time is kept in nanoseconds.
class VXVirtualClock : public VXClock {
public:
    explicit VXVirtualClock(bool hasCounter = true) : hasCounter(hasCounter) {}

    uint32_t Milliseconds() override { return static_cast<uint32_t>(nanoseconds / 1000000u); }
    bool CounterFrequency(uint64_t* frequency) override;
    uint64_t Counter() override { return nanoseconds; }

    // Moves forward by a number of milliseconds (rounded to the nanosecond; negative is ignored).
    void Advance(double milliseconds);
    void AdvanceNanoseconds(uint64_t delta) { nanoseconds += delta; }
    uint64_t GetNanoseconds() const { return nanoseconds; }

private:
    uint64_t nanoseconds = 0;
    bool hasCounter = true; // false makes the timer run on the coarse milliseconds alone
};

class VXTimer {
public:
    // Reads the given clock, which must outlive the timer; the real clock by default.
    explicit VXTimer(VXClock& clock = VXSystemClock());

    void Reset();
    // Seconds since the last Reset; 0.0 before the first one.
    double ElapsedSeconds();

private:
    VXClock& clock;
    uint64_t startCounter = 0;
    uint64_t frequency = 0;
    uint32_t startMilliseconds = 0;
    bool running = false;
    bool hasCounter = false; // the clock reported a usable counter frequency
};
