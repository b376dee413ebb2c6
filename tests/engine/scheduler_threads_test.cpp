/*
 * Posts functions to the scheduler from eight threads while the main thread keeps running frames,
 * then checks that none is lost, run on another thread or out of its own thread's order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Scheduler.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

class SchedulerThreadsTest : public zolt::test::EngineHarness {};

TEST_F(SchedulerThreadsTest, FunctionsPostedFromManyThreadsAllRunOnTheMainThreadInOrderPerThread) {
    constexpr int kThreads = 8, kEach = 500;
    Scheduler* s = director()->getScheduler();
    std::vector<std::vector<int>> seen(kThreads);
    std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // t and i are copied because the function may run after the loop has moved on;
                // seen needs no lock as long as the functions run only on the main thread.
                s->performFunctionInMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainId) offMain = true;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Frames run while the threads post.
    for (int f = 0; f < 200; ++f) step();
    for (auto& th : threads) th.join();
    // After the joins nothing more is posted, so one more frame runs what is left of the 4000
    // functions.
    step();
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}
