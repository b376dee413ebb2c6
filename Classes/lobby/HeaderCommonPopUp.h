#pragma once
// The frame of the two currency shops the header bar opens. Stand-in until the shops are
// built: the framed box and nothing to buy; closing goes through the header bar that holds it.

#include "widgets/PopUp.h"

class HeaderCommonPopUp : public PopUp {
public:
    // The box without background; false when it cannot be made.
    bool init() override;
    // Closes through the header bar that is this popup's parent (nothing without one).
    virtual void PopupClose(engine::Ref* sender);
};
