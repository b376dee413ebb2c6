/*
 * Checks the atomic helpers on 32-bit words, the MtValue wrapper for bool and unsigned values, and
 * the conversion of a timeval to a millisecond tick. The recurring question is which value an
 * operation hands back: exchange and assignment give the old one, while increment, decrement and
 * add give the new one. Arithmetic wraps at 32 bits.
 */
#include <atomic>
#include <climits>

#include <gtest/gtest.h>

#include "foundation/Atomic.h"
#include "foundation/Thread.h"

namespace {

TEST(AtomicHelpersTest, ReturnOldOrNewValueAndWrapOnThirtyTwoBits) {
    std::atomic<s32> word(5);
    EXPECT_EQ(5, LockExchange(&word, 9));
    EXPECT_EQ(10, LockIncrement(&word));
    EXPECT_EQ(11, LockIncrementAndFetch(&word));
    EXPECT_EQ(10, LockDecrementAndFetch(&word));
    EXPECT_EQ(3, LockAdd(&word, -7));
    EXPECT_EQ(3, word.load());

    std::atomic<s32> top(INT_MAX);
    EXPECT_EQ(INT_MIN, LockIncrement(&top));
    std::atomic<u32> zero(0u);
    EXPECT_EQ(0xFFFFFFFFu, LockDecrementAndFetch(&zero));
    // The word still holds 0xFFFFFFFF from the decrement, so adding 5 wraps past zero to 4.
    EXPECT_EQ(4u, LockAdd(&zero, 5u));
}

TEST(MtValueTest, BoolGetAndSetReturnsThePreviousValue) {
    MtValue<bool> flag(false);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(flag.getAndSet(true));
    EXPECT_TRUE(flag.getAndSet(true));
    // Assignment yields the previous value, unlike that of a plain bool, so storing false here
    // returns true.
    EXPECT_TRUE(flag = false);
    EXPECT_FALSE(flag.get());
}

TEST(MtValueTest, UnsignedCountsAndExchanges) {
    MtValue<unsigned int> value;
    EXPECT_EQ(0u, value.get());
    EXPECT_EQ(1u, ++value);
    EXPECT_EQ(6u, value += 5u);
    EXPECT_EQ(6u, value.getAndSet(0));
    EXPECT_EQ(0u, static_cast<unsigned int>(value));
    EXPECT_EQ(0u, value = 0xFFFFFFFFu);
    EXPECT_EQ(0u, ++value);
}

TEST(TickCountTest, MillisecondsOfTheClockTruncatedToThirtyTwoBits) {
    struct Case {
        long sec;
        long usec;
        unsigned expected;
    };
    const Case cases[] = {
        {0, 0, 0u},
        {0, 999, 0u},
        {1, 999999, 1999u},
        {1000000000, 999999, 3567588327u},  // low 32 bits of 1,000,000,000,999
        {4294967, 296000, 0u},              // 2^32 ms wraps to 0
    };
    for (const Case& c : cases) {
        timeval tv;
        tv.tv_sec = c.sec;
        tv.tv_usec = c.usec;
        EXPECT_EQ(c.expected, TickCountOf(tv)) << c.sec << " s " << c.usec << " us";
    }
}

}  // namespace
