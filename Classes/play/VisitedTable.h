#pragma once
// The visited marks of one rich-group painting. Cells off the board count as visited and are
// never marked.

#include "play/BoardCoords.h"

class VisitedTable {
public:
    bool IsVisited(int x, int y) const { return !IsBoardCell(x, y) || visited_[BoardIndex(x, y)]; }
    void SetVisited(int x, int y) {
        if (IsBoardCell(x, y)) visited_[BoardIndex(x, y)] = true;
    }

private:
    bool visited_[kBoardCells] = {};
};
