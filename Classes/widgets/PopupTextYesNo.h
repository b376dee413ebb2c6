#pragma once
// A question popup: the text and Yes and No buttons over a light dim. Each button runs its
// callback action, when one was given, and then closes the popup.

#include "widgets/PopUpYesNo.h"

namespace engine {
class CallFunc;
}

class PopupTextYesNo : public PopUpYesNo {
public:
    static PopupTextYesNo* create();
    // Either callback may be null; each is retained until its button runs it or the popup goes.
    static PopupTextYesNo* create(const char* text, engine::CallFunc* yesCallback,
                                  engine::CallFunc* noCallback);
    ~PopupTextYesNo() override;
    // Lets go of both callbacks unrun (the popup leaves its scene).
    void cleanup() override;

    // The box and buttons without background, at 400 x 300.
    bool init() override;
    // Adds the dim, a new box with the buttons for the current width, and the text.
    virtual bool initWithPopupText(const char* text, engine::CallFunc* yesCallback,
                                   engine::CallFunc* noCallback);

    engine::Menu* CreateYesBtn() override;
    engine::Menu* CreateNoBtn() override;
    // Run their callback (once), then remove the popup from its parent with clean-up.
    void YesButtonClick(engine::Ref* sender) override;
    void NoButtonClick(engine::Ref* sender) override;

private:
    engine::CallFunc* yes_callback_ = nullptr;
    engine::CallFunc* no_callback_ = nullptr;
};
