#pragma once
// The game preparation screen (scene 5): one GameReadyLayer. Its back key returns to the hub.

#include "engine/nodes/Scene.h"

class GameReadyScene : public engine::Scene {
public:
    static GameReadyScene* create();
    // Tag 5 and the preparation layer.
    bool init() override;
};
