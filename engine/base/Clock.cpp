/*
 * Supplies the time from the system's clocks unless another clock has been installed.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

namespace {
class SystemClock : public Clock {
public:
    double now() override {
        // The starting point of steady_clock is unspecified, so only differences between two
        // readings mean anything.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    double wallTime() override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

Clock* g_clock = nullptr;
}  // namespace

Clock* Clock::get() {
    static auto* system = new SystemClock();  // never destroyed
    return g_clock ? g_clock : system;
}

void Clock::set(Clock* clock) {
    // The pointer is not owned; the clock must outlive its installation.
    g_clock = clock;
}

}  // namespace engine
