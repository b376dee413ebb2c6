#pragma once
// The rank-up share screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class RankUpShareScene : public engine::Scene {
public:
    static RankUpShareScene* create();
    bool init() override;
};
