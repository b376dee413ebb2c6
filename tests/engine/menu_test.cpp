/*
 * Checks which touches a Menu claims, when a press turns into a call of the item's selector, and
 * what stays alive while that selector runs. Touches go in through the harness and are handled in
 * a step; Target logs the selector calls, and a Below layer logs the touches that no menu claimed.
 * An empty log therefore means that a touch was claimed without any effect. The later tests cover
 * toggles, removal from within a selector, and the images of a sprite item.
 */
#include "engine/nodes/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// For a toggle the entry includes the index at the moment of the call, which shows whether the
// flip came first. onClick runs after the entry and lets a test tell targets apart or act from
// within the selector.
class Target : public Ref {
public:
    void clicked(Ref* sender) {
        auto* toggle = dynamic_cast<MenuItemToggle*>(sender);
        g_log.push_back(toggle ? "clicked index " + std::to_string(toggle->getSelectedIndex()) : "clicked");
        if (onClick) onClick();
    }
    std::function<void()> onClick;
};
// The cast drops the Target type from the member pointer, so the selector may be called only on an
// object that really is a Target.
const MenuSelector kClicked = static_cast<MenuSelector>(&Target::clicked);

// Catches whatever the menu lets through.
class Below : public Layer {
public:
    Below() {
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
    }
    // Returning true claims the touch; the entry is proof that the menu did not.
    bool touchBegan(Touch*, Event*) override {
        g_log.push_back("below");
        return true;
    }
};

// A bare item has no image to take a size from, so it is set by hand. The default of 100 by 50
// around pos gives the bounds that the tests count with.
MenuItem* itemOfSize(Target* target, const Point& pos, const Size& size = Size(100, 50)) {
    MenuItem* item = MenuItem::create(target, kClicked);
    item->setContentSize(size);
    item->setPosition(pos);
    return item;
}
}  // namespace

class MenuTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        g_log.clear();
        scene_ = startScene();
        auto* below = new Below();
        scene_->addChild(below);
        // The scene keeps its own reference to the layer, so the one from new is given up.
        below->release();
    }
    // The menu's origin is at (320, 480): a local point p is at the screen point (320, 480) + p.
    static Point screen(float x, float y) { return Point(320 + x, 480 + y); }
    Scene* scene_ = nullptr;
    Target target_;
};

TEST_F(MenuTest, WhichTouchesTheMenuClaims) {
    struct Case {
        const char* name;
        // Null for the cases that use the item as it was made.
        std::function<void(Menu*, MenuItem*)> setup;
        Point at;  // local to the menu; the item spans (-50, -25) to (50, 25)
        std::vector<std::string> expected;
    };
    // The bounds include their edges: (50, -25) is a corner and still hits, while x = 51 is one
    // unit past the right side and goes to the layer below. In the last case the log stays empty
    // because the menu claims the touch but has no target to call.
    const Case cases[] = {
        {"on the item", nullptr, Point(10, 10), {"clicked"}},
        {"on the edge", nullptr, Point(50, -25), {"clicked"}},
        {"beside the item", nullptr, Point(51, 0), {"below"}},
        {"item disabled", [](Menu*, MenuItem* i) { i->setEnabled(false); }, Point(0, 0), {"below"}},
        {"item hidden", [](Menu*, MenuItem* i) { i->setVisible(false); }, Point(0, 0), {"below"}},
        {"item at opacity 0 still takes touches",
         [](Menu*, MenuItem* i) { i->setOpacity(0); },
         Point(0, 0),
         {"clicked"}},
        {"menu disabled", [](Menu* m, MenuItem*) { m->setEnabled(false); }, Point(0, 0), {"below"}},
        {"hidden ancestor",
         [](Menu* m, MenuItem*) { m->getParent()->setVisible(false); },
         Point(0, 0),
         {"below"}},
        {"item without target claims and does nothing",
         [](Menu*, MenuItem* i) { i->setTarget(nullptr, nullptr); },
         Point(0, 0),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        // A node between scene and menu gives the cases an ancestor to hide without hiding the
        // Below layer, which hangs directly on the scene.
        Node* holder = Node::create();
        scene_->addChild(holder);
        MenuItem* item = itemOfSize(&target_, Point(0, 0));
        Menu* menu = Menu::create(item, nullptr);
        holder->addChild(menu);
        if (c.setup) c.setup(menu, item);
        tapAndStep(screen(c.at.x, c.at.y));
        EXPECT_EQ(g_log, c.expected);
        // Takes this case's menu away, otherwise it could claim the tap of the next case.
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, OfOverlappingItemsTheLastInChildOrderWins) {
    Target first, second;
    first.onClick = [] { g_log.push_back("first"); };
    second.onClick = [] { g_log.push_back("second"); };
    // The items span x from -50 to 50 and from -30 to 70, so the tap at 25 lies on both. Two
    // entries in the log mean that one target was called and the other was not.
    Menu* menu = Menu::create(itemOfSize(&first, Point(0, 0)), itemOfSize(&second, Point(20, 0)), nullptr);
    scene_->addChild(menu);
    tapAndStep(screen(25, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"clicked", "second"}));
}

TEST_F(MenuTest, ActivationNeedsTheTouchToEndOnTheItem) {
    auto* normal = Node::create();
    normal->setContentSize(Size(100, 50));
    auto* pressed = Node::create();
    pressed->setContentSize(Size(100, 50));
    pressed->setPosition(1, -1);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, &target_, kClicked);
    Menu* menu = Menu::create(item, nullptr);
    scene_->addChild(menu);
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    EXPECT_EQ(pressed->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(pressed->getPosition(), Point(1, -1));  // the caller's position is kept
    input().touchBegan(0, screen(0, 0));
    step();
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // x = 200 is far past the right edge at 50: the item loses its selection and shows the normal
    // image, but the touch stays with the menu, so "below" is not logged either.
    input().touchMoved(0, screen(200, 0));
    step();
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    input().touchEnded(0, screen(200, 0));
    step();
    EXPECT_TRUE(g_log.empty());
    // The second gesture leaves the item and returns to x = 10, still inside it. What counts is
    // where the touch ends, and all four events are handled in a single step.
    input().touchBegan(0, screen(0, 0));
    input().touchMoved(0, screen(200, 0));
    input().touchMoved(0, screen(10, 0));
    input().touchEnded(0, screen(10, 0));
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"clicked"}));
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, APressIsCancelledWhenTheMenuOrItemTurnsOffBeforeTheTouchEnds) {
    struct Case {
        const char* name;
        // Applied while the item is pressed, between the start and the end of the touch.
        std::function<void(Menu*, MenuItem*)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing changes", [](Menu*, MenuItem*) {}, {"clicked"}},
        {"menu disabled (a list starting to drag)", [](Menu* m, MenuItem*) { m->setEnabled(false); }, {}},
        {"menu hidden", [](Menu* m, MenuItem*) { m->setVisible(false); }, {}},
        {"ancestor hidden", [](Menu* m, MenuItem*) { m->getParent()->setVisible(false); }, {}},
        {"item disabled", [](Menu*, MenuItem* i) { i->setEnabled(false); }, {}},
        {"item hidden", [](Menu*, MenuItem* i) { i->setVisible(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        Node* holder = Node::create();
        scene_->addChild(holder);
        MenuItem* item = itemOfSize(&target_, Point(0, 0));
        Menu* menu = Menu::create(item, nullptr);
        holder->addChild(menu);
        input().touchBegan(0, screen(0, 0));
        // The press has to be handled before the change, or the case would test claiming a touch
        // instead of cancelling one.
        step();
        EXPECT_TRUE(item->isSelected());
        c.change(menu, item);
        input().touchEnded(0, screen(0, 0));
        step();
        EXPECT_EQ(g_log, c.expected);
        // Whether or not the selector ran, the press must leave no selection behind on the item or
        // in the menu; a stale one could affect the next touch.
        EXPECT_FALSE(item->isSelected());
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, MenuIgnoresItsAnchorForPosition) {
    Menu* menu = Menu::create(itemOfSize(&target_, Point(135, 0)), nullptr);
    menu->setAnchorPoint(Point(0.5f, 0));
    menu->setPosition(320, 100);
    scene_->addChild(menu);
    // 320 + 135 = 455 is the item's centre if the position is the menu's origin. An anchor that
    // counted would shift the item by half the menu's width.
    tapAndStep(Point(455, 100));
    EXPECT_EQ(g_log, (std::vector<std::string>{"clicked"}));
    EXPECT_EQ(Menu::create()->getPosition(), Point(320, 480));
}

TEST_F(MenuTest, ToggleFlipsBeforeItsSelectorRunsAndSetSelectedIndexCallsNothing) {
    // The two states have no target of their own, so every entry in the log comes from the
    // toggle's selector.
    MenuItem* on = itemOfSize(nullptr, Point(0, 0));
    MenuItem* off = itemOfSize(nullptr, Point(0, 0));
    MenuItemToggle* toggle = MenuItemToggle::createWithTarget(&target_, kClicked, on, off, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 50));
    scene_->addChild(Menu::create(toggle, nullptr));
    tapAndStep(screen(0, 0));
    tapAndStep(screen(0, 0));
    // The first tap moves from index 0 to 1 and the second wraps back to 0; each entry already
    // shows the new index.
    EXPECT_EQ(g_log, (std::vector<std::string>{"clicked index 1", "clicked index 0"}));
    toggle->setSelectedIndex(1);
    EXPECT_EQ(g_log.size(), 2u);
    EXPECT_EQ(toggle->selectedItem(), off);
    // Just the selected state is a child of the toggle. The other one has no parent but is still
    // readable here, after frames that drained the pool, so the toggle must hold a reference to
    // it.
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);
}

TEST_F(MenuTest, TheMenuItemAndTargetSurviveASelectorThatRemovesThemAll) {
    // A popup-like layer owns the menu; the target is the popup itself and is removed by its
    // own selector; the item then still runs code after the selector (a click sound).
    struct Popup : Layer {
        void close(Ref*) {
            g_log.push_back("close");
            // Takes the popup out of the scene in the middle of its own selector. The test has
            // released its references by then, so whoever makes the call has to keep popup, menu
            // and item alive until activate() returns.
            removeFromParent();
        }
    };
    struct SoundItem : MenuItem {
        void activate() override {
            MenuItem::activate();
            // Reads the item's state after the base call, so the item must still exist at this
            // point and not merely appear in the log.
            g_log.push_back(isEnabled() ? "sound" : "?");
        }
    };
    auto* popup = new Popup();
    auto* item = new SoundItem();
    item->setContentSize(Size(100, 50));
    item->setTarget(popup, static_cast<MenuSelector>(&Popup::close));
    popup->addChild(Menu::create(item, nullptr));
    item->release();
    scene_->addChild(popup);
    popup->release();
    tapAndStep(screen(0, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"close", "sound"}));
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // only the catcher below
}

TEST_F(MenuTest, ItemsPassColourAndOpacityToTheirImages) {
    LayerColor* normal = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
    LayerColor* pressed = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, &target_, kClicked);
    // Set on the item before the later image exists; the values must reach both present images and
    // be remembered for new ones.
    item->setOpacity(0);
    item->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(normal->getOpacity(), 0);
    EXPECT_EQ(pressed->getColor(), Color3B(1, 2, 3));
    // Created opaque and with another size, so that the opacity of 0 and the item's new size can
    // only come from setNormalImage.
    LayerColor* later = LayerColor::create(Color4B(255, 255, 255, 255), 20, 20);
    item->setNormalImage(later);  // images can be set later
    EXPECT_EQ(later->getOpacity(), 0);
    EXPECT_EQ(item->getContentSize(), Size(20, 20));
    // The replaced image is detached from the item. It can still be read because no step has
    // drained the pool since it was created.
    EXPECT_EQ(normal->getParent(), nullptr);
}
