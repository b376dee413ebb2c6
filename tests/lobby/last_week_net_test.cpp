// Last week's results against the fake game server: the own rank among the friends' scores, the
// rows of the friends still in the friends list, the entrance's timing and OK.

#include <algorithm>
#include <vector>

#include "LobbyHarness.h"
#include "engine/base/Director.h"
#include "lobby/LastWeekLayer.h"
#include "lobby/LastWeekScene.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"
#include "widgets/ListView.h"
#include "widgets/NumberNode.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

// Opens the last-week screen against a queued server reply and compares the layer's rank, rows and
// animation with that data. The friends list and the own score come from the player model, the
// friends' scores from the reply, so each test fills the model and queues the reply before it
// calls open(). One test runs through ranking cases without waiting for the entrance; the other
// steps frames with play() to follow it.
constexpr int64_t kMe = 1000;

struct Score {
    int64_t uid;
    int32_t score;
};

bp::PmResponseLastWeek LastWeekReply(const std::vector<Score>& scores) {
    bp::PmResponseLastWeek r;
    r.set_success(true);
    // Touching the submessage marks it present, so an empty score list still goes out as a ranking
    // list without entries.
    r.mutable_ranking_list();
    for (const Score& s : scores) {
        bi::LastRankingInfo* e = r.mutable_ranking_list()->add_ranking_info_list();
        e->set_uid(s.uid);
        e->set_score(s.score);
    }
    return r;
}

class LastWeekTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        // The skip leaves SetUp and the test body does not run, but TearDown does, so
        // ClearPlayerModel is also called on a model that was never prepared.
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SetPlayer(kMe, 0, 0, 5, 0);
    }
    void TearDown() override {
        ClearPlayerModel();
        NetHarness::TearDown();
        TextManager::instance()->Init();
    }
    LastWeekLayer* open() {
        engine::Scene* before = director()->getRunningScene();
        SceneManager::instance()->ChangeScene(SCENE_LAST_WEEK);
        LastWeekLayer* layer = nullptr;
        const bool shown = stepUntil([&] {
            auto* scene = dynamic_cast<LastWeekScene*>(director()->getRunningScene());
            // The ranking test opens this scene several times in a row; without the comparison the
            // previous case's scene would match and give back its old layer.
            layer = scene && scene != before ? scene->layer() : nullptr;
            return layer != nullptr;
        });
        return shown ? layer : nullptr;
    }
    void play(float seconds) {
        // Half a frame of slack absorbs the rounding in t, so a time of n frames gives n steps and
        // not n + 1.
        for (float t = 0; t + kFrame / 2 < seconds; t += kFrame) step();
    }
};

TEST_F(LastWeekTest, TheOwnRankCountsOnlyHigherScoresAndRowsSkipFormerFriends) {
    // The rank is one plus the number of higher scores, ties left out: 300 against 500, 300 and
    // 300 gives 2. In the third case 500 and 900 both count, giving 3, though 9999 gets no row;
    // 2003 has no score there, so the rows are 2001, 2002 and the player.
    struct Case {
        std::vector<Score> scores;
        int32_t own;
        int rank;
        size_t rows;
    } cases[] = {
        {{{2001, 500}, {2002, 300}, {2003, 300}}, 300, 2, 4},
        {{{2001, 500}, {2002, 300}, {2003, 300}}, 600, 1, 4},
        {{{2001, 500}, {9999, 900}, {2002, 300}}, 300, 3, 3},  // 9999 is no friend any more
        {{}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        SetFriendsRanking({{2001, 1, "Ann"}, {2002, 1, "Bo"}, {2003, 1, "Cy"}, {kMe, 1, "Me"}}, 4);
        UserInfo::instance()->set_last_week_game_score(c.own);
        server.Once(pt::REQUSET_LAST_WEEK_RANK, ServerReply::Message(LastWeekReply(c.scores)));
        LastWeekLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(director()->getRunningScene()->getTag(), SCENE_LAST_WEEK);
        EXPECT_EQ(layer->own_rank(), c.rank);
        ASSERT_EQ(layer->row_uids().size(), c.rows);
        EXPECT_EQ(layer->list_view()->get_item_vector().size(), c.rows);
        // Rows by score, highest first; the former friend has none.
        EXPECT_EQ(std::count(layer->row_uids().begin(), layer->row_uids().end(), 9999), 0);
        EXPECT_EQ(std::count(layer->row_uids().begin(), layer->row_uids().end(), kMe), 1);
        if (c.own < 500 && c.rows > 1) {
            EXPECT_EQ(layer->row_uids().front(), 2001);
        }
        if (c.own == 600) {
            EXPECT_EQ(layer->row_uids().front(), kMe);
        }
    }
    bp::PmRequestLastWeek sent;
    ASSERT_TRUE(server.requests().back().ParseBody(sent));
    EXPECT_EQ(sent.uid(), kMe);
}

TEST_F(LastWeekTest, TheEntranceCountsTheRankThenSlidesTheListInAndOkLeadsToTheHub) {
    SetFriendsRanking({{2001, 1, "Ann"}, {kMe, 1, "Me"}}, 2);
    UserInfo::instance()->set_last_week_game_score(-5);  // shows 0
    server.Once(pt::REQUSET_LAST_WEEK_RANK, ServerReply::Message(LastWeekReply({{2001, 500}})));
    LastWeekLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->own_rank(), 2);
    EXPECT_FALSE(layer->list_view()->isVisible());
    // The number appears roughly between 1.65 and 1.75 seconds after open() returns, and it starts
    // above 2 to count down.
    play(1.65f);
    EXPECT_EQ(layer->rank_number(), nullptr);
    play(0.1f);
    ASSERT_NE(layer->rank_number(), nullptr);
    EXPECT_GT(layer->rank_number()->currentNumber(), 2u);
    ASSERT_TRUE(stepUntil([&] { return layer->rank_number()->currentNumber() == 2u; }, 300));
    play(0.4f);
    EXPECT_FALSE(layer->list_view()->isVisible());
    play(1.5f);
    EXPECT_TRUE(layer->list_view()->isVisible());
    // The rank has settled at 2 and the friend has 500, so neither of them supplies the 0 expected
    // for the own score of -5.
    std::vector<NumberNode*> numbers = findAll<NumberNode>(layer);
    bool zeroShown = false;
    for (NumberNode* n : numbers) zeroShown = zeroShown || n->currentNumber() == 0;
    EXPECT_TRUE(zeroShown);
    layer->OkButtonClick(nullptr);
    EXPECT_TRUE(stepUntilScene(SCENE_RANKING));
}

}  // namespace
}  // namespace zolt::test
