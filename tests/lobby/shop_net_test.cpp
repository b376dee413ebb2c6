// The juksoon and heart shops against the fake game server: the gold checks before anything is
// sent, the balances taken only from the fields a reply carries, the question's way to the gold
// shop and the heart shop's close.

#include <memory>
#include <vector>

#include "LobbyHarness.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/nodes/Menu.h"
#include "lobby/GoldPurchaseCommon.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/HeartPurchaseLayer.h"
#include "lobby/JuksoonPurchaseLayer.h"
#include "protocol_zolt/packet.pb.h"
#include "support/game/NetHarness.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

// Buys juksoon and hearts through the real shop layers and compares the requests on the fake
// server with the balances in UserInfo and the numbers on the header bar. A click on a buy button
// either opens the yes/no question, when the gold is too low, or sends a request whose reply then
// updates the model. ShopTest puts a plain view and a header bar into the running scene;
// HeartShopTest adds the heart bar that opens the heart shop. Replies have to be registered on the
// server before the click, and frames have to be stepped before a result is read.
constexpr int64_t kMe = 1000;

// A negative argument leaves its field out of the reply, while 0 is sent as a real balance:
// MoneyReply(-1, 3600) carries juksoon only, MoneyReply(0, 100) also says that the gold is 0.
bp::PmResponseGameMoneyPurchase MoneyReply(int cash, int money) {
    bp::PmResponseGameMoneyPurchase r;
    bi::PurchaseResult* result = r.mutable_purchase_result();
    if (cash >= 0) result->set_cash(cash);
    if (money >= 0) result->set_money(money);
    return r;
}

// Leaves a field out for a negative argument, as MoneyReply does; HeartReply(-1, -1) is a reply
// with an empty purchase result.
bp::PmResponseGameHeartPurchase HeartReply(int cash, int heart) {
    bp::PmResponseGameHeartPurchase r;
    bi::PurchaseResult* result = r.mutable_purchase_result();
    if (cash >= 0) result->set_cash(cash);
    if (heart >= 0) result->set_heart(heart);
    return r;
}

class ShopTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SetPlayer(kMe, 10, 100, 1, kStartTime);
        engine::Scene* scene = director()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        // The scene owns both nodes once they are added. The members are plain pointers and are
        // valid only as long as the scene keeps its children.
        view_ = engine::Node::create();
        scene->addChild(view_);
        bar_ = HeaderMenuLayer::create();
        ASSERT_NE(bar_, nullptr);
        // The bar hides this view while a shop is open and shows it again afterwards, which the
        // juksoon test checks through isVisible.
        bar_->SetParentView(view_);
        scene->addChild(bar_);
        step();
    }
    void TearDown() override {
        ClearPlayerModel();
        NetHarness::TearDown();
        TextManager::instance()->Init();
    }
    void setGold(int gold) { UserInfo::instance()->user_info()->set_cash(gold); }
    // Returns null unless the bar holds exactly one juksoon shop, so a shop left open by an
    // earlier step fails the caller's check. Tests that open several in a row have to see each one
    // closed first.
    JuksoonPurchaseLayer* openJuksoon() {
        bar_->PopupOpen(HEADER_MENU_JUKSOON);
        std::vector<JuksoonPurchaseLayer*> shops = findAll<JuksoonPurchaseLayer>(bar_);
        return shops.size() == 1 ? shops[0] : nullptr;
    }
    // The buy button of the tag in the shop's box.
    static CommonButton* buyButton(engine::Node* shop, int tag) {
        for (CommonButton* button : findAll<CommonButton>(shop))
            if (button->getTag() == tag) return button;
        return nullptr;
    }
    // Counts over the whole log of the server, which is not emptied within a test; a loop has to
    // compare with a count taken before its own click.
    size_t sent(uint16_t command) {
        size_t n = 0;
        for (const gameserver::RecordedRequest& r : server.requests())
            if (r.header.command == command) ++n;
        return n;
    }
    template <class Msg>
    bool lastSent(uint16_t command, Msg* out) {
        std::vector<gameserver::RecordedRequest> all = server.requests();
        // Walks from the newest request back. The newest one with this command decides: if its
        // body does not parse the result is false, and older ones are not tried.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->header.command == command) return it->ParseBody(*out);
        return false;
    }

    engine::Node* view_ = nullptr;
    HeaderMenuLayer* bar_ = nullptr;
};

TEST_F(ShopTest, JuksoonShopChecksTheFixedGoldOfTheButtonBeforeSending) {
    JuksoonPurchaseLayer* shop = openJuksoon();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTag(), 2);
    EXPECT_FALSE(view_->isVisible());
    // Five buttons, tag 1 at the top.
    ASSERT_NE(buyButton(shop, 1), nullptr);
    ASSERT_NE(buyButton(shop, 5), nullptr);
    EXPECT_GT(buyButton(shop, 1)->getPosition().y, buyButton(shop, 5)->getPosition().y);
    bar_->PopupClose(shop);

    // The pairs sit just below and exactly at a price: on tag 2, 49 gold brings the question and
    // 50 is enough to send, and tag 5 turns the same way between 499 and 500. Tag 1 is tried only
    // below its price, with 9.
    struct Case {
        int gold;
        int tag;
        bool asks;
    } cases[] = {{49, 2, true}, {50, 2, false}, {9, 1, true}, {499, 5, true}, {500, 5, false}};
    server.On(pt::REQUEST_GAME_JUKSOON_PURCHASE, ServerReply::Message(MoneyReply(0, 100)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " gold, tag " << c.tag);
        setGold(c.gold);
        const size_t before = sent(pt::REQUEST_GAME_JUKSOON_PURCHASE);
        shop = openJuksoon();
        ASSERT_NE(shop, nullptr);
        buyButton(shop, c.tag)->activate();
        if (c.asks) {
            EXPECT_EQ(findAll<PopupTextYesNo>(shop).size(), 1u);
            // Gives a wrongly sent request some frames to go out before the count is compared.
            step(5);
            EXPECT_EQ(sent(pt::REQUEST_GAME_JUKSOON_PURCHASE), before);
            bar_->PopupClose(shop);
            continue;
        }
        EXPECT_TRUE(findAll<PopupTextYesNo>(shop).empty());
        // A reply closes the shop by itself, so only the case with the question above has to call
        // PopupClose.
        ASSERT_TRUE(stepUntil([&] { return findAll<JuksoonPurchaseLayer>(bar_).empty(); }));
        bp::PmRequestGameMoneyPurchase request;
        ASSERT_TRUE(lastSent(pt::REQUEST_GAME_JUKSOON_PURCHASE, &request));
        EXPECT_EQ(request.uid(), kMe);
        EXPECT_EQ(request.select_option(), c.tag);
        EXPECT_TRUE(view_->isVisible());
    }
}

TEST_F(ShopTest, JuksoonReplySetsOnlyTheBalancesItCarries) {
    // The first two numbers go into the reply, with -1 for a missing field, and the last two are
    // the model afterwards, starting from 60 gold and 100 juksoon. So {-1, 3600} keeps the 60 gold
    // and sets juksoon to 3600. The row {80, 50} shows that the reply's balances replace the local
    // ones even when gold rises and juksoon falls; the client subtracts no price itself.
    struct Case {
        int cash;
        int money;
        int gold_after;
        int juksoon_after;
    } cases[] = {
        {7, 3600, 7, 3600}, {-1, 3600, 60, 3600}, {7, -1, 7, 100}, {-1, -1, 60, 100}, {80, 50, 80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cash << " / " << c.money);
        // Starts each row from the same balances, since the replies of earlier rows have changed
        // the model.
        SetPlayer(kMe, 60, 100, 1, 0);
        server.Once(pt::REQUEST_GAME_JUKSOON_PURCHASE, ServerReply::Message(MoneyReply(c.cash, c.money)));
        JuksoonPurchaseLayer* shop = openJuksoon();
        ASSERT_NE(shop, nullptr);
        buyButton(shop, 2)->activate();
        ASSERT_TRUE(stepUntil([&] { return findAll<JuksoonPurchaseLayer>(bar_).empty(); }));
        EXPECT_EQ(UserInfo::instance()->user_info()->cash(), c.gold_after);
        EXPECT_EQ(UserInfo::instance()->game_info()->money(), c.juksoon_after);
        // Leaves the bar's numbers time to arrive at the new balances before they are read.
        step(30);
        if (c.cash >= 0) {
            EXPECT_EQ(bar_->gold_number()->currentNumber(), static_cast<unsigned>(c.gold_after));
        }
        if (c.money >= 0) {
            EXPECT_EQ(bar_->juksoon_number()->currentNumber(), static_cast<unsigned>(c.juksoon_after));
        }
    }
}

TEST_F(ShopTest, JuksoonReplyAfterTheShopWasTakenAwayStillSetsTheModel) {
    setGold(60);
    server.Once(pt::REQUEST_GAME_JUKSOON_PURCHASE, ServerReply::Message(MoneyReply(10, 3600)));
    JuksoonPurchaseLayer* shop = openJuksoon();
    ASSERT_NE(shop, nullptr);
    buyButton(shop, 2)->activate();
    // No frame has run since the click, so the shop is gone before its reply can be handled. The
    // balances must therefore reach the model without a shop in the bar.
    bar_->PopupClose(shop);
    ASSERT_TRUE(stepUntil([&] { return UserInfo::instance()->game_info()->money() == 3600; }));
    EXPECT_EQ(UserInfo::instance()->user_info()->cash(), 10);
}

TEST_F(ShopTest, YesOnTheQuestionOpensTheGoldShopInPlaceOfTheShop) {
    // Two gold is too little for both shops in this test, so each buy click below brings up the
    // question.
    setGold(2);
    JuksoonPurchaseLayer* juksoon = openJuksoon();
    ASSERT_NE(juksoon, nullptr);
    buyButton(juksoon, 1)->activate();
    std::vector<PopupTextYesNo*> question = findAll<PopupTextYesNo>(juksoon);
    ASSERT_EQ(question.size(), 1u);
    question[0]->YesButtonClick(nullptr);
    step();
    EXPECT_TRUE(findAll<JuksoonPurchaseLayer>(bar_).empty());
    EXPECT_EQ(findAll<GoldPurchaseCommon>(bar_).size(), 1u);

    // The heart shop: No only closes the question, Yes goes to the gold shop of its header bar.
    bar_->PopupClose(findAll<GoldPurchaseCommon>(bar_)[0]);
    auto* hearts = HeartPurchaseLayer::create();
    ASSERT_NE(hearts, nullptr);
    // This shop is created directly and not through a heart bar, so it has to be given the header
    // bar on which Yes opens the gold shop.
    hearts->SetHeaderMenuFunction(bar_);
    director()->getRunningScene()->addChild(hearts);
    hearts->CallbackBuy(nullptr);
    question = findAll<PopupTextYesNo>(hearts);
    ASSERT_EQ(question.size(), 1u);
    question[0]->NoButtonClick(nullptr);
    step();
    EXPECT_TRUE(findAll<PopupTextYesNo>(hearts).empty());
    EXPECT_EQ(hearts->getParent(), director()->getRunningScene());
    hearts->CallbackBuy(nullptr);
    findAll<PopupTextYesNo>(hearts)[0]->YesButtonClick(nullptr);
    step();
    EXPECT_TRUE(findAll<HeartPurchaseLayer>(director()->getRunningScene()).empty());
    EXPECT_EQ(findAll<GoldPurchaseCommon>(bar_).size(), 1u);
    EXPECT_EQ(sent(pt::REQUEST_GAME_HEART_PURCHASE), 0u);
}

class HeartShopTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // A skip inside ShopTest::SetUp returns only from that function; without this check the
        // code below would use a bar and a view that were not created.
        if (IsSkipped()) return;
        heart_bar_ = HeartMenuLayer::create();
        ASSERT_NE(heart_bar_, nullptr);
        heart_bar_->SetParentView(view_);
        view_->addChild(heart_bar_);
        // The heart bar is not handed the header bar by any call here. The scene's user data is
        // where it can be found, and the next test expects the opened shop to have it as
        // header_menu.
        director()->getRunningScene()->setUserData(bar_);
        step();
    }
    HeartPurchaseLayer* open() {
        heart_bar_->HeartPurchasePopupOpen(nullptr);
        return heart_bar_->purchase_popup();
    }
    HeartMenuLayer* heart_bar_ = nullptr;
};

TEST_F(HeartShopTest, BuyNeedsThreeGoldAndAddsFiveHeartsAboveTheMaximum) {
    HeartPurchaseLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->header_menu(), bar_);
    // Set after the shop is open, so the check has to read the gold at the moment of the click.
    setGold(2);
    shop->CallbackBuy(nullptr);
    EXPECT_EQ(findAll<PopupTextYesNo>(shop).size(), 1u);
    findAll<PopupTextYesNo>(shop)[0]->NoButtonClick(nullptr);
    step(5);
    EXPECT_EQ(sent(pt::REQUEST_GAME_HEART_PURCHASE), 0u);

    // One heart, no refill due: six after the reply, the refill time cleared; the reply's gold
    // replaces the local one even when higher, its heart field is not used.
    setGold(3);
    // A refill takes more than 470 s, as the cases of the next test show, so 100 s brings none and
    // the result is 1 + 5 = 6.
    UserInfo::instance()->game_info()->set_last_energy_inc_time(kStartTime - 100);
    server.Once(pt::REQUEST_GAME_HEART_PURCHASE, ServerReply::Message(HeartReply(40, 2)));
    shop->CallbackBuy(nullptr);
    EXPECT_TRUE(findAll<PopupTextYesNo>(shop).empty());
    ASSERT_TRUE(stepUntil([&] { return UserInfo::instance()->game_info()->heart() == 6; }));
    bp::PmRequestGameHeartPurchase request;
    ASSERT_TRUE(lastSent(pt::REQUEST_GAME_HEART_PURCHASE, &request));
    EXPECT_EQ(request.select_option(), 1);
    EXPECT_EQ(request.uid(), kMe);
    EXPECT_EQ(UserInfo::instance()->game_info()->last_energy_inc_time(), 0);
    EXPECT_EQ(UserInfo::instance()->user_info()->cash(), 40);
    // The shop's bar has five places, so it shows five full hearts while the model holds six.
    EXPECT_EQ(shop->heart_bar()->full_heart_count(), 5);
    EXPECT_EQ(heart_bar_->purchase_popup(), shop);  // stays open
    step(10);
    EXPECT_EQ(bar_->gold_number()->currentNumber(), 40u);
}

TEST_F(HeartShopTest, RefillsDueComeBeforeTheFiveAndAReplyWithoutGoldKeepsIt) {
    HeartPurchaseLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    // One refill falls due between 470 and 490 s. With 4 hearts, 470 s gives 4 + 5 = 9 and 490 s
    // gives 4 + 1 + 5 = 10; 2 hearts and 490 s give 2 + 1 + 5 = 8. Five hearts are full and have
    // no refill time, so they give 5 + 5 = 10.
    struct Case {
        int hearts;
        int64_t refilled_ago;
        int after;
    } cases[] = {{4, 470, 9}, {4, 490, 10}, {2, 490, 8}, {5, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.refilled_ago << " s");
        // Set after the shop loaded its bar, so the refill is still to be counted by the reply.
        SetPlayer(kMe, 5, 100, c.hearts, c.hearts >= 5 ? 0 : kStartTime - c.refilled_ago);
        bp::PmResponseGameHeartPurchase reply = HeartReply(-1, -1);
        // Calls the handler directly, without a request or the server, so the model can be checked
        // at once and no frame is needed.
        shop->OnPurchaseResponse(reply);
        EXPECT_EQ(UserInfo::instance()->game_info()->heart(), c.after);
        EXPECT_EQ(UserInfo::instance()->user_info()->cash(), 5);
    }
}

TEST_F(HeartShopTest, WithoutHeaderBarTheReplySetsGoldAndCountsNothing) {
    auto* shop = HeartPurchaseLayer::create();
    ASSERT_NE(shop, nullptr);
    // The shop is neither opened by the heart bar nor given a header bar, so it has no gold number
    // to update.
    director()->getRunningScene()->addChild(shop);
    setGold(10);
    server.Once(pt::REQUEST_GAME_HEART_PURCHASE, ServerReply::Message(HeartReply(7, -1)));
    shop->CallbackBuy(nullptr);
    ASSERT_TRUE(stepUntil([&] { return UserInfo::instance()->user_info()->cash() == 7; }));
    step(10);
    // The model has 7 gold by now while the bar still shows the 10 it had before. The hearts are
    // counted all the same: 1 + 5 = 6.
    EXPECT_EQ(bar_->gold_number()->currentNumber(), 10u);
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), 6);
}

TEST_F(HeartShopTest, OkRunsTheCloseCallBackOnceAndANewShopOpensNextTime) {
    auto* own = HeartPurchaseLayer::create();
    ASSERT_NE(own, nullptr);
    director()->getRunningScene()->addChild(own);
    int closes = 0;
    own->SetCloseCallbackFunction(engine::CallFunc::create([&closes] { ++closes; }));
    // Closing takes the shop out of the scene, which could release the last reference. The extra
    // one keeps it alive for the calls below and is given back by release.
    own->retain();
    own->PopupClose(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(own->getParent(), nullptr);
    // A second close on a shop already taken out must not run the callback again, so the count
    // stays at one.
    own->PopupClose(nullptr);
    EXPECT_EQ(closes, 1);
    own->release();

    // The heart bar's own close: the shop goes, the bar shows again, the next open makes a new one.
    HeartPurchaseLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(heart_bar_->isVisible());
    shop->PopupClose(nullptr);
    // The heart bar has to drop its pointer when the shop closes; the next open then makes a new
    // shop, and exactly one is in the scene.
    EXPECT_EQ(heart_bar_->purchase_popup(), nullptr);
    EXPECT_TRUE(heart_bar_->isVisible());
    EXPECT_TRUE(findAll<HeartPurchaseLayer>(director()->getRunningScene()).empty());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(findAll<HeartPurchaseLayer>(director()->getRunningScene()).size(), 1u);
}

}  // namespace
}  // namespace zolt::test
