#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include "foundation/Containers.h"
#include "foundation/Lock.h"
#include "foundation/Singleton.h"

// Pool of raw slots for objects of type T, each slot exactly sizeof(T) bytes with no header.
// Slots come from the C heap in blocks: INIT slots when the pool is built, GROW more whenever
// the free list runs empty. Free slots are a stack (the slot released last is handed out next).
// Blocks go back to the heap only when the pool is destroyed; objects still living in taken
// slots are not destroyed. Not locked: see CGlobalGeneralPool.
template <class T, unsigned INIT = 64, unsigned GROW = 32>
class CGeneralPool {
    static_assert(INIT > 0 && GROW > 0, "a pool grows by at least one slot");
    static_assert(alignof(T) <= alignof(std::max_align_t), "slots are only malloc-aligned");

public:
    CGeneralPool() { AllocateInternal(INIT); }
    ~CGeneralPool() {
        for (void* block : blocks_) std::free(block);
    }
    CGeneralPool(const CGeneralPool&) = delete;
    CGeneralPool& operator=(const CGeneralPool&) = delete;

    T* Allocate() {
        if (free_.empty()) AllocateInternal(GROW);
        return PopMemory();
    }

    void Free(T* p) { free_.push_back(p); }

    // Obtains one block of n slots and puts them on the free list in ascending address order,
    // so that a fresh block hands out its highest slot first. Throws std::bad_alloc when the
    // heap refuses the block; no slot of a refused block is ever listed.
    void AllocateInternal(unsigned n) {
        // Room on both lists first, so that a failure below leaves the pool unchanged.
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        blocks_.reserve(blocks_.size() + 1);
        free_.reserve(free_.size() + n);
        void* block = std::malloc(static_cast<std::size_t>(n) * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        blocks_.push_back(block);
        unsigned char* base = static_cast<unsigned char*>(block);
        for (unsigned i = 0; i < n; ++i) free_.push_back(reinterpret_cast<T*>(base + i * sizeof(T)));
    }

    // The caller has made sure the free list is not empty.
    T* PopMemory() {
        T* p = free_.back();
        free_.pop_back();
        return p;
    }

    // Inspection, for tests and diagnostics.
    std::size_t GetFreeCount() const { return free_.size(); }
    std::size_t GetBlockCount() const { return blocks_.size(); }

private:
    bc::vector<T*> free_;
    bc::vector<void*> blocks_;
};

// A CGeneralPool under its own lock, for use from any thread; reached as
// CSingleton<CGlobalGeneralPool<T, 64, 32>>::Get().
template <class T, unsigned INIT = 64, unsigned GROW = 32>
class CGlobalGeneralPool : public CGeneralPool<T, INIT, GROW> {
    typedef CGeneralPool<T, INIT, GROW> Base;

public:
    void* Alloc() {
        CScopedLock guard(lock_);
        return Base::Allocate();
    }

    void Free(void* p) {
        CScopedLock guard(lock_);
        Base::Free(static_cast<T*>(p));
    }

    std::size_t GetFreeCount() const {
        CScopedLock guard(lock_);
        return Base::GetFreeCount();
    }
    std::size_t GetBlockCount() const {
        CScopedLock guard(lock_);
        return Base::GetBlockCount();
    }

private:
    CLock lock_;
};

// Class-level operator new and delete of a pooled class T. A slot holds exactly one T, so a
// request of any other size (a derived class that declared no pair of its own) is served by the
// general heap, and the sized delete sends each block back where it came from.
template <class T>
struct CPooledAllocation {
    typedef CGlobalGeneralPool<T, 64, 32> Pool;

    static void* New(std::size_t size) {
        if (size != sizeof(T)) return ::operator new(size);
        return CSingleton<Pool>::Get()->Alloc();
    }
    static void Delete(void* p, std::size_t size) {
        if (p == nullptr) return;
        if (size != sizeof(T)) {
            ::operator delete(p);
            return;
        }
        CSingleton<Pool>::Get()->Free(p);
    }
};

// Declares the pooled operator new and delete inside the class body of T.
#define DECLARE_POOLED_NEW_DELETE(T)                                                   \
    static void* operator new(std::size_t size) {                                     \
        return ::CPooledAllocation<T>::New(size);                                     \
    }                                                                                 \
    static void operator delete(void* p, std::size_t size) {                          \
        ::CPooledAllocation<T>::Delete(p, size);                                      \
    }
