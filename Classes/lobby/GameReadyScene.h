#pragma once
// The game preparation screen: items and the start button.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class GameReadyScene : public engine::Scene {
public:
    static GameReadyScene* create();
    bool init() override;
};
