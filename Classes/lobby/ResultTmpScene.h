#pragma once
// The developer's scene-jump menu.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class ResultTmpScene : public engine::Scene {
public:
    static ResultTmpScene* create();
    bool init() override;
};
