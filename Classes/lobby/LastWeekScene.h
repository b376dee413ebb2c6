#pragma once
// Last week's results: asks the server for them and shows them.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class LastWeekScene : public engine::Scene {
public:
    static LastWeekScene* create();
    bool init() override;
};
