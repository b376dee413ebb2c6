#pragma once

#include <pthread.h>
#include <sys/time.h>

#include "foundation/Atomic.h"
#include "foundation/Lock.h"
#include "foundation/Types.h"

// Worker-thread base. A derived class's WorkLoop runs while IsRunning() holds, sleeping between
// passes, and never takes this object's lock (Terminate holds it while joining).
class CThread {
public:
    CThread();
    // Owners stop the thread with Terminate before destroying the object, and a derived class
    // whose loop uses its own members terminates in its own destructor. A thread still running
    // here is stopped and joined so that it never outlives the object's storage.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    virtual void WorkLoop() = 0;

    // Starts the worker; false when it already runs or the thread could not be created.
    bool StartThread();
    // Stops and joins the worker; -1 when it does not run, else the thread's result (0).
    int Terminate();
    bool IsRunning() const { return running_.get(); }

private:
    static void* StartRoutine(void* self);

    pthread_t thread_;
    MtValue<bool> running_;
    CLock lock_;
};

// Blocks the calling thread for ms milliseconds (a signal may end the wait early).
void Sleep(int ms);

// Milliseconds of the wall clock, truncated to 32 bits.
unsigned GetTickCount();
// The tick value of one clock reading: seconds * 1000 + microseconds / 1000, low 32 bits.
unsigned TickCountOf(const timeval& tv);
