#pragma once
// The 7 x 7 board's coordinates: x the column from the left, y the row from the bottom; every
// 49-entry table of the board holds cell (x, y) at x * 7 + y.

constexpr int kBoardSide = 7;
constexpr int kBoardCells = kBoardSide * kBoardSide;

inline bool IsBoardCell(int x, int y) {
    return x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide;
}
inline int BoardIndex(int x, int y) {
    return x * kBoardSide + y;
}
