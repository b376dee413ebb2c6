#pragma once

#include <cstddef>

#include "foundation/Containers.h"
#include "foundation/Lock.h"
#include "foundation/Ownership.h"

// First-in first-out queue of pointers under a lock, for any number of producers and
// consumers; every operation holds the lock for its own duration only. The queue owns its
// elements only when the owner calls ClearContainer.
template <class T>
class ConcurrentQueue {
public:
    ConcurrentQueue() {}
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    void Push(const T& value) {
        CScopedLock guard(lock_);
        list_.push_back(value);
    }

    // False, with out untouched, when the queue is empty.
    bool TryPop(T& out) {
        CScopedLock guard(lock_);
        if (list_.empty()) return false;
        out = list_.front();
        list_.pop_front();
        return true;
    }

    std::size_t Size() const {
        CScopedLock guard(lock_);
        return list_.size();
    }

    // Empties the queue under the lock and deletes the elements after releasing it, so that
    // producers may go on pushing meanwhile and a destructor never runs under the lock.
    void ClearContainer() {
        bc::list<T> taken;
        {
            CScopedLock guard(lock_);
            taken.swap(list_);
        }
        ::ClearContainer(taken);
    }

private:
    bc::list<T> list_;
    CLock lock_;
};

// N objects of type C, one of them current (the first after construction). No lock: the
// owner serialises Get and Swap.
template <class C, unsigned N = 2>
class CSwapableObject {
    static_assert(N > 0, "at least one object");

public:
    CSwapableObject() : current_(0) {}

    C* Get() { return &objects_[current_]; }
    // The next object becomes current, wrapping from N - 1 to 0.
    void Swap() { current_ = (current_ + 1) % N; }

private:
    C objects_[N];
    unsigned current_;
};

// Two vectors of pointers: producers on any thread append to the current one under the lock;
// the single consumer takes it with GetCurrentQueueLine, which turns the producers to the
// other vector. The consumer reads and empties the taken vector without the lock before its
// next call, which hands that vector back to the producers.
template <class T>
class CDualQueue {
public:
    CDualQueue() {}
    CDualQueue(const CDualQueue&) = delete;
    CDualQueue& operator=(const CDualQueue&) = delete;

    void Push(T value) {
        CScopedLock guard(lock_);
        queues_.Get()->push_back(value);
    }

    void Push(bc::vector<T>& values) {
        CScopedLock guard(lock_);
        bc::vector<T>* current = queues_.Get();
        current->insert(current->end(), values.begin(), values.end());
    }

    bc::vector<T>* GetCurrentQueueLine() {
        CScopedLock guard(lock_);
        bc::vector<T>* taken = queues_.Get();
        queues_.Swap();
        return taken;
    }

private:
    CSwapableObject<bc::vector<T>, 2> queues_;
    CLock lock_;
};
