/*
 * Draws the offers of the juksoon shop and handles a buy from the tap to the reply. The rows show
 * numbers from DataManager, while the gold check uses the fixed table here. PurchaseRequest takes
 * the offer from the sender's tag; OnPurchaseResponse writes the balances to the model, then to
 * the header bar, and has the bar close the shop. The bar is found as the shop's direct parent, so
 * the shop must be added to it and not to a node in between.
 */
#include "lobby/JuksoonPurchaseLayer.h"

#include "engine/render/Sprite.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/LobbyPlace.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/DataManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextYesNo.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kBottomRight(1, 0);
const int kShopTag = 2;
const char* const kTitle = "header_menu/juksoon_title.png";
const float kTitleY = 568;
const char* const kGoldIcon = "header_menu/gold.png";
const char* const kListPicture = "header_menu/list_juksoon.png";
const engine::Point kListAt(60, 60);
const float kAmountX = 270;
const float kPriceX = 400;
const float kNumberTop = 477;
const float kIconX = 298;
const float kIconTop = 471;
// Rows go downwards from the top values: the third row's numbers sit at 477 - 2 * 96 = 285.
const float kRowStep = 96;
const int kRows = 5;
// Indexed by button tag - 1, so tag 3 needs 100 gold.
const int kGoldNeeded[kRows] = {10, 50, 100, 200, 500};
const int kTextNotEnoughGold = 14;
const float kCountSeconds = 0.3f;

// A plain cast would turn -1 into 4294967295; negative values show as 0.
unsigned Shown(int32_t value) {
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

}  // namespace

JuksoonPurchaseLayer* JuksoonPurchaseLayer::create() {
    return engine::createDefault<JuksoonPurchaseLayer>();
}

bool JuksoonPurchaseLayer::init() {
    if (!HeaderCommonPopUp::init()) return false;
    setTag(kShopTag);
    if (engine::Sprite* title = engine::Sprite::create(kTitle)) {
        title->setAnchorPoint(kOrigin);
        // Centres the title, whose anchor is its left edge: 400 wide on a frame of 600, it starts
        // at x 100.
        const float x = (static_cast<float>(width_) - title->getContentSize().width) / 2;
        title->setPosition(engine::Point(x, kTitleY));
        box_->addChild(title);
    }
    DataManager* data = DataManager::instance();
    for (int i = 0; i < kRows; ++i) {
        const float step = kRowStep * static_cast<float>(i);
        const auto row = static_cast<int8_t>(i);
        if (NumberNode* amount =
                NumberNode::create(NUMBER_TYPE_24, Shown(data->GetMoneyInfo(row, 0)), false)) {
            // With the anchor at the right, longer numbers grow to the left and the column's right
            // edges stay in line at x 270.
            amount->setAnchorPoint(kBottomRight);
            amount->setPosition(engine::Point(kAmountX, kNumberTop - step));
            box_->addChild(amount);
        }
        if (NumberNode* price =
                NumberNode::create(NUMBER_TYPE_24, Shown(data->GetMoneyInfo(row, 1)), false)) {
            price->setAnchorPoint(kBottomRight);
            price->setPosition(engine::Point(kPriceX, kNumberTop - step));
            box_->addChild(price);
        }
        AddLobbySprite(box_, LobbyLook{kGoldIcon, kOrigin, engine::Point(kIconX, kIconTop - step)});
    }
    AddLobbySprite(box_, LobbyLook{kListPicture, kOrigin, kListAt});
    return true;
}

// The 0 also means that there is no such offer, and PurchaseRequest drops the tap on it.
int JuksoonPurchaseLayer::GoldNeeded(int tag) {
    return tag >= 1 && tag <= kRows ? kGoldNeeded[tag - 1] : 0;
}

void JuksoonPurchaseLayer::PurchaseRequest(engine::Ref* sender) {
    SoundSystem::PlaySoundEffectCoin();
    // Null for a null sender or one that is not a node; without a tag there is no offer to buy.
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int option = item->getTag();
    if (GoldNeeded(option) == 0) return;
    UserInfo* model = UserInfo::instance();
    const int64_t gold = model->user_info() ? model->user_info()->cash() : 0;
    // Exactly enough passes: 50 gold will do for tag 2. Missing user info counts as 0 gold and
    // brings up the question.
    if (gold < GoldNeeded(option)) {
        if (PopupTextYesNo* question = PopupTextYesNo::create(
                TextManager::instance()->GetText(kTextNotEnoughGold),
                ChildCall(this, &JuksoonPurchaseLayer::CloseAndOpenGoldPopup), nullptr))
            addChild(question);
        return;
    }
    bp::PmRequestGameMoneyPurchase request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(model->uid());
    request.set_select_option(option);
    // Copied into the lambda, this keeps the shop alive until the reply is handled, even if it has
    // been closed by then.
    const RetainedRef<JuksoonPurchaseLayer> self(this);
    SendZoltPacket<bp::PmResponseGameMoneyPurchase>(
        request, [self](bp::PmResponseGameMoneyPurchase& reply) { self->OnPurchaseResponse(reply); }, false);
}

void JuksoonPurchaseLayer::OnPurchaseResponse(bp::PmResponseGameMoneyPurchase& reply) {
    const bi::PurchaseResult& result = reply.purchase_result();
    UserInfo* model = UserInfo::instance();
    // Each balance is taken only if the reply carries it; the other keeps its value.
    if (result.has_cash() && model->user_info()) model->user_info()->set_cash(result.cash());
    if (result.has_money() && model->game_info()) model->game_info()->set_money(result.money());
    // Null once the shop has been closed. The model already has the new balances then, and there
    // is no bar to update or shop to close.
    auto* bar = dynamic_cast<HeaderMenuLayer*>(getParent());
    if (!bar) return;
    if (result.has_cash()) bar->SetGoldNumber(result.cash(), true, kCountSeconds);
    if (result.has_money()) bar->SetJuksoonNumber(result.money(), true, kCountSeconds);
    bar->PopupClose(this);
}

void JuksoonPurchaseLayer::CloseAndOpenGoldPopup() {
    // The question that calls this is a child of the shop: both stay alive until it returns.
    const RetainedRef<JuksoonPurchaseLayer> self(this);
    // Looked up before PopupClose, since a removed shop has no parent left to ask.
    auto* bar = dynamic_cast<HeaderMenuLayer*>(getParent());
    PopupClose(this);
    if (bar) bar->GoldPurchasePopupOpen(nullptr);
}
