/*
 * Checks the set of items chosen for a game, kept as a bit mask with item n at bit n, and the game
 * logic that holds that set for the next game. The first test drives a lone option through adding,
 * removing and asking. The second hands one to the shared logic instance, which outlives the test
 * and is therefore emptied at the end.
 */
#include "play/GameLogic.h"
#include "play/GameOption.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

TEST(GameOptionTest, ItemsSetAndClearTheirOwnBitOnly) {
    GameOption option;
    EXPECT_EQ(option.GetOption(), 0u);
    EXPECT_FALSE(option.IsEnabled());

    EXPECT_TRUE(option.AddItem(kGameItemTimer));
    EXPECT_TRUE(option.AddItem(kGameItemPanda));
    EXPECT_EQ(option.GetOption(), (1u << 2) | (1u << 8));
    EXPECT_TRUE(option.IsTimerEnabled());
    EXPECT_TRUE(option.IsPandaEnabled());
    EXPECT_FALSE(option.IsFocusEnabled());
    EXPECT_TRUE(option.IsEnabled());

    EXPECT_TRUE(option.RemoveItem(kGameItemTimer));
    EXPECT_TRUE(option.RemoveItem(kGameItemFever));  // not chosen: nothing changes
    EXPECT_EQ(option.GetOption(), 1u << 8);

    // Items of 32 and above can be neither stored nor found; the mask stays.
    EXPECT_TRUE(option.AddItem(static_cast<GameItemType>(32)));
    // The answer is true here too, so it does not tell whether a bit was stored.
    EXPECT_TRUE(option.AddItem(static_cast<GameItemType>(-1)));
    EXPECT_EQ(option.GetOption(), 1u << 8);
    EXPECT_FALSE(option.IsItemEnabled(static_cast<GameItemType>(40)));
    // With the 32 bits set, a shift that wrapped from 32 to bit 0 would find a set bit, so the
    // next check proves the range test.
    option.SetItem(0xFFFFFFFFu);
    EXPECT_FALSE(option.IsItemEnabled(static_cast<GameItemType>(32)));
    EXPECT_TRUE(option.IsItemEnabled(static_cast<GameItemType>(31)));

    // Each named check reads its own item.
    bool (GameOption::*checks[])() const = {
        &GameOption::IsFocusEnabled,  &GameOption::IsTimerEnabled, &GameOption::IsPaintEnabled,
        &GameOption::IsBoomEnabled,   &GameOption::IsFeverEnabled, &GameOption::IsHyperEndingEnabled,
        &GameOption::IsShieldEnabled, &GameOption::IsPandaEnabled,
    };
    // The checks stand in item order, so checks[k] belongs to item k + 1: for item 3 just
    // checks[2], the paint check, may be true.
    for (int item = 1; item <= 8; ++item) {
        option.Reset();
        option.AddItem(static_cast<GameItemType>(item));
        for (int k = 0; k < 8; ++k) EXPECT_EQ((option.*checks[k])(), k + 1 == item) << item << " " << k;
    }
}

TEST(GameLogicTest, KeepsTheNextGamesItemsAndPrice) {
    GameLogic* logic = GameLogic::instance();
    EXPECT_EQ(logic, GameLogic::instance());
    EXPECT_EQ(logic->currentOption(), 0);
    GameOption option;
    option.AddItem(kGameItemPaint);
    option.AddItem(kGameItemShield);
    logic->SetGameOption(option);
    option.Reset();  // a copy was stored
    EXPECT_EQ(logic->currentOption(), (1 << 3) | (1 << 7));
    EXPECT_TRUE(logic->game_option().IsShieldEnabled());
    logic->SetTotalItemPrice(85);
    EXPECT_EQ(logic->total_item_price(), 85);
    logic->PauseByAppEnterBackground();  // no game on screen: nothing happens
    logic->SetGameOption(GameOption());
    logic->SetTotalItemPrice(0);
}

}  // namespace
}  // namespace zolt::test
