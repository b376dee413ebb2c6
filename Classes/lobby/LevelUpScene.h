#pragma once
// The level-up screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class LevelUpScene : public engine::Scene {
public:
    static LevelUpScene* create();
    bool init() override;
};
