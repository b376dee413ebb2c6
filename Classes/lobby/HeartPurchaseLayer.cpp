/*
 * Fills the heart shop's box and carries a purchase through: a tap on buy checks the gold in the
 * UserInfo model, sends the request, and the reply updates the model first and the bars that show
 * it afterwards. OK and the way to the gold shop both leave through PopupClose. Steps during which
 * the shop could be removed hold a RetainedRef to it.
 */
#include "lobby/HeartPurchaseLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/nodes/Menu.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/LobbyPlace.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/PopupTextYesNo.h"

namespace {

const engine::Point kOrigin(0, 0);
const unsigned kWidth = 611;
const unsigned kHeight = 750;
const engine::Point kBoxAt(14, 60);
const float kHeartBarY = 710;
const LobbyLook kTitle{"header_menu/heart_shop_title.png", engine::Point(0.5f, 0), {320, 620}};
const LobbyLook kPicture{"header_menu/heart_shop_inner.jpg", kOrigin, {18, 105}};
const engine::Point kButtonMenuAt(46, 125);
const LobbyLook kBuy{"header_menu/heart_shop_buy.png", kOrigin, {0, 0}};
const LobbyLook kAsk{"header_menu/heart_shop_ask.png", kOrigin, {287, 0}};
const engine::Point kOkMenuAt(200, 10);
const LobbyLook kOk{"header_menu/heart_shop_ok.png", kOrigin, {0, 0}};
// Only decides whether a request goes out. The new balance comes from the reply and is not worked
// out by subtracting this.
const int32_t kGoldNeeded = 3;
const int kHeartsBought = 5;
const int kTextNotEnoughGold = 14;
const float kCountSeconds = 0.1f;

// Buttons added to the menu count their positions from `at`: in the menu at (46, 125), kAsk at
// (287, 0) lands at (333, 125) in the box. Null when no menu could be made, so callers test the
// result.
engine::Menu* AddMenuAt(engine::Node* parent, const engine::Point& at) {
    engine::Menu* menu = AddLobbyMenu(parent);
    if (!menu) return nullptr;
    menu->setAnchorPoint(kOrigin);
    menu->setPosition(at);
    return menu;
}

}  // namespace

HeartPurchaseLayer* HeartPurchaseLayer::create() {
    return engine::createDefault<HeartPurchaseLayer>();
}

// Gives back the retain of a call-back that PopupClose never ran; after PopupClose the field is
// null and nothing is released twice.
HeartPurchaseLayer::~HeartPurchaseLayer() {
    if (close_callback_) close_callback_->release();
}

bool HeartPurchaseLayer::init() {
    SetPopUpSize(kWidth, kHeight, false);
    if (!PopUp::initWithoutBg()) return false;
    box_->setAnchorPoint(kOrigin);
    box_->setPosition(kBoxAt);
    heart_bar_ = HeartMenuLayer::create();
    if (heart_bar_) {
        heart_bar_->SetPositionY(kHeartBarY);
        heart_bar_->SetParentView(box_);
        // The bar's buttons open a heart shop, and this bar already sits inside one, so its popups
        // are turned off.
        heart_bar_->SetPopupDisable();
        box_->addChild(heart_bar_);
    }
    AddLobbySprite(box_, kTitle);
    AddLobbySprite(box_, kPicture);
    if (engine::Menu* menu = AddMenuAt(box_, kButtonMenuAt)) {
        // The cast to the base's selector type holds only because the target passed along with it
        // is this same object.
        const auto buy = static_cast<engine::MenuSelector>(&HeartPurchaseLayer::CallbackBuy);
        const auto ask = static_cast<engine::MenuSelector>(&HeartPurchaseLayer::CallbackAsk);
        if (CommonButton* button = MakeLobbyButton(kBuy, this, buy)) menu->addChild(button);
        if (CommonButton* button = MakeLobbyButton(kAsk, this, ask)) menu->addChild(button);
    }
    CreateCloseBtn();
    setTouchEnabled(true);
    return true;
}

engine::Menu* HeartPurchaseLayer::CreateCloseBtn() {
    engine::Menu* menu = AddMenuAt(box_, kOkMenuAt);
    const auto close = static_cast<engine::MenuSelector>(&HeartPurchaseLayer::PopupClose);
    if (menu)
        if (CommonButton* button = MakeLobbyPressButton(kOk, this, close)) menu->addChild(button);
    return menu;
}

void HeartPurchaseLayer::SetCloseCallbackFunction(engine::CallFunc* callback) {
    // Retaining before releasing keeps the call-back alive when the same one is set again. Null
    // just clears the old one.
    if (callback) callback->retain();
    if (close_callback_) close_callback_->release();
    close_callback_ = callback;
}

void HeartPurchaseLayer::PopupClose(engine::Ref*) {
    // The call-back (the heart bar's close) removes this shop: it stays alive until the end.
    const RetainedRef<HeartPurchaseLayer> self(this);
    if (engine::CallFunc* callback = close_callback_) {
        // Cleared before the call, so a PopupClose reached from inside the call-back cannot run it
        // again. The local pointer carries the retain until the release below.
        close_callback_ = nullptr;
        callback->execute();
        callback->release();
    }
    removeFromParentAndCleanup(true);
}

void HeartPurchaseLayer::CallbackBuy(engine::Ref*) {
    UserInfo* model = UserInfo::instance();
    // Without user info the gold counts as 0, which leads to the question and sends nothing.
    const int64_t gold = model->user_info() ? model->user_info()->cash() : 0;
    if (gold < kGoldNeeded) {
        if (PopupTextYesNo* question =
                PopupTextYesNo::create(TextManager::instance()->GetText(kTextNotEnoughGold),
                                       ChildCall(this, &HeartPurchaseLayer::CloseAndOpenGoldPopup), nullptr))
            addChild(question);
        return;
    }
    bp::PmRequestGameHeartPurchase request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(model->uid());
    request.set_select_option(1);
    // The lambda keeps a copy of this reference, so the shop outlives a close by the player while
    // the reply is under way.
    const RetainedRef<HeartPurchaseLayer> self(this);
    SendZoltPacket<bp::PmResponseGameHeartPurchase>(
        request, [self](bp::PmResponseGameHeartPurchase& reply) { self->OnPurchaseResponse(reply); }, false);
}

// May run after the shop has left the screen. The model is updated either way, but the header bar,
// which is not retained, is touched only while the shop still has a parent.
void HeartPurchaseLayer::OnPurchaseResponse(bp::PmResponseGameHeartPurchase& reply) {
    UserInfo* model = UserInfo::instance();
    // Brought up to date before heart() is read. With 2 hearts in the model, the next line passes
    // 2 + 5 = 7.
    model->update_heart_state();
    if (bi::GameInfo* game = model->game_info()) model->IncreaseHeart(game->heart() + kHeartsBought);
    if (heart_bar_) heart_bar_->LoadHeartNum();
    const bi::PurchaseResult& result = reply.purchase_result();
    // A reply without a cash balance leaves the gold as it was; the hearts above are already
    // added.
    if (!result.has_cash()) return;
    if (model->user_info()) model->user_info()->set_cash(result.cash());
    // Without a header bar only the model is set.
    if (header_ && getParent()) header_->SetGoldNumber(result.cash(), true, kCountSeconds);
}

void HeartPurchaseLayer::CallbackAsk(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
}

void HeartPurchaseLayer::CloseAndOpenGoldPopup() {
    const RetainedRef<HeartPurchaseLayer> self(this);
    // Read before the close, and used after it, so that the gold shop opens once this shop is
    // gone.
    HeaderMenuLayer* header = header_;
    PopupClose(this);
    if (header) header->GoldPurchasePopupOpen(nullptr);
}
