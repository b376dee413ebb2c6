#pragma once
// A popup with a Yes and a No button in its box; the subclass supplies what the buttons do. The
// back key does nothing unless a subclass overrides keyBackClicked.

#include "widgets/PopUp.h"

namespace engine {
class Menu;
}

class PopUpYesNo : public PopUp {
public:
    void keyBackClicked() override {}
    // Each button alone in a menu, laid out for the popup's width when built.
    virtual engine::Menu* CreateYesBtn();
    virtual engine::Menu* CreateNoBtn();
    virtual void YesButtonClick(engine::Ref* sender) = 0;
    virtual void NoButtonClick(engine::Ref* sender) = 0;

protected:
    // Both buttons, built afresh for the box, and back-key delivery.
    void AddButtons() override;

    engine::Menu* yes_menu_ = nullptr;  // child of the box
    engine::Menu* no_menu_ = nullptr;   // child of the box
};
