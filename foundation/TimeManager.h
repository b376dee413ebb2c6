#pragma once
// The library's cheap millisecond tick: its own thread adds 1 every pass (about 1 ms) and sets it
// again from the system clock every RESYNC_PASSES-th pass; other threads read it without a lock.

#include <atomic>

#include "foundation/Singleton.h"
#include "foundation/Thread.h"

class CTimeManager : public CSingleton<CTimeManager>, public CThread {
public:
    enum { RESYNC_PASSES = 50 };

    // Where the tick is taken from at construction and at every resynchronisation.
    typedef unsigned (*SystemTickFunc)();

    // Tick = the system tick, no pass counted. No thread is started.
    CTimeManager();
    // Stops the tick thread when it runs.
    ~CTimeManager() override;

    // While running: ProcessPass, then a 1 ms sleep. Started with StartThread, stopped with
    // Terminate (both of CThread); a second start does nothing.
    void WorkLoop() override;

    // One pass of the loop without its sleep: tick + 1, and on every RESYNC_PASSES-th pass the
    // tick is set to the system tick. Called by the tick thread, or by a test while that thread
    // does not run.
    void ProcessPass();

    // Milliseconds on the scale of GetTickCount; wraps from 4,294,967,295 to 0, so differences
    // are taken in unsigned arithmetic.
    unsigned GetTick() const { return tick_.load(std::memory_order_relaxed); }
    // Passes since the last resynchronisation.
    unsigned GetPassCount() const { return passes_.load(std::memory_order_relaxed); }

    // Test seam: the system tick source; null restores GetTickCount. May be swapped at any time
    // from any thread.
    static void SetSystemTickSource(SystemTickFunc source);
    // The current value of the system tick source.
    static unsigned ReadSystemTick();

private:
    std::atomic<unsigned> tick_;
    std::atomic<unsigned> passes_;
};
