#pragma once
// The game-master command console.
// For now the layer shows its name; the console joins with its own screen.

#include "engine/nodes/Layer.h"

class HackingLayer : public engine::Layer {
public:
    static HackingLayer* create();
    bool init() override;
};
