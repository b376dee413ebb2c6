/*
 * Serves wall-clock and local time through two atomic function pointers, with the C library as the
 * fallback for null; GetLocalTime builds on GetTime, so an installed clock changes both.
 */
#include "foundation/TimeUtil.h"

#include <atomic>
#include <cstring>

namespace scl {
namespace {
std::atomic<WallClockFunc> g_clock{nullptr};
std::atomic<LocalTimeFunc> g_convert{nullptr};
}  // namespace

std::time_t GetTime()
{
    // Loaded once, so a swap to null after the test cannot lead to a null call.
    const WallClockFunc clock = g_clock.load(std::memory_order_acquire);
    return clock != nullptr ? clock() : std::time(nullptr);
}

void GetLocalTime(std::tm& out)
{
    const std::time_t now = GetTime();
    const LocalTimeFunc convert = g_convert.load(std::memory_order_acquire);
    if (convert != nullptr) {
        convert(now, out);
        return;
    }
    if (localtime_r(&now, &out) == nullptr)
        std::memset(&out, 0, sizeof out);  // time not representable: the epoch's fields
}

void SetWallClock(WallClockFunc clock) { g_clock.store(clock, std::memory_order_release); }

void SetLocalTimeConverter(LocalTimeFunc convert) { g_convert.store(convert, std::memory_order_release); }

}  // namespace scl
