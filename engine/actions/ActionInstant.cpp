/*
 * Carries out one-off effects on a node, or calls back into other code, through a single update
 * whose argument is ignored. The inherited step leads to update, which for the callback actions
 * leads to the virtual execute. Factories return autoreleased objects, so whoever wants to keep
 * one must retain it.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(Ref* target, CallFuncSelector selector) {
    auto* a = new CallFunc();
    a->initWithTarget(target);
    a->selector_ = selector;
    a->autorelease();
    return a;
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    a->function_ = std::move(function);
    a->autorelease();
    return a;
}

CallFunc::~CallFunc() {
    if (selectorTarget_) selectorTarget_->release();
}

bool CallFunc::initWithTarget(Ref* target) {
    // Retains the new target before releasing the old, so passing the same object twice cannot
    // destroy it in between.
    if (target) target->retain();
    if (selectorTarget_) selectorTarget_->release();
    selectorTarget_ = target;
    return true;
}

void CallFunc::update(float) {
    execute();
}

void CallFunc::execute() {
    // A selector with its target wins over a stored function; with neither set, nothing happens.
    if (selectorTarget_ && selector_) {
        (selectorTarget_->*selector_)();
    } else if (function_) {
        auto f = function_;  // the call may destroy this action
        f();
    }
}

CallFuncN* CallFuncN::create(Ref* target, CallFuncNSelector selector) {
    auto* a = new CallFuncN();
    a->initWithTarget(target);
    a->selectorN_ = selector;
    a->autorelease();
    return a;
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* a = new CallFuncN();
    a->functionN_ = std::move(function);
    a->autorelease();
    return a;
}

void CallFuncN::execute() {
    if (selectorTarget_ && selectorN_) {
        // Works from local copies, since the call may destroy this action and its members.
        Ref* object = selectorTarget_;
        CallFuncNSelector selector = selectorN_;
        Node* node = target_;
        (object->*selector)(node);
    } else if (functionN_) {
        // The copy keeps the callable and its captures alive until it returns.
        auto f = functionN_;
        f(target_);
    }
}

}  // namespace engine
