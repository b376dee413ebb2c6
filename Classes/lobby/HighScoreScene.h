#pragma once
// The new high-score screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class HighScoreScene : public engine::Scene {
public:
    static HighScoreScene* create();
    bool init() override;
};
