#pragma once
// The server notice of the popup queue: the server's page (the content address) in the platform
// web view over a black dim that takes every touch, an OK button and a check box that, left
// ticked, keeps the notice away for the rest of the local day. Its page loads and shows when the
// popup becomes visible, not when it is queued, and goes when it is closed or leaves the screen;
// only http and https addresses are opened. OK brings up the next queued popup.

#include "lobby/ChainPopup.h"
#include "lobby/NoticePage.h"

namespace engine {
class MenuItemToggle;
}

class LastRankingNotice : public ChainPopup {
public:
    static LastRankingNotice* create();
    bool init() override;

    // Builds the popup (dim, OK, check box, its caption); once. Call after content and id are set.
    void setContent();
    // Becoming visible loads and shows the page.
    void setVisible(bool visible) override;
    void onExit() override;
    // Ticked: stores the local day of the year + 1 under "notice" + id. Then hides the page and
    // runs the queue's close step.
    void CloseButtonClick(engine::Ref* sender);

    // The user-default key of a notice id.
    static std::string DayKey(const std::string& noticeId);
    engine::MenuItemToggle* checkbox() const { return checkbox_; }
    bool page_shown() const { return page_.shown(); }

private:
    engine::MenuItemToggle* checkbox_ = nullptr;  // child of a menu of the popup
    WebPage page_;
    bool built_ = false;
};
