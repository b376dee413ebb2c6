/*
 * Lets several threads allocate from one manager and fill their blocks with their own number, then
 * checks that no other thread wrote into them. Since releases are only queued, the used size must
 * still equal the sum of all requests after the threads have joined.
 */
#include "foundation/MemoryManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(MemoryManagerThreads, ConcurrentAllocationsNeverOverlap)
{
    // The 1600 blocks average about 200 bytes, some 320000 in total, which is more than this
    // area's 262144.
    CMemoryManager manager(256 * 1024);
    const int kThreads = 4, kBlocks = 400;
    std::atomic<long long> requested{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 rng(100 + t);
            std::vector<std::pair<unsigned char*, int>> mine;
            for (int i = 0; i < kBlocks; ++i) {
                const int n = 1 + static_cast<int>(rng() % 400);
                unsigned char* p = manager.AllocMemory(n);
                std::fill(p, p + n, static_cast<unsigned char>(t + 1));
                mine.emplace_back(p, n);
                requested += n;
            }
            // The check follows the thread's last allocation, so later overwrites are caught too.
            for (const auto& b : mine)
                for (int i = 0; i < b.second; ++i)
                    if (b.first[i] != t + 1) {
                        ++overlaps;
                        break;
                    }
            for (const auto& b : mine)
                manager.FreeMemory(b.first);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(manager.GetChunk().GetUsedSize(), requested.load());
    EXPECT_EQ(manager.GetReleasedCount(), static_cast<std::size_t>(kThreads * kBlocks));
    EXPECT_TRUE(manager.GetChunk().CheckConsistency());
}

}  // namespace
