#pragma once
// The pride message choice after a rank-up (scene 11): one RankUpShare.

#include "engine/nodes/Scene.h"

class RankUpShareScene : public engine::Scene {
public:
    static RankUpShareScene* create();
    bool init() override;
};
