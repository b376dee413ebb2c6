#pragma once
// The game screen: the board, its clock and the start count-down.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class GameScene : public StandInScene<GameScene, SCENE_GAME> {
public:
    static constexpr char kName[] = "GameScene";
};
