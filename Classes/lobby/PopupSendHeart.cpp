/*
 * Builds the Yes and No box over a dim and carries out the answer. init sets the size, adds the
 * dim and has the base class make the box, then hangs images and buttons on it. The opener
 * supplies uid, friend type, name, picture and hub through the setters; name and picture need the
 * box, so they come after init. Yes runs SendLogic, which sends, pays, tells the hub and closes
 * without waiting for the reply.
 */
#include "lobby/PopupSendHeart.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "lobby/LobbyPlace.h"
#include "lobby/NoticePage.h"
#include "lobby/RankingLayer.h"
#include "lobby/RankingListLayer.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupButtons.h"

namespace {

const unsigned kWidth = 400;
const unsigned kHeight = 300;
const engine::Point kOrigin(0, 0);
const uint8_t kDimOpacity = 128;
const LobbyLook kBoxImages[] = {
    {"giftbox/ui_photo_frame.png", kOrigin, {26, 160}},
    {"giftbox/ui_send_message.png", kOrigin, {21, 81}},
    {"giftbox/ui_message_box.png", kOrigin, {150, 130}},
};
const float kButtonGap = 75;
const float kButtonY = 20;
const engine::Point kNameAt(144, 123);
const float kNameSize = 25;
const engine::Point kPhotoAt(58, 195);
const int kHeartSendType = 1;

}  // namespace

PopupSendHeart* PopupSendHeart::create() {
    return engine::createDefault<PopupSendHeart>();
}

bool PopupSendHeart::init() {
    if (!Layer::init()) return false;
    SetPopUpSize(kWidth, kHeight, true);
    AddTouchTakingDim(this, kDimOpacity);
    if (!initWithoutBg()) return false;
    for (const LobbyLook& look : kBoxImages) AddLobbySprite(box_, look);
    if (engine::Menu* yes = CreateYesBtn()) box_->addChild(yes);
    if (engine::Menu* no = CreateNoBtn()) box_->addChild(no);
    setTouchEnabled(true);
    return true;
}

engine::Menu* PopupSendHeart::CreateYesBtn() {
    // The two buttons stand 75 to the left and right of the middle: with a width of 400, Yes is at
    // x 125 and No at 275.
    const Placement place{engine::Point(0.5f, 0),
                          engine::Point(static_cast<float>(width_) / 2 - kButtonGap, kButtonY)};
    return MakeButtonMenu(ButtonLook{kPopupSmallYesLook, place}, this,
                          static_cast<engine::MenuSelector>(&PopupSendHeart::YesButtonClick));
}

engine::Menu* PopupSendHeart::CreateNoBtn() {
    const Placement place{engine::Point(0.5f, 0),
                          engine::Point(static_cast<float>(width_) / 2 + kButtonGap, kButtonY)};
    return MakeButtonMenu(ButtonLook{kPopupSmallNoLook, place}, this,
                          static_cast<engine::MenuSelector>(&PopupSendHeart::NoButtonClick));
}

void PopupSendHeart::SetName(const std::string& name) {
    if (box_) AddLobbyLabel(box_, name, kNameSize, engine::Point(0.5f, 0), kNameAt);
}

void PopupSendHeart::SetPhoto(engine::Sprite* photo) {
    if (!photo || !box_) return;
    photo->setPosition(kPhotoAt);
    box_->addChild(photo);
}

void PopupSendHeart::YesButtonClick(engine::Ref*) {
    SendLogic();
}

void PopupSendHeart::NoButtonClick(engine::Ref*) {
    removeFromParentAndCleanup(true);
}

void PopupSendHeart::SendLogic() {
    // A uid below 1000, such as the initial -1, sends and pays nothing but still starts the wait
    // and closes the popup.
    if (fuid_ >= kFirstRealUid) {
        UserInfo* model = UserInfo::instance();
        bp::PmRequestHeartSendv1 request;
        request.set_game_id(bi::kLomariZolt);
        request.set_uid(model->uid());
        request.set_fuid(fuid_);
        request.set_type(kHeartSendType);
        // Type 2 goes out as weekly league; every other value, the initial 0 included, goes out as
        // a real friend.
        request.set_friend_type(friend_type_ == 2 ? bp::PmRequestHeartSendv1::kWeeklyLeague
                                                  : bp::PmRequestHeartSendv1::kReal);
        // The callback holds its own reference, since the popup leaves its parent below and the
        // reply may come later.
        const RetainedRef<PopupSendHeart> self(this);
        SendZoltPacket<bp::PmResponseHeartSendv1>(
            request, [self](bp::PmResponseHeartSendv1& reply) { self->OnHeartSendResponse(reply); }, true);
        // The reward goes into the local model at once and does not depend on the reply: 100
        // becomes 108.
        if (bi::GameInfo* game = model->game_info()) game->set_money(game->money() + kReward);
        if (ranking_layer_) ranking_layer_->SendHeartRewrdAnimation(kReward, reward_from_);
    }
    if (ranking_layer_) ranking_layer_->ChangeHeartButtonToTimer(fuid_, RankingListLayer::kSendWaitSeconds);
    // Last, because leaving the parent may free the popup and with it fuid_ and ranking_layer_.
    removeFromParentAndCleanup(true);
}

void PopupSendHeart::OnHeartSendResponse(bp::PmResponseHeartSendv1&) {}
