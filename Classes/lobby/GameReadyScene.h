#pragma once
// The game preparation screen: items and the start button.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class GameReadyScene : public StandInScene<GameReadyScene, SCENE_GAME_READY> {
public:
    static constexpr char kName[] = "GameReadyScene";
};
