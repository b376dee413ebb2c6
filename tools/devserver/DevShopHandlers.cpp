// Answers of the shop screens: the juksoon and heart purchases, paid in gold. A purchase the
// player cannot pay for changes nothing; every reply carries the balances as they now stand.

#include "devserver/DevHandlers.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

const int32_t kHeartPrice = 3;
const int32_t kHeartsBought = 5;
const int kMoneyOffers = 1;  // the price list kind of the juksoon offers

void FillBalances(const Player& p, bi::PurchaseResult* result) {
    result->set_game_id(bi::kLomariZolt);
    result->set_cash(p.cash);
    result->set_money(p.money);
    result->set_heart(p.heart);
}

// Sells the money offer select_option - 1 of the list the connect reply sends.
bool MoneyPurchase(DevCall& call) {
    bp::PmRequestGameMoneyPurchase req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    const std::vector<PriceRow> offers = call.state.Prices(kMoneyOffers);
    const int64_t row = static_cast<int64_t>(req.select_option()) - 1;
    if (row >= 0 && row < static_cast<int64_t>(offers.size()) && p.cash >= offers[row].price) {
        p.cash -= offers[row].price;
        p.money += offers[row].amount;
        call.state.UpdatePlayer(p);
    } else {
        call.result = "refused";
    }
    bp::PmResponseGameMoneyPurchase res;
    FillBalances(p, res.mutable_purchase_result());
    call.reply = ReplyPacket(pt::RESPONSE_GAME_JUKSOON_PURCHASE, call.uid, res);
    return true;
}

// Five hearts for three gold, added to the hearts refilled by time.
bool HeartPurchase(DevCall& call) {
    bp::PmRequestGameHeartPurchase req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    RefillHearts(&p, call.now);
    if (p.cash >= kHeartPrice) {
        p.cash -= kHeartPrice;
        p.heart += kHeartsBought;
    } else {
        call.result = "refused";
    }
    call.state.UpdatePlayer(p);
    bp::PmResponseGameHeartPurchase res;
    FillBalances(p, res.mutable_purchase_result());
    call.reply = ReplyPacket(pt::RESPONSE_GAME_HEART_PURCHASE, call.uid, res);
    return true;
}

}  // namespace

void AddShopHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::REQUEST_GAME_JUKSOON_PURCHASE, DevAccess::kSession, &MoneyPurchase});
    rows->push_back({pt::REQUEST_GAME_HEART_PURCHASE, DevAccess::kSession, &HeartPurchase});
}

}  // namespace devserver
