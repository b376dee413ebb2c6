#pragma once
// The rank-up screen (scene 10, untagged): one RankUpLayer.

#include "engine/nodes/Scene.h"

class RankUpScene : public engine::Scene {
public:
    static RankUpScene* create();
    bool init() override;
};
