#pragma once
// The maintenance screen: the maintenance page with a close button that ends the game.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class MaintenanceScene : public StandInScene<MaintenanceScene, SCENE_MAINTENANCE, StandInTag::kUntagged> {
public:
    static constexpr char kName[] = "MaintenanceScene";
};
