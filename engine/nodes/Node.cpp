/*
 * Implements a reference-counted scene tree: a parent retains its children and keeps them sorted
 * by z, while the parent pointer is a plain back link. Adding links a child before entering it,
 * and removing runs the exit and cleanup hooks before unlinking. The running_ flag ties the tree
 * to the director's scheduler and action manager, which are resumed on entering and paused on
 * exiting. Drawing and coordinate conversion both build on nodeToParentTransform. Loops that call
 * life-cycle hooks walk a retained snapshot, since a hook may change the tree.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Renderer.h"
#include "engine/base/Scheduler.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {
unsigned long g_arrivalCounter = 0;

// Holds references to a snapshot of children so callbacks may remove and release any of them.
struct ChildSnapshot {
    std::vector<Node*> nodes;
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes(children) {
        for (Node* n : nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes) n->release();
    }
};
}  // namespace

Node* Node::create() {
    return createDefault<Node>();
}

Node::Node() = default;

Node::~Node() {
    // No exit or cleanup hook runs here. A child may outlive this node through an outside
    // reference, so its back link is cleared before the tree's reference is dropped.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    setShaderProgram(nullptr);
    // Timers, actions and registrations are forgotten by Ref's destructor (the node is marked
    // registered as soon as any of them refers to it).
}

bool Node::init() {
    return true;
}

// --- geometry -----------------------------------------------------------------------------------

void Node::setPosition(const Point& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    // Size 100 by 40 with anchor (0.5, 1) gives (50, 40).
    anchorPointInPoints_ = Point(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    anchorPointInPoints_ = Point(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}
void Node::setVisible(bool visible) {
    visible_ = visible;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
}

void Node::setUserObject(Ref* object) {
    if (object == userObject_) return;
    // Retain comes before release: the old object may hold the last reference to the new one, and
    // releasing first could destroy it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

void Node::setZOrder(int zOrder) {
    // A child goes through its parent, because writing zOrder_ alone would leave the parent's
    // vector unsorted, and both insertChild and visit rely on that order.
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

// --- tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child)
        addChild(child, child->zOrder_, child->tag_);
    else
        log("Node::addChild: null child ignored");
}

void Node::addChild(Node* child, int zOrder) {
    if (child)
        addChild(child, zOrder, child->tag_);
    else
        log("Node::addChild: null child ignored");
}

// The shorter overloads end here for a non-null child, so an override of this one sees their calls
// too. Each refusal returns before anything has changed.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: child %p already has a parent; refused", static_cast<void*>(child));
        return;
    }
    // Starting at this node also catches a node added to itself. A parentless child can still be
    // the root above this node, and linking it would make a loop that upward walks never leave.
    for (Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("Node::addChild: a node cannot be added below itself; refused");
            return;
        }
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // Comes last, so that onEnter finds the parent link, tag and place in the vector already set.
    // Under a stopped parent the child waits for the parent's onEnter.
    if (running_) child->onEnter();
}

// Needs children_ to be sorted already. Among z values 0, 0, 1 a new child of z 0 goes to index 2,
// behind its equals and before the 1.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = ++g_arrivalCounter;
    // After every child of lower or equal z: equal z keeps arrival order.
    auto pos = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(pos, child);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        log("Node::reorderChild: not a child");
        return;
    }
    // The reference held for children_ carries over, so no retain is needed here. The child gets a
    // new arrival number and lands behind siblings of equal z, even if its own z is unchanged.
    children_.erase(it);
    insertChild(child, zOrder);
}

// The hooks run while the child is still linked, so they can reach the parent, and exit comes
// before cleanup. A node that is not a child is ignored.
void Node::detachChild(Node* child, bool cleanup) {
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    child->retain();  // callbacks below may release the last outside reference
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The callbacks may already have removed it.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The tree's reference is dropped only if the child is still listed; otherwise a nested
    // removal has already dropped it.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child)
        removeChild(child, cleanup);
    else
        log("Node::removeChildByTag: no child with tag %d", tag);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes) {
        // A hook of an earlier child may have removed this one or moved it elsewhere. Children
        // added meanwhile are not in the snapshot and stay.
        if (child->parent_ == this) detachChild(child, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// --- life cycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    // Set before the children enter, so that addChild enters a child added by a hook at once. The
    // loop checks again each time, since a hook may have removed or entered a child or stopped
    // this node.
    running_ = true;
    resumeSchedulerAndActions();
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes) {
        if (child->parent_ == this && running_ && !child->running_) child->onEnter();
    }
}

// Mirrors onEnter: the children leave first, while this node still counts as running, and its own
// timers and actions are paused after them.
void Node::onExit() {
    {
        ChildSnapshot snap(children_);
        for (Node* child : snap.nodes) {
            if (child->parent_ == this && child->running_) child->onExit();
        }
    }
    pauseSchedulerAndActions();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes) {
        if (child->parent_ == this) child->cleanup();
    }
}

// --- drawing ------------------------------------------------------------------------------------

void Node::visit() {
    if (!visible_) return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer) renderer->pushTransform(nodeToParentTransform());
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit();
    draw();
    for (; i < children_.size(); ++i) children_[i]->visit();
    if (renderer) renderer->popTransform();
}

void Node::draw() {}

// --- transforms ---------------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() {
    const float kRad = 3.14159265358979323846f / 180.f;
    float c = 1, s = 0;
    if (rotation_ != 0) {
        c = std::cos(rotation_ * kRad);
        s = std::sin(rotation_ * kRad);
    }
    // Clockwise rotation in a y-up space: (x, y) -> (c*x + s*y, -s*x + c*y).
    float a = c * scaleX_, b = -s * scaleX_, cc = s * scaleY_, d = c * scaleY_;
    float x = position_.x, y = position_.y;
    // Size 100 by 50, anchor (0.5, 0.5) and position (200, 100), unscaled and unrotated, give a
    // translation of (150, 75). With the flag set, adding the anchor (50, 25) first makes it (200,
    // 100).
    if (ignoreAnchorForPosition_) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }
    float ax = anchorPointInPoints_.x, ay = anchorPointInPoints_.y;
    // The translation is chosen so that the anchor point lands on x, y, which makes it the pivot
    // for rotation and scale.
    return AffineTransform::make(a, b, cc, d, x - (a * ax + cc * ay), y - (b * ax + d * ay));
}

AffineTransform Node::parentToNodeTransform() {
    return nodeToParentTransform().invert();
}

AffineTransform Node::nodeToWorldTransform() {
    AffineTransform t = nodeToParentTransform();
    // Folds in one ancestor at a time up to the root. The parent's transform must stay on the
    // left, since transforms do not commute.
    for (Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() {
    return nodeToWorldTransform().invert();
}

Point Node::convertToNodeSpace(const Point& worldPoint) {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertTouchToNodeSpace(Touch* touch) {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Rect Node::boundingBox() {
    // Covers the node's own content rectangle only, so children reaching outside it are not
    // included.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- timers -------------------------------------------------------------------------------------

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

void Node::schedule(ScheduleSelector selector) {
    schedule(selector, 0);
}

void Node::schedule(ScheduleSelector selector, float interval) {
    // The last argument is true while the node is not running; onEnter later calls resumeTarget,
    // so a timer can be scheduled before the node joins a running tree.
    getScheduler()->scheduleSelector(selector, this, interval, !running_);
}

void Node::scheduleOnce(ScheduleSelector selector, float delay) {
    getScheduler()->scheduleOnce(selector, this, delay, !running_);
}

void Node::unschedule(ScheduleSelector selector) {
    getScheduler()->unscheduleSelector(selector, this);
}

void Node::unscheduleAllSelectors() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    getScheduler()->scheduleUpdateForTarget(this, !running_);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdateForTarget(this);
}

void Node::update(float) {}

bool Node::isScheduled(ScheduleSelector selector) const {
    return getScheduler()->isScheduled(selector, const_cast<Node*>(this));
}

void Node::pauseSchedulerAndActions() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- actions ------------------------------------------------------------------------------------

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Passes no target, unlike the tag version, so nothing here checks that the action belongs to
    // this node.
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return getActionManager()->getActionByTag(tag, this);
}

unsigned Node::numberOfRunningActions() {
    return getActionManager()->numberOfRunningActionsInTarget(this);
}

}  // namespace engine
