#pragma once
// Scene-graph node: transform, children ordered by z then arrival, life-cycle hooks, timers.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Scheduler;
class GLProgram;
class Action;
class ActionManager;
class Touch;

class Node : public Ref {
public:
    static const int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- geometry -----------------------------------------------------------------------------
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    // Normalised anchor; the anchor in points follows whichever of anchor and size is set last.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    const Point& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float sx);
    float getScaleX() const { return scaleX_; }
    virtual void setScaleY(float sy);
    float getScaleY() const { return scaleY_; }
    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // When set, the position places the node's origin, the anchor being only the pivot
    // (layers, colour layers, scenes and menus).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // --- identity -----------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    // Not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- tree ---------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // By z-order, equal z in order of arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    int getZOrder() const { return zOrder_; }
    // Sets the z-order of a parentless node; for a child use the parent's reorderChild.
    virtual void setZOrder(int zOrder);

    // --- life cycle ---------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onExit();
    // Stops the node's actions and timers, then its children's.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- drawing ------------------------------------------------------------------------------
    // Skips hidden nodes; children with z < 0 before draw, the rest after. Called only while
    // the director has a renderer with a GL context.
    virtual void visit();
    virtual void draw();
    // The GL program slot (retained); drawing back ends read it.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return shaderProgram_; }

    // --- transforms ---------------------------------------------------------------------------
    virtual AffineTransform nodeToParentTransform();
    AffineTransform parentToNodeTransform();
    AffineTransform nodeToWorldTransform();
    AffineTransform worldToNodeTransform();
    Point convertToNodeSpace(const Point& worldPoint);
    Point convertToWorldSpace(const Point& nodePoint);
    Point convertTouchToNodeSpace(Touch* touch);
    // The content rectangle's box in the parent's coordinates.
    Rect boundingBox();

    // --- timers -------------------------------------------------------------------------------
    void schedule(ScheduleSelector selector);
    void schedule(ScheduleSelector selector, float interval);
    void scheduleOnce(ScheduleSelector selector, float delay);
    void unschedule(ScheduleSelector selector);
    void unscheduleAllSelectors();
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    bool isScheduled(ScheduleSelector selector) const;
    Scheduler* getScheduler() const;

    // --- actions ------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    unsigned numberOfRunningActions();
    ActionManager* getActionManager() const;

protected:
    // Pauses and resumes the node's timers and actions (base onEnter and onExit only).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);

    Point position_;
    Point anchorPoint_;
    Point anchorPointInPoints_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    bool running_ = false;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    GLProgram* shaderProgram_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
};

}  // namespace engine
