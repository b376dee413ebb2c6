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

    // The base step, then the button (built afresh) and back-key delivery.
    bool init() override;
    bool initWithoutBg() override;

protected:
    bool AddButton();

    engine::Menu* confirm_menu_ = nullptr;  // child of the box
};
