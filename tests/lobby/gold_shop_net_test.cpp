// The gold shop: the shop of each payment channel, and the confirmation polls after a payment
// result against an HTTPS test server, the gold then asked of the fake game server.

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "LobbyHarness.h"
#include "engine/base/Director.h"
#include "engine/services/HttpClient.h"
#include "lobby/GoldPurchaseCommon.h"
#include "lobby/HeaderMenuLayer.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/DataManager.h"
#include "shell/Endpoints.h"
#include "shell/Logger.h"
#include "shell/Platform.h"
#include "support/game/NetHarness.h"
#include "support/http/HttpTestServer.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/SwitchLayer.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

// The number is spelled out in the expected strings below, such as "uid=10234&order_id=abc&" and
// "paygateRecharge(10234|0)", and in the log search, so a change here must be made there too.
constexpr int64_t kMe = 10234;

// The cash in the reply is the player's new total, not an amount to add: with 43 a player who had
// 10 ends at 43.
bp::PmResponseGameGoldPurchaseSync SyncReply(int cash) {
    bp::PmResponseGameGoldPurchaseSync r;
    r.set_cash_result(cash);
    return r;
}

class GoldShopTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        // The certificate is self-signed, so the same file is also named as the CA file below;
        // without that the client would have no ground to accept the server.
        const std::string cert = writableDir() + "cert.pem", key = writableDir() + "key.pem";
        ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
        http = std::make_unique<HttpTestServer>(cert, key);
        ASSERT_TRUE(http->isRunning());
        // The address needs the port of the running server, and both variables must be set before
        // Reload for the endpoints to take them up.
        setenv("ZOLT_SERVER_PAYMENT", ("https://127.0.0.1:" + std::to_string(http->port())).c_str(), 1);
        setenv("ZOLT_SERVER_CA_FILE", cert.c_str(), 1);
        endpoints::Reload();
        Platform::StartResultDelivery();  // as the launch does
        PrepareLobbyModel();
        SetPlayer(kMe, 10, 100, 5, 0);
        engine::Scene* scene = director()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        bar = HeaderMenuLayer::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        // These are the default answers to a purchase: it succeeds with order id "abc". A test
        // that wants no answer sets "purchase.reply" to "none".
        platform().setAnswer("purchase.orderId", "abc");
        platform().setAnswer("purchase.ok", "true");
        step();
    }
    // This also runs after a skipped or failed SetUp, when http may still be null; reset accepts
    // that. The harness goes down before the HTTPS server, and the variables are unset before
    // Reload so the next test does not inherit this server's address.
    void TearDown() override {
        ClearPlayerModel();
        NetHarness::TearDown();
        http.reset();
        unsetenv("ZOLT_SERVER_PAYMENT");
        unsetenv("ZOLT_SERVER_CA_FILE");
        endpoints::Reload();
        TextManager::instance()->Init();
    }
    // The HTTPS exchange runs in real time while frames are stepped by the test, so each pause
    // gives the sockets and threads some wall time to progress.
    void betweenFrames() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

    // Null unless exactly one shop is under the bar, so a shop left from an earlier round fails
    // the caller's check as well.
    GoldPurchaseCommon* open() {
        bar->PopupOpen(HEADER_MENU_GOLD);
        std::vector<GoldPurchaseCommon*> shops = findAll<GoldPurchaseCommon>(bar);
        return shops.size() == 1 ? shops[0] : nullptr;
    }
    static CommonButton* buyButton(engine::Node* shop, int tag) {
        for (CommonButton* button : findAll<CommonButton>(shop))
            if (button->getTag() == tag) return button;
        return nullptr;
    }
    // Counts all requests since the server started, whatever their path; a test with several
    // rounds has to compare with an earlier count.
    size_t polls() const { return http->requests().size(); }
    // The game server records other commands too, such as those sent on the way in, so the sync
    // command is picked out.
    size_t syncs() {
        size_t n = 0;
        for (const gameserver::RecordedRequest& r : server.requests())
            if (r.header.command == pt::REQUSET_GAME_GOLD_PURCHASE_SYNC) ++n;
        return n;
    }
    // Game seconds of frames, each waiting for nothing.
    void play(float seconds) {
        // The half frame absorbs the rounding of the summed floats: when t ends a hair below the
        // wanted seconds, the loop still stops instead of stepping one frame too many.
        for (float t = 0; t + kFrame / 2 < seconds; t += kFrame) step();
    }
    std::string readWritable(const std::string& name) const {
        std::ifstream in(writableDir() + name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The list file holds one log file name per line; the logs are joined in that order and blank
    // lines skipped.
    std::string clientLog() {
        std::stringstream names(readWritable(Logger::kFileListName));
        std::string name, all;
        while (std::getline(names, name))
            if (!name.empty()) all += readWritable(name);
        return all;
    }

    std::unique_ptr<HttpTestServer> http;
    HeaderMenuLayer* bar = nullptr;
};

TEST_F(GoldShopTest, EachChannelGetsItsShop) {
    struct Case {
        int channel;
        const char* kind;
    } cases[] = {{1, "flexible"}, {2, "fixed"}, {4, "fixed"},   {5, "fixed"},  {6, "fixed"},
                 {7, "fixed"},    {8, "fixed"}, {0, "blocked"}, {3, "blocked"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        GoldPurchaseCommon* shop = GoldPurchaseCommon::CreateForChannel(c.channel);
        ASSERT_NE(shop, nullptr);
        // A shop that matches none of the three types becomes "?", which equals no expected kind
        // and fails the comparison.
        const std::string kind = dynamic_cast<GoldPurchaseBlocked*>(shop)              ? "blocked"
                                 : dynamic_cast<GoldPurchaseFlexibleMoneyLayer*>(shop) ? "flexible"
                                 : dynamic_cast<GoldPurchaseFixedMoneyLayer*>(shop)    ? "fixed"
                                                                                       : "?";
        EXPECT_EQ(kind, c.kind);
        bar->addChild(shop);
        platform().clearCalls();
        // A blocked channel answers a request with a note on the shop and must not reach the
        // platform at all.
        if (kind == "blocked") {
            shop->PurchaseRequest(nullptr);
            std::vector<PopupTextOk*> notes = findAll<PopupTextOk>(shop);
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_FALSE(findByText(notes[0], TextManager::instance()->GetText(92)).empty());
            EXPECT_TRUE(platform().calls().empty());
        } else if (kind == "flexible") {
            // There is no button to take a price from, so the flexible shop sends the player's id
            // with the amount 0.
            shop->PurchaseRequest(nullptr);
            EXPECT_EQ(platform().calls(), std::vector<std::string>{"paygateRecharge(10234|0)"});
        }
        shop->StopSyncPolling();
        shop->removeFromParent();
    }
    // The build's channel is 4: the fixed shop, tag 3 charging the price of offer 2.
    GoldPurchaseCommon* shop = open();
    ASSERT_NE(dynamic_cast<GoldPurchaseFixedMoneyLayer*>(shop), nullptr);
    // Without an answer no order starts, and the recorded calls hold just the request with its
    // price.
    platform().setAnswer("purchase.reply", "none");
    platform().clearCalls();
    buyButton(shop, 3)->activate();
    EXPECT_EQ(platform().calls(),
              std::vector<std::string>{"paygateRecharge(10234|" +
                                       std::to_string(DataManager::instance()->GetGoldInfo(2, 1)) + ")"});
}

TEST_F(GoldShopTest, TheFirstSuccessAsksTheGameServerAndClosesTheShop) {
    http->reply("/uc/confirm", {200, "success"});
    server.On(pt::REQUSET_GAME_GOLD_PURCHASE_SYNC, ServerReply::Message(SyncReply(43)));
    GoldPurchaseCommon* shop = open();
    ASSERT_NE(shop, nullptr);
    buyButton(shop, 1)->activate();
    step();  // the result is delivered
    ASSERT_NE(shop->overlay(), nullptr);
    EXPECT_EQ(shop->overlay()->getParent(), bar);
    EXPECT_EQ(shop->order_id(), "abc");
    // The two steps bracket the delay of the first poll: nothing after 4.4 seconds, a request by
    // 4.6.
    play(4.4f);
    EXPECT_EQ(polls(), 0u);
    play(0.2f);
    ASSERT_TRUE(http->waitForRequests(1));
    const std::vector<RecordedRequest> sent = http->requests();
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, "/uc/confirm");
    EXPECT_EQ(sent[0].body, "uid=10234&order_id=abc&");
    ASSERT_TRUE(stepUntil([&] { return findAll<GoldPurchaseCommon>(bar).empty(); }));
    EXPECT_EQ(syncs(), 1u);
    EXPECT_EQ(UserInfo::instance()->user_info()->cash(), 43);
    EXPECT_TRUE(findAll<SwitchLayer>(bar).empty());
    // The header counts up to the new gold, so it needs some frames before the final 43 can be
    // read.
    play(0.5f);
    EXPECT_EQ(bar->gold_number()->currentNumber(), 43u);
    EXPECT_EQ(polls(), 1u);
}

TEST_F(GoldShopTest, AnythingButSuccessFirstLeavesPollingAndTheSecondAnswerEndsIt) {
    // Success means status 200 and a body of exactly "success". The near misses are a trailing
    // newline, another case, a longer body, a 500 status, and nine bytes with a zero after
    // "success", which a C string comparison would wrongly accept.
    const HttpReply firsts[] = {{200, "fail"},    {200, "success\n"},
                                {200, "Success"}, {200, std::string("success\0x", 9)},
                                {500, "success"}, {200, "success-and-more", 0, true}};
    for (const HttpReply& first : firsts) {
        SCOPED_TRACE(first.body);
        // Poll one of the round gets the odd answer and poll two a plain success.
        http->replaceReply("/uc/confirm", first);
        http->reply("/uc/confirm", {200, "success"});
        const size_t before = polls();
        GoldPurchaseCommon* shop = open();
        ASSERT_NE(shop, nullptr);
        buyButton(shop, 2)->activate();
        step();
        ASSERT_TRUE(stepUntil([&] { return shop->answer_count() == 1; }));
        EXPECT_TRUE(shop->polling());
        EXPECT_NE(shop->overlay(), nullptr);
        // The second answer ends the polling even though it is a success: the overlay goes, the
        // shop stays, and no gold sync is sent, as the zero syncs after the loop confirm.
        ASSERT_TRUE(stepUntil([&] { return !shop->polling(); }));
        EXPECT_EQ(polls(), before + 2);
        EXPECT_EQ(shop->overlay(), nullptr);
        EXPECT_TRUE(findAll<SwitchLayer>(bar).empty());
        EXPECT_EQ(shop->getParent(), bar);  // stays open
        // Ten seconds is more than twice the first poll's delay, long enough for an unwanted third
        // poll to show.
        play(10);
        EXPECT_EQ(polls(), before + 2);
        bar->PopupClose(shop);
    }
    EXPECT_EQ(syncs(), 0u);
    EXPECT_NE(clientLog().find("LOG_INFO [Purchase] CheckRechargeHttpCallback FAIL :2\n"), std::string::npos);
    // The player's id must stay out of the client log.
    EXPECT_EQ(clientLog().find("10234"), std::string::npos);
}

TEST_F(GoldShopTest, TheOrderIdIsFormEncodedAndNeverCut) {
    const std::string odd = "a&b=c%d e";
    // Left as they are, & and = would split the id into further form fields. They become %26 and
    // %3D, % becomes %25, and the space becomes %20 rather than a plus.
    EXPECT_EQ(GoldPurchaseCommon::MakeSyncBody(kMe, odd), "uid=10234&order_id=a%26b%3Dc%25d%20e&");
    const std::string longId(3000, 'x');
    EXPECT_EQ(GoldPurchaseCommon::MakeSyncBody(kMe, longId), "uid=10234&order_id=" + longId + "&");
}

TEST_F(GoldShopTest, AResultAfterTheShopClosedPollsNothing) {
    platform().setAnswer("purchase.reply", "none");
    GoldPurchaseCommon* shop = open();
    ASSERT_NE(shop, nullptr);
    // Closing takes the shop off the bar, which could free it; the extra reference keeps it alive
    // for the late callback and is given back at the end.
    shop->retain();
    buyButton(shop, 1)->activate();
    bar->PopupClose(shop);
    Platform::PaygateRechargeResult result;
    result.order_id = "late";
    result.ok = true;
    // The result is a success with an order id, so the closed state of the shop is what keeps the
    // overlay and the polls from starting.
    shop->RechargeCallback_Platform(&result);
    EXPECT_EQ(shop->overlay(), nullptr);
    EXPECT_FALSE(shop->polling());
    play(10);
    EXPECT_EQ(polls(), 0u);
    shop->release();
}

TEST_F(GoldShopTest, LeavingWhilePollingStopsThePolls) {
    // The answer is held back so that the first poll is still under way when the screen goes.
    http->reply("/uc/confirm", {200, "wait", 3000});
    GoldPurchaseCommon* shop = open();
    ASSERT_NE(shop, nullptr);
    buyButton(shop, 1)->activate();
    step();
    play(4.6f);
    ASSERT_TRUE(http->waitForRequests(1));
    bar->removeFromParentAndCleanup(true);  // the screen goes
    bar = nullptr;
    play(10);
    EXPECT_EQ(polls(), 1u);
    // The late answer has to be in before the syncs are counted, otherwise the zero would prove
    // nothing.
    ASSERT_TRUE(stepUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; }));
    EXPECT_EQ(syncs(), 0u);
}

}  // namespace
}  // namespace zolt::test
