#pragma once
// The player's own profile screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class MyInfoScene : public engine::Scene {
public:
    static MyInfoScene* create();
    bool init() override;
};
