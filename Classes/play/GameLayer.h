#pragma once
// The game screen's head-up display as the rules call it: score, combo, best combo, gauge, timer,
// fever background and animation, the finish text and the pause popup. A stand-in for now: it
// shows nothing; it unregisters from the game logic when destroyed.

#include "engine/nodes/Layer.h"

class FocusLayer;

class GameLayer : public engine::Layer {
public:
    static GameLayer* create();
    ~GameLayer() override;

    void SetTimerTime(unsigned) {}
    void SetScore(unsigned) {}
    void SetMaxComboNum(unsigned) {}
    void SetGaugePercent(float) {}
    void PlayFeverAction() {}
    void StopFeverAction() {}
    void ShowEnd() {}
    void ShowCombo(unsigned) {}
    void SetComboBackground(bool) {}
    void PausePopupOpen(engine::Ref*) {}
    FocusLayer* focus_layer() const { return nullptr; }
};
