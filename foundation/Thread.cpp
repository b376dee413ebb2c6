#include "foundation/Thread.h"

#include <sys/select.h>

#include <cerrno>
#include <cstdio>

CThread::CThread() : thread_(), running_(false) {}

CThread::~CThread() {
    if (!running_.get()) return;
    running_.getAndSet(false);
    if (pthread_equal(thread_, pthread_self())) {
        // Destroyed by its own worker: it cannot join itself.
        pthread_detach(thread_);
    } else {
        pthread_join(thread_, nullptr);
    }
}

bool CThread::StartThread() {
    CScopedLock guard(lock_);
    if (running_.get()) return false;
    running_.getAndSet(true);
    if (pthread_create(&thread_, nullptr, &CThread::StartRoutine, this) != 0) {
        running_.getAndSet(false);
        return false;
    }
    return true;
}

int CThread::Terminate() {
    CScopedLock guard(lock_);
    if (!running_.get()) return -1;
    running_.getAndSet(false);
    void* result = nullptr;
    // A worker that terminates its own object cannot join itself: that join fails as the C
    // library would fail it, without asking it to.
    int err = pthread_equal(thread_, pthread_self()) ? EDEADLK : pthread_join(thread_, &result);
    if (err != 0) {
        printf("pthread_join error : %d, %d, %d %d\n", err, 0, 3, 22);
        // The thread was not joined (for instance when it terminates itself); let it release
        // its resources when it ends.
        pthread_detach(thread_);
    }
    return 0;
}

void* CThread::StartRoutine(void* self) {
    static_cast<CThread*>(self)->WorkLoop();
    return nullptr;
}

void Sleep(int ms) {
    if (ms < 0) ms = 0;
    timeval tv;
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    select(0, nullptr, nullptr, nullptr, &tv);
}

unsigned TickCountOf(const timeval& tv) {
    u64 ms = static_cast<u64>(tv.tv_sec) * 1000u + static_cast<u64>(tv.tv_usec) / 1000u;
    return static_cast<unsigned>(ms);
}

unsigned GetTickCount() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return TickCountOf(tv);
}
