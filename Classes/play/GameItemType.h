#pragma once
// The client's item enumeration; the same values as the protocol's bi::GameItemType.

enum GameItemType {
    kGameItemNull = 0,
    kGameItemFocus = 1,   // hint
    kGameItemTimer = 2,   // extra time
    kGameItemPaint = 3,   // paint jewels
    kGameItemBoom = 4,    // boom jewels
    kGameItemFever = 5,   // fever start
    kGameItemHyper = 6,   // hyper (dragon) ending
    kGameItemShield = 7,  // combo shield
    kGameItemPanda = 8,   // panda ending
    GameItemTypeCount = 9,
};
