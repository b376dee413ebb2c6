#pragma once
// A seeded player's way through the lobby on the dev game server in process: the hub, a heart
// sent, two slots and the gasha, the start; a new login then finds the server booked what the
// client showed. The platform calls are read through the fixture, so the same flow runs on the
// recording backend and on the Java stand-in.

#include "LobbyHarness.h"
#include "devserver/DevServer.h"
#include "devserver/DevState.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "lobby/GameReadyLayer.h"
#include "lobby/GashaSelectBox.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/PopupSendHeart.h"
#include "lobby/RankingLayer.h"
#include "lobby/RankingListLayer.h"
#include "lobby/RankingListViewItem.h"
#include "play/GameLogic.h"
#include "shell/SceneManager.h"
#include "support/game/DevServerHarness.h"
#include "widgets/ListView.h"
#include "widgets/NumberNode.h"

namespace zolt::test {

constexpr char kUser[] = "zolt_dev";
constexpr char kPassword[] = "zolt-dev-pass";

class LobbyEndToEndBase : public DevServerHarness {
protected:
    void SetUp() override {
        DevServerHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SceneManager::SetCreateFunction(SCENE_RANKING, nullptr);
        SceneManager::SetCreateFunction(SCENE_GAME_READY, nullptr);
    }
    void TearDown() override {
        ClearPlayerModel();
        DevServerHarness::TearDown();
        TextManager::instance()->Init();
    }
    bool login() {
        int done = 0;
        UserInfo::instance()->LoadingUserInfo(kUser, kPassword, nullptr,
                                              engine::CallFunc::create([&done] { ++done; }), 0);
        return stepUntil([&] { return done > 0; });
    }
    template <class T>
    T* screen() {
        std::vector<T*> found = findAll<T>(director()->getRunningScene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    RankingListViewItem* rowOf(RankingListLayer* list, int64_t uid) {
        if (!list || !list->list_view()) return nullptr;
        for (ListViewItem* item : list->list_view()->get_item_vector()) {
            auto* row = dynamic_cast<RankingListViewItem*>(item);
            if (row && row->uid() == uid) return row;
        }
        return nullptr;
    }

    // The platform calls the flow made, as "name(arg|...)" records; cleared by the flow.
    virtual std::vector<std::string> platformCalls() { return platform().calls(); }
    virtual void clearPlatformCalls() { platform().clearCalls(); }
    void RunLobbyFlow();
};

inline void LobbyEndToEndBase::RunLobbyFlow() {
    // Seeded players have no gold: give some.
    dev().WithState([](devserver::DevState& s) {
        devserver::Player p;
        ASSERT_TRUE(s.FindPlayerById(kUser, &p));
        p.cash = 3;
        p.heart = 3;
        p.last_energy_inc_time = GameHarness::kStartTime - 100;  // 380 s to the next heart
        s.UpdatePlayer(p);
    });
    ASSERT_TRUE(login());
    UserInfo* model = UserInfo::instance();
    const int64_t me = model->uid();
    ASSERT_GE(me, 1000);

    // The hub: the weekly league shows over both lists, with the days to the reset.
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
    step(2);
    RankingLayer* hub = screen<RankingLayer>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->current_tab(), 2);
    ASSERT_NE(hub->friends_list()->list_view(), nullptr);
    ASSERT_NE(hub->weekly_list()->list_view(), nullptr);
    ASSERT_NE(hub->day_count(), nullptr);
    EXPECT_EQ(hub->day_count()->currentNumber(), 3u);  // Thursday noon
    EXPECT_NE(hub->gift_badge(), nullptr);             // the seeded hearts

    // A heart to a seeded friend.
    int64_t fuid = 0;
    for (const bi::RankingInfo* e : hub->friends_list()->entries())
        if (e->uid() >= 1000 && e->uid() != me && rowOf(hub->friends_list(), e->uid())->send_button())
            fuid = e->uid();
    ASSERT_NE(fuid, 0);
    const int juksoon = model->game_info()->money();
    rowOf(hub->friends_list(), fuid)->send_button()->activate();
    std::vector<PopupSendHeart*> popups = findAll<PopupSendHeart>(hub);
    ASSERT_EQ(popups.size(), 1u);
    popups[0]->YesButtonClick(nullptr);
    EXPECT_EQ(model->game_info()->money(), juksoon + 8);
    EXPECT_EQ(
        engine::UserDefault::getInstance()->getInteger64ForKey("last_send_time_" + std::to_string(fuid)),
        kStartTime);
    for (RankingListLayer* list : {hub->friends_list(), hub->weekly_list()})
        if (RankingListViewItem* row = rowOf(list, fuid)) {
            EXPECT_NE(row->countdown(), nullptr);
        }
    ASSERT_TRUE(stepUntil([&] {
        bool booked = false;
        dev().WithState([&](devserver::DevState& s) {
            for (const devserver::HeartMessageRow& m : s.HeartMessages(fuid))
                booked = booked || m.from_uid == me;
        });
        return booked;
    }));
    step(32);
    EXPECT_EQ(hub->header_menu()->juksoon_number()->currentNumber(), static_cast<unsigned>(juksoon + 8));

    // Game preparation: two slots and the gasha.
    hub->GameReadyButtonCallback(nullptr);
    step(2);
    GameReadyLayer* ready = screen<GameReadyLayer>();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(ready->InsertItemSlot(1));
    EXPECT_TRUE(ready->InsertItemSlot(4));
    ready->OpenGashaBox();
    GashaSelectBox* box = ready->gasha_box();
    ASSERT_TRUE(stepUntil([&] { return box->finished(); }));
    const int item = engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha");
    EXPECT_GE(item, 1);
    EXPECT_LE(item, 8);
    EXPECT_EQ(GameReadyLayer::gasha_item(), item);
    EXPECT_EQ(model->user_info()->cash(), 2);

    // The start: hearts and juksoon at once, the gasha key reset, the game 1.5 s later.
    const unsigned price = ready->total_price();
    const int hearts = model->game_info()->heart();
    const int money = model->game_info()->money();
    clearPlatformCalls();
    ready->GameStartButtonCallback(nullptr);
    EXPECT_EQ(model->game_info()->heart(), hearts - 1);
    EXPECT_EQ(model->game_info()->money(), money - static_cast<int>(price));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha"), 0);
    EXPECT_TRUE(GameLogic::instance()->game_option().IsItemEnabled(static_cast<GameItemType>(item)));
    // Three hearts before the start: four again 380 + 480 s from now.
    EXPECT_EQ(hearts, 3);
    std::vector<std::string> reminders;
    for (const std::string& call : platformCalls())
        if (call.rfind("runLocalNotification", 0) == 0) reminders.push_back(call);
    const std::string title = TextManager::instance()->GetText(34);
    const std::string text = TextManager::instance()->GetText(35);
    EXPECT_EQ(reminders, std::vector<std::string>{"runLocalNotification(860|" + title + "|" + text + "|1)"});
    ASSERT_TRUE(stepUntil([&] { return runningTag() == SCENE_GAME; }));

    // A new login: the server's records equal what the client shows.
    const int gold = model->user_info()->cash();
    const int kept_money = model->game_info()->money();
    const int kept_hearts = model->game_info()->heart();
    const int64_t refill = model->game_info()->last_energy_inc_time();
    ASSERT_TRUE(awaitDevReplies(pt::REQUEST_GAME_START, 1));
    ASSERT_TRUE(login());
    EXPECT_EQ(model->user_info()->cash(), gold);
    EXPECT_EQ(model->game_info()->money(), kept_money);
    EXPECT_EQ(model->game_info()->heart(), kept_hearts);
    EXPECT_EQ(model->game_info()->last_energy_inc_time(), refill);
}

}  // namespace zolt::test
