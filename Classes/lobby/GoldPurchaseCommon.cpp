/*
 * Offers the gold shop that fits the payment channel and carries a purchase through to the new
 * balance. StartRecharge() opens the pay gate, whose result supplies an order id;
 * CheckRechargeSync() then posts that id every 4.5 seconds while an overlay covers the header bar.
 * An accepted answer stops the polling and requests the balance, which OnSyncResponse() writes to
 * the model and the bar before closing the shop. The shop has to be a child of a HeaderMenuLayer
 * for the closing and the count to work. The subclasses differ in layout and in what
 * PurchaseRequest() starts.
 */
#include "lobby/GoldPurchaseCommon.h"

#include <cstring>
#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "foundation/CharBufferStream.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/LobbyPlace.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/DataManager.h"
#include "shell/Endpoints.h"
#include "shell/FormEncoding.h"
#include "shell/Logger.h"
#include "shell/Migration.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/SwitchLayer.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kBottomCentre(0.5f, 0);
const engine::Point kBottomRight(1, 0);
const float kPollSeconds = 4.5f;
const int kOverlayZ = 1;
const float kCountSeconds = 0.3f;
const char kSuccess[] = "success";
const int kTextBlocked = 92;
const char* const kCloseImage = "common/btn_close.png";
const char* const kBuyImage = "header_menu/btn_buy.png";

// Flexible (and blocked) shop.
const unsigned kFlexWidth = 560;
const unsigned kFlexHeight = 810;
const char* const kFlexInner = "header_menu/gold_shop_inner.png";
const engine::Point kFlexBoxAt(320, 10);
const engine::Point kFlexInnerAt(270, 10);
const char* const kFlexBuyImage = "header_menu/btn_buy_gold_big.png";
const float kFlexBuyY = 515;
const engine::Point kFlexCloseAt(520, 740);

// Fixed shop.
const unsigned kFixedWidth = 610;
const unsigned kFixedHeight = 645;
const char* const kFixedInner = "header_menu/gold_shop_inner2.png";
const engine::Point kFixedBoxAt(320, 480);
const engine::Point kFixedInnerAt(5, 15);
const float kAmountX = 250;
const float kAmountTop = 465;
const float kPriceX = 442;
const float kPriceTop = 483;
const float kFixedRowStep = 100;
const engine::Point kFixedBuyMenuAt(465, 50);
const int kRows = 5;

// Clamps before the conversion, because a negative value cast straight to unsigned would show as a
// huge number: -1 would become 4294967295.
unsigned Shown(int32_t value) {
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

// Returns the menu even when the button is null, so a missing button gives an empty menu; null
// comes back only when the menu itself cannot be created.
engine::Menu* MenuWith(CommonButton* button, const engine::Point& at) {
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return nullptr;
    menu->setPosition(at);
    if (button) menu->addChild(button);
    return menu;
}

}  // namespace

GoldPurchaseCommon* GoldPurchaseCommon::CreateGoldPurchaseLayer() {
    return CreateForChannel(Migration::GetPGChannel());
}

// Channel 1 gets the free-amount shop, 2 and 4 to 8 the five-row shop. Everything else, 3
// included, falls to the blocked shop, so a new channel sells nothing until it is listed here.
GoldPurchaseCommon* GoldPurchaseCommon::CreateForChannel(int channel) {
    switch (channel) {
        case 1:
            return engine::createDefault<GoldPurchaseFlexibleMoneyLayer>();
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            return engine::createDefault<GoldPurchaseFixedMoneyLayer>();
        default:
            return engine::createDefault<GoldPurchaseBlocked>();
    }
}

GoldPurchaseCommon::~GoldPurchaseCommon() {
    if (overlay_) overlay_->release();
}

void GoldPurchaseCommon::PopupClose(engine::Ref*) {
    // Closing goes through the bar, which is handed this shop. Under any other parent, or none,
    // the call does nothing.
    if (auto* bar = dynamic_cast<HeaderMenuLayer*>(getParent())) bar->PopupClose(this);
}

void GoldPurchaseCommon::StartRecharge(int amount) {
    SoundSystem::PlaySoundEffectCoin();
    // The call-back is registered before the pay gate opens, so a result cannot arrive with no
    // receiver set.
    Platform::PaygateSetCallback(this, &GoldPurchaseCommon::RechargeCallback_Platform);
    Platform::PaygateRecharge(UserInfo::instance()->uid(), amount);
}

void GoldPurchaseCommon::RechargeCallback_Platform(Platform::PaygateRechargeResult* result) {
    // A shop already closed has no header bar to cover: the gold comes with the next login.
    if (!result || !getParent()) return;
    order_id_ = result->order_id;
    StartSyncPolling();
}

// Starts a fresh run: the answer count returns to zero and an overlay left from an earlier run is
// taken down first, so two never lie on the bar. Without a parent no polling starts.
void GoldPurchaseCommon::StartSyncPolling() {
    answer_count_ = 0;
    if (overlay_) {
        overlay_->LoadingOff();
        overlay_->removeFromParentAndCleanup(true);
        overlay_->release();
        overlay_ = nullptr;
    }
    engine::Node* bar = getParent();
    if (!bar) return;
    overlay_ = SwitchLayer::create();
    if (overlay_) {
        // A reference of its own besides the bar's, so overlay_ stays valid until
        // StopSyncPolling(), a new run or the destructor releases it.
        overlay_->retain();
        overlay_->LoadingOn();
        bar->addChild(overlay_, kOverlayZ);
    }
    // Polling runs even if the overlay could not be created; the overlay only covers the wait.
    polling_ = true;
    schedule(static_cast<engine::ScheduleSelector>(&GoldPurchaseCommon::CheckRechargeSync), kPollSeconds);
}

std::string GoldPurchaseCommon::MakeSyncBody(int64_t uid, const std::string& order_id) {
    const std::string uid_text = std::to_string(uid);
    const std::string order = PercentEncode(order_id);
    // Counts "uid=" (4), the uid, "&" (1), "order_id=" (9), the encoded order and a last "&" (1).
    // Uid 42 with order A1 gives 4+2+1+9+2+1 = 19, the length of "uid=42&order_id=A1&", and a
    // buffer of 20. The plain uid's size serves because decimal digits are unchanged by percent
    // encoding; the order's size must be taken after encoding.
    const size_t length = 4 + uid_text.size() + 1 + 9 + order.size() + 1;
    // Room for the whole body and the stream's terminator: never cut.
    std::vector<char> buffer(length + 1, '\0');
    CCharBufferStream stream(buffer.data(), static_cast<unsigned>(buffer.size()), true);
    stream << "uid=" << PercentEncode(uid_text).c_str() << "&"
           << "order_id=" << order.c_str() << "&";
    return std::string(buffer.data(), stream.GetLength());
}

void GoldPurchaseCommon::CheckRechargeSync(float) {
    // The body is built anew for each poll from order_id_, which therefore has to stay set until
    // polling stops.
    const std::string body = MakeSyncBody(UserInfo::instance()->uid(), order_id_);
    auto* request = new engine::HttpRequest();
    request->setUrl(GetPGSyncURL().c_str());
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setRequestData(body.data(), body.size());
    request->setResponseCallback(
        this, static_cast<engine::HttpResponseSelector>(&GoldPurchaseCommon::CheckRechargeHttpCallback));
    engine::HttpClient::getInstance()->send(request);
    // Gives up the reference that came from new, once the client has been handed the request.
    request->release();
}

void GoldPurchaseCommon::CheckRechargeHttpCallback(engine::HttpClient*, engine::HttpResponse* response) {
    // Answers of polls sent before polling stopped change nothing.
    if (!polling_) return;
    // Counts every answer that arrives while polling, failed ones included. The first is examined
    // below; a second ends the run before its content is read, so an accepted order must be
    // confirmed by the first answer.
    ++answer_count_;
    if (answer_count_ > 1) {
        LeaveLog("CheckRechargeHttpCallback FAIL ", answer_count_);
        StopSyncPolling();
        return;
    }
    // A failed transfer, a status outside 200 to 299 or a different body returns without stopping,
    // so the schedule goes on to the next poll.
    if (!response || !response->isSucceed()) return;
    const long code = response->getResponseCode();
    if (code < 200 || code >= 300) return;
    const std::vector<char>* data = response->getResponseData();
    // The array's size includes the terminator, so one is taken off to leave 7. Size and bytes
    // must both match: "success" followed by a newline has 8 bytes and is not accepted.
    const size_t length = sizeof(kSuccess) - 1;
    if (!data || data->size() != length || std::memcmp(data->data(), kSuccess, length) != 0) return;
    // Stopping first clears polling_, so answers still on their way are ignored and the balance is
    // requested once for this run.
    StopSyncPolling();
    RechargeRequestSync();
}

void GoldPurchaseCommon::StopSyncPolling() {
    // This flag turns away answers to requests already sent, while unschedule() only prevents new
    // ones; both are needed.
    polling_ = false;
    unschedule(static_cast<engine::ScheduleSelector>(&GoldPurchaseCommon::CheckRechargeSync));
    if (overlay_) {
        overlay_->LoadingOff();
        overlay_->removeFromParentAndCleanup(true);
        overlay_->release();
        overlay_ = nullptr;
    }
    order_id_.clear();
}

void GoldPurchaseCommon::RechargeRequestSync() {
    bp::PmRequestGameGoldPurchaseSync request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(UserInfo::instance()->uid());
    // The reply lambda carries this reference, so the shop outlives its own closing until the
    // answer has been handled.
    const RetainedRef<GoldPurchaseCommon> self(this);
    SendZoltPacket<bp::PmResponseGameGoldPurchaseSync>(
        request, [self](bp::PmResponseGameGoldPurchaseSync& reply) { self->OnSyncResponse(reply); }, false);
}

void GoldPurchaseCommon::OnSyncResponse(bp::PmResponseGameGoldPurchaseSync& reply) {
    // Without a balance in the reply the model and the bar stay unchanged and the shop stays open.
    if (!reply.has_cash_result()) return;
    UserInfo* model = UserInfo::instance();
    // The model is updated before the parent is looked up, so the new balance is kept even when
    // the shop has already left the bar.
    if (model->user_info()) model->user_info()->set_cash(reply.cash_result());
    auto* bar = dynamic_cast<HeaderMenuLayer*>(getParent());
    if (!bar) return;
    bar->SetGoldNumber(reply.cash_result(), true, kCountSeconds);
    bar->PopupClose(this);
}

void GoldPurchaseCommon::LeaveLog(const char* text, int number) {
    char line[256] = {};
    CCharBufferStream stream(line, sizeof(line), true);
    stream << "[Purchase] " << text;
    // Numbers of zero or below are left out; the failure log for the second answer ends in ":2".
    if (number > 0) stream << ":" << number;
    Logger::instance()->AppendLog(std::string(line, stream.GetLength()), LOG_INFO);
}

// ---- Flexible shop.

bool GoldPurchaseFlexibleMoneyLayer::init() {
    SetPopUpSize(kFlexWidth, kFlexHeight, true);
    engine::Sprite* inner = engine::Sprite::create(kFlexInner);
    // The sprite may be null when its image cannot be loaded, which is why its placing further
    // down is guarded separately.
    if (!initWithInnerLayer(inner)) return false;
    box_->setAnchorPoint(kBottomCentre);
    box_->setPosition(kFlexBoxAt);
    if (inner) {
        inner->setAnchorPoint(kBottomCentre);
        inner->setPosition(kFlexInnerAt);
    }
    return true;
}

engine::Node* GoldPurchaseFlexibleMoneyLayer::CreatePurchaseBtn() {
    const LobbyLook look{kFlexBuyImage, kBottomCentre,
                         engine::Point(static_cast<float>(width_) / 2, kFlexBuyY)};
    // With the menu at the origin, the button's own position counts from the corner of the menu's
    // parent; half of width_ with a bottom-centre anchor centres it across the popup.
    return MenuWith(MakeLobbyPressButton(
                        look, this, static_cast<engine::MenuSelector>(&GoldPurchaseCommon::RechargeClick)),
                    kOrigin);
}

engine::Node* GoldPurchaseFlexibleMoneyLayer::CreateCloseBtn() {
    const LobbyLook look{kCloseImage, kOrigin, kFlexCloseAt};
    return MenuWith(MakeLobbyPressButton(
                        look, this, static_cast<engine::MenuSelector>(&GoldPurchaseCommon::GoldCloseClick)),
                    kOrigin);
}

void GoldPurchaseFlexibleMoneyLayer::PurchaseRequest(engine::Ref*) {
    // This shop has no price rows to choose from, so it passes 0 where the fixed shop passes the
    // price of the chosen row.
    StartRecharge(0);
}

// ---- Fixed shop.

bool GoldPurchaseFixedMoneyLayer::init() {
    SetPopUpSize(kFixedWidth, kFixedHeight, true);
    engine::Sprite* inner = engine::Sprite::create(kFixedInner);
    if (!initWithInnerLayer(inner)) return false;
    box_->setAnchorPoint(engine::Point(0.5f, 0.5f));
    box_->setPosition(kFixedBoxAt);
    if (inner) {
        inner->setAnchorPoint(kOrigin);
        inner->setPosition(kFixedInnerAt);
    }
    DataManager* data = DataManager::instance();
    // Rows run from the top down in steps of 100: amounts stand at y 465 for row 0 and 65 for row
    // 4, prices at 483 and 83. Column 0 of the gold table is shown as the amount and column 1 as
    // the price. The right-hand anchor keeps numbers of different lengths aligned at their last
    // digit.
    for (int i = 0; i < kRows; ++i) {
        const float step = kFixedRowStep * static_cast<float>(i);
        const auto row = static_cast<int8_t>(i);
        if (NumberNode* amount =
                NumberNode::create(NUMBER_TYPE_27, Shown(data->GetGoldInfo(row, 0)), false)) {
            amount->setAnchorPoint(kBottomRight);
            amount->setPosition(engine::Point(kAmountX, kAmountTop - step));
            box_->addChild(amount);
        }
        if (NumberNode* price = NumberNode::create(NUMBER_TYPE_28, Shown(data->GetGoldInfo(row, 1)), false)) {
            price->setAnchorPoint(kBottomRight);
            price->setPosition(engine::Point(kPriceX, kPriceTop - step));
            box_->addChild(price);
        }
    }
    return true;
}

engine::Node* GoldPurchaseFixedMoneyLayer::CreatePurchaseBtn() {
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return nullptr;
    menu->setPosition(kFixedBuyMenuAt);
    const auto buy = static_cast<engine::MenuSelector>(&GoldPurchaseCommon::RechargeClick);
    // Buttons are laid from the bottom up, against the order of the number rows, so the tag is
    // counted backwards as kRows - i. The lowest button (i = 0, y 50 with the menu's offset) gets
    // 5 and the highest (i = 4, y 450) gets 1, beside row 0.
    for (int i = 0; i < kRows; ++i) {
        const LobbyLook look{kBuyImage, kOrigin, engine::Point(0, kFixedRowStep * static_cast<float>(i)), 0,
                             kRows - i};
        if (CommonButton* button = MakeLobbyPressButton(look, this, buy)) menu->addChild(button);
    }
    return menu;
}

void GoldPurchaseFixedMoneyLayer::PurchaseRequest(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Tags start at 1, so the tag less one is the table row: tag 1 reads row 0 and tag 5 row 4. A
    // sender that is no node, or a tag outside 1 to 5, starts no payment.
    if (!item || item->getTag() < 1 || item->getTag() > kRows) return;
    const auto row = static_cast<int8_t>(item->getTag() - 1);
    // Column 1 is the same value init() shows as the price of this row, so changing the column in
    // one place means changing it in the other.
    StartRecharge(DataManager::instance()->GetGoldInfo(row, 1));
}

// ---- Blocked shop.

void GoldPurchaseBlocked::PurchaseRequest(engine::Ref*) {
    // No pay gate is opened on this path; a press only puts the message popup on top of the shop.
    if (PopupTextOk* popup = PopupTextOk::create(TextManager::instance()->GetText(kTextBlocked), nullptr))
        addChild(popup);
}
