#include <cstddef>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/GeneralPool.h"
#include "foundation/Singleton.h"

namespace {

struct Slot24 {
    char bytes[24];
};

typedef CGeneralPool<Slot24, 64, 32> Pool24;

char* AsBytes(Slot24* p) { return reinterpret_cast<char*>(p); }

TEST(GeneralPoolTest, FreshBlockHandsOutItsSlotsFromTheHighestAddressDown) {
    Pool24 pool;
    EXPECT_EQ(64u, pool.GetFreeCount());
    EXPECT_EQ(1u, pool.GetBlockCount());

    Slot24* first = pool.Allocate();
    Slot24* previous = first;
    for (int i = 1; i < 64; ++i) {
        Slot24* next = pool.Allocate();
        ASSERT_EQ(AsBytes(previous) - sizeof(Slot24), AsBytes(next)) << "slot " << i;
        previous = next;
    }
    // The 64 slots are one contiguous block of exactly 64 * sizeof(T) bytes.
    EXPECT_EQ(AsBytes(first) - 63 * sizeof(Slot24), AsBytes(previous));
    EXPECT_EQ(0u, pool.GetFreeCount());
    EXPECT_EQ(1u, pool.GetBlockCount());
}

TEST(GeneralPoolTest, GrowsByThirtyTwoOnlyWhenEmpty) {
    Pool24 pool;
    struct Step {
        int allocations;  // total so far
        std::size_t blocks;
        std::size_t free;
    };
    const Step steps[] = {{64, 1, 0}, {65, 2, 31}, {96, 2, 0}, {97, 3, 31}, {128, 3, 0}};
    int done = 0;
    for (const Step& step : steps) {
        while (done < step.allocations) {
            pool.Allocate();
            ++done;
        }
        EXPECT_EQ(step.blocks, pool.GetBlockCount()) << "after " << done;
        EXPECT_EQ(step.free, pool.GetFreeCount()) << "after " << done;
    }
}

TEST(GeneralPoolTest, LastFreedSlotIsHandedOutFirst) {
    Pool24 pool;
    Slot24* a = pool.Allocate();
    Slot24* b = pool.Allocate();
    pool.Free(a);
    EXPECT_EQ(a, pool.Allocate());
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(b, pool.Allocate());
    EXPECT_EQ(a, pool.Allocate());
    // Releasing never gives a block back.
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(64u, pool.GetFreeCount());
    EXPECT_EQ(1u, pool.GetBlockCount());
}

struct Counted {
    static int destructions;
    ~Counted() { ++destructions; }
    int payload[4];
};
int Counted::destructions = 0;

TEST(GeneralPoolTest, DestroyingThePoolRunsNoDestructorOfTakenSlots) {
    Counted::destructions = 0;
    {
        CGeneralPool<Counted, 64, 32> pool;
        for (int i = 0; i < 70; ++i) new (pool.Allocate()) Counted();
    }
    // The blocks went back to the heap (the sanitizer build checks for leaks).
    EXPECT_EQ(0, Counted::destructions);
}

// So large that no heap can supply a block of 64 of them.
struct Enormous {
    char bytes[std::size_t(1) << 56];  // 64 of them exceed any address space
};

TEST(GeneralPoolTest, RefusedBlockIsReportedAndNeverHandedOut) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer allocators end the process on such a request";
#else
    EXPECT_THROW(CGeneralPool<Enormous> pool, std::bad_alloc);
#endif
}

TEST(GlobalGeneralPoolTest, CountsAreReadUnderTheLock) {
    CGlobalGeneralPool<Slot24, 64, 32> pool;
    void* p = pool.Alloc();
    EXPECT_EQ(63u, pool.GetFreeCount());
    pool.Free(p);
    EXPECT_EQ(p, pool.Alloc());
    EXPECT_EQ(1u, pool.GetBlockCount());
}

// A pooled class, its derived class that declares no pair of its own, and one that does.
class PooledBase {
public:
    DECLARE_POOLED_NEW_DELETE(PooledBase)
    explicit PooledBase(bool fail = false) {
        if (fail) throw std::runtime_error("constructor failed");
    }
    virtual ~PooledBase() {}
    int value = 7;
};

class DerivedWithoutPair : public PooledBase {
public:
    char extra[48] = {};
};

class DerivedWithPair : public PooledBase {
public:
    DECLARE_POOLED_NEW_DELETE(DerivedWithPair)
    char extra[48] = {};
};

typedef CSingleton<CGlobalGeneralPool<PooledBase, 64, 32>> BasePool;
typedef CSingleton<CGlobalGeneralPool<DerivedWithPair, 64, 32>> DerivedPool;

TEST(PooledClassTest, PoolIsBuiltAtLoadAndNewDeleteGoThroughIt) {
    // Built by the static creator with its first block before any use.
    EXPECT_EQ(64u, BasePool::Get()->GetFreeCount());
    EXPECT_EQ(1u, BasePool::Get()->GetBlockCount());

    PooledBase* a = new PooledBase();
    EXPECT_EQ(63u, BasePool::Get()->GetFreeCount());
    EXPECT_EQ(7, a->value);
    delete a;
    EXPECT_EQ(64u, BasePool::Get()->GetFreeCount());
    PooledBase* again = new PooledBase();
    EXPECT_EQ(a, again);
    delete again;
}

TEST(PooledClassTest, ThrowingConstructorReturnsTheSlot) {
    EXPECT_THROW(new PooledBase(true), std::runtime_error);
    EXPECT_EQ(64u, BasePool::Get()->GetFreeCount());
}

TEST(PooledClassTest, LargerDerivedClassNeverGetsASlotOfTheBase) {
    std::size_t baseFree = BasePool::Get()->GetFreeCount();

    // Without a pair of its own the object comes from the general heap, and a delete through
    // the base pointer sends it back there (the sanitizer build checks the pairing).
    PooledBase* heap = new DerivedWithoutPair();
    EXPECT_EQ(baseFree, BasePool::Get()->GetFreeCount());
    delete heap;
    EXPECT_EQ(baseFree, BasePool::Get()->GetFreeCount());

    // With its own pair it takes a slot of its own pool.
    std::size_t derivedFree = DerivedPool::Get()->GetFreeCount();
    PooledBase* pooled = new DerivedWithPair();
    EXPECT_EQ(derivedFree - 1, DerivedPool::Get()->GetFreeCount());
    EXPECT_EQ(baseFree, BasePool::Get()->GetFreeCount());
    delete pooled;
    EXPECT_EQ(derivedFree, DerivedPool::Get()->GetFreeCount());
}

}  // namespace
