#pragma once
// The rank-up screen: the friends the player has overtaken.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class RankUpScene : public engine::Scene {
public:
    static RankUpScene* create();
    bool init() override;
};
