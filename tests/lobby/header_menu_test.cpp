// The header bar: the experience percentage and its marker, counted numbers, and the shops it
// opens and closes.

#include <climits>

#include "LobbyHarness.h"
#include "engine/render/Sprite.h"
#include "lobby/GoldPurchaseCommon.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/JuksoonPurchaseLayer.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"

namespace zolt::test {
namespace {

// Checks the header bar against a player model filled in by SetPlayer, without any server. A test
// sets the model first, then creates the bar, steps frames where a number has to count, and reads
// the shown values or searches the bar for open shops. The shown numbers and the model are
// separate: additions go to the bar's own target, and a negative amount in the model shows as
// zero.
class HeaderMenuTest : public LobbyHarness {};

TEST_F(HeaderMenuTest, ThePercentageIsExpOverTheLevelsNeedClampedAndSafe) {
    struct Case {
        int level;
        int exp;
        int percent;
        // The marker runs from 67 at 0 percent to 169 at 100, which is 1.02 for each percent: 30
        // of the 60 that level 1 needs is 50 percent, and 67 + 51 = 118.
        float marker_x;
    } cases[] = {
        {1, 30, 50, 118},        {1, 60, 100, 169}, {1, 90, 100, 169},
        {2, 0, 0, 67},           {0, 50, 0, 67},  // need 0: no division
        {-1, 30, 0, 67},                          // below the table: level 0
        {100, 44274, 50, 118},                    // above the table: level 99 (88548)
        {99, INT_MAX, 100, 169},                  // exp x 100 does not overflow
        {50, -5, 0, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.exp));
        SetPlayer(1000, 0, 0, 5, kStartTime, c.level, c.exp);
        EXPECT_EQ(HeaderMenuLayer::CalcExpPercent(), c.percent);
        HeaderMenuLayer* bar = HeaderMenuLayer::create();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->percent_number()->currentNumber(), static_cast<unsigned>(c.percent));
        ASSERT_NE(bar->exp_marker(), nullptr);
        EXPECT_FLOAT_EQ(bar->exp_marker()->getPositionX(), c.marker_x);
    }
}

TEST_F(HeaderMenuTest, NumbersShowZeroForNegativesAndAdditionsDuringACountAddToItsTarget) {
    SetPlayer(1000, -20, 100, 5, kStartTime);
    HeaderMenuLayer* bar = show(HeaderMenuLayer::create());
    // The shown number is unsigned, so -20 has to be cut to 0 before it gets there or it would
    // wrap to a huge value.
    EXPECT_EQ(bar->gold_number()->currentNumber(), 0u);
    EXPECT_EQ(UserInfo::instance()->user_info()->cash(), -20);  // the model keeps its value

    // The second addition comes while the first still counts. It must build on the target, 100 + 8
    // + 8 = 116, not on the partial value on screen.
    bar->AddJuksoonNumber(8, true, 0.3f);
    step(6);  // part of the way
    EXPECT_LT(bar->juksoon_number()->currentNumber(), 108u);
    bar->AddJuksoonNumber(8, true, 0.3f);
    step(64);
    EXPECT_EQ(bar->juksoon_number()->currentNumber(), 116u);

    // The target is the shown value, whatever the model holds.
    bar->SetGoldNumber(100, false, 0.3f);
    // The bar shows 100 at this point while the model still holds -20, so the count ends at 150.
    bar->AddGoldNumber(50, true, 0.3f);
    step(64);
    EXPECT_EQ(bar->gold_number()->currentNumber(), 150u);
}

TEST_F(HeaderMenuTest, AShopHidesTheParentViewUntilItClosesThroughTheBar) {
    SetPlayer(1000, 10, 10, 5, kStartTime);
    engine::Scene* scene = startScene();
    engine::Node* view = engine::Node::create();
    scene->addChild(view);
    HeaderMenuLayer* bar = HeaderMenuLayer::create();
    bar->SetParentView(view);
    scene->addChild(bar);
    step();

    bar->GoldPurchasePopupOpen(nullptr);
    EXPECT_FALSE(view->isVisible());
    std::vector<GoldPurchaseCommon*> gold = findAll<GoldPurchaseCommon>(bar);
    ASSERT_EQ(gold.size(), 1u);
    // The gold shop is closed through its own handler and the other shop through the bar; both
    // ways must bring the view back.
    gold[0]->PopupClose(nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(findAll<GoldPurchaseCommon>(bar).empty());

    bar->JuksoonPurchasePopupOpen(nullptr);
    EXPECT_EQ(findAll<JuksoonPurchaseLayer>(bar).size(), 1u);
    bar->PopupClose(findAll<JuksoonPurchaseLayer>(bar)[0]);
    EXPECT_TRUE(view->isVisible());

    // Hidden buttons open nothing.
    bar->setHideAddBtn();
    for (engine::Node* plus : findByImage(bar, "header_menu/btn_top_plus.png")) {
        // The image can also sit outside a button; those nodes are passed over.
        if (dynamic_cast<CommonButton*>(plus->getParent())) {
            EXPECT_FALSE(plus->getParent()->isVisible());
        }
    }
    // The handlers are called directly, so the bar itself has to refuse, not just the hidden
    // buttons.
    bar->GoldPurchasePopupOpen(nullptr);
    bar->JuksoonPurchasePopupOpen(nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(findAll<HeaderCommonPopUp>(bar).empty());
}

TEST_F(HeaderMenuTest, WithoutAParentViewAShopOpensAndClosesHidingNothing) {
    SetPlayer(1000, 10, 10, 5, kStartTime);
    HeaderMenuLayer* bar = show(HeaderMenuLayer::create());
    // With no parent view set, opening and closing must cope with having nothing to hide or show
    // again.
    bar->PopupOpen(HEADER_MENU_GOLD);
    ASSERT_EQ(findAll<GoldPurchaseCommon>(bar).size(), 1u);
    bar->PopupClose(findAll<GoldPurchaseCommon>(bar)[0]);
    EXPECT_TRUE(findAll<GoldPurchaseCommon>(bar).empty());
    bar->PopupOpen(7);  // no shop of that tag
    EXPECT_TRUE(findAll<HeaderCommonPopUp>(bar).empty());
}

}  // namespace
}  // namespace zolt::test
