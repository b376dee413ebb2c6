#pragma once
// The visited marks of one valuation or one hint search.

#include "play/BoardCoords.h"

struct ValuateInfo {
    bool visited[kBoardCells] = {};
};
