#pragma once
// The maintenance screen: the maintenance page with a close button that ends the game.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class MaintenanceScene : public engine::Scene {
public:
    static MaintenanceScene* create();
    bool init() override;
};
