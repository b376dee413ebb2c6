#pragma once
// The game logic as the shell sees it: the items and their price chosen for the next game, and
// the pause on leaving for the background. The board, the rules and the game screen join it
// with the game itself; until then no game layer is ever attached.

#include <cstdint>

#include "engine/base/Ref.h"
#include "play/GameOption.h"

class GameLogic : public engine::Ref {
public:
    // The one game logic, created on first use.
    static GameLogic* instance();

    // Opens the game's pause popup when a game is on screen; otherwise nothing.
    void PauseByAppEnterBackground();

    // The items of the coming game; kept until replaced, so a restarted game has the same ones.
    void SetGameOption(GameOption option) { game_option_ = option; }
    const GameOption& game_option() const { return game_option_; }
    // The item mask, as the game-start request sends it.
    int32_t currentOption() const { return static_cast<int32_t>(game_option_.GetOption()); }

    // The price of the chosen items, set by the game-ready screen just before the start.
    void SetTotalItemPrice(uint32_t price) { total_item_price_ = price; }
    int32_t total_item_price() const { return static_cast<int32_t>(total_item_price_); }

private:
    GameLogic() = default;

    GameOption game_option_;
    uint32_t total_item_price_ = 0;
};
