#pragma once
// Action bases. An action is started on a target node, stepped once per frame by the action
// manager with the frame's dt, and calls update(t) with t the fraction of its duration.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static const int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Detaches the action from its target; called when it ends or is stopped.
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float t);
    virtual bool isDone() const;
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    virtual bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and calls update(min(1, elapsed / duration)); duration 0
    // gives 1 at once.
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool reachedEnd_ = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;
};

}  // namespace engine
