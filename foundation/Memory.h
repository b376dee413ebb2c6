#pragma once
// Raw byte buffers of the system (packet, receive, send and compression buffers) come from the C
// heap through these two functions, so that one place decides where packet memory lives.

#include <cstdlib>
#include <new>

// A block of n bytes from the C heap. Throws std::bad_alloc when the heap refuses, so a refused
// block is never handed out.
inline void* AllocMemory(unsigned int n)
{
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// The same block typed as T (a pointer type), e.g. AllocMemory<PacketHeader*>(size).
template <typename T>
inline T AllocMemory(unsigned int n)
{
    return static_cast<T>(AllocMemory(n));
}

// Releases a block of AllocMemory; null is ignored.
inline void FreeMemory(void* p)
{
    if (p != nullptr)
        std::free(p);
}

inline void FreeMemory(const void* p) { FreeMemory(const_cast<void*>(p)); }

inline void FreeMemory(decltype(nullptr)) {}
