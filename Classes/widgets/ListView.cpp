/*
 * Scrolls a stack of rows by moving one base node, which holds the rows with the first top at 0
 * and the others below it. Adding or removing a row updates items_ and total_height_ together, and
 * the scroll range is worked out from total_height_. Touches pass from BeginTouch through Drag to
 * the snap in touchesEnded; a drag step reclassifies the rows, and the scheduled Update does so
 * while actions move them. items_ must list the rows from top to bottom, since removal derives
 * their places from that order.
 */
#include "widgets/ListView.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/GLView.h"
#include "widgets/ListViewItem.h"

namespace {
const float kUpdateInterval = 0.033f;
const float kMarginRatio = 0.2f;
// The damping factor is 1 - 1.3 * overshoot / margin. A list 400 high has a margin of 80, so 40
// past an end leaves 0.35 of a step. The factor reaches 0 at about 61.5, and by then at the latest
// Drag's minimum step of one point applies.
const float kDamping = 1.3f;
const float kSnapBackSeconds = 0.25f;
const float kRowMoveSeconds = 0.25f;
// The tag of a row's move after a removal, so a later removal replaces it.
const int kRowMoveTag = 0x4c56;
}  // namespace

ListView::ListView(const engine::Size& size)
    : base_node_(engine::Node::create()), margin_(kMarginRatio * size.height) {
    setAnchorPoint(engine::Point(0, 0));
    setContentSize(size);
    touchEnabled_ = true;
    base_node_->setAnchorPoint(engine::Point(0, 0));
    // Must follow setContentSize, because TopPosition multiplies by the height.
    base_node_->setPosition(engine::Point(0, TopPosition()));
    engine::Layer::addChild(base_node_, 0, base_node_->getTag());
}

ListView::~ListView() {
    // Gives back the list's own hold on each row, which is separate from the base node's.
    for (ListViewItem* item : items_) item->release();
    if (touch_) touch_->release();
}

bool ListView::Init() {
    schedule(static_cast<engine::ScheduleSelector>(&ListView::Update), kUpdateInterval);
    return true;
}

float ListView::TopPosition() const {
    return getContentSize().height * (1 - getAnchorPoint().y);
}

void ListView::addChild(engine::Node* child) {
    if (auto* item = dynamic_cast<ListViewItem*>(child)) {
        addChild(item);
        return;
    }
    engine::Layer::addChild(child);
}

void ListView::addChild(engine::Node* child, int zOrder) {
    if (auto* item = dynamic_cast<ListViewItem*>(child)) {
        addChild(item);
        // A row refused because it sits under another parent keeps its z order.
        if (item->getParent() == base_node_) base_node_->reorderChild(item, zOrder);
        return;
    }
    engine::Layer::addChild(child, zOrder);
}

void ListView::addChild(engine::Node* child, int zOrder, int tag) {
    if (auto* item = dynamic_cast<ListViewItem*>(child)) {
        addChild(item, zOrder);
        if (item->getParent() == base_node_) item->setTag(tag);
        return;
    }
    engine::Layer::addChild(child, zOrder, tag);
}

void ListView::addChild(ListViewItem* item) {
    if (!item || item->getParent()) {
        engine::Layer::addChild(static_cast<engine::Node*>(item));  // the engine's refusal and log line
        return;
    }
    base_node_->addChild(item);
    // This second hold keeps the pointers in items_ valid whatever the base node does;
    // removeChild, Clear and the destructor give it back.
    item->retain();
    items_.push_back(item);
    InitChild(item);
}

void ListView::InitChild(ListViewItem* item) {
    item->setAnchorPoint(engine::Point(0, 1));
    // The row's top goes at minus the sum of the heights above it: rows of 50 and 70 stand at 0
    // and -50, and the next one starts at -120. Classification comes last because it reads this
    // position.
    item->setPositionY(-total_height_);
    total_height_ += item->getContentSize().height;
    ProcessOneItem(item);
}

void ListView::removeChild(engine::Node* child, bool cleanup) {
    auto it = std::find(items_.begin(), items_.end(), child);
    if (it == items_.end()) {
        if (child && child->getParent() == base_node_)
            base_node_->removeChild(child, cleanup);
        else
            engine::Layer::removeChild(child, cleanup);
        return;
    }
    ListViewItem* item = *it;
    const size_t index = static_cast<size_t>(it - items_.begin());
    items_.erase(it);
    total_height_ -= item->getContentSize().height;
    // Each row below moves to its place in the new layout, so removals in quick succession
    // leave no gap.
    float y = 0;
    // Places are summed from the row heights, not read from current positions, which may be in
    // mid-move. With heights 50, 70 and 60, removing the second sends the third to -50. Rows above
    // the index only add their height.
    for (size_t i = 0; i < items_.size(); ++i) {
        ListViewItem* row = items_[i];
        if (i >= index) {
            row->stopActionByTag(kRowMoveTag);
            engine::Action* move =
                engine::MoveTo::create(kRowMoveSeconds, engine::Point(base_node_->getPositionX(), -y));
            move->setTag(kRowMoveTag);
            row->runAction(move);
        }
        y += row->getContentSize().height;
    }
    ProcessAllItems();
    // The list's hold keeps the row alive through this call, so the release has to come after it.
    base_node_->removeChild(item, cleanup);
    item->release();
}

void ListView::removeChild(int index) {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
    removeChild(items_[static_cast<size_t>(index)], true);
    ProcessAllItems();
}

void ListView::Clear() {
    bc::vector<ListViewItem*> items;
    // items_ is emptied first, so a call back into the list during the rows' clean-up would find
    // no rows.
    items.swap(items_);
    for (ListViewItem* item : items) {
        base_node_->removeChild(item, true);
        item->release();
    }
    total_height_ = 0;
    touched_ = false;
    dragging_ = false;
}

void ListView::setAnchorPoint(const engine::Point& anchor) {
    engine::Layer::setAnchorPoint(anchor);
    // The base node's resting place depends on the anchor, so setting the anchor also puts the
    // scroll back to the top.
    if (base_node_) base_node_->setPositionY(TopPosition());
}

void ListView::StartAnimation(float duration, float drop, float offset) {
    // With a top position of 400, a drop of 100 and no offset, the content starts at 300 and eases
    // to 400.
    const float target = TopPosition() + offset;
    base_node_->setPositionY(target - drop);
    base_node_->runAction(engine::EaseBackOut::create(
        engine::MoveTo::create(duration, engine::Point(base_node_->getPositionX(), target))));
}

void ListView::SetChildMenuEnable(bool enable) {
    for (engine::Node* child : base_node_->getChildren()) {
        if (auto* item = dynamic_cast<ListViewItem*>(child)) item->SetMenuDisabled(enable);
    }
}

void ListView::BeforeDraw() {
    engine::Point origin = getPosition();
    if (engine::Node* parent = getParent()) origin = parent->convertToWorldSpace(origin);
    const engine::Point& anchor = getAnchorPointInPoints();
    const engine::Size& size = getContentSize();
    glEnable(GL_SCISSOR_TEST);
    engine::GLView::sharedOpenGLView()->setScissorInPoints(
        (origin.x - anchor.x) * getScaleX(), (origin.y - anchor.y) * getScaleY(), size.width * getScaleX(),
        size.height * getScaleY());
}

void ListView::AfterDraw() {
    glDisable(GL_SCISSOR_TEST);
}

void ListView::ProcessOneItem(ListViewItem* item) {
    const float h = getContentSize().height;
    // t is the row's top measured from the list's top edge and t - r its bottom; the list spans 0
    // down to -h. With h = 400, a row 50 high is in bound at t = -350, at boundary at -380 and out
    // of bound at -400, since touching an edge from outside is not crossing it. A row taller than
    // the list is at boundary whenever a part of it shows.
    const float t = base_node_->getPositionY() + item->getPositionY() - (1 - getAnchorPoint().y) * h;
    const float r = item->getContentSize().height;
    if (t <= 0 && t - r >= -h)
        item->SetInBound();
    else if ((t > 0 && t - r < 0) || (t > -h && t - r < -h))
        item->SetAtBound();
    else
        item->SetOutOfBound();
}

void ListView::ProcessAllItems() {
    for (ListViewItem* item : items_) ProcessOneItem(item);
}

void ListView::Update(float) {
    bool animating = base_node_->numberOfRunningActions() > 0;
    for (size_t i = 0; i < items_.size() && !animating; ++i)
        animating = items_[i]->numberOfRunningActions() > 0;
    // One pass more after the last step, which ran after this timer in its frame.
    if (animating || animating_) ProcessAllItems();
    animating_ = animating;
}

void ListView::Drag(float dy) {
    if (dy == 0) return;
    const float top = TopPosition();
    const float y = base_node_->getPositionY();
    if (dy < 0) {
        // a is negative while the first row hangs below the top edge. With a margin of 80, a = -40
        // turns a dy of -10 into -3.5, and from a = -80 on the step is dropped.
        const float a = y - top;
        if (a <= -margin_) return;
        if (a < 0) dy *= 1 + kDamping * a / margin_;
        // Near the margin the damping factor is negative and would turn the step around; this
        // keeps it going with the finger by at least one point.
        dy = std::min(dy, -1.0f);
    } else {
        // The lower end of the content is reached at a = -c: with 1000 of rows in a list 400 high,
        // at y - top = 600. When the rows are shorter than the list, c is their total height and
        // this end coincides with the top position. Either way a + c is the overshoot.
        const float c = std::min(total_height_, getContentSize().height);
        const float a = y - top - total_height_;
        if (a > margin_ - c) return;
        if (a > -c) dy *= 1 - kDamping * (a + c) / margin_;
        dy = std::max(dy, 1.0f);
    }
    base_node_->setPositionY(y + dy);
}

bool ListView::Inside(const engine::Point& world) {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(world));
}

void ListView::registerWithTouchDispatcher() {
    engine::Layer::registerWithTouchDispatcher();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, engine::TouchDispatcher::kModalPriority, true);
}

bool ListView::touchBegan(engine::Touch* touch, engine::Event*) {
    // Despite the callee's name, true enables the menus: a touch starting inside a visible, filled
    // list turns them on, and one starting elsewhere turns them off.
    SetChildMenuEnable(isVisible() && !items_.empty() && Inside(touch->getLocation()));
    return false;
}

void ListView::Follow(engine::Touch* touch) {
    if (touch == touch_) return;
    // Holding the touch keeps its address from being reused, so comparing pointers with touch_
    // reliably tells a new touch from the followed one.
    if (touch) touch->retain();
    if (touch_) touch_->release();
    touch_ = touch;
}

void ListView::BeginTouch(engine::Touch* touch, const engine::Point& location) {
    Follow(touch);
    // A touch that begins outside never drags, whatever an earlier touch left behind.
    touched_ = isVisible() && !items_.empty() && Inside(location);
    // The point is kept in the list's own space, which scrolling leaves still because only the
    // base node moves.
    if (touched_) last_touch_point_ = convertToNodeSpace(location);
}

void ListView::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    BeginTouch(touches.front(), touches.front()->getLocation());
}

void ListView::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    engine::Touch* touch = touches.front();
    // Beginning at the previous location makes the first step cover just this move, not the
    // distance from an older touch's last point.
    if (touch != touch_) BeginTouch(touch, touch->getPreviousLocation());
    // While the finger is outside, last_touch_point_ stays as it was, so coming back in applies
    // the whole distance as one step.
    if (!isVisible() || items_.empty() || !touched_ || !Inside(touch->getLocation())) return;
    dragging_ = true;
    const engine::Point point = convertToNodeSpace(touch->getLocation());
    Drag(point.y - last_touch_point_.y);
    last_touch_point_ = point;
    ProcessAllItems();
}

void ListView::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
    if (!touches.empty() && touches.front() == touch_) Follow(nullptr);
    if (!dragging_) return;
    const float top = TopPosition();
    const float y = base_node_->getPositionY();
    const float h = getContentSize().height;
    bool snap = false;
    float target = top;
    if (y < top) {
        snap = true;
    } else if (y - top - total_height_ > -std::min(total_height_, h)) {
        snap = true;
        // Rows that fit in the list return to the top; longer content stops where its last row
        // meets the bottom edge, so 1000 of rows in 400 rest at top + 600.
        target = total_height_ <= h ? top : top + total_height_ - h;
    }
    if (snap) {
        base_node_->runAction(
            engine::MoveTo::create(kSnapBackSeconds, engine::Point(base_node_->getPositionX(), target)));
        ProcessAllItems();
    }
    dragging_ = false;
    touched_ = false;
}

void ListView::touchesCancelled(const engine::TouchSet& touches, engine::Event* event) {
    touchesEnded(touches, event);
}
