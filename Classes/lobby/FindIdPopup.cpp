/*
 * Builds the find-by-ID box and carries a typed uid to the server and the answer back to the
 * player. The OK button closes the keyboard and either refuses at once or sends a request. The
 * refusal and the replies all end in ShowAnswer, which stores the ranking mark and puts a popup on
 * the box's parent. The field can be missing when a part could not be created, so the methods that
 * use it test it first. A pending request holds a reference to the box, as the reply may come
 * after the player has left the screen.
 */
#include "lobby/FindIdPopup.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/UserDefault.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "lobby/LobbyPlace.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/CommonTextField.h"
#include "widgets/Place.h"
#include "widgets/PopupTextOk.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Size kBoxSize(620, 270);
const float kUidLabelSize = 28;
const engine::Point kUidLabelAt(40, 215);
const LobbyLook kSearchBack{"invite_friend/ui_search.png", kOrigin, {20, 120}};
const float kFieldFontSize = 35;
const float kCursorSize = 40;
const engine::Point kFieldAt(70, 20);
const engine::Color3B kPlaceholderColour(166, 166, 166);
const engine::Size kFocusArea(576, 75);
const LobbyLook kOk{"common/btn_result_ok.png", {0.5f, 0}, {310, 20}};
const int kUidText = 94;
const int kPlaceholderText = 9;
const int kAddedText = 16;
const int kNotAddedText = 17;
const int kAnswerZ = 100;
const char* const kRankSyncKey = "rank_sync";

}  // namespace

FindIdPopup* FindIdPopup::create() {
    return engine::createDefault<FindIdPopup>();
}

long long FindIdPopup::atoi64(const std::string& text) {
    // strtoll reads as atoll does and saturates instead of overflowing.
    const int saved = errno;
    // Parsing stops at the first character that is no digit, so "12ab" gives 12. A number too long
    // for 64 bits gives the largest value and makes strtoll set errno, which is why errno is saved
    // and put back around the call.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    errno = saved;
    return value;
}

bool FindIdPopup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    CommonBoxNode* box = CommonBoxNode::create(BOX_TYPE_DEFAULT, kBoxSize.width, kBoxSize.height);
    // Without the box the layer still counts as created, but it stays empty and id_field_ stays
    // null.
    if (!box) return true;
    box->setAnchorPoint(kOrigin);
    box->setPosition(kOrigin);
    addChild(box);

    // The closing bracket is added here, so the table's text has to hold all that stands before
    // the uid. The string is a named local because the label look below takes only a pointer into
    // it.
    const std::string uidText = std::string(TextManager::instance()->GetText(kUidText)) +
                                std::to_string(UserInfo::instance()->uid()) + ")";
    PlaceLabel(box, LabelLook{uidText.c_str(), nullptr, kUidLabelSize, Placement{kOrigin, kUidLabelAt},
                              engine::Color3B(0, 0, 0)});

    // Without its picture the field and its tap area sit in the box itself.
    engine::Node* search = AddLobbySprite(box, kSearchBack);
    if (!search) search = box;
    id_field_ = CommonTextField::textFieldWithPlaceHolder("", "", kFieldFontSize);
    if (id_field_) {
        id_field_->setColorSpaceHolder(kPlaceholderColour);
        id_field_->setColor(engine::Color3B(0, 0, 0));
        id_field_->setAnchorPoint(kOrigin);
        id_field_->setPosition(kFieldAt);
        id_field_->makeCursor(kCursorSize);
        id_field_->setPlaceHolder(TextManager::instance()->GetText(kPlaceholderText));
        search->addChild(id_field_);
    }
    // The button gets no pictures and so no size from them; the content size set below is what
    // makes the 576 x 75 area over the field tappable.
    if (CommonButton* area = CommonButton::create(
            nullptr, nullptr, this, static_cast<engine::MenuSelector>(&FindIdPopup::FocusInputArea))) {
        area->setContentSize(kFocusArea);
        area->setAnchorPoint(kOrigin);
        area->setPosition(kOrigin);
        if (engine::Menu* menu = AddLobbyMenu(search)) menu->addChild(area);
    }
    if (CommonButton* ok =
            MakeLobbyButton(kOk, this, static_cast<engine::MenuSelector>(&FindIdPopup::ConfirmButtonClick)))
        if (engine::Menu* menu = AddLobbyMenu(box)) menu->addChild(ok);
    return true;
}

void FindIdPopup::FocusInputArea(engine::Ref*) {
    if (id_field_) id_field_->attachWithIME();
}

void FindIdPopup::ConfirmButtonClick(engine::Ref*) {
    if (!id_field_) return;
    id_field_->detachWithIME();
    if (id_field_->getString() == UserInfo::instance()->user_id()) {
        // The player's own account ID gets the same text as a refusal by the server, without a
        // request.
        ShowAnswer(false);
        return;
    }
    AddFriendByUID();
}

void FindIdPopup::AddFriendByUID() {
    if (!id_field_) return;
    bp::PmRequestAddFriendByUID request;
    // The field is read here, before it is emptied below; the other way round the request would
    // carry 0.
    request.set_target_uid(atoi64(id_field_->getString()));
    request.set_uid(UserInfo::instance()->uid());
    request.set_game_id(bi::kLomariZolt);
    id_field_->setString("");
    // The callback owns this reference, so the box outlives its removal from the screen until the
    // reply has been handled.
    const RetainedRef<FindIdPopup> self(this);
    SendZoltPacket<bp::PmResponseAddFriendByUID>(
        request, [self](bp::PmResponseAddFriendByUID& reply) { self->OnAddFriendByUIDResponse(reply); },
        false);
}

// Takes the same path as AddFriendByUID, but sends the text as typed instead of turning it into a
// number.
void FindIdPopup::AddFriendByID() {
    if (!id_field_) return;
    bp::PmRequestAddFriendByID request;
    request.set_target_id(id_field_->getString());
    request.set_uid(UserInfo::instance()->uid());
    request.set_game_id(bi::kLomariZolt);
    id_field_->setString("");
    const RetainedRef<FindIdPopup> self(this);
    SendZoltPacket<bp::PmResponseAddFriendByID>(
        request, [self](bp::PmResponseAddFriendByID& reply) { self->OnAddFriendByIDResponse(reply); }, false);
}

void FindIdPopup::OnAddFriendByUIDResponse(bp::PmResponseAddFriendByUID& reply) {
    ShowAnswer(reply.is_success());
}

void FindIdPopup::OnAddFriendByIDResponse(bp::PmResponseAddFriendByID& reply) {
    ShowAnswer(reply.is_success());
    // Unlike the uid reply, this one also starts a ranking refresh itself, after ShowAnswer has
    // set the mark to 0.
    if (reply.is_success()) UserInfo::instance()->RefreshRankingInfo(nullptr);
}

void FindIdPopup::ShowAnswer(bool added) {
    if (added) {
        // The mark is stored before the screen is looked at, so a friend added after the player
        // has left still counts.
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setInteger64ForKey(kRankSyncKey, 0);
        store->flush();
    }
    // A reply after the screen was left shows nothing.
    engine::Node* screen = getParent();
    if (!screen || !screen->isRunning()) return;
    const char* text = TextManager::instance()->GetText(added ? kAddedText : kNotAddedText);
    // The popup hangs on the screen, not on this box, with a high z order to lie over the box and
    // its neighbours.
    if (PopupTextOk* popup = PopupTextOk::create(text, nullptr)) screen->addChild(popup, kAnswerZ);
}
