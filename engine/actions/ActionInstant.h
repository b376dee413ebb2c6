#pragma once
// Instant actions: done in the step that starts them.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

// Removes its target from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
};

// Calls a member function of a target, or a function. The target is retained until the action
// is destroyed, so an object held by nothing else lives until its call has run.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, CallFuncSelector selector);
    static CallFunc* create(std::function<void()> function);
    ~CallFunc() override;
    virtual bool initWithTarget(Ref* target);
    void update(float t) override;
    // Runs the call outside any sequence.
    virtual void execute();
    Ref* getTargetCallback() const { return selectorTarget_; }

protected:
    Ref* selectorTarget_ = nullptr;
    CallFuncSelector selector_ = nullptr;
    std::function<void()> function_;
};

// Calls a member function with the action's target node.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, CallFuncNSelector selector);
    static CallFuncN* create(std::function<void(Node*)> function);
    void execute() override;

protected:
    CallFuncNSelector selectorN_ = nullptr;
    std::function<void(Node*)> functionN_;
};

}  // namespace engine
