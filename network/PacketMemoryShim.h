#pragma once

// Temporary stand-in for the foundation's packet-block allocator while foundation/Memory.h is
// not in the tree yet; removed once it is.
#if __has_include("foundation/Memory.h")
#include "foundation/Memory.h"
#else
#include <cstdlib>

#include "foundation/Types.h"

inline void* AllocMemory(u32 size)
{
    return std::malloc(size == 0 ? 1 : size);
}

inline void FreeMemory(const void* block)
{
    std::free(const_cast<void*>(block));
}
#endif
