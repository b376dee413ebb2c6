#pragma once
// The result screen after a game (scene 7): one ResultScoreLayer.

#include "engine/nodes/Scene.h"

class ResultScoreScene : public engine::Scene {
public:
    static ResultScoreScene* create();
    bool init() override;
};
