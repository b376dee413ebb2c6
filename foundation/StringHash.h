#pragma once

#include <strings.h>

#include <cstring>

#include "foundation/Containers.h"
#include "foundation/Types.h"

namespace scl {
// Byte-wise comparison: negative, 0 or positive.
inline int StrCmpCs(const char* a, const char* b) { return std::strcmp(a, b); }
// ASCII case-insensitive comparison: negative, 0 or positive.
inline int StrCmpCi(const char* a, const char* b) { return strcasecmp(a, b); }
}  // namespace scl

// ASCII 'A'..'Z' to lower case; every other byte, 0x80 and above included, unchanged.
inline u8 MakeLowerLetter(u8 c) { return (c >= 0x41 && c <= 0x5A) ? static_cast<u8>(c + 0x20) : c; }

// Hash of a zero-terminated text: each byte is combined into a 32-bit seed starting at 0 with
// seed ^= byte + 0x9e3779b9 + (seed << 6) + (seed >> 2). Coded here rather than taken from
// boost::hash_combine, whose formula depends on the Boost version and the width of size_t.
// Values are used only inside the process.
inline u32 CombineRawStringHash(u32 seed, u8 byte) {
    return seed ^ (static_cast<u32>(byte) + 0x9e3779b9u + (seed << 6) + (seed >> 2));
}

struct RawStringHasher {
    u32 operator()(const char* text) const {
        u32 seed = 0;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            seed = CombineRawStringHash(seed, *p);
        return seed;
    }
};

// The same hash over the text with ASCII letters lowered.
struct RawStringCIHasher {
    u32 operator()(const char* text) const {
        u32 seed = 0;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            seed = CombineRawStringHash(seed, MakeLowerLetter(*p));
        return seed;
    }
};

struct StringCompareHashStruct {
    bool operator()(const char* a, const char* b) const { return scl::StrCmpCs(a, b) == 0; }
};

struct StringCompareCIHashStruct {
    bool operator()(const char* a, const char* b) const { return scl::StrCmpCi(a, b) == 0; }
};

namespace bc {
// Maps keyed by raw C strings. They store the key pointer, not a copy of the text: the text
// must live as long as its entry.
template <class V>
using RawStringUnorderedMap =
    bc::unordered_map<const char*, V, RawStringHasher, StringCompareHashStruct>;

template <class V>
using RawStringCIUnorderedMap =
    bc::unordered_map<const char*, V, RawStringCIHasher, StringCompareCIHashStruct>;
}  // namespace bc
