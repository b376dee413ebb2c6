/*
 * Wraps zlib's one-shot calls behind 32-bit lengths, turning zlib's status into a bool and the
 * produced length into `out`. A buffer of CalcCompressBound(n) bytes leaves Compress enough room
 * for n bytes, unless the bound was clamped.
 */
#include "foundation/ZLib.h"

#include <zlib.h>

#include "foundation/TraceLog.h"

namespace {
// Gives compress a non-null source when an empty input comes with a null pointer; srcLength is 0
// then, so the byte is not read.
const unsigned char kEmpty[1] = {0};
unsigned char g_sink[1];

constexpr int kCompressFailureLogId = 106;
}  // namespace

bool CZLib::Compress(const unsigned char* src, std::uint32_t srcLength, unsigned char* dst, std::uint32_t capacity,
                     std::uint32_t& out) const
{
    int rc = Z_STREAM_ERROR;
    if (dst != nullptr && (src != nullptr || srcLength == 0)) {
        uLongf produced = capacity;
        rc = ::compress(dst, &produced, src != nullptr ? src : kEmpty, srcLength);
        if (rc == Z_OK) {
            out = static_cast<std::uint32_t>(produced);
            return true;
        }
    }
    LOG(kCompressFailureLogId) << "Compress failed : " << rc << Done;
    return false;
}

bool CZLib::Decompress(const unsigned char* src, std::uint32_t srcLength, unsigned char* dst,
                       std::uint32_t capacity, std::uint32_t& out) const
{
    if (src == nullptr || srcLength == 0)
        return false;
    if (dst == nullptr) {
        if (capacity != 0)
            return false;
        // Capacity is 0 here, so zlib only needs a non-null destination, and a stream that
        // inflates to nothing can still succeed.
        dst = g_sink;
    }
    uLongf produced = capacity;
    if (::uncompress(dst, &produced, src, srcLength) != Z_OK)
        return false;
    out = static_cast<std::uint32_t>(produced);
    return true;
}

std::uint32_t CZLib::CalcCompressBound(std::uint32_t n) const
{
    const uLong bound = ::compressBound(n);
    // uLong may be 64 bits wide, so a plain cast could wrap a large bound to a small number.
    return bound > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bound);
}
