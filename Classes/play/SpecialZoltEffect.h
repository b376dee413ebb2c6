#pragma once
// The row-and-column clear of a special jewel: a shade over the board, a centre flash, four
// beams, a blast on every cleared jewel, the refill after 0.1 s and the removal of the cleared
// jewels 0.1 s later. The cleared jewels leave the grid at once but stay visible until then.
// What it holds is released at its finish, or when it goes before it.

#include <vector>

#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}
class JewelNode;
class JewelTableLayer;

class SpecialZoltEffect : public engine::Node {
public:
    static SpecialZoltEffect* create();
    ~SpecialZoltEffect() override;

    // Takes the normal jewels of the special's row and column and the special off the grid and
    // runs the clear on the board (the effect is already the board's child).
    void StartEffect(JewelTableLayer* board, JewelNode* jewel);

    // Timed steps.
    void Refill();
    void Finish();
    void CleanupEffect();

    const std::vector<JewelNode*>& row_list() const { return row_list_; }
    const std::vector<JewelNode*>& col_list() const { return col_list_; }

private:
    void ReleaseHeld();

    JewelTableLayer* board_ = nullptr;  // parent of this
    JewelNode* special_ = nullptr;      // held
    std::vector<JewelNode*> row_list_;  // held
    std::vector<JewelNode*> col_list_;  // held
    engine::Sprite* flash_ = nullptr;   // child of the board
    engine::Node* beams_[4] = {};       // children of the board
    engine::Sprite* shade_ = nullptr;   // child of the board
};
