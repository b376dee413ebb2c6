// Answers of the shop screens: the juksoon and heart purchases, paid in gold, and the gold sync
// after a confirmed payment. A purchase the
// player cannot pay for changes nothing; every reply carries the balances as they now stand.

#include <cctype>
#include <map>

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
    if (row < 0 || row >= static_cast<int64_t>(offers.size())) {
        call.result = "refused, no such offer";
    } else if (p.cash < offers[row].price) {
        call.result = "refused, not enough gold";
    } else {
        p.cash -= offers[row].price;
        p.money += offers[row].amount;
        call.state.UpdatePlayer(p);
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
        call.result = "refused, not enough gold";
    }
    call.state.UpdatePlayer(p);
    bp::PmResponseGameHeartPurchase res;
    FillBalances(p, res.mutable_purchase_result());
    call.reply = ReplyPacket(pt::RESPONSE_GAME_HEART_PURCHASE, call.uid, res);
    return true;
}

// Folds the payments confirmed since the last sync into the gold and answers it.
bool GoldSync(DevCall& call) {
    bp::PmRequestGameGoldPurchaseSync req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    call.state.FoldRecharges(call.uid);
    if (!call.state.FindPlayer(call.uid, &p)) return false;
    bp::PmResponseGameGoldPurchaseSync res;
    res.set_cash_result(p.cash);
    call.reply = ReplyPacket(pt::RESPONSE_GAME_GOLD_PURCHASE_SYNC, call.uid, res);
    return true;
}

// The form fields of a body "k=v&k=v&", percent-decoded; false when one is malformed.
bool ReadForm(const std::string& body, std::map<std::string, std::string>* fields) {
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) return false;
        std::string value;
        for (size_t i = eq + 1; i < pair.size(); ++i) {
            if (pair[i] != '%') {
                value.push_back(pair[i] == '+' ? ' ' : pair[i]);
                continue;
            }
            if (i + 2 >= pair.size() || !std::isxdigit(static_cast<unsigned char>(pair[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(pair[i + 2])))
                return false;
            value.push_back(static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        }
        (*fields)[pair.substr(0, eq)] = value;
        at = end + 1;
    }
    return true;
}

// Digits only, at most 18 of them; false otherwise.
bool ReadNumber(const std::string& text, int64_t* out) {
    if (text.empty() || text.size() > 18) return false;
    int64_t n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + (c - '0');
    }
    *out = n;
    return true;
}

}  // namespace

std::string ConfirmRecharge(DevState& state, const std::string& body) {
    std::map<std::string, std::string> form;
    int64_t uid = 0;
    if (!ReadForm(body, &form) || !ReadNumber(form["uid"], &uid)) return "fail";
    const std::string& order = form["order_id"];
    if (order.empty()) return "fail";
    if (state.HasRecharge(order)) return "success";
    // "desk-<uid>-<amount>-<n>"
    const std::string prefix = "desk-" + std::to_string(uid) + "-";
    if (order.compare(0, prefix.size(), prefix) != 0) return "fail";
    const std::string rest = order.substr(prefix.size());
    const size_t dash = rest.find('-');
    int64_t amount = 0, n = 0;
    if (dash == std::string::npos || !ReadNumber(rest.substr(0, dash), &amount) ||
        !ReadNumber(rest.substr(dash + 1), &n))
        return "fail";
    Player p;
    if (!state.FindPlayer(uid, &p)) return "fail";
    const std::vector<PriceRow> offers = state.Prices(0);
    const PriceRow* offer = nullptr;
    if (amount == 0 && !offers.empty()) offer = &offers[0];
    for (const PriceRow& row : offers)
        if (!offer && row.price == amount) offer = &row;
    if (!offer || !state.AddRecharge(order, uid, offer->amount)) return "fail";
    return "success";
}

void AddShopHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::REQUEST_GAME_JUKSOON_PURCHASE, DevAccess::kSession, &MoneyPurchase});
    rows->push_back({pt::REQUEST_GAME_HEART_PURCHASE, DevAccess::kSession, &HeartPurchase});
    rows->push_back({pt::REQUSET_GAME_GOLD_PURCHASE_SYNC, DevAccess::kSession, &GoldSync});
}

}  // namespace devserver
