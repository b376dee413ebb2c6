#pragma once
// One received pride message, as the player model keeps it.

#include <cstdint>

struct PrideMessage {
    int64_t sender_uid = 0;
    int32_t score = 0;
    int32_t type = 0;
    int64_t recv_time = 0;
};
