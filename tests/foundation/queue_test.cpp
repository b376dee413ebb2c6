/*
 * Exercises the queues, the swapping object and the indexed tables on a single thread, where the
 * order of results is fully determined. The queue tests push known pointers and compare what comes
 * out, including from an empty queue. The table tests read the slots through Values, which shows
 * freed slots as null, so they pin down both which slot an insert takes and the order of
 * iteration.
 */
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ConcurrentQueue.h"
#include "foundation/IndexedVector.h"

namespace {

struct Tracked {
    explicit Tracked(int* deletions) : deletions(deletions) {}
    ~Tracked() { ++*deletions; }
    int* deletions;
};

TEST(ConcurrentQueueTest, FirstInFirstOut) {
    ConcurrentQueue<const char*> queue;
    // A marker value: a failed TryPop must return false and leave the output argument as it was.
    const char* out = "untouched";
    EXPECT_FALSE(queue.TryPop(out));
    EXPECT_STREQ("untouched", out);

    const char* items[] = {"a", "b", "c"};
    for (const char* item : items) queue.Push(item);
    EXPECT_EQ(3u, queue.Size());
    for (const char* item : items) {
        ASSERT_TRUE(queue.TryPop(out));
        // Compares the pointers themselves, not the text, so the queue must hand back the same
        // pointer that was pushed.
        EXPECT_EQ(item, out);
    }
    EXPECT_EQ(0u, queue.Size());
    EXPECT_FALSE(queue.TryPop(out));
}

TEST(ConcurrentQueueTest, ClearContainerDeletesEveryElement) {
    int deletions = 0;
    ConcurrentQueue<Tracked*> queue;
    for (int i = 0; i < 5; ++i) {
        Tracked* t = new Tracked(&deletions);
        queue.Push(t);
    }
    queue.ClearContainer();
    EXPECT_EQ(5, deletions);
    EXPECT_EQ(0u, queue.Size());
    Tracked* out = nullptr;
    EXPECT_FALSE(queue.TryPop(out));
}

TEST(SwapableObjectTest, SwapWrapsAround) {
    // With three objects the second Swap reaches the third one, and the third Swap wraps round to
    // the first.
    CSwapableObject<int, 3> three;
    int* first = three.Get();
    three.Swap();
    int* second = three.Get();
    three.Swap();
    EXPECT_NE(first, second);
    EXPECT_NE(second, three.Get());
    three.Swap();
    EXPECT_EQ(first, three.Get());
}

TEST(DualQueueTest, ConsumerAndProducersAlternateVectors) {
    CDualQueue<int*> queue;
    // No push in between: the two vectors in turn, both empty.
    bc::vector<int*>* first = queue.GetCurrentQueueLine();
    bc::vector<int*>* second = queue.GetCurrentQueueLine();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->empty());
    EXPECT_TRUE(second->empty());

    // The takes so far returned first, then second, so producers now write to first. Taking first
    // turns them to second, which therefore collects &b and then the batch &c, &a, in push order.
    int a = 1, b = 2, c = 3;
    queue.Push(&a);  // goes to `first` again
    bc::vector<int*>* taken = queue.GetCurrentQueueLine();
    ASSERT_EQ(first, taken);
    queue.Push(&b);  // after the take: lands in the other vector
    ASSERT_EQ(1u, taken->size());
    EXPECT_EQ(&a, (*taken)[0]);
    // The consumer empties its vector before the next take gives it back to the producers, or &a
    // could be delivered again.
    taken->clear();

    bc::vector<int*> batch;
    batch.push_back(&c);
    batch.push_back(&a);
    queue.Push(batch);
    bc::vector<int*>* next = queue.GetCurrentQueueLine();
    ASSERT_EQ(second, next);
    std::vector<int*> got(next->begin(), next->end());
    EXPECT_EQ((std::vector<int*>{&b, &c, &a}), got);
}

// Copies the slots in iteration order, nulls included, so that a test can compare the whole table
// with a literal list.
std::vector<int*> Values(CIndexedVector<unsigned int, int*>& table) {
    std::vector<int*> values;
    for (CIndexedVector<unsigned int, int*>::iterator it = table.begin(); it != table.end(); ++it)
        values.push_back(*it);
    return values;
}

TEST(IndexedVectorTest, ErasedSlotIsReusedAndIterationKeepsSlotOrder) {
    int a = 1, b = 2, c = 3, d = 4;
    CIndexedVector<unsigned int, int*> table;
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(table.begin() == table.end());
    EXPECT_TRUE(table.insert(7, &a));
    EXPECT_TRUE(table.insert(9, &b));
    EXPECT_FALSE(table.insert(9, &c));  // present: nothing changes
    EXPECT_EQ((std::vector<int*>{&a, &b}), Values(table));

    EXPECT_TRUE(table.erase(7));
    EXPECT_FALSE(table.erase(7));
    EXPECT_FALSE(table.erase(42));
    // Erasing id 7 nulls slot 0 but does not move &b down, so slots keep their positions while
    // other ids come and go.
    EXPECT_EQ((std::vector<int*>{nullptr, &b}), Values(table));
    EXPECT_TRUE(table.insert(11, &c));  // takes the freed slot 0
    EXPECT_EQ((std::vector<int*>{&c, &b}), Values(table));
    EXPECT_TRUE(table.insert(12, &d));
    EXPECT_EQ((std::vector<int*>{&c, &b, &d}), Values(table));
}

TEST(IndexedVectorTest, NothingToIterateWithoutIds) {
    int a = 1;
    CIndexedVector<unsigned int, int*> table;
    table.insert(1, &a);
    table.erase(1);
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(table.begin() == table.end());  // the null slot is still there
}

TEST(IndexedVectorTest, ClearFreesEverySlotInRisingOrder) {
    int a = 1, b = 2, c = 3;
    CIndexedVector<unsigned int, int*> table;
    table.insert(1, &a);
    table.insert(2, &b);
    table.insert(3, &c);
    table.erase(2);  // a freed index on the stack must not survive the clear
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(Values(table).empty());
    EXPECT_TRUE(table.insert(30, &c));
    EXPECT_TRUE(table.insert(10, &a));
    EXPECT_TRUE(table.insert(20, &b));
    // Ids 30, 10 and 20 fill slots 0, 1 and 2: the order follows insertion, not the ids. Had the
    // index freed by erasing id 2 survived, the first insert could have landed in slot 1.
    EXPECT_EQ((std::vector<int*>{&c, &a, &b}), Values(table));
    EXPECT_TRUE(table.erase(10));
    EXPECT_TRUE(table.insert(40, &a));
    // Id 40 takes over slot 1 from id 10 and stores the same pointer, so the list looks unchanged.
    EXPECT_EQ((std::vector<int*>{&c, &a, &b}), Values(table));
}

TEST(IndexedVectorWithLockTest, LockedInsertEraseAndIterationUnderTheLock) {
    int a = 1, b = 2;
    CIndexedVectorWithLock<int, int*> table;
    EXPECT_TRUE(table.insert(-5, &a));
    EXPECT_TRUE(table.insert(6, &b));
    EXPECT_TRUE(table.erase(-5));
    // The iteration and the clear run between Lock and Unlock, while the inserts and erases above
    // are called without holding the lock.
    table.Lock();
    int live = 0;
    for (CIndexedVectorWithLock<int, int*>::iterator it = table.begin(); it != table.end(); ++it)
        if (*it != nullptr) ++live;
    table.clear();
    table.Unlock();
    // The erased id -5 left a null slot, so only the value of id 6 counts.
    EXPECT_EQ(1, live);
    EXPECT_TRUE(table.empty());
}

}  // namespace
