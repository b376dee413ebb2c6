#pragma once
// The back key of most screens: asks whether to leave the game. Yes ends the game; No closes
// the question, so the next back press asks again.

#include "engine/nodes/Layer.h"

class PopupTextYesNo;

class KeyBackClickExit : public engine::Layer {
public:
    // Back-key delivery is on from the start.
    KeyBackClickExit();
    static KeyBackClickExit* create();
    void keyBackClicked() override;
    // Closes a question still showing: its answer actions hold this layer, so the question
    // goes with its screen.
    void cleanup() override;

    // Shows the exit question (text 103) unless it is already shown.
    void OpenPopup();
    void YesButtonClick();
    void NoButtonClick();

    PopupTextYesNo* exit_popup() const { return exit_popup_; }

private:
    PopupTextYesNo* exit_popup_ = nullptr;  // child of this layer while shown
};
