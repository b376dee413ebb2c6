/*
 * Covers the pooled container aliases, the hashing and comparison of C strings, and the vector
 * that is indexed by an integer key. The string maps are looked up by the text behind a pointer,
 * with or without regard to case. The key vector grows only as far as the inserted key needs, up
 * to an optional limit, and answers null for keys outside it.
 */
#include <string>

#include <boost/pool/singleton_pool.hpp>
#include <gtest/gtest.h>

#include "foundation/Containers.h"
#include "foundation/MapVector.h"
#include "foundation/StringHash.h"

namespace {

TEST(PooledContainersTest, StorageComesFromTheSharedPools) {
    bc::vector<int> v;
    for (int i = 0; i < 100; ++i) v.push_back(i);
    // A singleton_pool is identified by its template arguments, so these have to equal the ones
    // the container's allocator uses. A different mutex or growth size would name another pool,
    // and is_from would deny the storage.
    typedef boost::singleton_pool<boost::pool_allocator_tag, sizeof(int), bc::DefaultUserAllocator,
                                  bc::PoolMutex, 32, 0>
        IntArrays;
    EXPECT_TRUE(IntArrays::is_from(v.data()));

    bc::vector<int> copy(v);
    EXPECT_EQ(v, copy);
    tc::vector<int> second(3, 9);
    EXPECT_EQ(27, second[0] + second[1] + second[2]);

    bc::list<std::string> l;
    l.push_back("b");
    l.push_front("a");
    EXPECT_EQ("a", l.front());
    l.pop_front();
    EXPECT_EQ(1u, l.size());

    bc::map<int, std::string> m;
    m[2] = "two";
    m[1] = "one";
    EXPECT_EQ(1, m.begin()->first);

    bc::unordered_map<int, int> um;
    bc::unordered_set<unsigned> us;
    // Built for 11 buckets (the hash table may round up to its own next size).
    EXPECT_GE(um.bucket_count(), 11u);
    EXPECT_GE(us.bucket_count(), 11u);
    for (int i = 0; i < 50; ++i) um[i] = i * i;
    EXPECT_EQ(49 * 49, um.find(49)->second);
    us.insert(3);
    EXPECT_TRUE(us.find(3) != us.end());
    us.erase(3);
    EXPECT_TRUE(us.empty());
}

TEST(RawStringHashTest, KnownValues) {
    struct Case {
        const char* text;
        unsigned cs;  // RawStringHasher
        unsigned ci;  // RawStringCIHasher
    };
    // Bytes count as unsigned: the hash of "\x80" exceeds that of "a" by 0x1F, which is 0x80 -
    // 0x61. Only the case-insensitive hasher maps "A" to the value of "a".
    const Case cases[] = {
        {"", 0u, 0u},
        {"a", 0x9E377A1Au, 0x9E377A1Au},
        {"A", 0x9E3779FAu, 0x9E377A1Au},
        {"abc", 0xFB515711u, 0xFB515711u},
        {"ABC", 0xFB5CC97Fu, 0xFB515711u},
        {"\x80", 0x9E377A39u, 0x9E377A39u},
        {"\xC4", 0x9E377A7Du, 0x9E377A7Du},  // high bytes are never lowered
        {"Hello, World", 0x697ADFB3u, 0x9A3A8748u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cs, RawStringHasher()(c.text)) << c.text;
        EXPECT_EQ(c.ci, RawStringCIHasher()(c.text)) << c.text;
    }
}

TEST(RawStringHashTest, MapsFindEqualTextThroughAnotherPointer) {
    bc::RawStringUnorderedMap<int> cs;
    bc::RawStringCIUnorderedMap<int> ci;
    std::string key = "Path/Image.png";
    cs[key.c_str()] = 1;
    ci[key.c_str()] = 2;

    std::string same = key;
    std::string lower = "path/image.png";
    // Guards the test itself: with one shared address, the lookups below would succeed even if the
    // maps compared pointers.
    EXPECT_NE(key.c_str(), same.c_str());
    ASSERT_TRUE(cs.find(same.c_str()) != cs.end());
    EXPECT_EQ(1, cs.find(same.c_str())->second);
    EXPECT_TRUE(cs.find(lower.c_str()) == cs.end());
    ASSERT_TRUE(ci.find(lower.c_str()) != ci.end());
    EXPECT_EQ(2, ci.find(lower.c_str())->second);
    EXPECT_EQ(0, scl::StrCmpCs("abc", "abc"));
    // The order follows the character codes, and 'A' (0x41) comes before 'a' (0x61).
    EXPECT_LT(scl::StrCmpCs("ABC", "abc"), 0);
    EXPECT_EQ(0, scl::StrCmpCi("ABC", "abc"));
}

TEST(MapVectorTest, GrowsExactlyToTheKeyWithNullSlots) {
    int a = 1, b = 2;
    CMapVector<int*> table(0xFFFFFFFFu, 1);
    EXPECT_EQ(1u, table.Size());
    EXPECT_EQ(nullptr, table.Get(0));
    EXPECT_TRUE(table.Insert(5, &a));
    // Key 5 needs exactly 5 + 1 slots; there is no spare capacity in the reported size.
    EXPECT_EQ(6u, table.Size());
    for (unsigned k = 0; k < 5; ++k) EXPECT_EQ(nullptr, table.Get(k)) << k;
    EXPECT_EQ(&a, table.Get(5));
    EXPECT_EQ(&a, table[5]);
    EXPECT_TRUE(table.Insert(5, &b));  // replaces
    EXPECT_EQ(&b, table.Get(5));
    EXPECT_EQ(6u, table.Size());
}

TEST(MapVectorTest, KeyLimitAndInvalidKeys) {
    int v = 0;
    // A single argument sets both the limit and the starting size, so keys 0 to 19 have null slots
    // from the start.
    CMapVector<int*> limited(20);
    EXPECT_EQ(20u, limited.Size());
    EXPECT_FALSE(limited.Insert(20, &v));
    // For this key the needed size, key + 1, would wrap to 0 in 32 bits.
    EXPECT_FALSE(limited.Insert(0xFFFFFFFFu, &v));
    EXPECT_EQ(20u, limited.Size());
    EXPECT_TRUE(limited.Insert(19, &v));
    EXPECT_EQ(20u, limited.Size());

    EXPECT_EQ(nullptr, limited.Get(20));
    EXPECT_FALSE(limited.IsValidKey(20));
    limited.Erase(25);  // outside: nothing changes
    EXPECT_EQ(20u, limited.Size());
    // Erase empties the slot but keeps it, so the other keys stay where they are.
    limited.Erase(19);
    EXPECT_EQ(nullptr, limited.Get(19));
    EXPECT_EQ(20u, limited.Size());

    limited.Clear();
    EXPECT_EQ(0u, limited.Size());
    EXPECT_FALSE(limited.IsValidKey(0));
    // After Clear, key 0 lies outside the table and must give null instead of reading a slot.
    EXPECT_EQ(nullptr, limited.Get(0));

    CMapVector<int*> open;
    EXPECT_EQ(0u, open.Size());
    EXPECT_TRUE(open.Insert(1000, &v));
    EXPECT_EQ(1001u, open.Size());
}

}  // namespace
