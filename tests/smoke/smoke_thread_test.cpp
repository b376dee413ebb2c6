/*
 * Shows that threads work; join() completes the increment before the check.
 */
#include <gtest/gtest.h>
#include <thread>
#include <atomic>
TEST(SmokeThreads, Joins) { std::atomic<int> n{0}; std::thread t([&]{ n++; }); t.join(); EXPECT_EQ(1, n.load()); }
