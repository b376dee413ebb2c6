#pragma once
// The job of painting one rich group: its colour and size, the seed cell, the cells still to
// paint and the cells already queued.

#include "play/JewelType.h"
#include "play/VisitedTable.h"

struct MakeRichParam {
    JewelType type = JEWEL_RED;
    int size = 0;
    int seed_x = -1;
    int seed_y = -1;
    int left = 0;
    VisitedTable visited;
};
