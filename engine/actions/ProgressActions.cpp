/*
 * Moves a progress timer's percentage linearly between two values. One action takes its starting
 * value from the timer when it starts, the other from its creator; with any other kind of target
 * both simply let their duration pass.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/render/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration, percent);
    a->autorelease();
    return a;
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    to_ = percent;
    return ActionInterval::initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    // Read at each start, so a rerun continues from wherever the bar then stands.
    if (timer_) from_ = timer_->getPercentage();
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.25 sets 35. t is not clamped here.
    if (target_ && timer_) timer_->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration, fromPercent, toPercent);
    a->autorelease();
    return a;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercent, float toPercent) {
    from_ = fromPercent;
    to_ = toPercent;
    return ActionInterval::initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // from_ is left as given, so the bar jumps to it at the first update, whatever it showed
    // before.
    timer_ = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(float t) {
    if (target_ && timer_) timer_->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine
