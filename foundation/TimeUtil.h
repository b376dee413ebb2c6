#pragma once
// Wall clock and local time of the foundation library, with a seam for tests.

#include <ctime>

namespace scl {

// Seconds of the wall clock (the system's `time` unless a test installed a clock).
std::time_t GetTime();

// The current wall-clock time broken down in local time (`localtime_r` unless a test installed
// a converter).
void GetLocalTime(std::tm& out);

// Test seams. A null function restores the system's behaviour. The functions may be swapped at
// any time from any thread; a reader sees either the old or the new one.
using WallClockFunc = std::time_t (*)();
using LocalTimeFunc = void (*)(std::time_t, std::tm&);
void SetWallClock(WallClockFunc clock);
void SetLocalTimeConverter(LocalTimeFunc convert);

}  // namespace scl
