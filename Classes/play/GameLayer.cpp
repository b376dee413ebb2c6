#include "play/GameLayer.h"

#include "play/GameLogic.h"

GameLayer* GameLayer::create() {
    return engine::createDefault<GameLayer>();
}

GameLayer::~GameLayer() {
    GameLogic* logic = GameLogic::instance();
    if (logic->game_layer() == this) logic->SetGameLayer(nullptr);
}
