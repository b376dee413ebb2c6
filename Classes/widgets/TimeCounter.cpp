/*
 * Drives a countdown from the engine's scheduler. SetTime stores the units and calls Start, which
 * draws the first value and schedules the tick; each tick draws what remains, takes one off and
 * calls Finish once the count drops below zero. running_ guards against a double start, while
 * remaining_ survives Stop so that Start can resume. Images, number type, period and callback are
 * best set before SetTime, because Start draws at once.
 */
#include "widgets/TimeCounter.h"

#include "engine/actions/ActionInstant.h"
#include "engine/render/Sprite.h"
#include "widgets/NumberNode.h"

namespace {
const int kNumberZ = 20;
const int kFinishZ = 40;
const int kBackgroundZ = 10;

engine::ScheduleSelector tickSelector() {
    return static_cast<engine::ScheduleSelector>(&TimeCounter::TimeCounterProcess);
}
}  // namespace

TimeCounter* TimeCounter::create() {
    return engine::createDefault<TimeCounter>();
}

TimeCounter::~TimeCounter() {
    if (finishCallback_) finishCallback_->release();
}

bool TimeCounter::init() {
    if (!Node::init()) return false;
    hours_ = NumberNode::create();
    minutes_ = NumberNode::create();
    seconds_ = NumberNode::create();
    if (!hours_ || !minutes_ || !seconds_) return false;
    // Hours need one digit, minutes and seconds two, so 3909 units read as 1, 05 and 09.
    const unsigned digits[] = {1, 2, 2};
    NumberNode* groups[] = {hours_, minutes_, seconds_};
    for (int i = 0; i < 3; ++i) {
        groups[i]->setAnchorPoint(engine::Point(0.5f, 0));
        groups[i]->SetMinimumDigit(digits[i]);
        addChild(groups[i], kNumberZ);
    }
    updatePeriod_ = 1.0f;
    return true;
}

void TimeCounter::onExit() {
    Stop();
    // The callback is dropped on leaving the scene, so a counter that is added again needs a new
    // one to report its finish.
    if (finishCallback_) {
        finishCallback_->release();
        finishCallback_ = nullptr;
    }
    Node::onExit();
}

void TimeCounter::SetNumberPosition(const engine::Point& minutes, const engine::Point& seconds) {
    minutes_->setPosition(minutes);
    seconds_->setPosition(seconds);
}

void TimeCounter::SetNumberPosition(const engine::Point& hours, const engine::Point& minutes,
                                    const engine::Point& seconds) {
    hours_->setPosition(hours);
    SetNumberPosition(minutes, seconds);
}

// Puts an image into a slot in place of the one there. The slot holds no reference of its own; the
// child list keeps the image alive. The image starts hidden, and the tick or the finish state
// shows it later.
void TimeCounter::replaceImage(engine::Sprite*& slot, engine::Sprite* image, const engine::Point& position,
                               int z) {
    if (!image) return;
    image->retain();  // the same image may be given again
    image->setAnchorPoint(engine::Point(0, 0));
    // When the same image is given again, this removal drops the parent's reference, and the
    // retain above is what keeps the image alive. The parent check that follows then covers an
    // image still attached elsewhere.
    if (slot) slot->removeFromParentAndCleanup(true);
    if (image->getParent()) image->removeFromParentAndCleanup(true);
    slot = image;
    image->setVisible(false);
    image->setPosition(position);
    addChild(image, z);
    image->release();
}

void TimeCounter::SetColonImage(engine::Sprite* image, const engine::Point& position) {
    replaceImage(colon_, image, position, kNumberZ);
}

void TimeCounter::SetColon2Image(engine::Sprite* image, const engine::Point& position) {
    replaceImage(colon2_, image, position, kNumberZ);
}

void TimeCounter::SetCountFinishedImage(engine::Sprite* image, const engine::Point& position) {
    replaceImage(finishImage_, image, position, kFinishZ);
}

void TimeCounter::SetBackground(engine::Sprite* background) {
    if (!background) return;
    background->setAnchorPoint(engine::Point(0, 0));
    setContentSize(background->getContentSize());
    addChild(background, kBackgroundZ);
}

void TimeCounter::SetFinishCallbackFunction(engine::CallFunc* callback) {
    // Retaining before releasing keeps the callback alive when the one already stored is passed
    // again.
    if (callback) callback->retain();
    if (finishCallback_) finishCallback_->release();
    finishCallback_ = callback;
}

void TimeCounter::SetUpdatePeriod(float seconds) {
    updatePeriod_ = seconds;
    unschedule(tickSelector());
    schedule(tickSelector(), updatePeriod_);
}

// While a countdown is running, Start returns early and the new value appears at the next tick.
// Zero or a negative value starts nothing and does not call Finish.
void TimeCounter::SetTime(int64_t units) {
    remaining_ = units;
    Start();
}

void TimeCounter::Start() {
    if (running_ || remaining_ <= 0) return;
    running_ = true;
    if (finishImage_) finishImage_->setVisible(false);
    hours_->setVisible(true);
    minutes_->setVisible(true);
    seconds_->setVisible(true);
    // Draws the starting value at once instead of one period later, and uses up one unit. With 3
    // units it shows 3 now, then 2 and 1, and the third scheduled tick finishes. As remaining_ is
    // at least 1 here, this call cannot reach Finish before the tick is scheduled.
    TimeCounterProcess(0);
    schedule(tickSelector(), updatePeriod_);
}

void TimeCounter::Stop() {
    if (!running_) return;
    running_ = false;
    unschedule(tickSelector());
}

// Ends the countdown, whether reached by the tick or called directly. remaining_ becomes 0, so
// Start does nothing until a new positive time is set. The callback stays stored and runs again
// after the next countdown.
void TimeCounter::Finish() {
    Stop();
    // Also when stopped: SetUpdatePeriod may have scheduled the tick without a start.
    unschedule(tickSelector());
    remaining_ = 0;
    DisplayFinishState();
    if (!finishCallback_) return;
    // The callback may remove this counter and so release itself while it runs.
    engine::CallFunc* callback = finishCallback_;
    callback->retain();
    retain();
    callback->execute();
    release();
    callback->release();
}

void TimeCounter::DisplayFinishState() {
    if (finishImage_) finishImage_->setVisible(true);
    if (colon_) colon_->setVisible(false);
    hours_->setVisible(false);
    minutes_->setVisible(false);
    seconds_->setVisible(false);
}

void TimeCounter::TimeCounterProcess(float) {
    if (remaining_ >= 0) {
        // For example, 3725 splits into 1 hour, 2 minutes and 5 seconds.
        const int64_t h = remaining_ / 3600;
        const int64_t m = (remaining_ % 3600) / 60;
        const int64_t s = remaining_ % 60;
        if (h != 0)
            hours_->SetNumber(numberType_, static_cast<unsigned>(h), false);
        else
            hours_->setVisible(false);
        minutes_->SetNumber(numberType_, static_cast<unsigned>(m), false);
        seconds_->SetNumber(numberType_, static_cast<unsigned>(s), false);
        if (colon2_) colon2_->setVisible(h != 0);
        if (colon_) colon_->setVisible(true);
    }
    --remaining_;
    // The test is below zero, not at zero, because the value was drawn before the decrement: 0
    // left here means 1 was just shown and still needs its full period.
    if (remaining_ < 0) Finish();
}
