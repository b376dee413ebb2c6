// Inflates arbitrary bytes into buffers of a few capacities; a failure must leave the count
// alone, and a success must stay within the capacity. Valid streams are compressed again and
// must round-trip.
#include "foundation/ZLib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CZLib z;
    const std::uint32_t n = static_cast<std::uint32_t>(size);
    for (std::uint32_t capacity : {0u, 1u, 64u, 4096u, 1u << 18}) {
        std::vector<unsigned char> out(capacity);
        const std::uint32_t sentinel = 0xDEADBEEFu;
        std::uint32_t produced = sentinel;
        const bool ok = z.Decompress(data, n, out.empty() ? nullptr : out.data(), capacity, produced);
        if (!ok) {
            if (produced != sentinel)
                std::abort();
            continue;
        }
        if (produced > capacity)
            std::abort();
        std::vector<unsigned char> packed(z.CalcCompressBound(produced));
        std::uint32_t packedLength = 0;
        if (!z.Compress(out.data(), produced, packed.data(), static_cast<std::uint32_t>(packed.size()), packedLength))
            std::abort();
        std::vector<unsigned char> back(produced + 1);
        std::uint32_t backLength = 0;
        if (!z.Decompress(packed.data(), packedLength, back.data(), produced + 1, backLength) || backLength != produced ||
            (produced != 0 && std::memcmp(back.data(), out.data(), produced) != 0))
            std::abort();
    }
    return 0;
}
