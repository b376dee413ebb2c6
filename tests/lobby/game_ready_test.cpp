// The game preparation screen without the server: slots and their locks, the price, the game's
// option, the special slot, the item texts, the refused starts and the change to the hub.

#include "LobbyHarness.h"
#include "engine/base/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "lobby/GameReadyLayer.h"
#include "lobby/GashaSelectBox.h"
#include "lobby/HeartPurchaseLayer.h"
#include "lobby/ItemText.h"
#include "lobby/JuksoonPurchaseLayer.h"
#include "lobby/RankingScene.h"
#include "play/GameLogic.h"
#include "shell/SceneManager.h"
#include "support/game/SceneLookup.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

constexpr int64_t kMe = 1000;

uint32_t Bits(std::initializer_list<int> items) {
    uint32_t bits = 0;
    for (int item : items) bits |= 1u << item;
    return bits;
}

class GameReadyTest : public LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        SetPlayer(kMe, 10, 100, 5, 0);
        SetFriendsRanking({{2001, 10}, {kMe, 5}}, 5);
    }
    GameReadyLayer* open(int friends) {
        SetFriendsRanking({{2001, 10}, {kMe, 5}}, friends);
        return show(GameReadyLayer::create());
    }
    std::vector<int> slots() {
        return {GameReadyLayer::slot_item(0), GameReadyLayer::slot_item(1), GameReadyLayer::slot_item(2)};
    }
    uint32_t option() { return GameLogic::instance()->game_option().GetOption(); }
    bool asked(engine::Node* root, int text) {
        return !findByText(root, TextManager::instance()->GetText(text)).empty();
    }
};

TEST_F(GameReadyTest, FewFriendsLockTheHigherSlots) {
    struct Case {
        int friends;
        unsigned locked;
        std::vector<int> after_four_taps;
    } cases[] = {
        {2, 2, {1, 0, 0}},
        {3, 1, {1, 4, 0}},
        {4, 1, {1, 4, 0}},
        {5, 0, {1, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        GameReadyLayer* layer = open(c.friends);
        EXPECT_EQ(layer->locked_slots(), c.locked);
        EXPECT_EQ(findByImage(layer, "ready_scene/slot_friend_3.png").size(), c.friends < 3 ? 1u : 0u);
        EXPECT_EQ(findByImage(layer, "ready_scene/slot_friend_5.png").size(), c.friends < 5 ? 1u : 0u);
        for (int item : {1, 4, 2, 5}) layer->InsertItemSlot(item);
        EXPECT_EQ(slots(), c.after_four_taps);
        layer->removeFromParent();
    }
}

TEST_F(GameReadyTest, ALockedSlotExplainsItselfAndItsOkLeadsToFindFriend) {
    GameReadyLayer* layer = open(2);
    struct Case {
        void (GameReadyLayer::*tap)(engine::Ref*);
        int text;
    } cases[] = {{&GameReadyLayer::OpenAlertThreeFriend, 95}, {&GameReadyLayer::OpenAlertFiveFriend, 96}};
    for (const Case& c : cases) {
        (layer->*c.tap)(nullptr);
        EXPECT_TRUE(asked(layer, c.text));
    }
    std::vector<PopupTextOk*> popups = findAll<PopupTextOk>(layer);
    ASSERT_EQ(popups.size(), 2u);
    popups[0]->ConfirmButtonClick(nullptr);
    step();
    EXPECT_EQ(runningSceneType(), SCENE_FIND_FRIEND);
}

TEST_F(GameReadyTest, ATapTogglesAnItemAndTheTotalCountsUpAndBack) {
    GameReadyLayer* layer = open(5);
    EXPECT_TRUE(layer->InsertItemSlot(3));
    EXPECT_EQ(layer->total_price(), 50u);
    EXPECT_EQ(option(), Bits({3}));
    step(32);
    EXPECT_EQ(layer->total_price_number()->currentNumber(), 50u);
    EXPECT_FALSE(layer->InsertItemSlot(3));  // the second tap takes it out
    EXPECT_EQ(slots(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(layer->total_price(), 0u);
    EXPECT_EQ(option(), 0u);
    step(32);
    EXPECT_EQ(layer->total_price_number()->currentNumber(), 0u);
}

TEST_F(GameReadyTest, AnItemGoesIntoTheLowestEmptySlot) {
    GameReadyLayer* layer = open(5);
    for (int item : {1, 2, 3}) layer->InsertItemSlot(item);
    layer->RemoveItemSlot(1);
    EXPECT_EQ(slots(), (std::vector<int>{0, 2, 3}));
    EXPECT_FALSE(layer->slot_menu()->getChildByTag(1)->isVisible());
    layer->InsertItemSlot(4);
    EXPECT_EQ(slots(), (std::vector<int>{4, 2, 3}));
    engine::Node* icon = layer->slot_menu()->getChildByTag(4);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getPositionX(), 7);
    EXPECT_FLOAT_EQ(icon->getPositionY(), -7);
    EXPECT_EQ(layer->total_price(), 40u + 50u + 35u);
    EXPECT_EQ(option(), Bits({2, 3, 4}));
    EXPECT_FALSE(layer->InsertItemSlot(5));  // full
}

TEST_F(GameReadyTest, TheGashaItemLeavesTheItemSlotsAndIsFree) {
    GameReadyLayer* layer = open(5);
    layer->InsertItemSlot(1);
    layer->InsertItemSlot(2);
    layer->InsertGashaItemSlotSlot(2);
    EXPECT_EQ(slots(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(GameReadyLayer::gasha_item(), 2);
    EXPECT_EQ(layer->total_price(), 30u);
    EXPECT_EQ(option(), Bits({1, 2}));
    ASSERT_NE(layer->gasha_icon(), nullptr);
    EXPECT_EQ(imageOf(layer->gasha_icon()), "shop/item_timer.png");

    // Its row now shakes the special slot and changes nothing.
    EXPECT_FALSE(layer->InsertItemSlot(2));
    EXPECT_GT(layer->gasha_icon()->numberOfRunningActions(), 0u);
    EXPECT_EQ(slots(), (std::vector<int>{1, 0, 0}));
    step(64);
    EXPECT_FLOAT_EQ(layer->gasha_icon()->getPositionX(), 436);
}

TEST_F(GameReadyTest, AStoredGashaItemShowsAtOnceAndAValueOutsideTheItemsShowsNone) {
    struct Case {
        int stored;
        bool shown;
    } cases[] = {{6, true}, {99, false}, {-3, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::UserDefault::getInstance()->setIntegerForKey("selected_gasha", c.stored);
        GameReadyLayer* layer = open(5);
        EXPECT_EQ(layer->gasha_icon() != nullptr, c.shown);
        EXPECT_EQ(layer->gasha_box()->result_sprite() != nullptr, c.shown);
        EXPECT_EQ(layer->gasha_box()->isInactived(), c.stored != 0);
        EXPECT_EQ(GameReadyLayer::gasha_item(), c.shown ? c.stored : 0);
        EXPECT_EQ(option(), c.shown ? Bits({c.stored}) : 0u);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha"), c.stored);
        // An inactive box asks nothing.
        layer->OpenGashaBoxConfirm(nullptr);
        EXPECT_EQ(asked(layer, 38), c.stored == 0);
        layer->removeFromParent();
    }
}

TEST_F(GameReadyTest, TheItemTextsSplitAtRunsOfLineFeedsAndMissingLinesAreEmpty) {
    ItemTexts full = ReadItemTexts();
    EXPECT_EQ(full.name(1), "Hint");
    EXPECT_EQ(full.description(5), "Starts the game in fever.");
    EXPECT_EQ(full.name(8), "Panda");
    EXPECT_EQ(full.description(8), "Panda coins drop at the end.");

    const std::string runs = "\n\nA\n\n\nB\r\nC";
    ItemTexts parsed = ParseItemTexts(runs.data(), runs.size());
    EXPECT_EQ(parsed.name(1), "A");
    EXPECT_EQ(parsed.name(2), "B\r");  // nothing else is trimmed
    EXPECT_EQ(parsed.name(3), "C");
    EXPECT_EQ(parsed.name(4), "");
    EXPECT_EQ(parsed.description(1), "");
    EXPECT_EQ(parsed.name(9), "");

    // Only the given size is read.
    const char bytes[] = "X\nYZ";
    EXPECT_EQ(ParseItemTexts(bytes, 3).name(2), "Y");
    ItemTexts none = ParseItemTexts(nullptr, 0);
    EXPECT_EQ(none.name(1), "");
}

TEST_F(GameReadyTest, StartChecksHeartsThenJuksoonAndSpendsNothingOnRefusal) {
    struct Case {
        int hearts;
        int juksoon;
        int text;
    } cases[] = {{0, 0, 15}, {0, 1000, 15}, {3, 40, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetPlayer(kMe, 10, c.juksoon, c.hearts, kStartTime);
        GameReadyLayer* layer = open(5);
        layer->InsertItemSlot(3);
        layer->InsertItemSlot(1);  // 80 in all
        layer->GameStartButtonCallback(nullptr);
        EXPECT_TRUE(asked(layer, c.text));
        EXPECT_EQ(findAll<PopupTextYesNo>(layer).size(), 1u);
        EXPECT_EQ(UserInfo::instance()->game_info()->heart(), c.hearts);
        EXPECT_EQ(UserInfo::instance()->game_info()->money(), c.juksoon);
        EXPECT_FALSE(layer->start_locked());
        // Yes opens the shop that helps.
        findAll<PopupTextYesNo>(layer)[0]->YesButtonClick(nullptr);
        if (c.text == 15)
            EXPECT_EQ(findAll<HeartPurchaseLayer>(layer).size(), 1u);
        else
            EXPECT_EQ(findAll<JuksoonPurchaseLayer>(layer).size(), 1u);
        layer->removeFromParent();
    }
}

TEST_F(GameReadyTest, TheLobbysPopupTextsFitTheirBoxes) {
    ExpectPopupTextsFit(
        startScene(),
        {{13, true}, {14, true}, {15, true}, {38, true}, {97, true}, {95, false}, {96, false}, {98, false}});
}

TEST_F(GameReadyTest, TheRefillReminderWaitsUntilFourHeartsAreBack) {
    for (int hearts = 1; hearts <= 4; ++hearts)
        EXPECT_EQ(GameReadyLayer::NotificationDelay(100, hearts), 100 + (4 - hearts) * 480) << hearts;
}

TEST_F(GameReadyTest, WithoutHeartsBeforeTheOutOfHeartsScriptThePlayerLandsOnTheHub) {
    SetPlayer(kMe, 10, 100, 0, kStartTime);
    engine::UserDefault::getInstance()->setBoolForKey("tuto_energy_run_out", false);
    Tutorial::instance()->loadTutorialState();
    startScene();
    SceneManager::instance()->ChangeScene(SCENE_GAME_READY);
    step();
    EXPECT_EQ(runningSceneType(), SCENE_RANKING);
    step(3);
    EXPECT_EQ(runningSceneType(), SCENE_RANKING);
}

}  // namespace
}  // namespace zolt::test
