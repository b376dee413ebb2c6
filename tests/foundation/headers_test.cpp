/*
 * Includes the foundation headers together and uses their containers, pool and counters once, so
 * that a header that fails to compile or clashes with another shows up here.
 */
#include <gtest/gtest.h>

#include "foundation/Containers.h"
#include "foundation/GeneralPool.h"
#include "foundation/Lock.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"

namespace {
struct Pooled {
    DECLARE_POOLED_NEW_DELETE(Pooled)
    int a = 0;
};
}  // namespace

TEST(HeadersTest, Compile) {
    bc::vector<int> v;
    v.push_back(1);
    bc::list<int> l{1, 2};
    bc::map<int, int> m;
    m[1] = 2;
    bc::unordered_map<int, int> um;
    um[3] = 4;
    bc::unordered_set<int> us;
    us.insert(5);
    CGeneralPool<int, 64, 32> pool;
    Pooled* p = new Pooled;
    delete p;
    MtValue<bool> flag(false);
    MtValue<unsigned int> count;
    ++count;
    // The sizes are 1 + 2 + 1 + 1 + 1 = 6, and taking off 5 leaves 1.
    EXPECT_EQ(1u, v.size() + l.size() + m.size() + um.size() + us.size() - 5);
    EXPECT_EQ(64u, pool.GetFreeCount());
}
