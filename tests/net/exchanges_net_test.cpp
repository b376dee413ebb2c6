// The player model's exchanges and the pre-game check against the dev game server in-process.

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "engine/services/HttpClient.h"
#include "lobby/ChainPopup.h"
#include "lobby/PopupManager.h"
#include "network/MobileClient.h"
#include "play/GameLogic.h"
#include "shell/Endpoints.h"
#include "shell/Migration.h"
#include "shell/PreGameCheckDirector.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "support/game/DevServerHarness.h"
#include "lobby/ChainPopup.h"
#include "lobby/PopupManager.h"

namespace zolt::test {
namespace {

constexpr char kUser[] = "zolt_dev";
// The records test searches the server's records for this string, so it must be one that could not
// turn up there for another reason.
constexpr char kPassword[] = "zolt-dev-pass";

class ExchangesTest : public DevServerHarness {
protected:
    void SetUp() override {
        DevServerHarness::SetUp();
        std::string texts;
        // Line i, counted from zero, reads "text i", so a name such as "text 63" in a ranking
        // shows which line it came from.
        for (int i = 0; i < 104; ++i) texts += "text " + std::to_string(i) + "\n";
        writeResource("text/text.txt", texts);
        writeResource("text/region.txt", "r\n");
        TextManager::instance()->Init();
    }
    // Environment variables outlive a test, so both are dropped and the endpoints read again;
    // otherwise a later test in this process could still be pointed at this test's server.
    void TearDown() override {
        unsetenv("ZOLT_SERVER_STARTUP");
        unsetenv("ZOLT_SERVER_CA_FILE");
        endpoints::Reload();
        DevServerHarness::TearDown();
    }
    // Logs in and waits for the done action; whether it ran exactly once.
    bool Login(const char* user, const char* password) {
        // A counter rather than a flag, so that a second run shows: the wait ends at the first run
        // and three more frames give a repeat its chance. True speaks of the action only; a
        // refused password gives it too.
        int done = 0;
        UserInfo::instance()->LoadingUserInfo(user, password, nullptr,
                                              engine::CallFunc::create([&done] { ++done; }), 0);
        const bool ran = stepUntil([&] { return done > 0; });
        step(3);
        return ran && done == 1;
    }
};

TEST_F(ExchangesTest, ThePreGameCheckStartsTheClientOnTheServersGamePort) {
    setenv("ZOLT_SERVER_STARTUP", dev().httpBase().c_str(), 1);
    setenv("ZOLT_SERVER_CA_FILE", dev().caFile().c_str(), 1);
    // The endpoints pick up the variables here, so this has to follow both setenv calls and
    // precede the check.
    endpoints::Reload();
    bool continued = false;
    Migration::instance()->SetFinishedCallback(engine::CallFunc::create([&] { continued = true; }));
    director()->getRunningScene()->addChild(PreGameCheckDirector::create());
    ASSERT_TRUE(stepUntil([&] { return continued; }));
    EXPECT_EQ(CSingleton<MobileNetwork>::Get()->GetMobileClient()->port_no(), dev().gamePort());
    EXPECT_EQ(UserInfo::instance()->pre_game_check_info().host, "127.0.0.1");
    EXPECT_FALSE(Migration::instance()->is_need_enforce_update());
}

TEST_F(ExchangesTest, ASeededPlayerLogsInRefreshesAndStartsAGame) {
    UserInfo* model = UserInfo::instance();
    ASSERT_TRUE(Login(kUser, kPassword));
    EXPECT_TRUE(model->loginState());
    ASSERT_NE(model->user_info(), nullptr);
    EXPECT_EQ(model->user_info()->id(), kUser);
    EXPECT_EQ(CSingleton<MobileNetwork>::Get()->uid(), model->uid());
    EXPECT_EQ(model->GetFriendCount(), 5);
    // No animals from this server: the built-in five come after the friends, then the player.
    const auto& ranking = model->ranking_info_list()->ranking_info_list();
    ASSERT_EQ(ranking.size(), 5 + 5 + 1);
    // Friends fill 0 to 4 and the built-in entries 5 to 9, which leaves 10 for the player.
    EXPECT_EQ(ranking.Get(5).uid(), 51);
    EXPECT_EQ(ranking.Get(5).name(), "text 63");
    EXPECT_EQ(ranking.Get(10).uid(), model->uid());
    EXPECT_EQ(model->get_heart_message_size(), 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("rank_sync"), kStartTime);
    bool tokenSet = false;
    for (int i = 0; i < 20; ++i) tokenSet = tokenSet || model->GetToken()[i] != 0;
    EXPECT_TRUE(tokenSet);

    // Moving the clock by 400 makes the stamp of the refresh differ from the one the login left in
    // rank_sync.
    setWallTime(kStartTime + 400);
    int refreshed = 0;
    model->RefreshRankingInfo(engine::CallFunc::create([&] { ++refreshed; }));
    ASSERT_TRUE(stepUntil([&] { return refreshed > 0; }));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("rank_sync"), kStartTime + 400);

    // The start spends at once, before any reply, and the server books the same.
    const int money = model->game_info()->money();
    GameLogic::instance()->SetTotalItemPrice(80);
    GameOption option;
    option.AddItem(static_cast<GameItemType>(1));
    option.AddItem(static_cast<GameItemType>(3));
    GameLogic::instance()->SetGameOption(option);
    // A value other than zero, so that the reset to 0 checked below is a real change; the default
    // -1 there tells a missing key from a stored 0.
    engine::UserDefault::getInstance()->setIntegerForKey("selected_gasha", 4);
    bool started = false;
    model->CheckHeartForStart(nullptr, engine::CallFunc::create([&] { started = true; }), nullptr);
    // No frame is stepped before these checks: the callback and the spending must both have
    // happened inside CheckHeartForStart.
    EXPECT_TRUE(started);
    EXPECT_EQ(model->game_info()->money(), money - 80);
    EXPECT_EQ(model->game_info()->heart(), 4);
    EXPECT_EQ(model->game_info()->last_energy_inc_time(), kStartTime + 400);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha", -1), 0);
    ASSERT_TRUE(stepUntil([&] { return devPlayer(model->uid()).heart == 4; }));
    EXPECT_EQ(devPlayer(model->uid()).money, money - 80);

    const std::vector<std::string> records = devRecords();
    ASSERT_EQ(records.size(), 3u);
    // One record per exchange, in order: login, refresh, start. The comma after the number
    // matters, as "command":3 alone would also match 36.
    EXPECT_NE(records[0].find("\"command\":0,"), std::string::npos);
    EXPECT_NE(records[1].find("\"command\":5,"), std::string::npos);
    EXPECT_NE(records[1].find("\"sequence\":1,"), std::string::npos);
    EXPECT_NE(records[2].find("\"command\":3,"), std::string::npos);
    EXPECT_NE(records[2].find("\"sequence\":2,"), std::string::npos);
    EXPECT_NE(records[0].find("password matched"), std::string::npos);
    for (const std::string& r : records) {
        EXPECT_NE(r.find("\"result\":\"ok"), std::string::npos) << r;
        EXPECT_EQ(r.find(kPassword), std::string::npos);
    }
}

TEST_F(ExchangesTest, AWrongPasswordOnlyClearsTheLoginState) {
    ASSERT_TRUE(Login(kUser, kPassword));
    const int64_t uid = UserInfo::instance()->uid();
    // Login gives true here as well, since the done action runs after a refusal too; loginState
    // tells the difference.
    ASSERT_TRUE(Login(kUser, "wrong"));
    EXPECT_FALSE(UserInfo::instance()->loginState());
    EXPECT_EQ(UserInfo::instance()->uid(), uid);  // nothing else changed
    EXPECT_EQ(runningTag(), SCENE_RANKING);
}

TEST_F(ExchangesTest, ServerStateSurvivesARestart) {
    ASSERT_TRUE(Login(kUser, kPassword));
    const int64_t uid = UserInfo::instance()->uid();
    bool started = false;
    UserInfo::instance()->CheckHeartForStart(nullptr, engine::CallFunc::create([&] { started = true; }), nullptr);
    // The server must have booked the start before it is started anew, or the restart could
    // overtake the request.
    ASSERT_TRUE(awaitDevReplies(pt::REQUEST_GAME_START, 1));
    EXPECT_EQ(devPlayer(uid).heart, 4);
    ASSERT_TRUE(startDevServer());
    // The second login asks the restarted server, which must still report 4 hearts.
    ASSERT_TRUE(Login(kUser, kPassword));
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), 4);
}

TEST_F(ExchangesTest, TheNoticeListQueuesTheServersTwoNoticesUntilOneIsPutAway) {
    ASSERT_TRUE(Login(kUser, kPassword));
    PopupManager* manager = PopupManager::instance();
    // Runs one request, then pops until null, so each call returns just what its own reply queued
    // and leaves the queue empty for the next.
    auto queued = [&] {
        int done = 0;
        manager->RequestNoticeList(nullptr, engine::CallFunc::create([&done] { ++done; }));
        EXPECT_TRUE(stepUntil([&] { return done > 0; }));
        std::vector<std::string> out;
        while (ChainPopup* p = manager->PopNextLayer()) out.push_back(p->content());
        return out;
    };
    const std::string base = dev().httpBase() + "/notice/";
    EXPECT_EQ(queued(), (std::vector<std::string>{base + "welcome", base + "daily"}));
    // Put away today (2013-05-16, day 135 of the year): only the notice without id comes back.
    engine::UserDefault::getInstance()->setIntegerForKey("noticewelcome", 136);
    // 16 May is day 136 of 2013 counted from one (31 + 28 + 31 + 30 + 16) and 135 counted from
    // zero; the stored value is the first of these.
    EXPECT_EQ(queued(), std::vector<std::string>{base + "daily"});
}

}  // namespace
}  // namespace zolt::test
