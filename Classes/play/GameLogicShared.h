#pragma once
// State shared by every game of the process, kept in the logic's source file: the counters of
// the jewels' chance test and the queue of the rich-group painting. Only the logic and its test
// probe include this.

#include "play/JewelType.h"

namespace game_logic_shared {

struct Cell {
    int x = 0;
    int y = 0;
};

constexpr int kRichQueueSize = 15;

// Chance tests tried and passed, by jewel type.
extern int tried_count[JEWEL_TYPE_COUNT];
extern int generated_count[JEWEL_TYPE_COUNT];
extern Cell rich_queue[kRichQueueSize];

}  // namespace game_logic_shared
