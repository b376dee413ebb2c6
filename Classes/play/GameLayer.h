#pragma once
// The game screen's layer: background, board, time bar, special gauge, score and best combo,
// the pause button and the hint layer. It drives the game logic every frame, routes touch by
// the game state, and shows what the rules tell it (combo texts, finish text, fever). The pause
// button opens the pause popup, whose choice comes back here. It unregisters from the game
// logic when destroyed.

#include "engine/nodes/Layer.h"
#include "play/PauseLayer.h"

namespace engine {
class Sprite;
}
class CoinGaugeLayer;
class FocusLayer;
class GameTimerLayer;
class JewelTableLayer;
class NumberNode;

class GameLayer : public engine::Layer {
public:
    static GameLayer* create();
    GameLayer();
    ~GameLayer() override;
    // Builds the screen and starts a new game.
    bool init() override;

    // Touch routing on a state change, then the game logic's frame.
    void Update(float dt);

    void SetTimerTime(unsigned ms);
    void SetScore(unsigned score);
    void SetMaxComboNum(unsigned combo);
    void SetGaugePercent(float percent);
    void PlayFeverAction();
    void StopFeverAction();
    void ShowEnd();
    void ShowCombo(unsigned combo);
    void SetComboBackground(bool on);
    // Opens the pause popup, or asks for it once the game runs (count-down, panda ending).
    void PausePopupOpen(engine::Ref* sender);
    void PausePopupCloseCallBack(MenuItem item);

    FocusLayer* focus_layer() const { return focus_layer_; }
    JewelTableLayer* board() const { return board_; }
    GameTimerLayer* timer() const { return timer_; }
    CoinGaugeLayer* gauge() const { return gauge_; }
    PauseLayer* pause_layer() const { return pause_layer_; }
    NumberNode* score_display() const { return score_; }
    engine::Node* fever_animation() const { return fever_; }

private:
    void RouteTouch(int state);

    engine::Sprite* background_ = nullptr;  // child of this
    engine::Node* fever_ = nullptr;         // child of the board
    PauseLayer* pause_layer_ = nullptr;     // child of this
    JewelTableLayer* board_ = nullptr;      // child of this
    NumberNode* score_ = nullptr;           // child of this
    NumberNode* max_combo_ = nullptr;       // child of this
    GameTimerLayer* timer_ = nullptr;       // child of this
    CoinGaugeLayer* gauge_ = nullptr;       // child of this
    FocusLayer* focus_layer_ = nullptr;     // child of this
    int last_state_ = 0;
};
