// The end of a game: best score, rank among friends, the overtaken players (copies that outlive
// a later ranking reply), the next scene and the result request; a tutorial game's end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/GameLogic.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/game/GameLogicProbe.h"
#include "support/game/PlayHarness.h"

namespace zolt::test {
namespace {

// Ends games without playing them: the probe sets the phase and raw score, and the real
// end-of-game code does the rest.
class GameEndTest : public PlayHarness {
protected:
    size_t finishedCount() { return requestsOf(pt::GAME_FINISHED); }
    // Ends a game of this result score (level 0: no bonus) from the last-pop phase.
    void endWith(int score) {
        // Reset comes before the two setters so that the values they set are the ones the game
        // ends with.
        GameLogicProbe::Reset();
        GameLogicProbe::SetState(GAME_STATE_LAST_ZOLT);
        GameLogicProbe::SetRawScore(score);
        logic()->GameEndProcess();
    }
    // Reads the names through the stored pointers, keeping order and duplicates, so it also shows
    // whether the entries still hold their data.
    std::vector<std::string> overtaken() {
        std::vector<std::string> names;
        for (const bi::RankingInfo* entry : logic()->looser_list()) names.push_back(entry->name());
        return names;
    }
};

TEST_F(GameEndTest, BestRankOvertakenAndSceneFollowTheListsAsTheyStand) {
    // An overtaken score lies from the old best to the new score, both ends included: going from
    // 4000 to 5000 passes B (4500) and D (5000), but not A (3000), who was already behind. Friends
    // come before weekly entries, a player in both lists appears twice, and the player's own row
    // is left out. Rank counts friends strictly above this game's score, not above the best: 5000
    // after a best of 10000 ranks second behind A's 8000. A first score, with an old best of 0, is
    // not a high score.
    const struct {
        int old;
        int now;
        std::vector<Row> friends;
        std::vector<Row> weekly;
        bool lists;
        int best;
        bool high;
        int rank;
        std::vector<std::string> overtaken;
        int scene;
    } cases[] = {
        {0,
         5000,
         {{kUid, "me", 0}, {2, "A", 3000}, {3, "B", 8000}},
         {{2, "A", 3000}, {4, "C", 4000}},
         true,
         5000,
         false,
         2,
         {"A", "A", "C"},
         SCENE_RESULT_SCORE},
        {4000,
         5000,
         {{kUid, "me", 4000}, {2, "A", 3000}, {3, "B", 4500}, {5, "D", 5000}, {6, "E", 6000}},
         {},
         true,
         5000,
         true,
         2,
         {"B", "D"},
         SCENE_HIGH_SCORE},
        {5000,
         5000,
         {{kUid, "me", 5000}, {7, "F", 5000}},
         {},
         true,
         5000,
         false,
         1,
         {"F"},
         SCENE_RESULT_SCORE},
        {10000,
         5000,
         {{kUid, "me", 10000}, {2, "A", 8000}},
         {},
         true,
         10000,
         false,
         2,
         {},
         SCENE_RESULT_SCORE},
        {3000, 5000, {}, {}, false, 5000, true, 1, {}, SCENE_HIGH_SCORE},
    };
    // The request count runs on across the cases, so each one waits for exactly one more than the
    // last.
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.old) + " -> " + std::to_string(c.now));
        Player player;
        player.level = 0;
        player.best = c.old;
        player.friends = c.friends;
        player.weekly = c.weekly;
        player.lists = c.lists;
        setPlayer(player);
        endWith(c.now);
        EXPECT_EQ(UserInfo::instance()->game_score(), c.best);
        // This holds the best from before the game, not the score just made.
        EXPECT_EQ(logic()->last_score(), c.old);
        EXPECT_EQ(logic()->is_high_score(), c.high);
        EXPECT_EQ(logic()->my_rank(), c.rank);
        EXPECT_EQ(overtaken(), c.overtaken);
        EXPECT_EQ(logic()->is_rank_up(), !c.overtaken.empty());
        EXPECT_EQ(logic()->game_state(), GAME_STATE_ENDED);
        // The ended state is set at once, but the scene is checked only after a step.
        step();
        EXPECT_EQ(runningSceneType(), c.scene);
        ++sent;
        ASSERT_TRUE(server.RunUntil([&] { return finishedCount() == sent; }));
    }
}

TEST_F(GameEndTest, TheOvertakenListOutlivesALaterRankingReply) {
    Player player;
    player.level = 0;
    player.friends = {{kUid, "me", 0}, {2, "A", 3000}};
    player.weekly = {{4, "C", 4000}};
    setPlayer(player);
    endWith(5000);
    // Neither new list contains A or C, so the names below can only come from entries kept apart
    // from the lists.
    UserInfo::instance()->UpdateRankingInfoList(MakeList({{9, "Z", 1}}));
    UserInfo::instance()->UpdateWeeklyRankingInfoList(MakeList({{8, "Y", 2}}));
    EXPECT_EQ(overtaken(), (std::vector<std::string>{"A", "C"}));
    // Index 1 is C, the weekly entry after the one friend; its score must survive as well as its
    // name.
    EXPECT_EQ(logic()->looser_list()[1]->score(), 4000);
    EXPECT_TRUE(awaitRequests(pt::GAME_FINISHED, 1));
    step();
}

TEST_F(GameEndTest, ATutorialGameSendsNothingAndLeavesBestAndState) {
    Player player;
    // Lower than the 5000 scored below, so a normal end would have raised it.
    player.best = 700;
    setPlayer(player);
    // Must be saved before the game ends, since the end then takes the tutorial's path.
    Tutorial::instance()->saveState(2, 1);
    endWith(5000);
    EXPECT_EQ(UserInfo::instance()->game_score(), 700);
    // The tutorial moves on (to its next game); this game never reaches the ended state.
    EXPECT_NE(logic()->game_state(), GAME_STATE_ENDED);
    EXPECT_EQ(Tutorial::instance()->step(), 2);
    step(3);
    // A request that should not come cannot be waited for, so the server runs a while before the
    // count is checked.
    server.RunFor(50);
    EXPECT_EQ(finishedCount(), 0u);
}

}  // namespace
}  // namespace zolt::test
