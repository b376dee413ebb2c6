#pragma once
// The shield's flash over a cell: a large shield fading and growing over 0.5 s and the small
// shield, gone with the layer after 0.5 s.

#include "engine/nodes/Layer.h"

class ShieldLayer : public engine::Layer {
public:
    static ShieldLayer* create();
    bool init() override;
    // Places the layer at the cell.
    void set_cord(int x, int y);
};
