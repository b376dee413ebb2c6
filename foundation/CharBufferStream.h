#pragma once
// Text formatting into a fixed character buffer owned by the caller, without allocation.

#include <cstddef>
#include <cstdint>
#include <type_traits>

// True when v is below zero; always false for unsigned types.
template <typename T>
inline bool IsNegative(const T& v)
{
    if constexpr (std::is_signed<T>::value)
        return v < 0;
    else
        return false;
}

namespace itoa_detail {
// Digit of remainder r (-15..15) is kDigits[r + 15]; a negative remainder picks the digit of |r|.
constexpr const char kDigits[] = "FEDCBA9876543210123456789ABCDEF";

inline bool IsValidRadix(unsigned radix) { return radix >= 2 && radix <= 16; }
}  // namespace itoa_detail

// Number of characters ItoA writes for v (sign and zero padding included, NUL not counted);
// 0 for a radix outside 2..16.
template <typename T>
inline std::uint64_t ItoALength(T v, unsigned width, unsigned radix)
{
    static_assert(std::is_integral<T>::value, "ItoA needs an integer type");
    if (!itoa_detail::IsValidRadix(radix))
        return 0;
    const bool negative = IsNegative(v);
    std::uint64_t digits = 0;
    do {
        v = static_cast<T>(v / static_cast<T>(radix));
        ++digits;
    } while (v != 0);
    if (digits < width)
        digits = width;
    return digits + (negative ? 1 : 0);
}

// Writes v in the given radix (2..16) to dst, zero-padded to at least `width` digits (the sign
// is not counted in the width), followed by a NUL. Returns the number of characters written,
// NUL not counted. dst must hold ItoALength(v, width, radix) + 1 bytes. A radix outside 2..16
// writes only the NUL and returns 0.
template <typename T>
inline unsigned ItoA(T v, char* dst, unsigned width, unsigned radix)
{
    static_assert(std::is_integral<T>::value, "ItoA needs an integer type");
    if (!itoa_detail::IsValidRadix(radix)) {
        *dst = '\0';
        return 0;
    }
    const bool negative = IsNegative(v);
    const T r = static_cast<T>(radix);
    char* p = dst;
    do {
        // For signed types the remainder keeps the sign of v, so the most negative value
        // needs no negation.
        const int rem = static_cast<int>(v % r);
        *p++ = itoa_detail::kDigits[rem + 15];
        v = static_cast<T>(v / r);
    } while (v != 0);
    while (static_cast<std::uint64_t>(p - dst) < width)
        *p++ = '0';
    if (negative)
        *p++ = '-';
    *p = '\0';
    for (char *a = dst, *b = p - 1; a < b; ++a, --b) {
        const char t = *a;
        *a = *b;
        *b = t;
    }
    return static_cast<unsigned>(p - dst);
}

// ItoA into a buffer of `capacity` bytes: writes the text only when it fits with its NUL and
// returns its length; otherwise writes just a NUL (when capacity > 0) and returns 0. Never writes
// past the buffer, whatever the value, width or radix.
template <typename T>
inline unsigned ItoABounded(T v, char* dst, unsigned capacity, unsigned width, unsigned radix)
{
    if (dst == nullptr || capacity == 0)
        return 0;
    if (ItoALength(v, width, radix) + 1 > capacity) {
        *dst = '\0';
        return 0;
    }
    return ItoA(v, dst, width, radix);
}

// Minimum digit count for the next integer put into a CCharBufferStream.
struct FieldWidth {
    unsigned width;
};

inline FieldWidth SetWidth(unsigned n) { return FieldWidth{n}; }

// Appends C strings and integers to a caller's buffer and keeps it NUL-terminated from the first
// insertion on. In bounded mode an insertion that would not fit (NUL included) is left out whole;
// in unbounded mode the caller guarantees the room.
class CCharBufferStream {
public:
    // Most decimal digits of an unsigned integer of 1 to 8 bytes, indexed by byte size - 1.
    static const unsigned TYPE_MAX_STRING_LENGTH[8];

    CCharBufferStream(char* buffer, unsigned capacity, bool bounded)
        : buffer_(buffer), length_(0), capacity_(capacity), width_(0), radix_(10), bounded_(bounded)
    {
    }

    CCharBufferStream& operator<<(const char* s);
    CCharBufferStream& operator<<(char* s) { return *this << static_cast<const char*>(s); }

    CCharBufferStream& operator<<(int v) { return PutInteger(v); }
    CCharBufferStream& operator<<(long v) { return PutInteger(v); }
    CCharBufferStream& operator<<(long long v) { return PutInteger(v); }
    CCharBufferStream& operator<<(unsigned int v) { return PutInteger(v); }
    CCharBufferStream& operator<<(unsigned long v) { return PutInteger(v); }
    CCharBufferStream& operator<<(unsigned long long v) { return PutInteger(v); }
    CCharBufferStream& operator<<(unsigned short v) { return PutInteger(v); }

    CCharBufferStream& operator<<(FieldWidth w)
    {
        width_ = w.width;
        return *this;
    }

    char* GetBuffer() { return buffer_; }
    const char* GetBuffer() const { return buffer_; }
    unsigned GetLength() const { return length_; }
    unsigned GetCapacity() const { return capacity_; }
    char* GetWritePosition() { return buffer_ + length_; }

private:
    template <typename T>
    CCharBufferStream& PutInteger(T v)
    {
        bool fits = true;
        if (bounded_) {
            const std::uint64_t len = length_;
            const std::uint64_t cap = capacity_;
            fits = len + TYPE_MAX_STRING_LENGTH[sizeof(T) - 1] < cap &&
                   len + ItoALength(v, width_, radix_) + 1 <= cap;
            if (fits)
                length_ += ItoABounded(v, GetWritePosition(), capacity_ - length_, width_, radix_);
        } else {
            length_ += ItoA(v, GetWritePosition(), width_, radix_);
        }
        width_ = 0;
        return *this;
    }

    char* buffer_;
    unsigned length_;
    unsigned capacity_;
    unsigned width_;
    unsigned radix_;
    bool bounded_;
};
