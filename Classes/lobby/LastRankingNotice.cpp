#include "lobby/LastRankingNotice.h"

#include "shell/Platform.h"

LastRankingNotice* LastRankingNotice::create() {
    return engine::createDefault<LastRankingNotice>();
}

bool LastRankingNotice::init() {
    return ChainPopup::init();
}

void LastRankingNotice::setContent() {}

void LastRankingNotice::setVisible(bool visible) {
    const bool appearing = visible && !isVisible();
    ChainPopup::setVisible(visible);
    // Platform::OpenWebView opens http and https addresses only.
    if (appearing && !page_open_ && Platform::OpenWebView(content())) {
        page_open_ = true;
        Platform::ShowWebView();
    }
}

void LastRankingNotice::CloseButtonClick(engine::Ref* sender) {
    if (page_open_) {
        page_open_ = false;
        Platform::CloseWebView();
    }
    ConfirmButtonClick(sender);
}
