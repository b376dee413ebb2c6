/*
 * Checks that samples added from several threads at once all arrive in the flushed total. Four
 * updaters feed one statistic through Count, the manager's thread hands the sums to Report, and
 * Report moves them into atomics that the test thread can read. The time manager's thread has to
 * run as well, because flushing follows its tick.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/Statistics.h"
#include "foundation/TimeManager.h"

namespace {

bool WaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Sleep(1);
    }
    return true;
}

const StatisticsTag<unsigned> kCountTag{};
std::atomic<unsigned> g_flushed{0};
std::atomic<unsigned> g_flushes{0};

void Count(CVariableArg& args, unsigned& value) {
    value += args.GetValue<unsigned>();
}
void Report(unsigned& value) {
    // Moves the sum out; the value then goes back to 0, or the next flush would add the same
    // samples again.
    g_flushed += value;
    ++g_flushes;
    value = 0;
}

TEST(StatisticsThreadsTest, ManagerThreadFlushesWhileOtherThreadsUpdate) {
    typedef Statistics<&kCountTag> Counts;
    ASSERT_TRUE(Counts::Create(0, &Count, &Report));
    ASSERT_TRUE(CTimeManager::Get()->StartThread());
    ASSERT_TRUE(StatisticsManager::Get()->StartThread());

    const unsigned kThreads = 4, kUpdates = 2000;
    std::vector<std::thread> updaters;
    for (unsigned t = 0; t < kThreads; ++t)
        updaters.emplace_back([] {
            for (unsigned i = 0; i < kUpdates; ++i) {
                Counts::Update(1, 1u);
                if (i % 100 == 0) Sleep(1);
            }
        });
    for (std::thread& t : updaters) t.join();

    // Every sample reaches a flush of the manager's thread once the tick has moved on.
    EXPECT_TRUE(WaitFor([&] { return g_flushed.load() == kThreads * kUpdates; }));
    EXPECT_EQ(0, StatisticsManager::Get()->Terminate());
    EXPECT_EQ(0, CTimeManager::Get()->Terminate());
    // With both threads stopped, a flush by hand must add nothing: the total stays 4 * 2000 =
    // 8000.
    Counts::Get()->GetItem()->Flush();
    EXPECT_EQ(kThreads * kUpdates, g_flushed.load());
    EXPECT_GT(g_flushes.load(), 1u);
}

}  // namespace
