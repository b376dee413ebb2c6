/*
 * Implements the timed actions that move, scale, turn, jump, fade and tint a node, and the
 * containers that combine them. Position, scale and rotation are computed from values recorded at
 * the start plus a share t of the change, so errors do not build up over frames. Sequence, Spawn
 * and Repeat drive their children through startWithTarget, update and stop, whereas RepeatForever
 * calls its child's step. Containers retain their children until they are destroyed. A callback
 * inside a child's update may stop the container, which clears target_, so their loops test that
 * pointer before going on.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/ColorOpacity.h"
#include "engine/nodes/Node.h"

namespace engine {

namespace {
// Ends each factory: a failed init deletes the object and yields null, otherwise the caller gets
// an autoreleased object it must retain to keep.
template <typename T>
T* finish(T* action, bool ok) {
    if (!ok) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

// Clamps before converting, because casting a float outside the byte range is undefined. Fractions
// are cut off: 127.5 becomes 127.
uint8_t truncByte(float v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);
}

// Gives null for a node without colour and opacity. Fades and tints then change nothing but still
// take up their duration.
ColorOpacity* colorOf(Node* target) {
    return dynamic_cast<ColorOpacity*>(target);
}
}  // namespace

// --- DelayTime ----------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    return finish(a, a->initWithDuration(duration));
}

void DelayTime::update(float) {}

// --- MoveTo / MoveBy ----------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* a = new MoveTo();
    return finish(a, a->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    end_ = position;
    return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so inside a sequence the move sets out from where
    // the previous action left the node.
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(Point(start_.x + delta_.x * t, start_.y + delta_.y * t));
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* a = new MoveBy();
    return finish(a, a->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Sets an absolute position from start_, so an eased t above 1 overshoots and then comes back
    // exactly to start_ + delta_ at t = 1.
    if (target_) target_->setPosition(Point(start_.x + delta_.x * t, start_.y + delta_.y * t));
}

// --- ScaleTo / ScaleBy --------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    return finish(a, a->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    return finish(a, a->initWithDuration(duration, scaleX, scaleY));
}

// Here endX_ and endY_ hold factors, so the deltas set by the base call are replaced. From scale 2
// with factor 1.5 the delta is 2 * 1.5 - 2 = 1, and the node ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// --- RotateTo / RotateBy ------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    return finish(a, a->initWithDuration(duration, angle));
}

bool RotateTo::initWithDuration(float duration, float angle) {
    end_ = angle;
    return ActionInterval::initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Dropping whole turns first lets the correction below pick the short way: from 350 to 10 the
    // difference is -340, which becomes 20, and the node turns on to 370.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    if (diff_ > 180)
        diff_ -= 360;
    else if (diff_ < -180)
        diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float delta) {
    auto* a = new RotateBy();
    return finish(a, a->initWithDuration(duration, delta));
}

bool RotateBy::initWithDuration(float duration, float delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and delta_ is used as given, so a delta of 720 makes two full
    // turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- JumpBy / JumpTo ----------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Point& delta, float height, int jumps) {
    auto* a = new JumpBy();
    return finish(a, a->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Point& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return ActionInterval::initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // f is the position within the current hop, and 4f(1 - f) peaks at 1 in its middle. With 2
    // jumps, height 50 and t = 0.25, f is 0.5 and the node is 50 up. At t = 1 f is 0, so it lands
    // on the end point.
    float f = std::fmod(t * jumps_, 1.0f);
    // Easing can make t negative and fmod keeps the sign; -0.25 becomes 0.75.
    if (f < 0) f += 1;
    float y = height_ * 4 * f * (1 - f);
    target_->setPosition(Point(start_.x + delta_.x * t, start_.y + delta_.y * t + y));
}

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    auto* a = new JumpTo();
    // The base init stores the position as a delta for the time being; startWithTarget replaces it
    // once the start point is known.
    a->end_ = position;
    return finish(a, a->initWithDuration(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// --- fades and tints ----------------------------------------------------------------------------

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    return finish(a, a->initWithDuration(duration));
}

void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    colorTarget_ = colorOf(target);
}

void FadeIn::update(float t) {
    // Runs from 0 whatever the opacity was before, so an opaque node drops to transparent at the
    // first update.
    if (target_ && colorTarget_) colorTarget_->setOpacity(truncByte(255 * t));
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    return finish(a, a->initWithDuration(duration));
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    colorTarget_ = colorOf(target);
}

void FadeOut::update(float t) {
    if (target_ && colorTarget_) colorTarget_->setOpacity(truncByte(255 * (1 - t)));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    return finish(a, a->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    to_ = opacity;
    return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    colorTarget_ = colorOf(target);
    if (colorTarget_) from_ = colorTarget_->getOpacity();
}

void FadeTo::update(float t) {
    // From 200 to 50, half-way gives 200 - 150 * 0.5 = 125.
    if (target_ && colorTarget_) colorTarget_->setOpacity(truncByte(from_ + (to_ - from_) * t));
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    return finish(a, a->initWithDuration(duration, r, g, b));
}

bool TintTo::initWithDuration(float duration, uint8_t r, uint8_t g, uint8_t b) {
    to_ = Color3B(r, g, b);
    return ActionInterval::initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    colorTarget_ = colorOf(target);
    if (colorTarget_) from_ = colorTarget_->getColor();
}

void TintTo::update(float t) {
    if (!target_ || !colorTarget_) return;
    colorTarget_->setColor(Color3B(truncByte(from_.r + (to_.r - from_.r) * t),
                                   truncByte(from_.g + (to_.g - from_.g) * t),
                                   truncByte(from_.b + (to_.b - from_.b) * t)));
}

// --- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    return finish(a, a->initWithArray(actions));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

// ends_ holds running totals: durations 1, 0 and 2 give ends 1, 1 and 3. Null entries are skipped,
// so both lists keep the same indexes.
bool Sequence::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    return ActionInterval::initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the position is reset here. Each child is started when its turn comes, so it sees what
    // the earlier ones did to the node.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Children before current_ were stopped as they ended and later ones have not started, so at
    // most one needs stopping.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    // Decided from the total time and passed on as a flag, so rounding in the child times cannot
    // leave the last child unfinished.
    bool finished = elapsed_ >= duration_;
    if (finished) reachedEnd_ = true;
    advanceTo(std::min(elapsed_, duration_), finished);
}

void Sequence::update(float t) {
    advanceTo(t * duration_, t >= 1);
}

// Catches up with time now, completing as many children as it has passed. With durations 1 and 2
// and now = 1.5, the first gets update(1) and stop, then the second starts and gets 0.5 / 2 =
// 0.25. current_ only moves forward, so an eased time that runs back does not reopen a finished
// child.
void Sequence::advanceTo(float now, bool finished) {
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        float end = ends_[current_];
        // A zero-length child ends where it starts, so it passes this test as soon as it is
        // reached and gets a single update(1).
        if (finished || now >= end) {
            a->update(1);
            // A sub-action may have stopped this sequence (its target's actions were stopped):
            // then nothing further runs.
            if (!target_) return;
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        float d = a->getDuration();
        float start = end - d;
        // Time before the child's start, possible when easing runs back, is held at 0.
        a->update(d > 0 ? std::max(0.0f, (now - start) / d) : 1.0f);
        break;
    }
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::createWithArray(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn();
    return finish(a, a->initWithArray(actions));
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

bool Spawn::initWithArray(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // The group lasts as long as its longest child; an empty one has duration 0 and ends in its
    // first step.
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_.assign(actions_.size(), false);
    // All children start before any is updated, so they record the same state of the node.
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // The size test covers a stop before the first start, when done_ is still empty.
        if (i < done_.size() && !done_[i]) actions_[i]->stop();
    }
    // Marking everything done keeps a second stop from reaching the children again.
    done_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    elapsed_ += dt;
    bool finished = elapsed_ >= duration_;
    if (finished) reachedEnd_ = true;
    advanceTo(std::min(elapsed_, duration_), finished);
}

void Spawn::update(float t) {
    advanceTo(t * duration_, t >= 1);
}

// Gives each child its own fraction: with durations 1 and 2 and now = 1.5, the first gets 1 and is
// stopped, the second gets 0.75. Children marked done are left alone from then on.
void Spawn::advanceTo(float now, bool finished) {
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (done_[i]) continue;
        float d = actions_[i]->getDuration();
        bool ends = finished || now >= d;
        actions_[i]->update(ends ? 1.0f : (d > 0 ? now / d : 1.0f));
        // If the update cleared target_, Spawn::stop has already stopped this child.
        if (ends && target_) {
            actions_[i]->stop();
            done_[i] = true;
        }
    }
}

// --- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* a = new Repeat();
    return finish(a, a->initWithAction(action, times));
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: null action");
        return false;
    }
    action->retain();
    inner_ = action;
    times_ = times;
    return ActionInterval::initWithDuration(action->getDuration() * times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Counts completed loops; the inner action itself is started lazily in update, so with times 0
    // it is not started at all.
    done_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Loops completed by time t; all of them at t = 1.
    unsigned due = t >= 1 ? times_ : static_cast<unsigned>(t * times_);
    while (target_ && done_ < due) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        // Loops skipped by a long frame are still played one by one to their end, so a relative
        // move adds its full delta each time.
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        ++done_;
    }
    if (target_ && done_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        // What remains after the completed loops is the fraction of the current one: 3 times at t
        // = 0.5 gives 1.5 - 1 = 0.5.
        inner_->update(t * times_ - done_);
    }
}

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new RepeatForever();
    return finish(a, a->initWithAction(action));
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: null action");
        return false;
    }
    action->retain();
    inner_ = action;
    // An endless action has no length to report, so it counts as 0. A Sequence or Spawn would take
    // it as finished at once; its playback runs through step, which those containers do not call
    // on children.
    return ActionInterval::initWithDuration(0);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // The inner action keeps its own clock here, and reachedEnd_ of this wrapper is left false, so
    // it runs until stopped.
    inner_->step(dt);
    // Each loop that ended restarts at once and is stepped by the time left over, zero
    // included, so a loop boundary on a frame starts the next loop in that frame, as Repeat
    // does. A zero-length action restarts once per step.
    for (int loops = 0; target_ && inner_->isDone() && loops < kMaxLoopsPerStep; ++loops) {
        // Taken before the restart, which resets the elapsed time. With duration 1 and elapsed
        // 1.25, the new loop begins 0.25 in.
        float excess = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length action is done again after every step, so going on would only use up the
        // loop limit.
        if (inner_->getDuration() <= 0) break;
        inner_->step(std::max(0.0f, excess));
    }
}

}  // namespace engine
