#pragma once
// The developer's jump menu into the result chain (scene 16, untagged): one ResultTmpLayer.

#include "engine/nodes/Scene.h"

class ResultTmpScene : public engine::Scene {
public:
    static ResultTmpScene* create();
    bool init() override;
};
