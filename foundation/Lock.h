#pragma once

#include <pthread.h>

// Non-recursive mutex: a thread that locks it twice deadlocks. Neither copied nor assigned;
// every user holds its own instance.
class CLock {
public:
    CLock();
    ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    void Lock() const;
    void Unlock() const;

private:
    mutable pthread_mutex_t mutex_;
};

// Locks in the constructor, unlocks in the destructor.
class CScopedLock {
public:
    explicit CScopedLock(const CLock& lock) : lock_(lock) { lock_.Lock(); }
    ~CScopedLock() { lock_.Unlock(); }
    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    const CLock& lock_;
};
