// The list view and the popup queue as a player sees them, drawn over the generated resource tree:
// a ten-row list scrolled by a finger, clipped at its edges, and two queued popups closed one after
// the other by their close buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DovraLib/src/CreateDovraObject.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "lobby/ChainPopup.h"
#include "lobby/PopupManager.h"
#include "support/game/LookHarness.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/NumberNode.h"

using namespace zolt::test;

namespace {

// A queued popup as the hub shows them: a dim, a box with its number and a close button at the
// box's top right corner (490, 600) that runs the queue's close step.
class NumberedPopup : public ChainPopup {
public:
    static NumberedPopup* create(unsigned n) {
        NumberedPopup* p = engine::createDefault<NumberedPopup>();
        engine::Sprite* dim = engine::Sprite::create("blank.png");
        dim->setTextureRect(engine::Rect(0, 0, 640, 960));
        dim->setColor(engine::Color3B(0, 0, 0));
        dim->setOpacity(77);
        dim->setAnchorPoint(engine::Point(0, 0));
        p->addChild(dim);
        p->addChild(CommonBoxNode::create(BOX_TYPE_DEFAULT, 400, 300));
        NumberNode* number = NumberNode::create(NUMBER_TYPE_0, n, false);
        number->setPosition(engine::Point(340, 450));
        p->addChild(number);
        CommonButton* close = CommonButton::create("btn_close.png", "btn_close.png", p,
                                                   static_cast<engine::MenuSelector>(&NumberedPopup::Close));
        close->setPosition(engine::Point(490, 600));
        engine::Menu* menu = engine::Menu::create(close, nullptr);
        menu->setPosition(engine::Point(0, 0));
        p->addChild(menu);
        p->setVisible(false);
        return p;
    }
    void Close(engine::Ref* sender) { ConfirmButtonClick(sender); }
};

class ListAndQueueLookGL : public LookHarness {
protected:
    void TearDown() override {
        while (PopupManager::instance()->PopNextLayer()) {
        }
        LookHarness::TearDown();
    }
};

// A list of 520 x 450 at (60, 260): ten rows of 100, each a white box with its number and a
// button. The fifth row crosses the bottom edge; after a drag of 150 up the second row crosses the
// top edge. What crosses an edge is cut there, the screen around the list shows untouched.
TEST_F(ListAndQueueLookGL, ATenRowListScrollsUnderTheFingerClippedAtItsEdges) {
    engine::Scene* scene = screen();
    step();
    const float probeX = 300;
    const std::vector<float> probeYs = {255, 265, 700, 715};
    std::vector<Pixel> backdrop;
    for (float y : probeYs) backdrop.push_back(designPixel(probeX, y));

    ListView* list = CreateDovraObject<ListView>(engine::Size(520, 450));
    list->setPosition(engine::Point(60, 260));
    scene->addChild(list);
    for (unsigned i = 0; i < 10; ++i) {
        ListViewItem* row = CreateDovraObject<ListViewItem>(engine::Size(520, 100));
        CommonBoxNode* box = CommonBoxNode::create(BOX_TYPE_INNER_WHITE, 500, 90);
        box->setPosition(engine::Point(260, 50));
        row->addChild(box);
        NumberNode* number = NumberNode::create(NUMBER_TYPE_0, i + 1, false);
        number->setPosition(engine::Point(480, 20));
        row->addChild(number);
        engine::Menu* menu = engine::Menu::create(CommonButton::create("btn_close.png"), nullptr);
        menu->setPosition(engine::Point(50, 50));
        row->addChild(menu);
        list->addChild(row);
    }
    step();
    dump("list");
    const auto& rows = list->get_item_vector();
    EXPECT_TRUE(rows[4]->at_boundary());
    EXPECT_FALSE(rows[5]->isVisible());
    EXPECT_FALSE(same(designPixel(probeX, 265), backdrop[1]));  // the fifth row, inside the list
    EXPECT_TRUE(same(designPixel(probeX, 255), backdrop[0]));   // its part below the list is cut
    EXPECT_FALSE(same(designPixel(probeX, 700), backdrop[2]));  // the first row

    input().drag({300, 400}, {300, 550}, 10);
    step(20);  // a drag in the middle of the content does not snap back
    dump("list_scrolled");
    EXPECT_NEAR(list->base_node()->getPositionY() - list->TopPosition(), 150, 1);
    EXPECT_FALSE(rows[0]->isVisible());
    EXPECT_TRUE(rows[1]->at_boundary());
    EXPECT_FALSE(same(designPixel(probeX, 700), backdrop[2]));  // the second row under the top edge
    EXPECT_TRUE(same(designPixel(probeX, 715), backdrop[3]));   // and cut above it
    EXPECT_FALSE(view()->isScissorEnabled());
}

// Two queued popups on the hub: the first shows over one dim; its close button brings up the
// second in its place (still one dim); the second's close button ends the chain and the screen
// shows as before.
TEST_F(ListAndQueueLookGL, TwoQueuedPopupsCloseOneAfterTheOther) {
    engine::Scene* scene = screen();
    step();
    const Pixel backdrop = designPixel(40, 40);
    const Pixel backdropInBox = designPixel(320, 480);
    PopupManager* manager = PopupManager::instance();
    manager->AppendNextLayer(NumberedPopup::create(1));
    manager->AppendNextLayer(NumberedPopup::create(2));
    scene->addChild(manager->PopNextLayer());
    step();
    dump("chain_1");
    const Pixel dimmed = designPixel(40, 40);
    const double kept = 1.0 - 77.0 / 255.0;
    const Pixel once{static_cast<int>(backdrop.r * kept), static_cast<int>(backdrop.g * kept),
                     static_cast<int>(backdrop.b * kept), dimmed.a};
    EXPECT_TRUE(near(dimmed, once, 3));
    EXPECT_FALSE(same(designPixel(320, 480), backdropInBox));

    tapAndStep({490, 600});
    step();
    dump("chain_2");
    ChainPopup* second = manager->GetCurrentLayer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_TRUE(near(designPixel(40, 40), once, 3));  // the first popup and its dim are gone

    tapAndStep({490, 600});
    step();
    dump("chain_end");
    EXPECT_EQ(manager->GetCurrentLayer(), nullptr);
    EXPECT_TRUE(same(designPixel(40, 40), backdrop));
    EXPECT_TRUE(same(designPixel(320, 480), backdropInBox));
}

}  // namespace
