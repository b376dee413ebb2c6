#pragma once
// The gold shop of the header bar, in one of three kinds chosen by the build's payment channel:
// the flexible shop (the channel's own screen picks the amount), the fixed shop (five offers) and
// the blocked shop (text 92, nothing bought). A payment result starts polling the payment
// server's confirmation every 4.5 s under an overlay on the header bar: the first answer
// "success" asks the game server for the new gold and closes the shop; a second answer of any
// kind ends polling as a failure. A result arriving after the shop closed polls nothing: the gold
// comes with the next login.

#include <cstdint>
#include <string>

#include "lobby/HeaderCommonPopUp.h"
#include "shell/Platform.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine
namespace bp {
class PmResponseGameGoldPurchaseSync;
}
class SwitchLayer;

class GoldPurchaseCommon : public HeaderCommonPopUp {
public:
    // The gold shop of the build's payment channel; null when it cannot be built.
    static GoldPurchaseCommon* CreateGoldPurchaseLayer();
    // The shop of a channel: 1 flexible; 2, 4 to 8 fixed; any other blocked.
    static GoldPurchaseCommon* CreateForChannel(int channel);
    ~GoldPurchaseCommon() override;

    void PopupClose(engine::Ref* sender) override;

    void RechargeCallback_Platform(Platform::PaygateRechargeResult* result);
    void StartSyncPolling();
    void CheckRechargeSync(float dt);
    void CheckRechargeHttpCallback(engine::HttpClient* client, engine::HttpResponse* response);
    void StopSyncPolling();
    void RechargeRequestSync();
    void OnSyncResponse(bp::PmResponseGameGoldPurchaseSync& reply);
    // "[Purchase] " and the text, then ":" and the number when it is above 0, at LOG_INFO.
    static void LeaveLog(const char* text, int number);
    // The poll's form body: "uid=<uid>&order_id=<order id, percent-encoded>&".
    static std::string MakeSyncBody(int64_t uid, const std::string& order_id);

    SwitchLayer* overlay() const { return overlay_; }
    int answer_count() const { return answer_count_; }
    const std::string& order_id() const { return order_id_; }
    bool polling() const { return polling_; }

    // Menu targets of the shops' buttons: the (virtual) PurchaseRequest and PopupClose.
    void RechargeClick(engine::Ref* sender) { PurchaseRequest(sender); }
    void GoldCloseClick(engine::Ref* sender) { PopupClose(sender); }

protected:
    // Registers this shop for the recharge result and starts the channel's payment.
    void StartRecharge(int amount);

private:
    SwitchLayer* overlay_ = nullptr;  // retained; a child of the header bar while polling
    int answer_count_ = 0;
    std::string order_id_;
    bool polling_ = false;
};

class GoldPurchaseFlexibleMoneyLayer : public GoldPurchaseCommon {
public:
    bool init() override;
    engine::Node* CreateListItemBackground() override { return nullptr; }
    engine::Node* CreatePurchaseBtn() override;
    engine::Node* CreateCloseBtn() override;
    // Amount 0: the channel's screen picks it.
    void PurchaseRequest(engine::Ref* sender) override;
};

class GoldPurchaseFixedMoneyLayer : public GoldPurchaseCommon {
public:
    bool init() override;
    engine::Node* CreateListItemBackground() override { return nullptr; }
    engine::Node* CreatePurchaseBtn() override;
    // Tag t charges the price of offer t - 1.
    void PurchaseRequest(engine::Ref* sender) override;
};

class GoldPurchaseBlocked : public GoldPurchaseFlexibleMoneyLayer {
public:
    // Text 92; nothing is bought.
    void PurchaseRequest(engine::Ref* sender) override;
};
