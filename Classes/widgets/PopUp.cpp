/*
 * Builds a modal dialog and decides which touches it keeps from the layers below. Initialization
 * creates the box, then calls the virtual AddButtons, through which subclasses fill it using
 * RebuildBoxButton. The stored width and height drive the box size, the button layout in
 * subclasses and the touch test, so size changes go through SetPopUpSize.
 */
#include "widgets/PopUp.h"

#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/Place.h"

namespace {
// The accepting rectangle reaches this far beyond the box to the right and top only.
const unsigned kTouchMargin = 40;
const SpriteLook kBackground = {"back_normal.jpg", {}, {{0, 0}, {0, 0}}};
}  // namespace

PopUp::PopUp() {
    touchEnabled_ = true;
    touchMode_ = TouchMode::OneByOne;
    touchPriority_ = engine::TouchDispatcher::kModalPriority;
    swallowsTouches_ = true;
}

bool PopUp::init() {
    PlaceSprite(this, kBackground);
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    return initWithoutBg();
}

bool PopUp::initWithoutBg() {
    if (!Layer::init()) return false;
    // On the first run there is no box yet, so this sets just the popup's own content size.
    SetPopUpSize(width_, height_, true);
    CommonBoxNode* box =
        CommonBoxNode::create(BOX_TYPE_DEFAULT, static_cast<float>(width_), static_cast<float>(height_));
    if (!box) return false;
    // The box must be stored before AddButtons runs, because RebuildBoxButton adds the menus to
    // box_ without a null check.
    box_ = box;
    addChild(box_);
    AddButtons();
    return true;
}

// Menus already in the box are not moved; a button laid out from the width keeps its place until
// it is rebuilt.
void PopUp::SetPopUpSize(unsigned width, unsigned height, bool center) {
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));
    setContentSize(size);
    if (box_) {
        box_->setContentSize(size);
        if (center) {
            box_->setAnchorPoint(engine::Point(0.5f, 0.5f));
            box_->setPosition(engine::Point(320, 480));
        }
    }
    width_ = width;
    height_ = height;
}

// The slot does not own its menu, and removal may free it, so the slot is emptied before build
// runs. If build returns null, the slot stays null and the box has no such button.
void PopUp::RebuildBoxButton(engine::Menu*& slot, const std::function<engine::Menu*()>& build) {
    if (slot) {
        slot->removeFromParentAndCleanup(true);
        slot = nullptr;
    }
    slot = build();
    if (slot) box_->addChild(slot);
}

void PopUp::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, engine::TouchDispatcher::kModalPriority, true);
}

bool PopUp::touchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Point location = touch->getLocation();
    if (box_) {
        const engine::Point& position = box_->getPosition();
        const engine::Size& size = box_->getContentSize();
        const engine::Point& anchor = box_->getAnchorPoint();
        // The lower left corner is derived from the anchor. The default 618 x 663 box centred at
        // (320, 480) starts at (11, 148.5), and with the margin the area reaches (669, 851.5).
        const engine::Rect accepting(position.x - size.width * anchor.x, position.y - size.height * anchor.y,
                                     static_cast<float>(width_ + kTouchMargin),
                                     static_cast<float>(height_ + kTouchMargin));
        // Returning false leaves the touch unclaimed, so the menus inside the box can still
        // receive it.
        if (accepting.containsPoint(location)) return false;
    }
    for (const engine::Rect& rect : pass_through_rects) {
        if (rect.containsPoint(location)) return false;
    }
    return true;
}
