#pragma once
// The developer test scene: holds the developer test layer when one could be made.

#include "engine/nodes/Scene.h"

class DevTestScene : public engine::Scene {
public:
    static DevTestScene* create();
    // Adds DevTestLayer::create() when it gave a layer; true either way.
    bool init() override;
};
