/*
 * Pins down how integers become text in a caller's buffer, first through the ItoA functions and
 * then through the stream that appends strings and numbers. In the bounded forms an item is
 * written whole or not at all, and the capacity includes the closing NUL. The stream adds a
 * stricter test for integers: the current length plus the type's maximum digit count must be below
 * the capacity, even for a short number. A refused item leaves the earlier text in place, and
 * later items are still tried.
 */
#include "foundation/CharBufferStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ItoACase {
    std::string expected;
    std::function<unsigned(char*)> run;
};

template <typename T>
std::function<unsigned(char*)> Call(T v, unsigned width, unsigned radix)
{
    // Captures by value, because the table runs the closures long after the arguments of Call are
    // gone.
    return [=](char* dst) { return ItoA<T>(v, dst, width, radix); };
}

TEST(ItoA, TableOfValuesWidthsSignsAndRadixes)
{
    const std::vector<ItoACase> cases = {
        {"0", Call<int>(0, 0, 10)},
        {"07", Call<int>(7, 2, 10)},
        {"005", Call<int>(5, 3, 10)},
        {"-005", Call<int>(-5, 3, 10)},  // width counts digits, not the sign
        {"-5", Call<int>(-5, 0, 10)},
        {"123", Call<int>(123, 2, 10)},  // a width below the digit count changes nothing
        {"-2147483648", Call<int>(INT_MIN, 0, 10)},
        {"2147483647", Call<int>(INT_MAX, 0, 10)},
        {"-2147483648", Call<long>(-2147483648L, 0, 10)},
        {"-9223372036854775808", Call<long long>(LLONG_MIN, 0, 10)},
        {"9223372036854775807", Call<long long>(LLONG_MAX, 0, 10)},
        {"4294967295", Call<unsigned int>(UINT_MAX, 0, 10)},
        {"18446744073709551615", Call<unsigned long long>(ULLONG_MAX, 0, 10)},
        {"65535", Call<unsigned short>(65535, 0, 10)},
        {"00042", Call<unsigned short>(42, 5, 10)},
        {"FF", Call<int>(255, 0, 16)},
        {"-FF", Call<int>(-255, 0, 16)},
        {"-80000000", Call<int>(INT_MIN, 0, 16)},
        {"11111111", Call<unsigned int>(255, 0, 2)},
        {"00000101", Call<int>(5, 8, 2)},
        {"FFFFFFFFFFFFFFFF", Call<unsigned long long>(ULLONG_MAX, 0, 16)},
        {"", Call<int>(5, 0, 1)},   // radix outside 2..16: nothing but the NUL
        {"", Call<int>(5, 0, 17)},
        {"", Call<int>(5, 0, 0)},
    };
    for (const auto& c : cases) {
        char buf[64];
        // The filler makes a missing terminator visible: the text would run on into the x
        // characters and fail the comparison.
        std::memset(buf, 'x', sizeof buf);
        const unsigned n = c.run(buf);
        EXPECT_EQ(std::string(buf), c.expected);
        EXPECT_EQ(n, c.expected.size()) << c.expected;
    }
}

TEST(ItoA, LengthMatchesWhatIsWritten)
{
    // The length counts sign and padding but not the NUL: INT_MIN has 10 digits and a minus, which
    // gives 11.
    EXPECT_EQ(ItoALength<int>(INT_MIN, 0, 10), 11u);
    EXPECT_EQ(ItoALength<int>(-5, 3, 10), 4u);
    EXPECT_EQ(ItoALength<long long>(LLONG_MIN, 0, 10), 20u);
    EXPECT_EQ(ItoALength<int>(0, 0, 10), 1u);
    // The result has to be unsigned, since 4000000000 padded digits exceed INT_MAX.
    EXPECT_EQ(ItoALength<int>(1, 4000000000u, 10), 4000000000u);
}

TEST(ItoA, BoundedFormWritesOnlyWhatFits)
{
    struct Case {
        unsigned capacity;
        unsigned width;
        long long value;
        const char* expected;
    };
    const Case cases[] = {
        {12, 0, -2147483648LL, "-2147483648"},
        {11, 0, -2147483648LL, ""},
        {4, 3, 5, "005"},
        {4, 3, -5, ""},
        {21, 0, LLONG_MIN, "-9223372036854775808"},
        {8, 4000000000u, 1, ""},
        {1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        char area[32];
        std::memset(area, '#', sizeof area);
        // A refusal still terminates the area: with capacity 11, INT_MIN needs 11 characters and a
        // NUL, so the text is empty and the result is 0.
        const unsigned n = ItoABounded(c.value, area, c.capacity, c.width, 10);
        EXPECT_STREQ(area, c.expected) << c.capacity;
        EXPECT_EQ(n, std::strlen(c.expected));
        for (unsigned i = c.capacity; i < sizeof area; ++i)
            ASSERT_EQ(area[i], '#') << c.capacity;
    }
    char one = '#';
    // With capacity 0 there is no room even for the NUL, so the byte must stay as it was.
    EXPECT_EQ(ItoABounded(7, &one, 0, 0, 10), 0u);
    EXPECT_EQ(one, '#');
}

std::string Text(CCharBufferStream& s) { return s.GetBuffer(); }

TEST(CharBufferStream, BoundedStringsAreRefusedWholeWhenTheyDoNotFit)
{
    char buf[8];
    CCharBufferStream s(buf, sizeof buf, true);
    s << "abcd" << "efgh";  // 4 + 4 is not below 8
    EXPECT_EQ(Text(s), "abcd");
    // 4 + 3 = 7 is below 8, which leaves the last byte for the NUL. The refusal of "efgh" did not
    // close the stream.
    s << "xyz";
    EXPECT_EQ(Text(s), "abcdxyz");
    EXPECT_EQ(s.GetLength(), 7u);

    char buf2[8];
    CCharBufferStream t(buf2, sizeof buf2, true);
    // 3 + 4 = 7 still fits, and a null pointer appends nothing.
    t << "abc" << "defg" << static_cast<const char*>(nullptr);
    EXPECT_EQ(Text(t), "abcdefg");
}

TEST(CharBufferStream, BoundedIntegersNeedTheTypesMaximumDigitsAndTheirText)
{
    {
        char buf[10];
        std::memset(buf, 0, sizeof buf);
        CCharBufferStream s(buf, sizeof buf, true);
        s << 5 << INT_MIN << 0u;  // 0 + 10 is not below 10
        EXPECT_EQ(s.GetLength(), 0u);
        EXPECT_EQ(Text(s), "");
        s << static_cast<unsigned short>(7);  // 0 + 5 < 10
        EXPECT_EQ(Text(s), "7");
    }
    {
        char buf[11];
        CCharBufferStream s(buf, sizeof buf, true);
        // The digit test passes, as 0 + 10 is below 11, so it is the second test, on the real text
        // with its sign, that refuses this value.
        s << INT_MIN;  // 11 characters and the NUL need 12
        EXPECT_EQ(s.GetLength(), 0u);
        // Without a sign the 10 digits and the NUL fill the 11 bytes exactly.
        s << INT_MAX;
        EXPECT_EQ(Text(s), "2147483647");
    }
    {
        char buf[21];
        CCharBufferStream s(buf, sizeof buf, true);
        s << LLONG_MIN;  // 20 characters and the NUL fit exactly
        EXPECT_EQ(Text(s), "-9223372036854775808");
        s << 0ULL;  // 20 + 20 is not below 21
        EXPECT_EQ(s.GetLength(), 20u);

        char buf20[20];
        CCharBufferStream t(buf20, sizeof buf20, true);
        t << 1LL;  // 0 + 20 is not below 20
        EXPECT_EQ(t.GetLength(), 0u);
    }
}

TEST(CharBufferStream, WidthAppliesToTheNextIntegerOnlyAndIsClearedWhenRefused)
{
    char buf[64];
    CCharBufferStream s(buf, sizeof buf, false);
    // Strings do not use up the width: it passes over "[" and pads the 7, and the 5 is back to no
    // padding.
    s << SetWidth(2) << "[" << 7 << ":" << 5 << "]";
    EXPECT_EQ(Text(s), "[07:5]");

    char small[14];
    CCharBufferStream b(small, sizeof small, true);
    b << SetWidth(20) << 1;  // 20 digits do not fit: refused, width cleared
    // Had the width of 20 survived the refusal, this 3 would be refused as well.
    b << 3;
    EXPECT_EQ(Text(b), "3");
}

TEST(CharBufferStream, BoundedStreamNeverWritesPastItsCapacity)
{
    // Guard bytes after the capacity must survive any number and any width.
    char area[40];
    std::memset(area, '#', sizeof area);
    CCharBufferStream s(area, 24, true);
    // Only two items get in. Width 23 makes -1 take 24 characters and a NUL, one byte too many;
    // width 15 gives 15 characters and "x" makes 16. After that the long text does not fit, and 16
    // + 20 digits is not below 24 for either of the last numbers.
    s << SetWidth(4000000000u) << 1 << SetWidth(23) << -1LL << SetWidth(15) << 12 << "x"
      << "long text that does not fit" << ULLONG_MAX << LLONG_MIN;
    EXPECT_LT(s.GetLength(), 24u);
    EXPECT_EQ(std::strlen(area), s.GetLength());
    for (int i = 24; i < 40; ++i)
        EXPECT_EQ(area[i], '#') << i;
    EXPECT_EQ(Text(s), "000000000000012x");
}

TEST(CharBufferStream, UnboundedAppendsRegardlessOfCapacity)
{
    char buf[32];
    // The array really has 32 bytes. An unbounded stream ignores the stated 4, so the caller has
    // to provide the room.
    CCharBufferStream s(buf, 4, false);
    s << "abcdef" << -12 << 34u;
    EXPECT_EQ(Text(s), "abcdef-1234");
    // 6 + 3 + 2 characters were appended, so the next one would go to offset 11.
    EXPECT_EQ(s.GetWritePosition(), buf + 11);
}

}  // namespace
