/*
 * Counts destructor calls in a local int to check that the delete helpers, the container clearing
 * functions and the SharedObj holders delete an object once and at the right moment. The container
 * tests mix null entries with live ones and then expect an empty container. The SharedObj tests
 * keep a raw pointer beside the holders to read the count, which works only while a reference
 * remains.
 */
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Containers.h"
#include "foundation/Ownership.h"

namespace {

// The count lives in the caller, so it can still be read after the object is gone, and it must
// outlive the object.
struct Tracked {
    explicit Tracked(int* deletions) : deletions(deletions) {}
    ~Tracked() { ++*deletions; }
    int* deletions;
};

TEST(OwnershipTest, SafeDeleteIgnoresNullAndKeepsTheCallersPointer) {
    SafeDelete(static_cast<Tracked*>(nullptr));
    SafeDeleteArray(static_cast<int*>(nullptr));
    int deletions = 0;
    Tracked* p = new Tracked(&deletions);
    SafeDelete(p);
    EXPECT_EQ(1, deletions);
    EXPECT_NE(nullptr, p);  // taken by value
    SafeDeleteArray(new int[4]);
}

TEST(OwnershipTest, ClearContainerSkipsNullsAndEmpties) {
    int deletions = 0;
    bc::vector<Tracked*> v;
    v.push_back(new Tracked(&deletions));
    v.push_back(nullptr);
    v.push_back(new Tracked(&deletions));
    ClearContainer(v);
    EXPECT_EQ(2, deletions);
    EXPECT_TRUE(v.empty());
}

TEST(OwnershipTest, ClearAssociateContainerDeletesEachValueOnce) {
    int deletions = 0;
    bc::unordered_map<int, Tracked*> m;
    for (int k : {3, -1, 100, 7}) m[k] = new Tracked(&deletions);
    // A fifth entry that owns nothing: the count stays at 4, but the entry must still leave the
    // map.
    m[8] = nullptr;
    ClearAssociateContainer(m);
    EXPECT_EQ(4, deletions);
    EXPECT_TRUE(m.empty());
}

class Shared : public RefCounter {
public:
    explicit Shared(int* deletions) : deletions_(deletions) {}
    virtual ~Shared() { ++*deletions_; }

private:
    int* deletions_;
};

TEST(SharedObjTest, LastHolderDeletes) {
    int deletions = 0;
    Shared* object = new Shared(&deletions);
    {
        SharedObj<Shared> first(object);
        EXPECT_EQ(1, object->GetRefCount());
        {
            SharedObj<Shared> second(first);
            EXPECT_EQ(2, object->GetRefCount());
            EXPECT_EQ(object, second.Get());
        }
        EXPECT_EQ(0, deletions);
        EXPECT_EQ(1, object->GetRefCount());
    }
    EXPECT_EQ(1, deletions);
}

TEST(SharedObjTest, AssignmentMovesOneReference) {
    int deletionsA = 0, deletionsB = 0;
    Shared* a = new Shared(&deletionsA);
    Shared* b = new Shared(&deletionsB);
    SharedObj<Shared> holderA(a);
    SharedObj<Shared> holderB(b);
    SharedObj<Shared> other(a);

    // The count of b goes from 1 to 0 and deletes it, while that of a goes from 2 (holderA and
    // other) to 3.
    holderB = holderA;  // b loses its only holder
    EXPECT_EQ(1, deletionsB);
    EXPECT_EQ(3, a->GetRefCount());

    holderB = holderB;  // self-assignment keeps the count
    holderB = other;    // same object through another holder
    EXPECT_EQ(3, a->GetRefCount());
    EXPECT_EQ(0, deletionsA);

    SharedObj<Shared> empty;
    holderA = empty;
    other = empty;
    // Of three holders only holderB is left, and its release below deletes a.
    EXPECT_EQ(1, a->GetRefCount());
    EXPECT_EQ(nullptr, holderA.Get());
    holderB = empty;
    EXPECT_EQ(1, deletionsA);
}

TEST(SharedObjTest, DecRefCountNullsOnlyTheDeletingRelease) {
    int deletions = 0;
    Shared* object = new Shared(&deletions);
    SharedObj<Shared>::IncRefCount(object);
    SharedObj<Shared>::IncRefCount(object);
    SharedObj<Shared>::IncRefCount(nullptr);
    // Releasing through a copy keeps the address in object for comparison: 2 to 1 leaves p as it
    // is, 1 to 0 deletes and nulls it.
    Shared* p = object;
    SharedObj<Shared>::DecRefCount(&p);
    EXPECT_EQ(object, p);
    SharedObj<Shared>::DecRefCount(&p);
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(1, deletions);
    SharedObj<Shared>::DecRefCount(&p);  // null: nothing
}

}  // namespace
