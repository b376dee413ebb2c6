#pragma once
// One received heart, as the player model keeps it.

#include <cstdint>

struct HeartMessage {
    int64_t uid = 0;   // the sender
    int32_t type = 0;  // 100 is a plain heart
};
