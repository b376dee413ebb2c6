// The juksoon and heart shops on the dev game server in process: what the client shows after a
// purchase is what the server booked, also after a new login; a purchase the server refuses
// changes no balance on either side.

#include "LobbyEndToEnd.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/HeartPurchaseLayer.h"
#include "lobby/JuksoonPurchaseLayer.h"
#include "shell/DataManager.h"
#include "widgets/CommonButton.h"

namespace zolt::test {
namespace {

class ShopDevServerTest : public LobbyEndToEndBase {
protected:
    devserver::Player stored() {
        devserver::Player p;
        dev().WithState([&p](devserver::DevState& s) { s.FindPlayerById(kUser, &p); });
        return p;
    }
    static CommonButton* buyButton(engine::Node* shop, int tag) {
        for (CommonButton* button : findAll<CommonButton>(shop))
            if (button->getTag() == tag) return button;
        return nullptr;
    }
};

TEST_F(ShopDevServerTest, JuksoonAndHeartPurchasesAgreeWithTheServer) {
    dev().WithState([](devserver::DevState& s) {
        devserver::Player p;
        ASSERT_TRUE(s.FindPlayerById(kUser, &p));
        p.cash = 60;
        p.heart = 1;
        p.last_energy_inc_time = GameHarness::kStartTime - 100;
        s.UpdatePlayer(p);
    });
    ASSERT_TRUE(login());
    UserInfo* model = UserInfo::instance();
    // The seeded offers: 3500 juksoon for 50 gold on the second button.
    EXPECT_EQ(DataManager::instance()->GetMoneyInfo(1, 0), 3500);
    EXPECT_EQ(DataManager::instance()->GetMoneyInfo(1, 1), 50);
    const int juksoon = model->game_info()->money();
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
    step(2);
    RankingLayer* hub = screen<RankingLayer>();
    ASSERT_NE(hub, nullptr);
    HeaderMenuLayer* bar = hub->header_menu();
    ASSERT_NE(bar, nullptr);

    bar->PopupOpen(HEADER_MENU_JUKSOON);
    std::vector<JuksoonPurchaseLayer*> shops = findAll<JuksoonPurchaseLayer>(bar);
    ASSERT_EQ(shops.size(), 1u);
    buyButton(shops[0], 2)->activate();
    ASSERT_TRUE(stepUntil([&] { return findAll<JuksoonPurchaseLayer>(bar).empty(); }));
    EXPECT_EQ(model->user_info()->cash(), 10);
    EXPECT_EQ(model->game_info()->money(), juksoon + 3500);
    EXPECT_EQ(stored().cash, 10);
    EXPECT_EQ(stored().money, juksoon + 3500);

    // Hearts: one, five bought for three gold.
    ASSERT_NE(hub->heart_menu(), nullptr);
    hub->heart_menu()->HeartPurchasePopupOpen(nullptr);
    HeartPurchaseLayer* heartShop = hub->heart_menu()->purchase_popup();
    ASSERT_NE(heartShop, nullptr);
    heartShop->CallbackBuy(nullptr);
    ASSERT_TRUE(stepUntil([&] { return model->game_info()->heart() == 6; }));
    ASSERT_TRUE(stepUntil([&] { return model->user_info()->cash() == 7; }));
    EXPECT_EQ(stored().heart, 6);
    EXPECT_EQ(stored().cash, 7);
    step(10);
    EXPECT_EQ(bar->gold_number()->currentNumber(), 7u);
    heartShop->PopupClose(nullptr);

    // Refused by the server (the client checked a stale balance): the server's balances stand.
    dev().WithState([](devserver::DevState& s) {
        devserver::Player p;
        ASSERT_TRUE(s.FindPlayerById(kUser, &p));
        p.cash = 2;
        s.UpdatePlayer(p);
    });
    model->user_info()->set_cash(10);
    bar->PopupOpen(HEADER_MENU_JUKSOON);
    shops = findAll<JuksoonPurchaseLayer>(bar);
    ASSERT_EQ(shops.size(), 1u);
    buyButton(shops[0], 1)->activate();
    ASSERT_TRUE(stepUntil([&] { return findAll<JuksoonPurchaseLayer>(bar).empty(); }));
    EXPECT_EQ(model->user_info()->cash(), 2);
    EXPECT_EQ(model->game_info()->money(), juksoon + 3500);
    EXPECT_EQ(stored().money, juksoon + 3500);

    // A new login finds the same balances.
    const int gold = model->user_info()->cash();
    const int money = model->game_info()->money();
    const int hearts = model->game_info()->heart();
    ASSERT_TRUE(login());
    EXPECT_EQ(model->user_info()->cash(), gold);
    EXPECT_EQ(model->game_info()->money(), money);
    EXPECT_EQ(model->game_info()->heart(), hearts);
}

}  // namespace
}  // namespace zolt::test
