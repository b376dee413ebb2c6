#pragma once
// Opacities computed in float are truncated through a signed 64-bit integer and keep their low
// 8 bits.

#include <cmath>
#include <cstdint>

inline uint8_t OpacityLowByte(float value) {
    // Outside the 64-bit range (or not a number) the conversion would be undefined.
    if (!(std::fabs(value) < 9.2e18f)) return 0;
    return static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(value)) & 0xFF);
}
