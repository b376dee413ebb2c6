#pragma once
// The only source of time in the engine: the host loop measures frame times through it.
// Tests install a manual clock.

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds.
    virtual double now() = 0;
    // Seconds since the epoch.
    virtual double wallTime() = 0;

    // The installed clock (the system clock unless one was set); set(nullptr) restores it.
    static Clock* get();
    static void set(Clock* clock);
};

class ManualClock : public Clock {
public:
    double now() override { return now_; }
    double wallTime() override { return wall_ + now_; }
    void advance(double seconds) { now_ += seconds; }
    void setWallTime(double epochSeconds) { wall_ = epochSeconds - now_; }

private:
    double now_ = 0;
    double wall_ = 0;
};

}  // namespace engine
