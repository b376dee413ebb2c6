#include "play/GameLogic.h"

GameLogic* GameLogic::instance() {
    static GameLogic logic;
    return &logic;
}

void GameLogic::PauseByAppEnterBackground() {
    // No game layer is attached before the game screen exists.
}
