#pragma once
// The hint over the board: a glowing animation on every cell of the hint group and a finger
// under one of them.

#include "engine/nodes/Layer.h"
#include "play/BoardCoords.h"

class FocusLayer : public engine::Layer {
public:
    static FocusLayer* create();
    bool init() override;

    // A hint animation on the cell, unless it has one.
    void SetHint(int x, int y);
    // The finger below the cell.
    void SetFocusAnimation(int x, int y);
    // Removes every hint and the finger.
    void Clear();

    engine::Node* hint(int x, int y) const { return IsBoardCell(x, y) ? hints_[BoardIndex(x, y)] : nullptr; }
    engine::Node* finger() const { return finger_; }

private:
    engine::Node* hints_[kBoardCells] = {};  // children of this
    engine::Node* finger_ = nullptr;         // child of this
};
