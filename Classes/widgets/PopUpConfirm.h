#pragma once
// A popup with one confirm button in its box; the subclass supplies what the button does. The
// back key does nothing unless a subclass overrides keyBackClicked.

#include "widgets/PopUp.h"

namespace engine {
class Menu;
}

class PopUpConfirm : public PopUp {
public:
    void keyBackClicked() override {}
    // The button alone in a menu, laid out for the popup's width when built.
    virtual engine::Menu* CreateConfirmBtn();
    virtual void ConfirmButtonClick(engine::Ref* sender) = 0;

protected:
    // The button, built afresh for the box, and back-key delivery.
    void AddButtons() override;

    engine::Menu* confirm_menu_ = nullptr;  // child of the box
};
