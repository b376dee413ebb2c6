#pragma once
// The event page of the hub: the current event's page (the address the login gave) in the
// platform web view over a black dim that takes every touch, with an OK button. OK and the back
// key hide the page and close the layer. Only http and https addresses are opened; without one
// the layer shows only the dim and the button.

#include "engine/nodes/Layer.h"
#include "lobby/NoticePage.h"

class EventLayer : public engine::Layer {
public:
    static EventLayer* create();
    bool init() override;
    void onExit() override;
    // Hides the page and removes the layer from its parent.
    void ButtonEventCloseCallback(engine::Ref* sender);
    void keyBackClicked() override;

    bool page_shown() const { return page_.shown(); }

private:
    WebPage page_;
};
