/*
 * Supplies the default action behaviour: an interval action adds up frame time and hands update a
 * fraction from 0 to 1, while an instant one hands it 1.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration < 0 ? 0 : duration;
    elapsed_ = 0;
    reachedEnd_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    reachedEnd_ = false;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    // Recorded before update runs, so isDone is already true during the final update.
    if (t >= 1.0f) reachedEnd_ = true;
    update(std::max(0.0f, t));
}

bool ActionInterval::isDone() const {
    return reachedEnd_;
}

void ActionInstant::step(float) {
    update(1);
}

}  // namespace engine
