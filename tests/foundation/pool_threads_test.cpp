#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/GeneralPool.h"
#include "foundation/Singleton.h"

namespace {

// A slot records who holds it; a slot handed to two holders at once loses one of the stamps.
struct Stamped {
    DECLARE_POOLED_NEW_DELETE(Stamped)
    Stamped(unsigned owner, unsigned serial) : owner(owner), serial(serial) {}
    unsigned owner;
    unsigned serial;
};

typedef CSingleton<CGlobalGeneralPool<Stamped, 64, 32>> StampedPool;

TEST(GlobalGeneralPoolThreadsTest, EightThreadsNeverShareALiveSlot) {
    const unsigned kThreads = 8;
    const unsigned kRounds = 400;
    const unsigned kHeld = 24;  // 8 x 24 live slots force the pool to grow several times
    std::atomic<unsigned> corrupted(0);
    std::atomic<bool> go(false);
    std::atomic<unsigned> holding(0);

    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            Stamped* held[kHeld];
            unsigned serial = 0;
            for (unsigned round = 0; round < kRounds; ++round) {
                for (unsigned i = 0; i < kHeld; ++i) held[i] = new Stamped(t, serial++);
                if (round == 0) {
                    // Once, all threads hold their slots together, so the pool must grow.
                    ++holding;
                    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    while (holding.load() < kThreads && std::chrono::steady_clock::now() < until)
                        std::this_thread::yield();
                }
                std::this_thread::yield();
                unsigned expected = serial - kHeld;
                for (unsigned i = 0; i < kHeld; ++i, ++expected) {
                    if (held[i]->owner != t || held[i]->serial != expected) ++corrupted;
                    delete held[i];
                }
            }
        });
    }
    go.store(true);
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(0u, corrupted.load());
    ASSERT_EQ(kThreads, holding.load());
    // Every slot is back; the pool kept its blocks, each of 64 or then 32 slots.
    std::size_t blocks = StampedPool::Get()->GetBlockCount();
    EXPECT_GE(blocks, 1u + (kThreads * kHeld - 64 + 31) / 32);
    EXPECT_EQ(64u + 32u * (blocks - 1), StampedPool::Get()->GetFreeCount());
}

}  // namespace
