/*
 * Shows a server notice as a web page over the popup's own nodes and remembers a tick for the day.
 * setContent builds the nodes, setVisible brings up the page, and both CloseButtonClick and onExit
 * hide it, because the page does not go away with the nodes.
 */
#include "lobby/LastRankingNotice.h"

#include <ctime>

#include "engine/base/UserDefault.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "foundation/TimeUtil.h"
#include "lobby/LobbyPlace.h"
#include "widgets/CheckBoxToggle.h"

namespace {

const engine::Point kOrigin(0, 0);
const uint8_t kDimOpacity = 208;
const Placement kOk{engine::Point(0.5f, 0), engine::Point(320, 15)};
const float kOkScale = 0.8f;
const engine::Point kCheckBoxAt(140, 100);
const LobbyLook kNoMoreOpen{"text/no_more_open.png", kOrigin, {200, 110}};

}  // namespace

LastRankingNotice* LastRankingNotice::create() {
    return engine::createDefault<LastRankingNotice>();
}

bool LastRankingNotice::init() {
    return ChainPopup::init();
}

std::string LastRankingNotice::DayKey(const std::string& noticeId) {
    return "notice" + noticeId;
}

void LastRankingNotice::setContent() {
    // A repeated call must not add a second dim, button and check box.
    if (built_) return;
    built_ = true;
    AddTouchTakingDim(this, kDimOpacity);
    AddResultOkButton(this, kOk, kOkScale, this,
                      static_cast<engine::MenuSelector>(&LastRankingNotice::CloseButtonClick));
    // The toggle switches itself on each tap; only its state at close is read.
    checkbox_ = MakeCheckBoxToggle(nullptr, nullptr);
    if (checkbox_)
        if (engine::Menu* menu = AddLobbyMenu(this)) {
            checkbox_->setAnchorPoint(kOrigin);
            checkbox_->setPosition(kCheckBoxAt);
            menu->addChild(checkbox_);
        }
    AddLobbySprite(this, kNoMoreOpen);
}

void LastRankingNotice::setVisible(bool visible) {
    // Worked out before the base changes the visibility. Only a change from hidden to visible
    // shows the page, so a repeated setVisible(true) does not load it again.
    const bool appearing = visible && !isVisible();
    ChainPopup::setVisible(visible);
    if (appearing) page_.Show(content());
}

void LastRankingNotice::onExit() {
    // A page left shown would stay over whatever screen comes next.
    page_.Hide();
    ChainPopup::onExit();
}

void LastRankingNotice::CloseButtonClick(engine::Ref* sender) {
    if (IsTicked(checkbox_)) {
        std::tm now{};
        scl::GetLocalTime(now);
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // tm_yday counts from 0, so 1 January is stored as 1 and a stored day is never 0.
        store->setIntegerForKey(DayKey(notice_id()), now.tm_yday + 1);
        store->flush();
    }
    page_.Hide();
    // Comes last, after the tick is stored and the page hidden, because it hands over to the next
    // popup in the queue.
    ConfirmButtonClick(sender);
}
