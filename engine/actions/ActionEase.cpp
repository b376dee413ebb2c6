/*
 * Reshapes the time of an inner interval action. The wrapper keeps the clock: its inherited step
 * computes t, and update passes ease(t) to the inner action, whose own step is not called. Start
 * and stop are forwarded, so the inner action reads the target's state when the wrapper starts. A
 * curve may leave the range 0 to 1, and the inner action then overshoots its end values.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
template <typename T, typename... Args>
T* make(ActionInterval* inner, Args... args) {
    auto* a = new T();
    // A failed init is deleted directly, as the object has not yet been autoreleased.
    if (!a->initWithAction(inner, args...)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}
const float kPi = 3.14159265358979323846f;
}  // namespace

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ActionEase: null inner action");
        return false;
    }
    if (!ActionInterval::initWithDuration(action->getDuration())) return false;
    // Retaining before releasing keeps the action alive if it is the one already held.
    action->retain();
    if (inner_) inner_->release();
    inner_ = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return make<EaseIn>(action, rate);
}
float EaseIn::ease(float t) {
    // With rate 2, t = 0.5 gives 0.25, a slow start.
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return make<EaseOut>(action, rate);
}
float EaseOut::ease(float t) {
    return std::pow(t, 1 / rate_);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return make<EaseElasticOut>(action, period);
}

bool EaseElasticOut::initWithAction(ActionInterval* action, float period) {
    period_ = period;
    return ActionEase::initWithAction(action);
}

float EaseElasticOut::ease(float t) {
    // The formula misses the end slightly: at t = 1 with period 0.3 it gives about 1.0005.
    if (t == 0 || t == 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t - period_ / 4) * kPi * 2 / period_) + 1;
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return make<EaseBackOut>(action);
}

float EaseBackOut::ease(float t) {
    const float s = 1.70158f;
    float u = t - 1;
    // Overshoots before settling: t = 0.5 already gives about 1.088.
    return u * u * ((s + 1) * u + s) + 1;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return make<EaseBounceOut>(action);
}

// Four parabolas that meet at 1: at t = 2 / 2.75 the second gives 0.25 + 0.75.
float EaseBounceOut::bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace engine
