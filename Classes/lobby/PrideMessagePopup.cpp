/*
 * Turns one pride message into a popup ready for the queue. create hands the message to
 * initWithPrideMessage, which looks the sender up in the friends ranking, copies the message and
 * then builds dim, box, picture, name, text and OK button. The name and text are read during that
 * call, so the popup needs neither the ranking entry nor the caller's message afterwards.
 */
#include "lobby/PrideMessagePopup.h"

#include "engine/render/Sprite.h"
#include "lobby/LobbyPlace.h"
#include "lobby/NoticePage.h"
#include "protocol_zolt/info.pb.h"
#include "shell/Photo.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"

namespace {

const engine::Point kOrigin(0, 0);
const uint8_t kDimOpacity = 128;
const engine::Size kBoxSize(520, 320);
const engine::Point kBoxAt(320, 480);
const engine::Size kPhotoSize(86, 86);
const engine::Point kPhotoAt(31, 125);
const LobbyLook kBoxImages[] = {
    {"last_week/icon_copper.png", kOrigin, {380, 210}},
    {"giftbox/ui_talk.png", kOrigin, {118, 123}},
    {"text/text_pride_title.png", kOrigin, {64, 230}},
};
const engine::Point kNameAt(142, 176);
const float kNameSize = 30;
const engine::Point kTextAt(142, 144);
const float kTextSize = 20;
const Placement kOk{engine::Point(0.5f, 0), engine::Point(260, 14)};
const float kOkScale = 1.0f;

}  // namespace

PrideMessagePopup* PrideMessagePopup::create(PrideMessage* message) {
    return engine::createWith<PrideMessagePopup>(&PrideMessagePopup::initWithPrideMessage, message);
}

bool PrideMessagePopup::init() {
    return ChainPopup::init();
}

bi::RankingInfo* PrideMessagePopup::FindSenderInfo(long long uid) {
    return UserInfo::FindRankingOfUid(uid, UserInfo::instance()->ranking_info_list());
}

bool PrideMessagePopup::initWithPrideMessage(PrideMessage* message) {
    if (!message || !init()) return false;
    // Looked up before anything is built, so an unknown sender fails early. The entry comes from
    // the user model's list and is used within this call, not stored.
    const bi::RankingInfo* sender = FindSenderInfo(message->sender_uid);
    if (!sender) return false;
    message_ = *message;
    // Takes every touch like the notice's dim, so the hub under the message stays still.
    AddTouchTakingDim(this, kDimOpacity);
    box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kBoxSize.width, kBoxSize.height);
    if (!box_) return true;
    box_->setAnchorPoint(engine::Point(0.5f, 0.5f));
    box_->setPosition(kBoxAt);
    addChild(box_);
    // A sender without a photo, or whose photo gives no sprite, gets a random default picture of
    // the same 86 by 86 size.
    engine::Sprite* photo = sender->has_photo() ? Photo::createSprite(sender->photo(), kPhotoSize) : nullptr;
    if (!photo) photo = Photo::getRandomDefaultProfileSprite(kPhotoSize);
    // The look has no image name because the sprite exists already; it gives just the anchor and
    // the position.
    PlaceLobbyNode(box_, photo, LobbyLook{nullptr, kOrigin, kPhotoAt});
    for (const LobbyLook& look : kBoxImages) AddLobbySprite(box_, look);
    AddLobbyLabel(box_, sender->name(), kNameSize, kOrigin, kNameAt);
    // A type without a text gets an empty label.
    const char* text = TextManager::instance()->GetPrideText(message->type);
    AddLobbyLabel(box_, text ? text : "", kTextSize, kOrigin, kTextAt);
    AddResultOkButton(box_, kOk, kOkScale, this,
                      static_cast<engine::MenuSelector>(&PrideMessagePopup::ConfirmButtonClick));
    return true;
}
