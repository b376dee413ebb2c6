// The list view: row classification, drag damping and snap-back, the rows' menus and touches
// from outside, removals, and moves forwarded by a row's menu.

#include <cmath>
#include <vector>

#include "DovraLib/src/CreateDovraObject.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "support/engine/EngineHarness.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"

namespace zolt::test {
namespace {

enum class State { In, At, Out };

State StateOf(ListViewItem* row) {
    if (!row->isVisible()) return State::Out;
    return row->at_boundary() ? State::At : State::In;
}

// A menu that passes its moves on to the list holding its row, as the picker's rows do.
class ForwardingMenu : public engine::Menu {
public:
    static ForwardingMenu* create(engine::MenuItem* item) {
        auto* menu = new ForwardingMenu();
        menu->initWithArray({item});
        menu->autorelease();
        return menu;
    }
    void touchMoved(engine::Touch* touch, engine::Event* event) override {
        engine::Menu::touchMoved(touch, event);
        engine::Node* row = getParent();
        engine::Node* base = row ? row->getParent() : nullptr;
        if (auto* list = dynamic_cast<ListView*>(base ? base->getParent() : nullptr))
            list->touchesMoved({touch}, event);
    }
};

class ListViewTest : public EngineHarness {
protected:
    // A list of w x h at the origin of a running scene.
    ListView* MakeList(float h, float w = 200) {
        scene_ = startScene();
        ListView* list = CreateDovraObject<ListView>(engine::Size(w, h));
        scene_->addChild(list);
        return list;
    }
    // A row of the height; with a button width, one button from its left edge (no target, so
    // it only takes the touches on it).
    ListViewItem* AddRow(ListView* list, float height, float buttonWidth = 0, bool forwarding = false) {
        ListViewItem* row =
            CreateDovraObject<ListViewItem>(engine::Size(list->getContentSize().width, height));
        if (buttonWidth > 0) {
            engine::MenuItem* item = engine::MenuItem::create(nullptr, nullptr);
            item->setContentSize(engine::Size(buttonWidth, height));
            item->setAnchorPoint(engine::Point(0, 0));
            engine::Menu* menu =
                forwarding ? ForwardingMenu::create(item) : engine::Menu::create(item, nullptr);
            menu->setPosition(engine::Point(0, 0));
            row->addChild(menu);
        }
        list->addChild(row);
        return row;
    }
    static engine::Menu* MenuOf(ListViewItem* row) {
        return static_cast<engine::Menu*>(row->getChildren()[0]);
    }
    float BaseY(ListView* list) { return list->base_node()->getPositionY(); }

    engine::Scene* scene_ = nullptr;
};

// h = 400: the row's top edge t in the view frame (0 = the list's top, -400 its bottom) and its
// height r.
TEST_F(ListViewTest, RowsAreClassifiedByTheirViewPosition) {
    struct Case {
        float t, r;
        State state;
    };
    const std::vector<Case> cases = {
        {0, 400, State::In},   {-1, 399, State::In},   {-1, 400, State::At}, {0, 10, State::In},
        {10, 20, State::At},   {20, 20, State::Out},   {30, 20, State::Out}, {-390, 20, State::At},
        {-380, 20, State::In}, {-400, 20, State::Out}, {50, 500, State::At}, {-100, 300, State::In},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " r=" << c.r);
        ListView* list = MakeList(400);
        ListViewItem* row = AddRow(list, c.r);
        list->base_node()->setPositionY(list->TopPosition() + c.t);
        list->ProcessAllItems();
        EXPECT_EQ(StateOf(row), c.state);
        director()->reset();
        scene_ = nullptr;
    }
}

TEST_F(ListViewTest, DragIsDampedPastEitherEndAndStopsBeyondTheMargin) {
    struct Case {
        const char* name;
        float total;   // rows of 100 make it up
        float offset;  // base node y above the top position
        float dy;
        float moved;
    };
    // h = 400, margin 80. A list of 1000 rests at its bottom at offset 600; one of 100 at 0.
    const float stop = 80 / 1.3f;
    const std::vector<Case> cases = {
        {"free at the top", 1000, 0, -10, -10},
        {"past the top", 1000, -40, -10, -3.5f},
        {"one point at margin/1.3", 1000, -stop, -10, -1},
        {"further still one point", 1000, -70, -10, -1},
        {"beyond the margin nothing", 1000, -80, -10, 0},
        {"scrolling in the middle", 1000, 300, 10, 10},
        {"free at the bottom", 1000, 600, 10, 10},
        {"past the bottom", 1000, 640, 10, 3.5f},
        {"beyond the bottom margin nothing", 1000, 681, 10, 0},
        {"short list pushed up", 100, 40, 10, 3.5f},
        {"short list beyond the margin", 100, 81, 10, 0},
        {"no move", 1000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListView* list = MakeList(400);
        for (float h = 0; h < c.total; h += 100) AddRow(list, 100);
        ASSERT_FLOAT_EQ(list->margin(), 80);
        const float y = list->TopPosition() + c.offset;
        list->base_node()->setPositionY(y);
        list->Drag(c.dy);
        EXPECT_NEAR(BaseY(list) - y, c.moved, 1e-3);
        director()->reset();
        scene_ = nullptr;
    }
}

TEST_F(ListViewTest, ADragEndingPastAnEndSnapsBackIn025Seconds) {
    struct Case {
        const char* name;
        float total;
        float start;  // base node y above the top position
        engine::Point from, to;
        float restsAt;
    };
    const std::vector<Case> cases = {
        {"pulled down at the top", 1000, 0, {100, 200}, {100, 100}, 0},
        {"pulled up at the bottom", 1000, 600, {100, 100}, {100, 399}, 600},
        {"short list pushed up", 200, 0, {100, 100}, {100, 300}, 0},
        {"short list pulled down", 200, 0, {100, 300}, {100, 200}, 0},
        {"inside the content: stays", 1000, 0, {100, 100}, {100, 200}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListView* list = MakeList(400);
        for (float h = 0; h < c.total; h += 100) AddRow(list, 100);
        list->base_node()->setPositionY(list->TopPosition() + c.start);
        input().drag(c.from, c.to, 4);
        step();
        EXPECT_FALSE(list->dragging());
        step(17);  // 0.25 s and a frame
        EXPECT_FLOAT_EQ(BaseY(list) - list->TopPosition(), c.restsAt);
        EXPECT_EQ(list->base_node()->numberOfRunningActions(), 0u);
        director()->reset();
        scene_ = nullptr;
    }
}

TEST_F(ListViewTest, ATouchOutsideDisablesEveryRowsButtonsAndNeverDrags) {
    ListView* list = MakeList(400);
    std::vector<ListViewItem*> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(AddRow(list, 100, 50));
    step();
    // A tap inside leaves the list marked as touched (no drag came).
    tapAndStep({100, 350});
    EXPECT_TRUE(list->touched());
    const float top = BaseY(list);

    input().touchBegan(0, {300, 200});
    step();
    for (ListViewItem* row : rows) EXPECT_FALSE(MenuOf(row)->isEnabled());
    for (float y : {190.0f, 150.0f, 100.0f}) {
        input().touchMoved(0, {y < 190 ? 100.0f : 300.0f, y});  // moves into the list
        step();
    }
    input().touchEnded(0, {100, 100});
    step();
    EXPECT_FLOAT_EQ(BaseY(list), top);

    input().touchBegan(0, {100, 200});
    step();
    for (ListViewItem* row : rows) EXPECT_TRUE(MenuOf(row)->isEnabled());
    input().touchEnded(0, {100, 200});
    step();
}

TEST_F(ListViewTest, RowsSlideIntoViewAfterRemovalsAndLeaveNoGap) {
    ListView* list = MakeList(400);
    std::vector<ListViewItem*> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(AddRow(list, 100));
    step();
    EXPECT_EQ(StateOf(rows[4]), State::Out);
    list->removeChild(0);
    step(20);
    EXPECT_EQ(StateOf(rows[4]), State::In);
    EXPECT_FLOAT_EQ(rows[4]->getPositionY(), -300);

    // Two removals 2 frames apart: every row ends at its layout place.
    list->removeChild(0);
    step(2);
    list->removeChild(0);
    step(20);
    ASSERT_EQ(list->get_item_vector().size(), 3u);
    float y = 0;
    for (ListViewItem* row : list->get_item_vector()) {
        EXPECT_FLOAT_EQ(row->getPositionY(), y);
        EXPECT_EQ(StateOf(row), State::In);
        y -= 100;
    }
    EXPECT_FLOAT_EQ(list->total_height(), 300);

    // By node, and an index outside the rows.
    list->removeChild(list->get_item_vector()[1], true);
    list->removeChild(5);
    list->removeChild(-1);
    step(20);
    ASSERT_EQ(list->get_item_vector().size(), 2u);
    EXPECT_FLOAT_EQ(list->get_item_vector()[1]->getPositionY(), -100);
}

TEST_F(ListViewTest, AMoveForwardedByARowsMenuScrollsFromThePreviousLocation) {
    ListView* list = MakeList(400);
    for (int i = 0; i < 10; ++i) AddRow(list, 100, 100, true);
    step();
    const float top = BaseY(list);
    // A tap beside the buttons leaves the list touched, with its last point there.
    tapAndStep({150, 50});
    ASSERT_TRUE(list->touched());
    // Began on a row's button, moved 30 then 30 more: the content follows the finger.
    input().touchBegan(0, {50, 200});
    input().touchMoved(0, {50, 230});
    input().touchMoved(0, {50, 260});
    step();
    EXPECT_FLOAT_EQ(BaseY(list), top + 60);
    EXPECT_TRUE(list->dragging());
    input().touchEnded(0, {50, 260});
    step();
}

TEST_F(ListViewTest, AddingAndClearing) {
    ListView* list = MakeList(400);
    ListViewItem* row = CreateDovraObject<ListViewItem>(engine::Size(200, 120));
    list->addChild(static_cast<engine::Node*>(row));  // the row path, through the engine's call
    engine::Node* other = engine::Node::create();
    list->addChild(other);
    ASSERT_EQ(list->get_item_vector().size(), 1u);
    EXPECT_EQ(row->getParent(), list->base_node());
    EXPECT_EQ(row->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(other->getParent(), list);
    other->removeFromParent();  // a plain child leaves as the engine removes it
    EXPECT_EQ(other->getParent(), nullptr);

    list->base_node()->setPositionY(list->TopPosition() + 50);
    list->Clear();
    EXPECT_TRUE(list->get_item_vector().empty());
    EXPECT_FLOAT_EQ(list->total_height(), 0);
    EXPECT_EQ(row->getParent(), nullptr);
    ListViewItem* next = AddRow(list, 100);
    EXPECT_FLOAT_EQ(next->getPositionY(), 0);
    EXPECT_FLOAT_EQ(BaseY(list), list->TopPosition() + 50);  // the scroll position stays

    list->setAnchorPoint(engine::Point(0, 0.5f));
    EXPECT_FLOAT_EQ(BaseY(list), 200);
}

TEST_F(ListViewTest, RowsAddedWithAZOrderOrTagAndRowsLeavingByThemselvesGoThroughTheRowPath) {
    ListView* list = MakeList(400);
    ListViewItem* first = CreateDovraObject<ListViewItem>(engine::Size(200, 100));
    ListViewItem* second = CreateDovraObject<ListViewItem>(engine::Size(200, 100));
    ListViewItem* third = CreateDovraObject<ListViewItem>(engine::Size(200, 100));
    list->addChild(first, 3);
    list->addChild(second, 2, 77);
    list->addChild(third);
    ASSERT_EQ(list->get_item_vector(), (bc::vector<ListViewItem*>{first, second, third}));
    for (ListViewItem* row : {first, second, third}) EXPECT_EQ(row->getParent(), list->base_node());
    EXPECT_EQ(first->getZOrder(), 3);
    EXPECT_EQ(second->getTag(), 77);
    EXPECT_FLOAT_EQ(second->getPositionY(), -100);
    EXPECT_FLOAT_EQ(list->total_height(), 300);

    // A row removing itself leaves the list's rows, and the rows below move up.
    second->retain();
    second->removeFromParent();
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(list->get_item_vector(), (bc::vector<ListViewItem*>{first, third}));
    EXPECT_FLOAT_EQ(list->total_height(), 200);
    step(32);
    EXPECT_FLOAT_EQ(third->getPositionY(), -100);
    // A row outside any list leaves its parent as usual.
    engine::Node* holder = engine::Node::create();
    scene_->addChild(holder);
    holder->addChild(second);
    second->removeFromParent();
    EXPECT_EQ(second->getParent(), nullptr);
    second->release();
}

TEST_F(ListViewTest, StartAnimationDropsTheContentAndEasesItBack) {
    ListView* list = MakeList(400);
    std::vector<ListViewItem*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(AddRow(list, 100));
    step();
    list->StartAnimation(1, 500, 0);
    EXPECT_FLOAT_EQ(BaseY(list), list->TopPosition() - 500);
    step(3);
    EXPECT_NE(StateOf(rows[2]), State::In);  // classified while it moves
    bool overshot = false;
    for (int i = 0; i < 64; ++i) {
        step();
        overshot = overshot || BaseY(list) > list->TopPosition();
    }
    EXPECT_TRUE(overshot);
    EXPECT_FLOAT_EQ(BaseY(list), list->TopPosition());
    step(4);
    for (ListViewItem* row : rows) EXPECT_EQ(StateOf(row), State::In);
}

}  // namespace
}  // namespace zolt::test
