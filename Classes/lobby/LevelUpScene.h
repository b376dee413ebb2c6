#pragma once
// The level-up screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class LevelUpScene : public StandInScene<LevelUpScene, SCENE_LEVEL_UP> {
public:
    static constexpr char kName[] = "LevelUpScene";
};
