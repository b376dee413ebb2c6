#pragma once
// The ranking hub (scene 2): one RankingLayer. Its back key asks whether to exit.

#include "engine/nodes/Scene.h"

class RankingScene : public engine::Scene {
public:
    static RankingScene* create();
    // Tag 2 and the hub layer.
    bool init() override;
};
