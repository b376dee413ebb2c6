/*
 * Runs the clock on its real thread against a fake system tick that the test sets. The thread's
 * timing is not fixed, so the checks wait for a range or a change instead of an exact value.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "foundation/TimeManager.h"

namespace {

std::atomic<unsigned> g_systemTick{0};
unsigned ReadTestClock() {
    return g_systemTick.load();
}

bool WaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Sleep(1);
    }
    return true;
}

class TimeManagerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { CTimeManager::SetSystemTickSource(&ReadTestClock); }
    void TearDown() override { CTimeManager::SetSystemTickSource(nullptr); }
};

TEST_F(TimeManagerThreadsTest, ThreadCountsAndResynchronisesUntilTerminated) {
    g_systemTick = 1000;
    CTimeManager clock;
    g_systemTick = 0x70000000u;
    ASSERT_TRUE(clock.StartThread());
    EXPECT_FALSE(clock.StartThread());
    // Within 50 passes the tick takes the system clock's value and counts on from there.
    ASSERT_TRUE(WaitFor([&] { return clock.GetTick() - 0x70000000u < 0x10000000u; }));
    ASSERT_TRUE(WaitFor([&] { return clock.GetTick() > 0x70000000u; }));

    EXPECT_EQ(0, clock.Terminate());
    const unsigned stopped = clock.GetTick();
    g_systemTick = 5;
    EXPECT_EQ(stopped, clock.GetTick());
    EXPECT_EQ(-1, clock.Terminate());
    // It can be started again after a stop.
    ASSERT_TRUE(clock.StartThread());
    ASSERT_TRUE(WaitFor([&] { return clock.GetTick() != stopped; }));
}

}  // namespace
