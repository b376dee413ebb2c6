#pragma once
// The ranking hub.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class RankingScene : public engine::Scene {
public:
    static RankingScene* create();
    bool init() override;
};
