#pragma once
// The states of one game, in the order a game passes them.

enum GameLogicState {
    GAME_STATE_INIT = 0,
    GAME_STATE_READY = 1,
    GAME_STATE_PRE_RUNNING = 2,
    GAME_STATE_RUNNING = 3,
    GAME_STATE_LAST_SECONDS = 4,
    GAME_STATE_BONUS_TIME = 5,
    GAME_STATE_PAUSED = 6,
    GAME_STATE_PANDA_COIN = 7,
    GAME_STATE_HYPER_ENDING = 8,
    GAME_STATE_LAST_ZOLT = 9,
    GAME_STATE_TIME_UP = 10,
    GAME_STATE_ENDED = 11,
};
