#pragma once
// A simple player: every 16 frames it picks the first cell of the largest group when that
// group has 3 or more jewels, else the first special, paint or boom jewel; otherwise nothing.

#include <optional>

class GameLogic;
class JewelTableLayer;

namespace autoplay {

struct Cell {
    int x;
    int y;
};

class LargestGroupPlayer {
public:
    static constexpr int kFramesPerTap = 16;

    // The cell to tap in this frame (counted from the player's first call), if any.
    std::optional<Cell> NextTap(const GameLogic& logic, const JewelTableLayer& board);
    // The choice on the board as it stands, whatever the frame.
    static std::optional<Cell> Choose(const GameLogic& logic, const JewelTableLayer& board);

private:
    int frame_ = 0;
};

}  // namespace autoplay
