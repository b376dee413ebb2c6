#pragma once
// The game screen: the game layer, and over it the ready/start count-down (none at the
// tutorial's first game, whose overlay starts the game).

#include "engine/nodes/Scene.h"

class GameLayer;

class GameScene : public engine::Scene {
public:
    static GameScene* create();
    bool init() override;

    GameLayer* game_layer() const { return game_layer_; }

private:
    GameLayer* game_layer_ = nullptr;  // child of this
};
