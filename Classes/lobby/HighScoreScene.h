#pragma once
// The new best score screen (scene 9): one HighScoreLayer.

#include "engine/nodes/Scene.h"

class HighScoreScene : public engine::Scene {
public:
    static HighScoreScene* create();
    bool init() override;
};
