// Clock.h: the monotonic clock that times clicks, moments, ticks and shortcuts, in seconds as a double.
// Production code reads SystemClock through the Scheduler; tests substitute a virtual clock.
#pragma once

class Clock
{
public:
    virtual ~Clock() = default;

    // Seconds on a monotonic clock (time since boot for SystemClock). [any]
    virtual double now() const = 0;
};

class SystemClock final : public Clock
{
public:
    double now() const override;
};
