/*
 * Appends C strings whole or not at all in bounded mode, with null treated as empty.
 */
#include "foundation/CharBufferStream.h"

#include <cstring>

const unsigned CCharBufferStream::TYPE_MAX_STRING_LENGTH[8] = {3, 5, 8, 10, 13, 15, 17, 20};

CCharBufferStream& CCharBufferStream::operator<<(const char* s)
{
    if (bounded_ && capacity_ == 0)
        return *this;  // no room even for the terminator
    if (s == nullptr)
        s = "";
    const std::size_t n = std::strlen(s);
    // The 64-bit sum cannot wrap, and the strict comparison leaves room for the NUL.
    if (!bounded_ || static_cast<std::uint64_t>(length_) + n < capacity_) {
        std::memcpy(GetWritePosition(), s, n + 1);
        length_ += static_cast<unsigned>(n);
    }
    *GetWritePosition() = '\0';
    return *this;
}
