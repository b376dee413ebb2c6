#pragma once
// Gold bought in the fixed shop on the dev game server in process: the payment's order id
// confirmed by the server's payment endpoint, the gold synced and counted, the shop closed; a
// repeated confirmation credits nothing and a new login finds the same gold. The platform's
// answers are set through the fixture, so the same flow runs on the recording backend and on the
// Java stand-in.

#include <cstdlib>

#include "LobbyEndToEnd.h"
#include "devserver/DevHandlers.h"
#include "lobby/GoldPurchaseCommon.h"
#include "shell/DataManager.h"
#include "shell/Endpoints.h"
#include "shell/Platform.h"
#include "widgets/CommonButton.h"

namespace zolt::test {

class GoldEndToEndBase : public LobbyEndToEndBase {
protected:
    void SetUp() override {
        LobbyEndToEndBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("ZOLT_SERVER_PAYMENT", dev().httpBase().c_str(), 1);
        setenv("ZOLT_SERVER_CA_FILE", dev().caFile().c_str(), 1);
        endpoints::Reload();
        Platform::StartResultDelivery();  // as the launch does
    }
    void TearDown() override {
        LobbyEndToEndBase::TearDown();
        unsetenv("ZOLT_SERVER_PAYMENT");
        unsetenv("ZOLT_SERVER_CA_FILE");
        endpoints::Reload();
    }
    // Server threads answer: frames follow real time.
    void betweenFrames() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }
    virtual void setPlatformAnswer(const std::string& key, const char* value) {
        platform().setAnswer(key, value);
    }
    void RunGoldFlow();
};

inline void GoldEndToEndBase::RunGoldFlow() {
    setPlatformAnswer("purchase.orderId", "auto");
    setPlatformAnswer("purchase.ok", "true");
    ASSERT_TRUE(login());
    UserInfo* model = UserInfo::instance();
    const int64_t me = model->uid();
    EXPECT_EQ(model->user_info()->cash(), 0);  // seeded players have none
    // The third offer: 58 gold for 5000.
    ASSERT_EQ(DataManager::instance()->GetGoldInfo(2, 0), 58);
    ASSERT_EQ(DataManager::instance()->GetGoldInfo(2, 1), 5000);

    SceneManager::instance()->ChangeScene(SCENE_RANKING);
    step(2);
    RankingLayer* hub = screen<RankingLayer>();
    ASSERT_NE(hub, nullptr);
    HeaderMenuLayer* bar = hub->header_menu();
    bar->GoldPurchasePopupOpen(nullptr);
    std::vector<GoldPurchaseCommon*> shops = findAll<GoldPurchaseCommon>(bar);
    ASSERT_EQ(shops.size(), 1u);
    CommonButton* third = nullptr;
    for (CommonButton* button : findAll<CommonButton>(shops[0]))
        if (button->getTag() == 3) third = button;
    ASSERT_NE(third, nullptr);
    clearPlatformCalls();
    third->activate();
    EXPECT_EQ(platformCalls(), std::vector<std::string>{"paygateRecharge(" + std::to_string(me) + "|5000)"});
    GoldPurchaseCommon* shop = shops[0];
    ASSERT_TRUE(stepUntil([&] { return shop->polling(); }));
    const std::string order = shop->order_id();
    EXPECT_EQ(order.rfind("desk-" + std::to_string(me) + "-5000-", 0), 0u) << order;
    ASSERT_TRUE(stepUntil([&] { return findAll<GoldPurchaseCommon>(bar).empty(); }))
        << shop->answer_count() << " " << shop->polling() << " " << ::testing::PrintToString(devRecords());
    EXPECT_EQ(model->user_info()->cash(), 58);
    EXPECT_EQ(devPlayer(me).cash, 58);
    step(30);
    EXPECT_EQ(bar->gold_number()->currentNumber(), 58u);

    // The same order confirmed again books nothing; a new login finds the same gold.
    std::string again;
    dev().WithState([&](devserver::DevState& s) {
        again = devserver::ConfirmRecharge(s, "uid=" + std::to_string(me) + "&order_id=" + order + "&");
    });
    EXPECT_EQ(again, "success");
    ASSERT_TRUE(login());
    EXPECT_EQ(model->user_info()->cash(), 58);
    EXPECT_EQ(devPlayer(me).cash, 58);
}

}  // namespace zolt::test
