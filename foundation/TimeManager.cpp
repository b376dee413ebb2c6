/*
 * Keeps a millisecond counter that one thread bumps each pass and regularly overwrites from a
 * swappable system tick, so the drift of late sleeps does not build up.
 */
#include "foundation/TimeManager.h"

namespace {

std::atomic<CTimeManager::SystemTickFunc> g_systemTick{nullptr};

}  // namespace

CTimeManager::CTimeManager() : tick_(ReadSystemTick()), passes_(0) {}

CTimeManager::~CTimeManager() {
    // Joins the tick thread while this class's members and WorkLoop still exist.
    Terminate();
}

void CTimeManager::WorkLoop() {
    while (IsRunning()) {
        ProcessPass();
        Sleep(1);
    }
}

void CTimeManager::ProcessPass() {
    tick_.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the old count: the pass that finds 49 makes it 50 and resynchronises.
    if (passes_.fetch_add(1, std::memory_order_relaxed) + 1 >= RESYNC_PASSES) {
        tick_.store(ReadSystemTick(), std::memory_order_relaxed);
        passes_.store(0, std::memory_order_relaxed);
    }
}

void CTimeManager::SetSystemTickSource(SystemTickFunc source) {
    g_systemTick.store(source, std::memory_order_release);
}

unsigned CTimeManager::ReadSystemTick() {
    const SystemTickFunc source = g_systemTick.load(std::memory_order_acquire);
    return source != nullptr ? source() : GetTickCount();
}

namespace {
// Built while the library loads, before any thread starts.
struct TimeManagerAtLoad {
    TimeManagerAtLoad() { CTimeManager::Get(); }
} g_timeManagerAtLoad;
}  // namespace
