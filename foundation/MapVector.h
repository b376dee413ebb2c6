#pragma once

#include "foundation/Containers.h"

// Table from a small unsigned key to a pointer value T. Slot k holds the value of key k, or
// null. Keys at or above the key limit are refused; an insert beyond the last slot grows the
// table with null slots exactly up to the key. The table owns nothing and has no lock.
template <class T>
class CMapVector {
public:
    CMapVector() : limit_(0xFFFFFFFFu) {}
    explicit CMapVector(unsigned n) : CMapVector(n, n) {}
    CMapVector(unsigned limit, unsigned count) : limit_(limit) {
        slots_.reserve(count);
        slots_.resize(count, T());
    }

    // False, with nothing changed, when key is at or above the key limit.
    bool Insert(unsigned key, T value) {
        if (key >= limit_) return false;
        if (key >= slots_.size()) slots_.resize(static_cast<std::size_t>(key) + 1, T());
        slots_[key] = value;
        return true;
    }

    void Erase(unsigned key) {
        if (IsValidKey(key)) slots_[key] = T();
    }

    // Null when key is not valid.
    T Get(unsigned key) const { return IsValidKey(key) ? slots_[key] : T(); }

    // No check: the caller guarantees key < Size().
    T operator[](unsigned key) const { return slots_[key]; }

    bool IsValidKey(unsigned key) const { return key < slots_.size(); }
    unsigned Size() const { return static_cast<unsigned>(slots_.size()); }
    void Clear() { slots_.clear(); }

private:
    bc::vector<T> slots_;
    unsigned limit_;
};
