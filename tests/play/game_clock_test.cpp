// The game clock driving the rules: fever ends by the tick, the fever item's start, the shield
// moving the end, misses carried over between games, frame lengths, and the states where the
// clock stands still.

#include <gtest/gtest.h>

#include <vector>

#include "play/GameItemType.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "support/game/BoardFixture.h"

namespace zolt::test {
namespace {

class GameClockTest : public BoardFixture {
protected:
    GameLogic* logic() { return GameLogic::instance(); }
    void items(std::vector<GameItemType> list) {
        GameOption option;
        for (GameItemType item : list) option.AddItem(item);
        logic()->SetGameOption(option);
    }
    // Ticks (100 ms frames) until the game time reaches ms.
    void runTo(int ms) {
        for (int i = 0; i < 1000 && logic()->current_time() < ms; ++i) logic()->Update(0.1f);
    }
    // A pop at the time on a group of `size` (1: a lone jewel); the points it scored.
    int tapAt(int ms, int size) {
        runTo(ms);
        JewelNode* jewel = paintGroup(size);
        const unsigned before = logic()->score(true);
        logic()->ZoltProcess(jewel);
        return static_cast<int>(logic()->score(true) - before);
    }
    // The game time of the tick that ends fever, within the bound.
    int feverEnd(int bound) {
        for (int i = 0; i < 1000 && logic()->is_fever() && logic()->current_time() < bound; ++i)
            logic()->Update(0.1f);
        return logic()->is_fever() ? -1 : logic()->current_time();
    }
};

TEST_F(GameClockTest, FeverEndsAtTheTickPastTheWindowAndTheNextPopStartsAgain) {
    for (int t = 1000; t <= 8000; t += 1000) tapAt(t, 3);
    ASSERT_TRUE(logic()->is_fever());
    EXPECT_EQ(feverEnd(20000), 9600);
    EXPECT_EQ(logic()->current_combo(), 0);
    EXPECT_EQ(tapAt(10000, 3), 90);
}

TEST_F(GameClockTest, TheFeverItemStartsInFeverWithADoubledWindow) {
    items({kGameItemFever});
    GameLogicProbe::SetState(GAME_STATE_PRE_RUNNING);
    logic()->SetPreRunning();
    EXPECT_TRUE(logic()->is_fever());
    EXPECT_EQ(logic()->current_combo(), 8);
    GameLogicProbe::SetState(GAME_STATE_RUNNING);
    EXPECT_EQ(feverEnd(10000), 3100);
}

TEST_F(GameClockTest, TheShieldMovesTheEndOfFeverAndAMissDoesNot) {
    for (bool shield : {true, false}) {
        SCOPED_TRACE(shield);
        GameLogicProbe::Reset();
        logic()->SetJewelTableLayer(board());
        if (shield) items({kGameItemShield});
        for (int t = 12000; t <= 19000; t += 1000) tapAt(t, 3);
        tapAt(19500, 3);
        ASSERT_TRUE(logic()->is_fever());
        EXPECT_EQ(tapAt(20000, 2), 0);
        EXPECT_EQ(feverEnd(30000), shield ? 21800 : 20900);
    }
}

TEST_F(GameClockTest, AMissLeftByTheLastGameResetsTheComboAtTheNextMiss) {
    for (int misses : {1, 0}) {
        SCOPED_TRACE(misses);
        GameLogicProbe::Reset();
        logic()->SetJewelTableLayer(board());
        GameLogicProbe::SetMissCount(misses);
        EXPECT_EQ(tapAt(1000, 3), 90);
        EXPECT_EQ(tapAt(2000, 3), 180);
        EXPECT_EQ(tapAt(2500, 1), 0);
        EXPECT_EQ(tapAt(3000, 3), misses ? 180 : 225);
    }
}

TEST_F(GameClockTest, AFrameAdvancesWholeTicksAndTheClockStandsStillOutsideThePlay) {
    logic()->Update(0.25f);
    EXPECT_EQ(logic()->current_time(), 200);
    logic()->Update(0.05f);  // the 50 ms kept and 50 more
    EXPECT_EQ(logic()->current_time(), 300);
    for (int state :
         {GAME_STATE_INIT, GAME_STATE_READY, GAME_STATE_PAUSED, GAME_STATE_PANDA_COIN, GAME_STATE_ENDED}) {
        SCOPED_TRACE(state);
        GameLogicProbe::SetState(state);
        logic()->Update(1.0f);
        GameLogicProbe::SetState(GAME_STATE_RUNNING);
        logic()->Update(0);
        EXPECT_EQ(logic()->current_time(), 300);
    }
}

}  // namespace
}  // namespace zolt::test
