#pragma once

#include "foundation/Types.h"

// Timing of the blocking sender. The defaults are the production values; tests shorten them.
struct MobileSenderSettings
{
    // Pause between two connection attempts of one exchange.
    u32 retry_interval_ms = 1000;
    // Pause after a write that wrote nothing.
    u32 stall_sleep_ms = 300;
    // Socket-level receive and send time-outs.
    u32 socket_timeout_ms = 120000;
    // Pause after every pass of the work loop.
    u32 idle_sleep_ms = 1;
};
