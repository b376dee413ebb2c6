#pragma once
// The popup that shows the item a gasha gave: icon, name and description; confirm closes it,
// the back key does nothing.

#include "lobby/ItemText.h"
#include "widgets/PopUpConfirm.h"

class GashaResultPopup : public PopUpConfirm {
public:
    // Null for an item outside 1..8 or a popup that cannot be built.
    static GashaResultPopup* create(int item);
    // Builds nothing by itself.
    bool init() override { return true; }
    // The dim, the popup family's frame and button, then the item.
    bool initWithItem(int item);
    bool initWithGashaResult(int item);
    // Removes the popup with clean-up.
    void ConfirmButtonClick(engine::Ref* sender) override;

private:
    ItemTexts texts_;
};
