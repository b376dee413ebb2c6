#pragma once
// A message popup: the text and an OK button over a light dim. OK runs the caller's callback
// action, when one was given, and then closes the popup.

#include "widgets/PopUpConfirm.h"

namespace engine {
class CallFunc;
}

class PopupTextOk : public PopUpConfirm {
public:
    static PopupTextOk* create();
    // The callback may be null; it is retained until OK runs it or the popup goes.
    static PopupTextOk* create(const char* text, engine::CallFunc* okCallback);
    ~PopupTextOk() override;
    // Lets go of the callback unrun (the popup leaves its scene).
    void cleanup() override;

    // The box and button without background, at 500 x 350.
    bool init() override;
    // Adds the dim, a new box with the button for the current width, and the text.
    virtual bool initWithPopupText(const char* text, engine::CallFunc* okCallback);

    engine::Menu* CreateConfirmBtn() override;
    // Runs the callback (once), then removes the popup from its parent with clean-up.
    void ConfirmButtonClick(engine::Ref* sender) override;

private:
    engine::CallFunc* ok_callback_ = nullptr;
};
