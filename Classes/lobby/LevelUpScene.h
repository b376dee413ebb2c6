#pragma once
// The level-up screen (scene 8): one LevelUpLayer, which levels the player up as it opens.

#include "engine/nodes/Scene.h"

class LevelUpScene : public engine::Scene {
public:
    static LevelUpScene* create();
    bool init() override;
};
