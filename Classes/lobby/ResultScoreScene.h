#pragma once
// The result screen: the score of the game just played.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class ResultScoreScene : public engine::Scene {
public:
    static ResultScoreScene* create();
    bool init() override;
};
