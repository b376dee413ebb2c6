#pragma once

#include <atomic>
#include <type_traits>

#include "foundation/Types.h"

// Full-barrier read-modify-write helpers on one 32-bit word. The word is a std::atomic of a
// signed or unsigned 32-bit integer; arithmetic wraps modulo 2^32.

namespace atomic_detail {
template <class W>
using Word = typename std::enable_if<std::is_integral<W>::value && sizeof(W) == 4, W>::type;

template <class W>
inline W Wrap(W base, u32 delta) {
    return static_cast<W>(static_cast<u32>(base) + delta);
}
}  // namespace atomic_detail

// *p = v; returns the old value.
template <class W>
inline W LockExchange(std::atomic<W>* p, atomic_detail::Word<W> v) {
    return p->exchange(v, std::memory_order_seq_cst);
}

// *p += 1; returns the new value.
template <class W>
inline W LockIncrement(std::atomic<W>* p) {
    return atomic_detail::Wrap<W>(p->fetch_add(1, std::memory_order_seq_cst), 1u);
}

// *p += 1; returns the new value.
template <class W>
inline W LockIncrementAndFetch(std::atomic<W>* p) {
    return LockIncrement(p);
}

// *p -= 1; returns the new value.
template <class W>
inline W LockDecrementAndFetch(std::atomic<W>* p) {
    return atomic_detail::Wrap<W>(p->fetch_sub(1, std::memory_order_seq_cst), 0xFFFFFFFFu);
}

// *p += v; returns the new value.
template <class W>
inline W LockAdd(std::atomic<W>* p, atomic_detail::Word<W> v) {
    return atomic_detail::Wrap<W>(p->fetch_add(v, std::memory_order_seq_cst),
                                  static_cast<u32>(v));
}

// A value changed only through the atomic helpers and read with an unordered atomic load.
template <class T>
class MtValue;

template <>
class MtValue<bool> {
public:
    MtValue(bool b = false) : word_(b ? 1u : 0u) {}
    MtValue(const MtValue&) = delete;
    MtValue& operator=(const MtValue&) = delete;

    operator bool() const { return get(); }
    bool get() const { return word_.load(std::memory_order_relaxed) == 1u; }

    // Stores b; returns whether the value was true before.
    bool getAndSet(bool b) { return LockExchange(&word_, b ? 1u : 0u) == 1u; }
    bool operator=(const bool& b) { return getAndSet(b); }

private:
    std::atomic<u32> word_;
};

template <>
class MtValue<unsigned int> {
public:
    MtValue() : word_(0u) {}
    MtValue(const MtValue&) = delete;
    MtValue& operator=(const MtValue&) = delete;

    unsigned int get() const { return word_.load(std::memory_order_relaxed); }
    operator unsigned int() const { return get(); }

    // Both return the new value.
    unsigned int operator++() { return LockIncrement(&word_); }
    unsigned int operator+=(const unsigned int& v) { return LockAdd(&word_, v); }

    // Both return the old value.
    unsigned int getAndSet(int v) { return LockExchange(&word_, static_cast<unsigned int>(v)); }
    unsigned int getAndSet(unsigned int v) { return LockExchange(&word_, v); }
    unsigned int operator=(const unsigned int& v) { return getAndSet(v); }

private:
    std::atomic<u32> word_;
};
