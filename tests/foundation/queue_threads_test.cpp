/*
 * Runs the queues and the locked table under several threads and checks that nothing is lost,
 * duplicated or reordered. Producers stamp items with their own number and a rising serial, which
 * lets the receiving side check order without further locking. Totals are compared after the
 * threads have been joined, so the counts are final by then. The receiving loops have a deadline,
 * so a lost item leads to a failed expectation instead of a hang.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ConcurrentQueue.h"
#include "foundation/IndexedVector.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Item {
    Item(unsigned producer, unsigned serial) : producer(producer), serial(serial) {}
    unsigned producer;
    unsigned serial;
};

TEST(ConcurrentQueueThreadsTest, HandsOverEveryItemOnceAndInOrderPerProducer) {
    const unsigned kProducers = 4, kConsumers = 4, kPerProducer = 5000;
    ConcurrentQueue<Item*> queue;
    std::vector<std::vector<std::atomic<int>>> seen(kProducers);
    // Atomics can be neither copied nor moved, so the row is built at full size, with zeroed
    // counters, and its storage is moved in as a whole.
    for (auto& row : seen) row = std::vector<std::atomic<int>>(kPerProducer);
    std::atomic<unsigned> consumed(0), outOfOrder(0);

    std::vector<std::thread> threads;
    for (unsigned p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            for (unsigned i = 0; i < kPerProducer; ++i) {
                Item* item = new Item(p, i);
                queue.Push(item);
            }
        });
    for (unsigned c = 0; c < kConsumers; ++c)
        threads.emplace_back([&] {
            // Private to one consumer. Starting at -1 lets serial 0 pass, and gaps are allowed
            // because other consumers take the items in between.
            std::vector<int> last(kProducers, -1);
            Clock::time_point until = Clock::now() + std::chrono::seconds(30);
            while (consumed.load() < kProducers * kPerProducer && Clock::now() < until) {
                Item* item = nullptr;
                if (!queue.TryPop(item)) {
                    std::this_thread::yield();
                    continue;
                }
                // One consumer sees each producer's items in the order they were pushed.
                if (static_cast<int>(item->serial) <= last[item->producer]) ++outOfOrder;
                // The item is read here and below before its delete, since this consumer is its
                // sole owner after the pop.
                last[item->producer] = static_cast<int>(item->serial);
                ++seen[item->producer][item->serial];
                ++consumed;
                delete item;
            }
        });
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(kProducers * kPerProducer, consumed.load());
    EXPECT_EQ(0u, outOfOrder.load());
    // The total alone would hide one item lost and another delivered twice, so each of the 20000
    // counters must be exactly 1.
    unsigned wrong = 0;
    for (auto& row : seen)
        for (auto& count : row)
            if (count.load() != 1) ++wrong;
    EXPECT_EQ(0u, wrong);
    EXPECT_EQ(0u, queue.Size());
}

TEST(ConcurrentQueueThreadsTest, ClearContainerWhileProducersPushLosesNothing) {
    const unsigned kProducers = 4, kPerProducer = 3000;
    std::atomic<unsigned> deleted(0);
    // The destructor may run on the main thread for an object built by a producer, so the shared
    // counter is atomic.
    struct Counted {
        explicit Counted(std::atomic<unsigned>* d) : d(d) {}
        ~Counted() { ++*d; }
        std::atomic<unsigned>* d;
    };
    ConcurrentQueue<Counted*> queue;
    std::atomic<unsigned> finished(0);
    std::vector<std::thread> producers;
    for (unsigned p = 0; p < kProducers; ++p)
        producers.emplace_back([&] {
            for (unsigned i = 0; i < kPerProducer; ++i) {
                Counted* c = new Counted(&deleted);
                queue.Push(c);
            }
            ++finished;
        });
    Clock::time_point until = Clock::now() + std::chrono::seconds(30);
    while (finished.load() < kProducers && Clock::now() < until) queue.ClearContainer();
    for (std::thread& t : producers) t.join();
    // Collects what was pushed after the last clear in the loop; with the producers joined, all
    // 12000 objects must now be gone.
    queue.ClearContainer();
    EXPECT_EQ(kProducers * kPerProducer, deleted.load());
    EXPECT_EQ(0u, queue.Size());
}

TEST(DualQueueThreadsTest, SingleConsumerReceivesEveryPush) {
    const unsigned kProducers = 4, kPerProducer = 5000;
    CDualQueue<Item*> queue;
    std::atomic<unsigned> finished(0);
    std::vector<std::thread> producers;
    for (unsigned p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (unsigned i = 0; i < kPerProducer; ++i) queue.Push(new Item(p, i));
            ++finished;
        });

    // The next serial due from each producer. With one consumer no gap is allowed, so the test is
    // for equality, not just for a rising value.
    std::vector<unsigned> next(kProducers, 0);
    unsigned received = 0, outOfOrder = 0;
    Clock::time_point until = Clock::now() + std::chrono::seconds(30);
    bool producersDone = false;
    while (Clock::now() < until) {
        // If all producers had finished by this point, the take below gets their last items and
        // the loop may end. Read after the take, the flag could become true for items pushed in
        // between.
        producersDone = finished.load() == kProducers;  // read before the take
        bc::vector<Item*>* line = queue.GetCurrentQueueLine();
        for (Item* item : *line) {
            if (item->serial != next[item->producer]) ++outOfOrder;
            // Continues from the serial just seen, so one gap is counted once and not again for
            // the items that follow.
            next[item->producer] = item->serial + 1;
            ++received;
            delete item;
        }
        // The pointers now refer to deleted items, so they must go before this vector returns to
        // the producers and is taken again.
        line->clear();
        if (producersDone) break;
        std::this_thread::yield();
    }
    for (std::thread& t : producers) t.join();
    // Anything pushed after the last take still sits in the other vector.
    bc::vector<Item*>* rest = queue.GetCurrentQueueLine();
    received += static_cast<unsigned>(rest->size());
    for (Item* item : *rest) delete item;
    rest->clear();

    EXPECT_EQ(kProducers * kPerProducer, received);
    EXPECT_EQ(0u, outOfOrder);
}

TEST(IndexedVectorWithLockThreadsTest, ConcurrentInsertsAndErasesKeepTheTableConsistent) {
    const int kThreads = 4, kIds = 2000;
    CIndexedVectorWithLock<int, int*> table;
    std::vector<int> values(kThreads * kIds);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kIds; ++i) {
                // Gives each thread its own range of ids, such as 4000 to 5999 for t = 2, so no
                // insert can meet an id already present.
                int id = t * kIds + i;
                EXPECT_TRUE(table.insert(id, &values[id]));
                if (i % 2 == 0) {
                    EXPECT_TRUE(table.erase(id));
                }
            }
        });
    for (std::thread& t : threads) t.join();

    table.Lock();
    int live = 0;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (*it != nullptr) ++live;
    table.Unlock();
    // Each thread erases its 1000 even ids, which leaves 4 * 1000 values; slots freed by one
    // thread may since hold another's value.
    EXPECT_EQ(kThreads * kIds / 2, live);
    // Erasing the odd ids proves that each one is still found under its own id after the
    // concurrent slot reuse.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 1; i < kIds; i += 2) EXPECT_TRUE(table.erase(t * kIds + i));
    EXPECT_TRUE(table.empty());
}

}  // namespace
