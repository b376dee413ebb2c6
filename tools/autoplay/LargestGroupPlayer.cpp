/*
 * Scans the whole board for a cell to tap on every sixteenth call and answers the calls between
 * with nothing. The frame counter is the only state, and Choose works without it.
 */
#include "autoplay/LargestGroupPlayer.h"

#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"

namespace autoplay {

namespace {

const int kPopSize = 3;

bool IsSpecialOrItem(JewelType type) {
    return type == JEWEL_SPECIAL || type == JEWEL_PAINT || type == JEWEL_BOOM;
}

}  // namespace

std::optional<Cell> LargestGroupPlayer::NextTap(const GameLogic& logic, const JewelTableLayer& board) {
    // Tested before the increment, so the first call is due, then the 17th.
    const bool due = frame_ % kFramesPerTap == 0;
    ++frame_;
    if (!due) return std::nullopt;
    return Choose(logic, board);
}

std::optional<Cell> LargestGroupPlayer::Choose(const GameLogic& logic, const JewelTableLayer& board) {
    int best = 0;
    std::optional<Cell> largest;
    std::optional<Cell> special;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const JewelNode* jewel = board.GetJewelNode(x, y);
            if (!jewel) continue;
            if (jewel->IsNormalBlock()) {
                // The strict comparison keeps the first cell among equals, scanning y within x.
                if (logic.jewel_value(x, y) > best) {
                    best = logic.jewel_value(x, y);
                    largest = Cell{x, y};
                }
            } else if (!special && IsSpecialOrItem(jewel->type())) {
                special = Cell{x, y};
            }
        }
    }
    // A group of 2 sets largest too, so the size test is what lets the special cell win.
    if (largest && best >= kPopSize) return largest;
    return special;
}

}  // namespace autoplay
