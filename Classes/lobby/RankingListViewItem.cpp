/*
 * Switches a ranking row between two states: a tappable send button, and a greyed image with a
 * running countdown. The button sits in a menu that the row keeps as its user object; the greyed
 * image and the countdown are direct children. The countdown's finish callback is
 * AppendHeartSendButton, so a row returns to the button by itself. Every switch removes the old
 * nodes and resets their pointers, since the row keeps plain pointers to them.
 */
#include "lobby/RankingListViewItem.h"

#include "engine/actions/ActionInstant.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "lobby/LobbyPlace.h"
#include "lobby/RankingListLayer.h"
#include "widgets/TimeCounter.h"

namespace {

const engine::Point kOrigin(0, 0);
// Both images share one position, so the greyed one appears exactly where the button was.
const LobbyLook kSendButton{"ranking_scene/ui_send_heart.png", kOrigin, {470, 10}};
const LobbyLook kGreyed{"ranking_scene/btn_send_dis.png", kOrigin, {470, 10}};
const char* const kColon = "number_layer/pink_34_colon.png";
const int64_t kHourSeconds = 3600;

// The countdown's layout with and without hours.
struct CountdownLook {
    engine::Point position;
    engine::Point hours, minutes, seconds;
    // colon separates minutes from seconds, colon2 hours from minutes: with hours, colon2 at x 13
    // lies between 0 and 50, colon at 73 between 50 and 110. The layout without hours leaves hours
    // and colon2 unused.
    engine::Point colon, colon2;
    bool with_hours;
    float scale;
};
const CountdownLook kWithHours{{460, 15}, {0, 25}, {50, 25}, {110, 25}, {73, 25}, {13, 25}, true, 0.55f};
const CountdownLook kMinutesOnly{{448, 13}, {0, 0}, {50, 25}, {110, 25}, {74, 23}, {0, 0}, false, 0.65f};

}  // namespace

RankingSendButton* RankingSendButton::create(int64_t uid, engine::Ref* target,
                                             engine::MenuSelector selector) {
    return engine::createWith<RankingSendButton>(&RankingSendButton::initWithUid, uid, target, selector);
}

bool RankingSendButton::initWithUid(int64_t uid, engine::Ref* target, engine::MenuSelector selector) {
    if (!initWithNormalImage(kSendButton.image, "", "", target, selector)) return false;
    uid_ = uid;
    // The pressed state is a second sprite of the same picture, moved by (1, -1), so a press shows
    // as a small shift.
    if (engine::Sprite* pressed = engine::Sprite::create(kSendButton.image)) {
        setSelectedImage(pressed);
        pressed->setPosition(engine::Point(1, -1));
    }
    PlaceLobbyNode(nullptr, this, kSendButton);
    return true;
}

// Needs the row's uid and list set beforehand, as the new button takes its uid and its tap target
// from them. It serves both a fresh row and a finished countdown, so each old node may or may not
// exist.
void RankingListViewItem::AppendHeartSendButton() {
    if (countdown_) countdown_->removeFromParentAndCleanup(true);
    if (greyed_) greyed_->removeFromParentAndCleanup(true);
    countdown_ = nullptr;
    greyed_ = nullptr;
    if (auto* old = dynamic_cast<engine::Node*>(getUserObject())) old->removeFromParentAndCleanup(true);
    send_button_ = nullptr;
    engine::Menu* menu = AddLobbyMenu(this);
    setUserObject(menu);
    if (!menu) return;
    send_button_ = RankingSendButton::create(
        uid_, list_, static_cast<engine::MenuSelector>(&RankingListLayer::SendHeartButton));
    if (send_button_) menu->addChild(send_button_);
}

void RankingListViewItem::AppendDisHeartSendImg() {
    // Dropping the earlier image keeps repeated countdowns from stacking greyed sprites.
    if (greyed_) greyed_->removeFromParentAndCleanup(true);
    greyed_ = AddLobbySprite(this, kGreyed);
}

void RankingListViewItem::ShowSendCountdown(int64_t seconds) {
    // Only the menu's children go; the emptied menu stays as user object until
    // AppendHeartSendButton replaces it. The button was one of those children, hence the reset of
    // send_button_.
    if (auto* menu = dynamic_cast<engine::Node*>(getUserObject())) menu->removeAllChildrenWithCleanup(true);
    send_button_ = nullptr;
    AppendDisHeartSendImg();
    if (countdown_) countdown_->removeFromParentAndCleanup(true);
    countdown_ = TimeCounter::create();
    if (!countdown_) return;
    // Picked once from the starting value: 3600 seconds gets the hours layout, 3599 the larger one
    // with minutes and seconds only.
    const CountdownLook& look = seconds >= kHourSeconds ? kWithHours : kMinutesOnly;
    countdown_->setAnchorPoint(kOrigin);
    countdown_->setPosition(look.position);
    countdown_->setScale(look.scale);
    countdown_->SetNumberType(NUMBER_TYPE_12);
    if (look.with_hours) {
        countdown_->SetNumberPosition(look.hours, look.minutes, look.seconds);
        countdown_->SetColon2Image(engine::Sprite::create(kColon), look.colon2);
    } else {
        countdown_->SetNumberPosition(look.minutes, look.seconds);
    }
    countdown_->SetColonImage(engine::Sprite::create(kColon), look.colon);
    countdown_->SetFinishCallbackFunction(ChildCall(this, &RankingListViewItem::AppendHeartSendButton));
    countdown_->setVisible(true);
    countdown_->SetTime(seconds);
    countdown_->Start();
    addChild(countdown_);
}
