#pragma once
// What a board cell holds: five normal colours, the special jewel the gauge earns, the panda coin
// and the two item jewels.

enum JewelType {
    JEWEL_RED = 0,
    JEWEL_YELLOW = 1,
    JEWEL_GREEN = 2,
    JEWEL_BLUE = 3,
    JEWEL_PURPLE = 4,
    JEWEL_SPECIAL = 5,     // clears its row and column
    JEWEL_PANDA_COIN = 6,  // placed by no rule
    JEWEL_PAINT = 7,       // paint item, one at a time
    JEWEL_BOOM = 8,        // boom item
    JEWEL_TYPE_COUNT = 9,
};

// The normal colours, which form groups.
inline bool IsNormalJewelType(int type) {
    return type >= JEWEL_RED && type < JEWEL_SPECIAL;
}
