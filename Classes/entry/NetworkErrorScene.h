#pragma once
// The network-error screen: a popup whose confirm button ends the game.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class NetworkErrorScene : public engine::Scene {
public:
    static NetworkErrorScene* create();
    bool init() override;
};
