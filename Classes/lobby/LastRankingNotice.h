#pragma once
// The server-notice popup of the popup queue. Stand-in until the notice screen is built: it
// builds no contents; its page (the content address, http or https only) loads into the
// platform web view when the popup becomes visible, not when it is queued, and goes on close.

#include "lobby/ChainPopup.h"

class LastRankingNotice : public ChainPopup {
public:
    static LastRankingNotice* create();
    bool init() override;

    // Builds the popup from its content and notice id; call after both are set.
    void setContent();
    // Becoming visible loads and shows the page.
    void setVisible(bool visible) override;
    // Hides the page, then the queue's close step.
    void CloseButtonClick(engine::Ref* sender);

private:
    bool page_open_ = false;
};
