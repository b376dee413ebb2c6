#pragma once

#include <atomic>

#include "foundation/Atomic.h"
#include "foundation/Types.h"

// Deletes p when it is not null. The pointer is taken by value: a caller that goes on holding
// it sets its own variable to null.
template <class T>
inline void SafeDelete(T* p) {
    if (p != nullptr) delete p;
}

template <class T>
inline void SafeDeleteArray(T* p) {
    if (p != nullptr) delete[] p;
}

// Deletes every element (null ones skipped) from first to last, then clears the container.
template <class C>
inline void ClearContainer(C& c) {
    for (auto it = c.begin(); it != c.end(); ++it) SafeDelete(*it);
    c.clear();
}

// Deletes every mapped value in iteration order, then clears the map; keys are not touched.
template <class C>
inline void ClearAssociateContainer(C& c) {
    for (auto it = c.begin(); it != c.end(); ++it) SafeDelete(it->second);
    c.clear();
}

// Intrusive reference count, changed only by full-barrier atomic operations.
class RefCounter {
public:
    RefCounter() : refCount_(0) {}
    // A copy is a new object with its own count.
    RefCounter(const RefCounter&) : refCount_(0) {}
    RefCounter& operator=(const RefCounter&) { return *this; }

    void IncRefCount() { LockIncrement(&refCount_); }
    s32 DecRefCountAndFetch() { return LockDecrementAndFetch(&refCount_); }
    s32 GetRefCount() const { return refCount_.load(std::memory_order_relaxed); }

protected:
    explicit RefCounter(s32 initial) : refCount_(initial) {}
    ~RefCounter() {}

private:
    std::atomic<s32> refCount_;
};

// Holder of one reference to a T (derived from RefCounter, with a virtual destructor). The
// release that brings the count to 0 deletes the object; a new object handed to its first
// holder starts at 0.
template <class T>
class SharedObj {
public:
    explicit SharedObj(T* p = nullptr) : pointer_(p) { IncRefCount(pointer_); }
    SharedObj(const SharedObj& other) : pointer_(other.pointer_) { IncRefCount(pointer_); }
    SharedObj& operator=(const SharedObj& other) {
        // Take the new reference first, so that assigning a holder of the same object (or
        // the holder itself) never drops the count to 0 on the way.
        T* incoming = other.pointer_;
        IncRefCount(incoming);
        DecRefCount(&pointer_);
        pointer_ = incoming;
        return *this;
    }
    ~SharedObj() { DecRefCount(&pointer_); }

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }

    static void IncRefCount(T* p) {
        if (p != nullptr) p->IncRefCount();
    }
    // Deletes *pp and sets it to null when its count reaches 0; otherwise leaves *pp alone.
    static void DecRefCount(T** pp) {
        if (*pp != nullptr && (*pp)->DecRefCountAndFetch() == 0) {
            delete *pp;
            *pp = nullptr;
        }
    }

private:
    T* pointer_;
};
