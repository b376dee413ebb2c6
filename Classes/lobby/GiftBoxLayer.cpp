/*
 * Builds a popup list of received hearts from the player model and takes them one at a time
 * through the server. init() draws what the model already holds; OpenPopup() then requests the
 * current list, and its reply replaces the model's list, rebuilds the rows and turns touch on. The
 * reply to a take button updates the hearts, then drops the message from the model and its row
 * from the list. Rows keep the index they were built with, while row_messages_ follows the current
 * model index, so it must change whenever the list or the model does. Replies can arrive after
 * closing, which closed_ catches.
 */
#include "lobby/GiftBoxLayer.h"

#include "CreateDovraObject.h"
#include "engine/actions/ActionInstant.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "lobby/LobbyPlace.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Photo.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
const unsigned kWidth = 620;
const unsigned kHeight = 670;
const engine::Point kBoxAt(11, 145);
const engine::Size kInnerSize(558, 406);
const engine::Point kInnerAt(28, 114);
const LobbyLook kTitle{"text/text_gift_title.png", {0.5f, 0}, {310, 550}};
const LobbyLook kClose{"common/btn_close.png", kOrigin, kOrigin};
const engine::Point kCloseMenuAt(539, 600);
const engine::Size kListSize(550, 400);
const engine::Point kListAt(35, 118);
const LobbyLook kListOver{"giftbox/ui_list_over.png", kOrigin, {24, 114}};
const engine::Size kRowSize(550, 94);
const engine::Size kPhotoSize(86, 86);
const LobbyLook kRowBack{"ranking_scene/ui_list_back.png", kOrigin, kOrigin};
const LobbyLook kPhotoFrame{"ranking_scene/ui_photo_frame.png", kOrigin, {6, 4}};
const LobbyLook kTalkIcon{"giftbox/ui_talk.png", kOrigin, {90, 0}};
const LobbyLook kProvokeIcon{"giftbox/ui_provoke.png", kOrigin, {90, 0}};
const float kLabelSize = 22;
const engine::Point kNameAt(120, 56);
const engine::Point kMessageAt(120, 22);
const engine::Point kTakeAt(470, 4);
const int kTalkText = 20;
const int kProvokeText = 42;

// The user data slot carries a plain integer, not an address: the message index a row and its take
// button were built with. It is only ever cast back and must not be dereferenced.
intptr_t UserIndex(const engine::Node* node) {
    return reinterpret_cast<intptr_t>(node->getUserData());
}

}  // namespace

GiftBoxLayer* GiftBoxLayer::create() {
    return engine::createDefault<GiftBoxLayer>();
}

GiftBoxLayer::~GiftBoxLayer() {
    if (heart_update_) heart_update_->release();
}

bool GiftBoxLayer::init() {
    if (!Layer::init()) return false;
    SetPopUpSize(kWidth, kHeight, false);
    if (!initWithoutBg()) return false;
    // BaseUI() and ListConstruction() use box_ without a check, so they run only once
    // initWithoutBg() has succeeded.
    BaseUI();
    ListConstruction();
    // The layer's touch stays off from here until OnEnergyMessageListResponse() turns it on.
    setTouchEnabled(false);
    CreateCloseBtn();
    return true;
}

void GiftBoxLayer::BaseUI() {
    box_->setAnchorPoint(kOrigin);
    box_->setPosition(kBoxAt);
    if (CommonBoxNode* inner =
            CommonBoxNode::create(BOX_TYPE_INNER_ALL_WHITE, kInnerSize.width, kInnerSize.height))
        PlaceLobbyNode(box_, inner, LobbyLook{nullptr, kOrigin, kInnerAt});
    AddLobbySprite(box_, kTitle);
}

void GiftBoxLayer::CreateCloseBtn() {
    CommonButton* button =
        MakeLobbyPressButton(kClose, this, static_cast<engine::MenuSelector>(&GiftBoxLayer::PopupClose));
    if (!button) return;
    if (engine::Menu* menu = AddLobbyMenu(box_)) {
        menu->setPosition(kCloseMenuAt);
        menu->addChild(button);
    }
}

void GiftBoxLayer::SetHeartUpdateFunc(engine::CallFunc* callback) {
    // Retaining the new call-back before releasing the old one keeps the object alive when the
    // same call-back is set twice.
    if (callback) callback->retain();
    if (heart_update_) heart_update_->release();
    heart_update_ = callback;
}

// Rebuilds the list from the model and can run repeatedly: the old view and its index table go
// first, so row_messages_ never describes rows of an earlier list.
void GiftBoxLayer::ListConstruction() {
    if (list_view_) list_view_->removeFromParentAndCleanup(true);
    list_view_ = CreateDovraObject<ListView>(kListSize);
    row_messages_.clear();
    if (list_view_) {
        list_view_->setPosition(kListAt);
        box_->addChild(list_view_);
        ConstructHeartMessageList();
    }
    // The overlay is removed and added again after the list view, so a rebuild does not leave it
    // behind the new list in the child order of box_.
    InnerUIUpper();
}

bi::RankingInfo* GiftBoxLayer::findUserInfoByFriend(long long uid) {
    UserInfo* model = UserInfo::instance();
    // The weekly ranking is searched only when the normal ranking has no entry for the uid. Null
    // means the sender is in neither, and such a message gets no row.
    if (bi::RankingInfo* found = UserInfo::FindRankingOfUid(uid, model->ranking_info_list())) return found;
    return UserInfo::FindRankingOfUid(uid, model->weekly_ranking_info_list());
}

std::string GiftBoxLayer::MessageByType(unsigned int type) {
    // Only type 100 selects the talk text; any other type gets the provoke text. A null text
    // becomes an empty string, since std::string cannot be built from null.
    const char* text = TextManager::instance()->GetText(type == kTalkType ? kTalkText : kProvokeText);
    return text ? text : "";
}

void GiftBoxLayer::ConstructHeartMessageList() {
    UserInfo* model = UserInfo::instance();
    for (int i = 0; i < model->get_heart_message_size(); ++i) {
        const HeartMessage* message = model->get_heart_message(i);
        const bi::RankingInfo* sender = message ? findUserInfoByFriend(message->uid) : nullptr;
        // Skipped messages leave gaps between list positions and model indices. With three
        // messages and an unknown sender at index 1, the rows stand at positions 0 and 1 and
        // row_messages_ becomes {0, 2}.
        if (!sender) continue;
        ListViewItem* row = CreateDovraObject<ListViewItem>(kRowSize);
        if (!row) continue;
        const bool talk = message->type == kTalkType;
        // This index stays as built even after other rows are removed. The take button below gets
        // the same value, which is how GetListOrder() matches a tapped button to its row.
        row->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        AddLobbySprite(row, kRowBack);
        engine::Sprite* photo =
            sender->has_photo() ? Photo::createSprite(sender->photo(), kPhotoSize) : nullptr;
        // Covers both a sender without a photo and a photo sprite that could not be created.
        if (!photo) photo = Photo::getRandomDefaultProfileSprite(kPhotoSize);
        PlaceLobbyNode(row, photo, LobbyLook{nullptr, kOrigin, kPhotoFrame.position});
        AddLobbySprite(row, kPhotoFrame);
        AddLobbySprite(row, talk ? kTalkIcon : kProvokeIcon);
        const engine::Color3B color = talk ? engine::Color3B(0, 0, 0) : engine::Color3B(255, 255, 255);
        const std::string text = MessageByType(static_cast<unsigned>(message->type));
        PlaceLabel(
            row, LabelLook{sender->name().c_str(), nullptr, kLabelSize, Placement{kOrigin, kNameAt}, color});
        PlaceLabel(row, LabelLook{text.c_str(), nullptr, kLabelSize, Placement{kOrigin, kMessageAt}, color});
        if (CommonButton* take = CommonButton::create("giftbox/btn_get_heart.png")) {
            take->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            take->setAnchorPoint(kOrigin);
            take->setPosition(kTakeAt);
            take->setTarget(this, static_cast<engine::MenuSelector>(&GiftBoxLayer::GetButtonCallBack));
            if (engine::Menu* menu = AddLobbyMenu(row)) menu->addChild(take);
        }
        list_view_->addChild(row);
        // Pushed together with the row, and not reached by any skipped message, so entry p always
        // belongs to the row at position p.
        row_messages_.push_back(i);
    }
}

void GiftBoxLayer::InnerUIUpper() {
    if (list_overlay_) list_overlay_->removeFromParentAndCleanup(true);
    list_overlay_ = AddLobbySprite(box_, kListOver);
}

void GiftBoxLayer::OpenPopup() {
    if (center_view_) center_view_->setVisible(false);
    UserInfo* model = UserInfo::instance();
    bp::PmRequestEnergyMessageList request;
    request.set_uid(model->uid());
    request.set_game_id(bi::kLomariZolt);
    request.set_version(model->GetHeartMessageListVersion());
    // The reply lambda holds this reference, so the layer can still be used if the answer comes
    // after the box has left its parent.
    const RetainedRef<GiftBoxLayer> self(this);
    SendZoltPacket<bp::PmResponseEnergyMessageList>(
        request, [self](bp::PmResponseEnergyMessageList& reply) { self->OnEnergyMessageListResponse(reply); },
        true);
}

void GiftBoxLayer::OnEnergyMessageListResponse(bp::PmResponseEnergyMessageList& reply) {
    // After closing, the reply is dropped whole: neither the model's list nor its version is
    // updated.
    if (closed_) return;
    if (reply.has_heart_message_list()) {
        // The model is handed a heap copy because the reply is only borrowed here. This layer
        // keeps no pointer to the copy and does not delete it.
        UserInfo::instance()->UpdateHeartMessageList(new bi::HeartMessageList(reply.heart_message_list()),
                                                     reply.version());
        ListConstruction();
    }
    setTouchEnabled(true);
}

// Compares the indices stored at build time, not the current ones in row_messages_. If the row
// built as 0 has been removed, the button built as 2 still finds its own row, now one position
// higher up.
int GiftBoxLayer::GetListOrder(int index) const {
    if (!list_view_) return 0;
    const auto& rows = list_view_->get_item_vector();
    for (size_t p = 0; p < rows.size(); ++p)
        if (UserIndex(rows[p]) == index) return static_cast<int>(p);
    return 0;
}

void GiftBoxLayer::GetButtonCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || !list_view_) return;
    const int position = GetListOrder(static_cast<int>(UserIndex(button)));
    // Also stops a tap when the list is empty, because GetListOrder() then returns 0 and
    // row_messages_ has no entry 0.
    if (position < 0 || static_cast<size_t>(position) >= row_messages_.size()) return;
    UserInfo* model = UserInfo::instance();
    bp::PmRequestMessageUse request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(model->uid());
    // The server numbers the messages as the model holds them.
    request.set_key(row_messages_[static_cast<size_t>(position)]);
    const RetainedRef<GiftBoxLayer> self(this);
    SendZoltPacket<bp::PmResponseMessageUse>(
        request,
        [self, position](bp::PmResponseMessageUse& reply) { self->OnMessageUseResponse(reply, position); },
        false);
}

void GiftBoxLayer::OnMessageUseResponse(bp::PmResponseMessageUse& reply, int position) {
    if (reply.result() != 1 || closed_) return;
    // The position was taken when the request was sent, so its range is checked again against the
    // rows present now.
    if (position < 0 || static_cast<size_t>(position) >= row_messages_.size()) return;
    UserInfo* model = UserInfo::instance();
    model->update_heart_state();
    // heart() is read after update_heart_state(), and the value passed on already includes the
    // taken heart: a reading of 4 passes 5.
    if (bi::GameInfo* game = model->game_info()) model->IncreaseHeart(game->heart() + 1);
    // Read before RemoveListView(), which erases this entry and renumbers the others.
    const int message = row_messages_[static_cast<size_t>(position)];
    if (message < model->get_heart_message_size()) model->remove_heart_message(message);
    RemoveListView(position);
}

void GiftBoxLayer::RemoveListView(int position) {
    if (!list_view_ || position < 0 || static_cast<size_t>(position) >= row_messages_.size()) return;
    const int message = row_messages_[static_cast<size_t>(position)];
    row_messages_.erase(row_messages_.begin() + position);
    // The model has closed the gap left by the removed message, so higher indices move down by
    // one. Removing position 1 from {0, 2, 3} erases message 2 and turns the remaining {0, 3} into
    // {0, 2}.
    for (int& m : row_messages_)
        if (m > message) --m;
    list_view_->removeChild(position);
}

void GiftBoxLayer::PopupClose(engine::Ref*) {
    if (closed_) return;
    // Set before the call-back runs, so a close triggered from inside it returns at once and the
    // heart update runs a single time.
    closed_ = true;
    // Removal from the parent may drop the last outside reference; this one keeps the layer valid
    // until the final release().
    retain();
    if (heart_update_) heart_update_->execute();
    if (center_view_) center_view_->setVisible(true);
    setVisible(false);
    setTouchEnabled(false);
    removeFromParentAndCleanup(true);
    release();
}
