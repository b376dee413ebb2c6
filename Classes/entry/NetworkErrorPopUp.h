#pragma once
// The network error screen's popup: 576 x 320, centred, the fixed message in black and one
// confirm button that ends the application.

#include "widgets/PopUpConfirm.h"

namespace engine {
class Label;
}

class NetworkErrorPopUp : public PopUpConfirm {
public:
    // The message shown (a fixed text of this screen, not from the text table).
    static const char kMessage[];

    static NetworkErrorPopUp* create();
    bool init() override;
    // Ends the application.
    void ConfirmButtonClick(engine::Ref* sender) override;
    engine::Label* label() const { return label_; }

private:
    engine::Label* label_ = nullptr;  // child of the popup
};
