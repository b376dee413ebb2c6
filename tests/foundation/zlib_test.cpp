/*
 * Checks compression into a caller's buffer and back, with the byte count returned through a
 * reference. Shared helpers build repeatable input and compress it into a buffer of the computed
 * bound; the tests then unpack the result, damage it or shrink the buffers. A start value in the
 * count shows whether a call wrote it.
 */
#include "foundation/ZLib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Every seventh byte is random and the rest cycle through 'a' to 'e' (index 8 gives 'd'), so the
// data shrinks but is not trivial. The same seed gives the same bytes.
Bytes Sample(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i % 7 == 0 ? rng() : 'a' + i % 5);
    return b;
}

Bytes CompressAll(const Bytes& src)
{
    CZLib z;
    Bytes dst(z.CalcCompressBound(static_cast<std::uint32_t>(src.size())));
    // Starting at 0 means a failed call that leaves the count alone yields an empty result, which
    // the round-trip test stops on.
    std::uint32_t out = 0;
    EXPECT_TRUE(z.Compress(src.data(), static_cast<std::uint32_t>(src.size()), dst.data(),
                           static_cast<std::uint32_t>(dst.size()), out));
    dst.resize(out);
    return dst;
}

TEST(ZLib, RoundTripsThroughTheBoundSizedBuffer)
{
    CZLib z;
    for (std::size_t n : {0u, 1u, 100u, 65536u}) {
        const Bytes src = Sample(n, static_cast<unsigned>(n));
        const Bytes packed = CompressAll(src);
        ASSERT_FALSE(packed.empty());
        // The spare byte shows that the count is the real size, not the capacity, and gives size 0
        // a buffer too.
        Bytes back(n + 1);
        // Differs from every size in the loop, so even a result of 0 must have been written.
        std::uint32_t out = 12345;
        ASSERT_TRUE(z.Decompress(packed.data(), static_cast<std::uint32_t>(packed.size()), back.data(),
                                 static_cast<std::uint32_t>(back.size()), out))
            << n;
        ASSERT_EQ(out, n);
        back.resize(out);
        EXPECT_EQ(back, src);
    }
    // Incompressible data still fits the bound.
    std::mt19937 rng(7);
    Bytes noise(4096);
    for (auto& b : noise)
        b = static_cast<unsigned char>(rng());
    EXPECT_LE(CompressAll(noise).size(), z.CalcCompressBound(4096));
}

TEST(ZLib, FailuresReturnFalseAndLeaveTheCountAlone)
{
    CZLib z;
    const Bytes src = Sample(1000, 3);
    const Bytes packed = CompressAll(src);
    const auto plen = static_cast<std::uint32_t>(packed.size());
    Bytes dst(2000);
    const std::uint32_t sentinel = 777;

    struct Case {
        const char* what;
        Bytes input;
        std::uint32_t capacity;
    };
    Bytes corrupt = packed;
    corrupt[packed.size() / 2] ^= 0x55;
    // A zlib stream ends with a checksum of the unpacked data, so here the body is intact and only
    // the final comparison can fail.
    Bytes badChecksum = packed;
    badChecksum.back() ^= 0x01;
    const std::vector<Case> cases = {
        {"one byte too small", packed, 999},
        {"not zlib data", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 2000},
        {"truncated", Bytes(packed.begin(), packed.begin() + plen / 2), 2000},
        {"header only", Bytes(packed.begin(), packed.begin() + 2), 2000},
        {"corrupt body", corrupt, 2000},
        {"bad checksum", badChecksum, 2000},
        {"empty input", Bytes{}, 2000},
    };
    for (const auto& c : cases) {
        std::uint32_t out = sentinel;
        EXPECT_FALSE(z.Decompress(c.input.data(), static_cast<std::uint32_t>(c.input.size()), dst.data(),
                                  c.capacity, out))
            << c.what;
        EXPECT_EQ(out, sentinel) << c.what;
    }

    std::uint32_t out = sentinel;
    // Four bytes cannot hold even the two-byte header and four-byte checksum of a zlib stream.
    Bytes tiny(4);
    EXPECT_FALSE(z.Compress(src.data(), 1000, tiny.data(), 4, out));
    EXPECT_EQ(out, sentinel);
    EXPECT_FALSE(z.Compress(src.data(), 1000, nullptr, 0, out));
    EXPECT_EQ(out, sentinel);
}

TEST(ZLib, EmptyInputCompressesToAShortStream)
{
    CZLib z;
    const Bytes packed = CompressAll(Bytes{});
    EXPECT_GT(packed.size(), 0u);
    EXPECT_LE(packed.size(), z.CalcCompressBound(0));
    std::uint32_t out = 99;
    // A null destination is accepted here because there is nothing to write.
    EXPECT_TRUE(z.Decompress(packed.data(), static_cast<std::uint32_t>(packed.size()), nullptr, 0, out));
    EXPECT_EQ(out, 0u);
    // The bound for the largest size would not fit 32 bits; it must stop at the maximum, not wrap
    // to a small number.
    EXPECT_EQ(z.CalcCompressBound(0xFFFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
