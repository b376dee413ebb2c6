// The result chain's requests against the fake game server: the rank-up's silent pride message
// (uid 0 left out, a failed transport ends in the error scene and keeps the credits) and the
// share screen's choice (texts changed, unchecked rows, a reply that does not parse).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LobbyHarness.h"
#include "engine/base/Director.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "lobby/RankUpLayer.h"
#include "lobby/RankUpShare.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneManager.h"
#include "support/game/GameLogicProbe.h"
#include "support/game/NetHarness.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;
// Opens the rank-up and share screens with a prepared list of overtaken friends and checks the
// pride requests that reach the fake server. The friends go in through GameLogicProbe::SetResult,
// which has to be called before open builds the screen; the requests come back out of the server's
// log through prideRequests. That log grows over a whole test, so a later step is judged against
// the count left by the earlier one. Checks that nothing was sent call settle first, to give a
// late request time to show up.
constexpr int64_t kMe = 5000;

bi::RankingInfo Entry(int64_t uid, int32_t score) {
    bi::RankingInfo e;
    e.set_uid(uid);
    e.set_score(score);
    e.set_name("friend " + std::to_string(uid));
    return e;
}

class ResultShareNetTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SceneManager::SetCreateFunction(SCENE_RANKING, nullptr);
        // Gold 10, juksoon 100, level 2 and exp 30 are the values that the failed transport test
        // reads back unchanged.
        SetPlayer(kMe, 10, 100, 5, 0, 2, 30);
        UserInfo::instance()->set_game_score(5000);
        GameLogicProbe::Reset();
    }
    void TearDown() override {
        // The probe is set through static calls and outlives the fixture, so the empty result
        // keeps this test's friends out of the next one. TearDown also runs after a skipped SetUp.
        GameLogicProbe::SetResult(0, 0, false, {});
        ClearPlayerModel();
        NetHarness::TearDown();
        TextManager::instance()->Init();
    }
    std::vector<bp::PmRequestSendPrideMessage> prideRequests() {
        std::vector<bp::PmRequestSendPrideMessage> out;
        for (const auto& r : server.requests()) {
            bp::PmRequestSendPrideMessage m;
            // A pride request whose body does not parse is left out, so the result can be shorter
            // than the number received.
            if (r.header.command == pt::REQUEST_SEND_PRIDE_MESSAGE && r.ParseBody(m)) out.push_back(m);
        }
        return out;
    }
    // Frames for a request to reach the server (or not).
    void settle() {
        // The sleep gives the server real time and not only frames: 20 passes take at least 20 ms.
        // A shorter wait could let a late request slip past the checks that expect none.
        for (int i = 0; i < 20; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Returns null unless the running scene holds exactly one T after two frames, so a missing
    // screen and a doubled one both fail the caller's check.
    template <class T>
    T* open(SceneType type) {
        SceneManager::instance()->ChangeScene(type);
        step(2);
        std::vector<T*> found = findAll<T>(director()->getRunningScene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    std::vector<int64_t> uids(const bp::PmRequestSendPrideMessage& m) {
        return {m.friend_uid_list().begin(), m.friend_uid_list().end()};
    }
};

TEST_F(ResultShareNetTest, RankUpSendsOneSilentPrideRequestWithoutUidZero) {
    server.On(pt::REQUEST_SEND_PRIDE_MESSAGE, ServerReply::Message(bp::PmResponseSendPrideMessage()));
    // Uid 0 sits between two real friends, so the test also shows that the entry is skipped
    // without ending the list: 7001 and 7002 are both sent, in order.
    GameLogicProbe::SetResult(2, 0, false, {Entry(7001, 100), Entry(0, 200), Entry(7002, 300)});
    ASSERT_NE(open<RankUpLayer>(SCENE_RANK_UP), nullptr);
    ASSERT_TRUE(stepUntil([&] { return !prideRequests().empty(); }));
    // The wait above ends at the first request; only these further frames give a second one the
    // chance to break the count of one.
    settle();
    std::vector<bp::PmRequestSendPrideMessage> sent = prideRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(uids(sent[0]), (std::vector<int64_t>{7001, 7002}));
    // One type goes with each friend sent, so the left out uid 0 has no type either: three
    // entries, two uids, two types.
    ASSERT_EQ(sent[0].type_list_size(), 2);
    for (int32_t type : sent[0].type_list()) {
        EXPECT_GE(type, 0);
        EXPECT_LE(type, 3);
    }
    EXPECT_EQ(sent[0].uid(), kMe);
    EXPECT_EQ(sent[0].score(), 5000);
    EXPECT_TRUE(findAll<RankUpLayer>(director()->getRunningScene()).size() ==
                1);  // silent: no overlay change

    // Only uid 0 overtaken: nothing is sent.
    GameLogicProbe::SetResult(2, 0, false, {Entry(0, 200)});
    ASSERT_NE(open<RankUpLayer>(SCENE_RANK_UP), nullptr);
    settle();
    // The server still holds the request from the first screen, so a count of one means that the
    // second screen added none.
    EXPECT_EQ(prideRequests().size(), 1u);
}

TEST_F(ResultShareNetTest, TheTutorialsRankUpSendsNoPrideMessage) {
    server.On(pt::REQUEST_SEND_PRIDE_MESSAGE, ServerReply::Message(bp::PmResponseSendPrideMessage()));
    GameLogicProbe::SetResult(2, 0, false, {Entry(7001, 100)});
    // Has to come before open, because the screen picks its friend card and decides about sending
    // when it is built.
    Tutorial::instance()->saveState(2, 8);
    RankUpLayer* screen = open<RankUpLayer>(SCENE_RANK_UP);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->friend_card(), nullptr);
    EXPECT_EQ(findByImage(screen->friend_card(), "photo/17.png").size(), 1u);
    settle();
    EXPECT_TRUE(prideRequests().empty());
}

TEST_F(ResultShareNetTest, AFailedPrideTransportEndsInTheErrorSceneAndKeepsTheCredits) {
    server.On(pt::REQUEST_SEND_PRIDE_MESSAGE, ServerReply::Close());
    GameLogicProbe::SetResult(2, 0, false, {Entry(7001, 100)});
    ASSERT_NE(open<RankUpLayer>(SCENE_RANK_UP), nullptr);
    ASSERT_TRUE(stepUntil([&] { return runningTag() == SCENE_NETWORK_ERROR; }));
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    EXPECT_EQ(game->level(), 2);
    EXPECT_EQ(game->exp(), 30);
    EXPECT_EQ(game->money(), 100);
    EXPECT_EQ(UserInfo::instance()->user_info()->cash(), 10);
}

TEST_F(ResultShareNetTest, ShareSendsTheCheckedRowsWithTheirTextsAndThenTheHub) {
    server.On(pt::REQUEST_SEND_PRIDE_MESSAGE, ServerReply::Message(bp::PmResponseSendPrideMessage()));
    GameLogicProbe::SetResult(3, 0, false, {Entry(7001, 100), Entry(7002, 300)});
    RankUpShare* screen = open<RankUpShare>(SCENE_RANK_UP_SHARE);
    ASSERT_NE(screen, nullptr);
    std::vector<engine::Node*> changes = findByImage(screen, "rank_up_share/message_change.png");
    ASSERT_EQ(changes.size(), 2u);
    // Two presses on the first row move its type from 0 to 2, while the untouched second row still
    // sends 0; this gives the {2, 0} below.
    screen->MessageChange(changes[0]->getParent());
    screen->MessageChange(changes[0]->getParent());
    screen->SendShareButtonClick(nullptr);
    ASSERT_TRUE(stepUntil([&] { return runningTag() == SCENE_RANKING; }));
    std::vector<bp::PmRequestSendPrideMessage> sent = prideRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(uids(sent[0]), (std::vector<int64_t>{7001, 7002}));
    EXPECT_EQ(std::vector<int32_t>(sent[0].type_list().begin(), sent[0].type_list().end()),
              (std::vector<int32_t>{2, 0}));
}

TEST_F(ResultShareNetTest, UncheckedRowsSendNothingAndABadReplyLeavesTheScreen) {
    server.On(pt::REQUEST_SEND_PRIDE_MESSAGE,
              ServerReply::Body(pt::RESPONSE_SEND_PRIDE_MESSAGE, {0xFF, 0xFF, 0xFF}));
    GameLogicProbe::SetResult(3, 0, false, {Entry(7001, 100), Entry(7002, 300)});
    RankUpShare* screen = open<RankUpShare>(SCENE_RANK_UP_SHARE);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->select_all(), nullptr);
    screen->select_all()->activate();  // unchecks every row
    // Each row keeps its check box as its user object, and index 1 is the unchecked state.
    for (ListViewItem* row : screen->list_view()->get_item_vector())
        EXPECT_EQ(dynamic_cast<engine::MenuItemToggle*>(row->getUserObject())->getSelectedIndex(), 1u);
    screen->SendShareButtonClick(nullptr);
    settle();
    EXPECT_TRUE(prideRequests().empty());
    EXPECT_EQ(runningTag(), SCENE_RANK_UP_SHARE);

    // Checked again: sent, but a reply that does not parse changes nothing.
    screen->select_all()->activate();
    screen->SendShareButtonClick(nullptr);
    ASSERT_TRUE(stepUntil([&] { return !prideRequests().empty(); }));
    settle();
    // A recorded request does not mean that its reply has been handled. Two rounds give the reply
    // at least 40 ms before the scene is checked.
    settle();
    EXPECT_EQ(runningTag(), SCENE_RANK_UP_SHARE);
}

}  // namespace
}  // namespace zolt::test
