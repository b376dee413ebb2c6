/*
 * Follows one touch at a time over a set of items and activates the item it ends on. touchBegan
 * starts tracking and selects an item, touchMoved shifts the selection as the finger slides, and
 * touchEnded or touchCancelled finishes. tracking_ says whether a touch is in progress, and
 * selectedItem_ holds a reference to the highlighted item, or null while the finger is off every
 * item. Leaving the scene in mid-touch also ends tracking.
 */
#include "engine/nodes/Menu.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    setSelectedItem(nullptr);
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // Plain assignments are enough here, because onEnter reads these fields when it registers.
    touchEnabled_ = true;
    touchMode_ = TouchMode::OneByOne;
    touchPriority_ = TouchDispatcher::kMenuPriority;
    swallowsTouches_ = true;
    Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setAnchorPoint(Point(0.5f, 0.5f));
    // The anchor does not shift a layer, so its origin lands in the middle of the window: with a
    // 640 by 960 window, an item at (0, 0) appears at (320, 480).
    setPosition(Point(win.width / 2, win.height / 2));
    for (MenuItem* item : items) addChild(item);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    // Swallowing is fixed to true here, whatever swallowsTouches_ holds.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, true);
}

void Menu::onExit() {
    if (tracking_) {
        if (selectedItem_) selectedItem_->unselected();
        setSelectedItem(nullptr);
        tracking_ = false;
    }
    Layer::onExit();
}

void Menu::setSelectedItem(MenuItem* item) {
    if (item == selectedItem_) return;
    // The new item is retained before the old one is released, and selectedItem_ is changed only
    // here so that the counts stay balanced.
    if (item) item->retain();
    if (selectedItem_) selectedItem_->release();
    selectedItem_ = item;
}

bool Menu::visibleWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(const Point& worldPoint) {
    Point local = convertToNodeSpace(worldPoint);
    // Going backwards finds the last child first. The test comes before the decrement, so an empty
    // list ends at once without the unsigned index wrapping round.
    for (size_t i = children_.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children_[i]);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    return touch ? itemAt(touch->getLocation()) : nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
    if (tracking_ || !enabled_ || !visibleWithAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    setSelectedItem(item);
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(touch);
    // Sliding off all items leaves a null selection but keeps tracking, so the finger can return
    // or move to another item.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    setSelectedItem(item);
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch, Event*) {
    if (!tracking_) return;
    // Cleared before any callback, so an onExit caused by the selector finds no touch to clean up.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    if (!item) return;
    // Ended off the item, or the menu turned off since the press (a list starting to drag
    // disables its rows' menus): nothing is activated.
    if (!enabled_ || !isRunning() || !visibleWithAncestors() || itemForTouch(touch) != item) {
        setSelectedItem(nullptr);
        item->unselected();
        return;
    }
    // The menu and the item live through the activation, whatever its selector removes.
    retain();
    // This reference must come before setSelectedItem(nullptr), which drops the one the selection
    // held.
    item->retain();
    setSelectedItem(nullptr);
    item->unselected();
    item->activate();
    item->release();
    // The menu may be destroyed by this release, so no member may be used after it.
    release();
}

void Menu::touchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    setSelectedItem(nullptr);
}

}  // namespace engine
