#pragma once
// The ready/start count-down over the game screen: "ready" at once under a dim, "start" at
// 1.5 s, and at 2.5 s the game runs (with its music) and the layer removes itself.

#include "engine/nodes/Layer.h"

class GameStartCountLayer : public engine::Layer {
public:
    static GameStartCountLayer* create();
    bool init() override;

    // Timed steps.
    void ShowStart();
    void ResumeGame();
    void Cleanup();
};
