// The result chain after a real game end on the dev game server in process: the result screen
// credits the game, OK levels up, OK shows the rank-up with its silent pride messages, OK goes to
// the hub; the server booked the same credits, so a new login finds what the model shows.

#include <gtest/gtest.h>

#include "LobbyEndToEnd.h"
#include "engine/render/Sprite.h"
#include "lobby/HighScoreLayer.h"
#include "lobby/LevelUpLayer.h"
#include "lobby/RankUpLayer.h"
#include "lobby/ResultScoreLayer.h"
#include "support/game/GameLogicProbe.h"

namespace zolt::test {
namespace {

constexpr int64_t kFriendA = 7001;  // friends list only
constexpr int64_t kFriendB = 7002;  // weekly league only

class ResultChainNetTest : public LobbyEndToEndBase {
protected:
    void SetUp() override {
        LobbyEndToEndBase::SetUp();
        if (IsSkipped()) return;
        SceneManager::SetCreateFunction(SCENE_RANK_UP, nullptr);
    }
    // The seeded player at level 1 with 10 exp, no best score and 2 hearts, logged in.
    int64_t loginPlayer() {
        dev().WithState([](devserver::DevState& s) {
            devserver::Player p;
            ASSERT_TRUE(s.FindPlayerById(kUser, &p));
            p.level = 1;
            p.exp = 10;
            p.heart = 2;
            p.score = 0;
            p.last_energy_inc_time = GameHarness::kStartTime - 100;
            s.UpdatePlayer(p);
        });
        EXPECT_TRUE(login());
        return UserInfo::instance()->uid();
    }
    // Steps to `seconds` after the screen came up.
    void at(float seconds) {
        const int frame = static_cast<int>(seconds * 64);
        step(frame - frames_);
        frames_ = frame;
    }
    int frames_ = 0;
    // Ends a game whose raw score gives `total` with the level-1 bonus of 1 %.
    void finishGame(int raw) {
        GameLogicProbe::Reset();
        GameLogicProbe::SetRawScore(raw);
        GameLogic::instance()->GameEndProcess();
    }
};

TEST_F(ResultChainNetTest, AGameLevelsUpOvertakesTwoFriendsAndTheServerAgrees) {
    const int64_t me = loginPlayer();
    ASSERT_GE(me, 1000);
    SetFriendsRanking({{me, 0, "Player"}, {kFriendA, 3000, "Ann"}}, 2);
    SetWeeklyRanking({{me, 0, "Player"}, {kFriendB, 4000, "Ben"}});
    UserInfo* model = UserInfo::instance();
    const int gold = model->user_info()->cash();
    const int juksoon = model->game_info()->money();

    finishGame(4951);  // 4951 + 49 bonus
    ASSERT_EQ(GameLogic::instance()->score(false), 5000u);
    ASSERT_TRUE(stepUntilScene(SCENE_RESULT_SCORE));
    frames_ = 0;
    ResultScoreLayer* result = screen<ResultScoreLayer>();
    ASSERT_NE(result, nullptr);
    // Credited once, at once: 62 exp and 3 juksoon for 5000.
    EXPECT_EQ(model->game_info()->exp(), 72);
    EXPECT_EQ(model->game_info()->money(), juksoon + 3);
    EXPECT_FALSE(result->exp_number()->isVisible());
    at(1.0f);  // the count-up is done
    EXPECT_EQ(result->score_number()->currentNumber(), 5000u);
    at(1.45f);
    EXPECT_FALSE(result->exp_number()->isVisible());
    at(1.56f);
    EXPECT_TRUE(result->exp_number()->isVisible());
    EXPECT_FALSE(result->juksoon_number()->isVisible());
    at(2.06f);
    EXPECT_TRUE(result->juksoon_number()->isVisible());
    at(3.45f);  // the gauge counts from 3 s, the juksoon from 3.5 s
    EXPECT_EQ(result->header_menu()->juksoon_target(), juksoon);
    at(3.56f);
    EXPECT_EQ(result->header_menu()->juksoon_target(), juksoon + 3);
    // The server booked the game before any other reply.
    ASSERT_TRUE(stepUntil([&] { return devPlayer(me).level == 2; }));

    result->ResultOkButtonCallback(nullptr);
    ASSERT_TRUE(stepUntilScene(SCENE_LEVEL_UP));
    LevelUpLayer* levelUp = screen<LevelUpLayer>();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(model->game_info()->level(), 2);
    EXPECT_EQ(model->game_info()->exp(), 12);
    EXPECT_EQ(model->user_info()->cash(), gold + 1);
    EXPECT_EQ(model->game_info()->heart(), 5);
    EXPECT_EQ(model->game_info()->last_energy_inc_time(), 0);
    EXPECT_EQ(levelUp->level_number()->currentNumber(), 2u);
    EXPECT_EQ(levelUp->percent_number()->currentNumber(), 1u);
    EXPECT_EQ(levelUp->gold_number()->currentNumber(), 1u);

    levelUp->OKButtonClick(nullptr);
    ASSERT_TRUE(stepUntilScene(SCENE_RANK_UP));
    RankUpLayer* rankUp = screen<RankUpLayer>();
    ASSERT_NE(rankUp, nullptr);
    ASSERT_NE(rankUp->friend_card(), nullptr);
    EXPECT_EQ(findByText(rankUp->friend_card(), "Ben").size(), 1u);
    EXPECT_EQ(findByText(rankUp->my_card(), model->user_info()->name()).size(), 1u);
    // One pride message per friend, stored for each of them.
    ASSERT_TRUE(stepUntil([&] {
        bool both = true;
        dev().WithState([&](devserver::DevState& s) {
            for (int64_t f : {kFriendA, kFriendB}) {
                std::vector<devserver::PrideMessageRow> rows = s.PrideMessages(f);
                both = both && rows.size() == 1 && rows[0].sender_uid == me && rows[0].score == 5000 &&
                       rows[0].type >= 0 && rows[0].type <= 3;
            }
        });
        return both;
    }));
    int prideRequests = 0;
    for (const std::string& line : devRecords())
        if (line.find("pride 2") != std::string::npos) ++prideRequests;
    EXPECT_EQ(prideRequests, 1);

    rankUp->OKButtonClick(nullptr);
    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));

    // A new connect reply agrees with the model.
    const int exp = model->game_info()->exp();
    const int level = model->game_info()->level();
    const int cash = model->user_info()->cash();
    const int money = model->game_info()->money();
    const int hearts = model->game_info()->heart();
    ASSERT_TRUE(login());
    EXPECT_EQ(model->game_info()->exp(), exp);
    EXPECT_EQ(model->game_info()->level(), level);
    EXPECT_EQ(model->user_info()->cash(), cash);
    EXPECT_EQ(model->game_info()->money(), money);
    EXPECT_EQ(model->game_info()->heart(), hearts);
}

TEST_F(ResultChainNetTest, ANewBestShowsTheHighScoreCardsThenTheResult) {
    dev().WithState([](devserver::DevState& s) {
        devserver::Player p;
        ASSERT_TRUE(s.FindPlayerById(kUser, &p));
        p.score = 80000;
        s.UpdatePlayer(p);
    });
    ASSERT_TRUE(login());
    UserInfo::instance()->set_game_score(80000);
    finishGame(94060);  // + 940 bonus at level 1
    ASSERT_EQ(GameLogic::instance()->score(false), 95000u);
    ASSERT_TRUE(stepUntilScene(SCENE_HIGH_SCORE));
    HighScoreLayer* high = screen<HighScoreLayer>();
    ASSERT_NE(high, nullptr);
    ASSERT_NE(high->new_card(), nullptr);
    step(180);  // 3 s: both jumps are done
    EXPECT_EQ(high->new_card()->getPosition(), engine::Point(50, 495));
    EXPECT_EQ(high->old_card()->getPosition(), engine::Point(123, 354));
    for (auto [card, score] : {std::pair{high->new_card(), 95000u}, std::pair{high->old_card(), 80000u}}) {
        std::vector<NumberNode*> numbers = findAll<NumberNode>(card);
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0]->currentNumber(), score);
    }
    high->OKButtonClick(nullptr);
    ASSERT_TRUE(stepUntilScene(SCENE_RESULT_SCORE));
    ResultScoreLayer* result = screen<ResultScoreLayer>();
    ASSERT_NE(result, nullptr);
    step(64);
    EXPECT_EQ(result->score_number()->currentNumber(), 95000u);
}

}  // namespace
}  // namespace zolt::test
