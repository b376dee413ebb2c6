#pragma once
// The system's one way to zlib: one-shot compression and decompression of whole buffers.

#include <cstdint>

class CZLib {
public:
    // Compresses at zlib's default level. On success stores the produced length in `out` and
    // returns true; on failure writes "Compress failed : " and zlib's code to trace log 106,
    // leaves `out` unchanged and returns false.
    bool Compress(const unsigned char* src, std::uint32_t srcLength, unsigned char* dst, std::uint32_t capacity,
                  std::uint32_t& out) const;

    // Inflates zlib data. On success stores the produced length in `out` and returns true; corrupt
    // or truncated input or output beyond `capacity` returns false and leaves `out` unchanged.
    bool Decompress(const unsigned char* src, std::uint32_t srcLength, unsigned char* dst, std::uint32_t capacity,
                    std::uint32_t& out) const;

    // zlib's bound on the compressed size of n bytes (at most 0xFFFFFFFF).
    std::uint32_t CalcCompressBound(std::uint32_t n) const;
};
