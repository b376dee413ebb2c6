#pragma once
// The game-master console scene: holds the console layer.

#include "engine/nodes/Scene.h"

class HackingScene : public engine::Scene {
public:
    static HackingScene* create();
    // Adds HackingLayer::create() when it gave a layer; true either way.
    bool init() override;
};
