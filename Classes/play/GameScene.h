#pragma once
// The game screen: the board, its clock and the start count-down.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class GameScene : public engine::Scene {
public:
    static GameScene* create();
    bool init() override;
};
