// The ranking hub against the fake game server: when it refreshes the rankings, the lists it
// builds, the weekly countdown, the tutorial branches, the queued popups, and heart sending.

#include <string>

#include "LobbyHarness.h"
#include "engine/base/Director.h"
#include "entry/TutorialLayer.h"
#include "lobby/ChainPopup.h"
#include "lobby/EventLayer.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/LastRankingNotice.h"
#include "lobby/PopupManager.h"
#include "lobby/PopupSendHeart.h"
#include "lobby/RankingLayer.h"
#include "lobby/RankingListLayer.h"
#include "lobby/RankingListViewItem.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"
#include "widgets/ListView.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/TimeCounter.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

// Drives a real RankingLayer against a fake server and compares three things after an action: the
// node tree, the player model with its stored keys, and the requests the server received.
// Rankings, player and the "rank_sync" time are seeded before openHub, because the hub decides on
// its lists, tab and refresh while it comes up. Sends go through tapSend to a PopupSendHeart,
// whose answer changes the model and the rows at once, while the request reaches the server some
// frames later, so network checks wait with stepUntil or settle. The model and the popup queue are
// singletons shared between tests, so the fixture empties both.
constexpr int64_t kMe = 5000;
// Sunday 2013-05-19 00:00:00 and Saturday 2013-05-25 23:59:59, UTC (the harness's local time).
constexpr std::time_t kSunday = 1368921600;
constexpr std::time_t kSaturdayEnd = 1369526399;

class RankingHubTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        // GTEST_SKIP returns from this SetUp only. The lines below it then don't run, but TearDown
        // still does, so it has to cope with a fixture that was never fully prepared.
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SceneManager::SetCreateFunction(SCENE_RANKING, nullptr);
        SceneManager::SetCreateFunction(SCENE_GAME_READY, nullptr);
        // Gold 10, juksoon 100, 5 hearts, refill time 0. The money checks count from this 100, for
        // example 108 after one send, and hearts above zero keep the out-of-hearts script from
        // starting.
        SetPlayer(kMe, 10, 100, 5, 0);
    }
    void TearDown() override {
        // Popping is done for its effect; a null result ends the loop. A popup left in the queue
        // would come up in the next test's hub.
        while (PopupManager::instance()->PopNextLayer()) {
        }
        ClearPlayerModel();
        NetHarness::TearDown();
        TextManager::instance()->Init();
    }
    // Gives the scene change two frames, then returns the hub only if the running scene holds
    // exactly one, so a doubled layer fails the caller's null check as well. A second call in the
    // same test replaces the scene, and the earlier hub pointer must not be used after it.
    RankingLayer* openHub() {
        SceneManager::instance()->ChangeScene(SCENE_RANKING);
        step(2);
        std::vector<RankingLayer*> hubs = findAll<RankingLayer>(director()->getRunningScene());
        return hubs.size() == 1 ? hubs[0] : nullptr;
    }
    // Counts from the start of the test, so a test with several cases takes the count before its
    // action and compares the difference.
    size_t requests(uint16_t command) {
        size_t n = 0;
        for (const auto& r : server.requests())
            if (r.header.command == command) ++n;
        return n;
    }
    // Frames for a request to reach the server (or not).
    void settle() {
        // A count of zero proves something only after a request had time to arrive. The frames
        // drive the client, and the real millisecond after each one gives the server time that
        // stepped frames alone don't.
        for (int i = 0; i < 20; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Items that are not ranking rows are passed over. The result is nullptr when the uid is not
    // in this list, which is normal for a friend who appears only in the other one.
    RankingListViewItem* rowOf(RankingListLayer* list, int64_t uid) {
        for (ListViewItem* item : list->list_view()->get_item_vector()) {
            auto* row = dynamic_cast<RankingListViewItem*>(item);
            if (row && row->uid() == uid) return row;
        }
        return nullptr;
    }
    // Taps the friend's send button in a list and answers the popup.
    PopupSendHeart* tapSend(RankingLayer* hub, RankingListLayer* list, int64_t uid) {
        RankingListViewItem* row = rowOf(list, uid);
        if (!row || !row->send_button()) return nullptr;
        row->send_button()->activate();
        std::vector<PopupSendHeart*> popups = findAll<PopupSendHeart>(hub);
        return popups.empty() ? nullptr : popups.back();
    }
};

TEST_F(RankingHubTest, TheHubRefreshesStaleOrMissingRankings) {
    struct Case {
        const char* name;
        bool friends;
        // Age of the last sync in seconds. The limit is exclusive: 300 still counts as fresh and
        // 301 is stale. A negative age puts the sync in the future, which counts as fresh too.
        int64_t synced_ago;
        bool tutorial;
        bool refresh;
    } cases[] = {
        {"300 s", true, 300, false, false},    {"301 s", true, 301, false, true},
        {"future", true, -50, false, false},   {"empty list", false, 0, false, true},
        {"tutorial", true, 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop runs against one server, so the requests of earlier cases have to be
        // subtracted.
        const size_t before = requests(pt::REQUEST_RANKING);
        SetFriendsRanking(c.friends ? std::vector<RankRow>{{2001, 10}, {kMe, 5}} : std::vector<RankRow>{}, 1);
        // The empty list is synced at this very second and refreshes all the same, so a missing
        // ranking outweighs a fresh time. The tutorial case is 1000 s old and stays quiet, so the
        // tutorial outweighs a stale one.
        engine::UserDefault::getInstance()->setInteger64ForKey("rank_sync", kStartTime - c.synced_ago);
        // Written in both cases, because the state saved by one pass would otherwise carry over
        // into the next.
        Tutorial::instance()->saveState(c.tutorial ? 2 : 4, c.tutorial ? 5 : 27);
        RankingLayer* hub = openHub();
        ASSERT_NE(hub, nullptr);
        settle();
        EXPECT_EQ(requests(pt::REQUEST_RANKING) - before, c.refresh ? 1u : 0u);
        if (c.tutorial) {
            // The tutorial opens the friends tab and starts the step's sequence.
            EXPECT_EQ(hub->current_tab(), 1);
            std::vector<TutorialLayer*> overlays = findAll<TutorialLayer>(hub);
            ASSERT_EQ(overlays.size(), 1u);
            step(40);
            EXPECT_EQ(overlays[0]->current_step(), "RankviewAStep1");
        }
    }
}

TEST_F(RankingHubTest, ARefreshReplyRebuildsOnePairOfListsOnTheWeeklyLeague) {
    bp::PmResponseRanking reply;
    reply.set_version(2);
    reply.set_weekly_version(2);
    bi::RankingInfo* f = reply.mutable_ranking_list()->add_ranking_info_list();
    f->set_uid(2001);
    f->set_score(70);
    f->set_name("Newcomer");
    bi::RankingInfo* w = reply.mutable_weekly_ranking_list()->add_ranking_info_list();
    w->set_uid(2002);
    w->set_score(40);
    // The delay keeps the reply back until the hub stands with its old lists and the tab has been
    // switched, so the rebuild happens under a hub already in use.
    server.On(pt::REQUEST_RANKING, ServerReply::Message(reply).After(50));
    SetFriendsRanking({{2009, 10}, {kMe, 5}}, 1);
    // 1000 s is past the 300 s limit, which makes the hub ask by itself.
    engine::UserDefault::getInstance()->setInteger64ForKey("rank_sync", kStartTime - 1000);
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->friends_list(), nullptr);
    // Leaves the weekly league on purpose. The later check for tab 2 would prove nothing if the
    // hub had been there all the time.
    hub->ButtonNormalRankCallback(nullptr);
    EXPECT_EQ(hub->current_tab(), 1);
    ASSERT_TRUE(stepUntil([&] { return !findByText(hub, "Newcomer").empty(); }));
    step();
    // One friends list and one weekly list. Four would mean that the old pair stayed in the tree
    // beneath the new one.
    EXPECT_EQ(findAll<RankingListLayer>(hub).size(), 2u);
    EXPECT_EQ(findByImage(hub, "ranking_scene/ui_ranking_bg3.png").size(), 1u);
    EXPECT_EQ(hub->current_tab(), 2);
    EXPECT_TRUE(hub->weekly_list()->isVisible());
    EXPECT_FALSE(hub->friends_list()->isVisible());
    // The friends list is hidden at this point but was rebuilt from the reply too, so its new row
    // is found in it.
    EXPECT_EQ(findByText(hub->friends_list(), "Newcomer").size(), 1u);
    // The tab images show the weekly league again.
    EXPECT_TRUE(findByImage(hub, "ranking_scene/btn_over_rank.png").empty());
    EXPECT_TRUE(findByImage(hub, "ranking_scene/btn_week_rank.png").empty());
}

TEST_F(RankingHubTest, TheWeeklyCountdownShowsTheDaysLeftFromTheLocalTime) {
    SetFriendsRanking({{2001, 10}, {kMe, 5}}, 1);
    struct Case {
        std::time_t now;
        // Seconds to the reset. Sunday 00:00:00 gives 694860 = 8 × 86400 + 3660, so 8 days.
        // Saturday's last second is 604799 s later and leaves 90061 = 86400 + 3661, so 1 day. The
        // third case is four and a half days into the week and leaves 306060, a little over 3.5
        // days, shown as 3: part days are cut off, not rounded.
        int64_t seconds;
        unsigned days;
    } cases[] = {
        {kSunday, 694860, 8}, {kSaturdayEnd, 90061, 1}, {kStartTime, 694860 - 4 * 86400 - 12 * 3600, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        setWallTime(c.now);
        // Moves the sync time along with the clock. Otherwise the jump in wall time would make the
        // ranking look stale and add a refresh to the test.
        engine::UserDefault::getInstance()->setInteger64ForKey("rank_sync", c.now);
        EXPECT_EQ(RankingLayer::WeeklyResetSeconds(), c.seconds);
        RankingLayer* hub = openHub();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(hub->day_count(), nullptr);
        EXPECT_EQ(hub->day_count()->currentNumber(), c.days);
        // At least a whole day is left in the three cases, so the hub shows the day number and has
        // no running countdown.
        EXPECT_EQ(hub->reset_countdown(), nullptr);
        hub->TimerFinished();
        EXPECT_FALSE(hub->day_count()->isVisible());
    }
}

TEST_F(RankingHubTest, WithoutHeartsTheOutOfHeartsScriptWinsOverTheQueuedPopups) {
    SetFriendsRanking({{2001, 10}, {kMe, 5}}, 1);
    SetPlayer(kMe, 10, 100, 0, kStartTime);
    engine::UserDefault::getInstance()->setBoolForKey("tuto_energy_run_out", false);
    // Reads the stored flag back into the tutorial, so it has to come after the flag is written.
    // With the flag false and no hearts the script is due.
    Tutorial::instance()->loadTutorialState();
    ChainPopup* queued = ChainPopup::create();
    queued->setVisible(false);
    PopupManager::instance()->AppendNextLayer(queued);
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    std::vector<TutorialLayer*> overlays = findAll<TutorialLayer>(hub);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0]->current_step(), "HeartRunOutStep1");
    // The script takes the hub to the friends tab, and the queued popup stays out of the tree, so
    // the two don't cover each other.
    EXPECT_EQ(hub->current_tab(), 1);
    EXPECT_TRUE(findAll<ChainPopup>(hub).empty());
}

TEST_F(RankingHubTest, OnlyANoticeShowsTheWebView) {
    SetFriendsRanking({{2001, 10}, {kMe, 5}}, 1);
    for (bool notice : {false, true}) {
        SCOPED_TRACE(notice);
        // The notice is a ChainPopup as well, so both passes go through the same queue and the
        // same findAll; only the dynamic type differs.
        ChainPopup* popup = notice ? LastRankingNotice::create() : ChainPopup::create();
        if (notice) {
            popup->set_content("https://127.0.0.1/notice/1");
            static_cast<LastRankingNotice*>(popup)->setContent();
        }
        popup->setVisible(false);
        PopupManager::instance()->AppendNextLayer(popup);
        // Drops the platform calls logged so far, so the count below covers the opening of this
        // hub alone.
        platform().clearCalls();
        RankingLayer* hub = openHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(findAll<ChainPopup>(hub).size(), 1u);
        int shows = 0;
        for (const std::string& call : platform().calls()) shows += call == "ShowWebView";
        EXPECT_EQ(shows > 0, notice);
    }
}

TEST_F(RankingHubTest, TheEventButtonOpensTheEventOrSaysThereIsNone) {
    SetFriendsRanking({{2001, 10}, {kMe, 5}}, 1);
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->ButtonEventCallback(nullptr);
    EXPECT_EQ(findAll<PopupTextOk>(hub).size(), 1u);
    // The same hub answers differently after this line, so the address is looked up at the tap and
    // not when the hub is built.
    UserInfo::instance()->set_event_url("https://127.0.0.1/event");
    hub->ButtonEventCallback(nullptr);
    EXPECT_EQ(findAll<EventLayer>(hub).size(), 1u);
}

TEST_F(RankingHubTest, SendingAHeartPaysEightAndStartsTheWaitInBothLists) {
    SetFriendsRanking({{1000, 30}, {999, 20}, {kMe, 5}}, 2);
    SetWeeklyRanking({{1000, 30}, {2002, 25}, {kMe, 5}});
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    struct Case {
        const char* name;
        // The number doubles as the friend type expected in the popup and in the request.
        int list;  // 1 friends, 2 weekly
        int64_t uid;
        bool sent;
    } cases[] = {
        {"friends ranking, uid 1000", 1, 1000, true},
        {"weekly league", 2, 2002, true},
        {"below 1000", 1, 999, false},
    };
    int64_t money = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankingListLayer* list = c.list == 1 ? hub->friends_list() : hub->weekly_list();
        const size_t before = requests(pt::REQUEST_HEART_SEND_V1);
        PopupSendHeart* popup = tapSend(hub, list, c.uid);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->fuid(), c.uid);
        EXPECT_EQ(popup->friend_type(), c.list);
        popup->YesButtonClick(nullptr);
        EXPECT_TRUE(findAll<PopupSendHeart>(hub).empty());
        // Runs 108, 116, 116. The friend with uid 999 brings no reward and causes no request, yet
        // the send time is stored and the row starts to wait as for the others.
        if (c.sent) money += PopupSendHeart::kReward;
        EXPECT_EQ(UserInfo::instance()->game_info()->money(), money);
        EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey(
                      "last_send_time_" + std::to_string(c.uid), -1),
                  kStartTime);
        // Uid 1000 is in both lists, and one tap must start the wait in both. 2002 is only in the
        // weekly league and 999 only among the friends, so a list without the row is skipped.
        for (RankingListLayer* l : {hub->friends_list(), hub->weekly_list()}) {
            if (RankingListViewItem* row = rowOf(l, c.uid)) {
                EXPECT_NE(row->countdown(), nullptr);
                EXPECT_EQ(row->send_button(), nullptr);
            }
        }
        if (c.sent) {
            // The server has to hold the request before back() below can be taken as this send.
            ASSERT_TRUE(stepUntil([&] { return requests(pt::REQUEST_HEART_SEND_V1) == before + 1; }));
            const auto all = server.requests();
            bp::PmRequestHeartSendv1 sent;
            ASSERT_TRUE(all.back().ParseBody(sent));
            EXPECT_EQ(sent.uid(), kMe);
            EXPECT_EQ(sent.fuid(), c.uid);
            EXPECT_EQ(sent.type(), 1);
            EXPECT_EQ(sent.game_id(), bi::kLomariZolt);
            EXPECT_EQ(static_cast<int>(sent.friend_type()), c.list);
        } else {
            settle();
            EXPECT_EQ(requests(pt::REQUEST_HEART_SEND_V1), before);
        }
    }
    // The model had 116 right after the clicks, but the header counts up to it over some frames.
    step(32);
    EXPECT_EQ(hub->header_menu()->juksoon_number()->currentNumber(), 116u);
}

TEST_F(RankingHubTest, NoKeepsTheButtonAndAnUnknownButtonSendsNothing) {
    SetFriendsRanking({{2001, 30}, {kMe, 5}}, 1);
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    PopupSendHeart* popup = tapSend(hub, hub->weekly_list() ? hub->friends_list() : nullptr, 2001);
    ASSERT_NE(popup, nullptr);
    popup->NoButtonClick(nullptr);
    EXPECT_TRUE(findAll<PopupSendHeart>(hub).empty());
    EXPECT_NE(rowOf(hub->friends_list(), 2001)->send_button(), nullptr);
    // -1 is the default for a key that doesn't exist, so answering no has stored no time and the
    // friend can still be sent a heart.
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("last_send_time_2001", -1), -1);

    // A button whose uid is in no entry: the popup opens and sends nothing.
    hub->SendHeartButton(nullptr, hub->friends_list()->entries(), 1);
    std::vector<PopupSendHeart*> popups = findAll<PopupSendHeart>(hub);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->fuid(), -1);
    popups[0]->YesButtonClick(nullptr);
    settle();
    EXPECT_EQ(requests(pt::REQUEST_HEART_SEND_V1), 0u);
    EXPECT_EQ(UserInfo::instance()->game_info()->money(), 100);
}

TEST_F(RankingHubTest, TwoSendsInQuickSuccessionCountSixteenIntoTheHeader) {
    SetFriendsRanking({{2001, 30}, {2002, 20}, {kMe, 5}}, 2);
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tapSend(hub, hub->friends_list(), 2001)->YesButtonClick(nullptr);
    // Three frames are too few for the header to finish its first count. The second send must
    // build on the target of 108 and not on the number shown at that moment, or the header would
    // stop short of 116.
    step(3);
    tapSend(hub, hub->friends_list(), 2002)->YesButtonClick(nullptr);
    step(64);  // the header's count
    ASSERT_TRUE(awaitReplies(pt::REQUEST_HEART_SEND_V1, 2));
    EXPECT_EQ(hub->header_menu()->juksoon_number()->currentNumber(), 116u);
    EXPECT_EQ(UserInfo::instance()->game_info()->money(), 116);
    EXPECT_NE(rowOf(hub->friends_list(), 2001)->countdown(), nullptr);
    EXPECT_NE(rowOf(hub->friends_list(), 2002)->countdown(), nullptr);
}

TEST_F(RankingHubTest, AFailedSendEndsInTheErrorSceneAndKeepsTheReward) {
    server.On(pt::REQUEST_HEART_SEND_V1, ServerReply::Close());
    SetFriendsRanking({{2001, 30}, {kMe, 5}}, 1);
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tapSend(hub, hub->friends_list(), 2001)->YesButtonClick(nullptr);
    ASSERT_TRUE(stepUntil([&] { return runningTag() == SCENE_NETWORK_ERROR; }));
    // Reward and send time are booked at the click, before the server answers, and a failed send
    // takes neither back. The hub went with its scene, so only the model and the stored key are
    // read here.
    EXPECT_EQ(UserInfo::instance()->game_info()->money(), 108);
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("last_send_time_2001", -1), kStartTime);
}

TEST_F(RankingHubTest, TheGiftBadgeFollowsTheHeartsFromFriends) {
    SetFriendsRanking({{2001, 30}, {kMe, 5}}, 1);
    auto* messages = new bi::HeartMessageList();
    bi::HeartMessage* m = messages->add_heart_message_list();
    m->set_uid(2001);
    m->set_type(100);
    UserInfo::instance()->UpdateHeartMessageList(messages, 1);
    ASSERT_EQ(UserInfo::instance()->get_actual_heart_message_size(), 1);
    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(hub->gift_badge(), nullptr);
    UserInfo::instance()->remove_heart_message(0);
    // Brings the badge in line with the model after the message is gone. Both the pointer and the
    // picture are checked, so a badge that is forgotten but still drawn would fail.
    hub->UpdateHeartNum();
    EXPECT_EQ(hub->gift_badge(), nullptr);
    EXPECT_TRUE(findByImage(hub, "ui_main_new.png").empty());
}

}  // namespace
}  // namespace zolt::test
