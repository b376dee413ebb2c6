/*
 * Drives selector timers and per-frame updates, and queues functions for the main thread. order_
 * holds the timers in calling order and owns them, while targets_ groups the live ones by target
 * along with the pause state. Unscheduling marks a timer dead and removes it from its target at
 * once; compact frees it later, so a callback can unschedule timers, its own included, while
 * update walks order_. The frame number must advance before update, since a timer counts only in
 * frames after the one it was added or resumed in.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace engine {

namespace {
Scheduler* g_liveScheduler = nullptr;
}

Scheduler::Scheduler() {
    g_liveScheduler = this;
    Ref::addForgetHook(&Scheduler::forget);
}

Scheduler::~Scheduler() {
    unscheduleAll();
    compact();
    if (g_liveScheduler == this) g_liveScheduler = nullptr;
}

// Runs from a dying target's destructor. The hook stays registered after the scheduler is gone, so
// the null check is what makes it harmless then.
void Scheduler::forget(Ref* ref) {
    if (g_liveScheduler) g_liveScheduler->unscheduleAllForTarget(ref);
}

Scheduler::Timer* Scheduler::find(Ref* target, ScheduleSelector selector, bool update) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Timer* t : it->second.timers) {
        if (update ? t->updateTarget != nullptr : (t->updateTarget == nullptr && t->selector == selector))
            return t;
    }
    return nullptr;
}

Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused) {
    auto it = targets_.find(target);
    if (it != targets_.end()) return it->second;
    target->markRegistered();
    TargetEntry& e = targets_[target];
    e.paused = paused;
    return e;
}

void Scheduler::add(Timer* timer, bool paused) {
    TargetEntry& e = entryFor(timer->target, paused);
    // References to unordered_map elements survive rehashing, so this pointer holds until kill
    // erases the entry.
    timer->entry = &e;
    timer->activeFrame = frame_;
    e.timers.push_back(timer);
    order_.push_back(timer);
}

void Scheduler::scheduleSelector(ScheduleSelector selector, Ref* target, float interval, bool paused) {
    if (!target || !selector) return;
    if (Timer* t = find(target, selector, false)) {
        // The elapsed sum is kept, and a waiting one-shot timer turns into a repeating one.
        t->interval = interval;
        t->once = false;
        return;
    }
    Timer* t = new Timer();
    t->target = target;
    t->selector = selector;
    t->interval = interval < 0 ? 0 : interval;
    add(t, paused);
}

void Scheduler::scheduleOnce(ScheduleSelector selector, Ref* target, float delay, bool paused) {
    if (!target || !selector) return;
    Timer* t = find(target, selector, false);
    if (!t) {
        t = new Timer();
        t->target = target;
        t->selector = selector;
        add(t, paused);
    }
    t->interval = delay < 0 ? 0 : delay;
    t->once = true;
}

void Scheduler::scheduleUpdateForTarget(Node* target, bool paused) {
    if (!target || find(target, nullptr, true)) return;
    Timer* t = new Timer();
    t->target = target;
    t->updateTarget = target;
    add(t, paused);
}

void Scheduler::kill(Timer* t) {
    if (t->dead) return;
    t->dead = true;
    dirty_ = true;
    TargetEntry* e = t->entry;
    e->timers.erase(std::find(e->timers.begin(), e->timers.end(), t));
    t->entry = nullptr;
    // The pause state goes with the last timer, so a target scheduled again later takes the paused
    // argument of that call.
    if (e->timers.empty()) targets_.erase(t->target);
}

void Scheduler::unscheduleSelector(ScheduleSelector selector, Ref* target) {
    if (Timer* t = find(target, selector, false)) kill(t);
    if (!updating_) compact();
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
    if (Timer* t = find(target, nullptr, true)) kill(t);
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Copied because kill erases from the entry's list and removes the entry with its last timer.
    std::vector<Timer*> timers = it->second.timers;
    for (Timer* t : timers) kill(t);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    std::vector<Timer*> all = order_;
    for (Timer* t : all) kill(t);
    targets_.clear();
    if (!updating_) compact();
}

bool Scheduler::isScheduled(ScheduleSelector selector, Ref* target) const {
    return find(target, selector, false) != nullptr;
}

bool Scheduler::isUpdateScheduled(Ref* target) const {
    return find(target, nullptr, true) != nullptr;
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = targets_.find(target);
    // A target that is already running returns here, or its timers would lose a frame.
    if (it == targets_.end() || !it->second.paused) return;
    it->second.paused = false;
    for (Timer* t : it->second.timers) t->activeFrame = frame_;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    auto keep = std::remove_if(order_.begin(), order_.end(), [](Timer* t) {
        if (!t->dead) return false;
        // remove_if tests each element exactly once, so no timer is deleted twice.
        delete t;
        return true;
    });
    order_.erase(keep, order_.end());
}

void Scheduler::update(float dt) {
    compact();
    updating_ = true;
    // Timers scheduled during this phase are appended and wait for the next frame.
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = order_[i];
        // The dead test comes first because kill sets entry to null.
        if (t->dead || t->entry->paused || t->activeFrame >= frame_) continue;
        t->elapsed += dt;
        float arg = dt;
        if (t->updateTarget == nullptr && t->interval > 0) {
            // With interval 0.5 and dt 0.2 the sums are 0.2, 0.4 and 0.6; the third frame calls
            // with 0.6 and restarts from 0, dropping the 0.1 excess.
            if (t->elapsed < t->interval) continue;
            arg = static_cast<float>(t->elapsed);
            t->elapsed = 0;
        } else {
            t->elapsed = 0;
        }
        Ref* target = t->target;
        Node* updateTarget = t->updateTarget;
        ScheduleSelector selector = t->selector;
        // Killed before the call so that the callback can schedule the same selector again as a
        // new timer.
        if (t->once) kill(t);
        target->retain();
        if (updateTarget)
            updateTarget->update(arg);
        else
            (target->*selector)(arg);
        target->release();
    }
    updating_ = false;
    compact();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (Timer* t : order_) n += t->dead ? 0 : 1;
    return n;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(taskMutex_);
    tasks_.push_back(std::move(function));
}

void Scheduler::runMainThreadTasks() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        batch.swap(tasks_);
    }
    // Runs without the lock, so a task can post another one without deadlocking.
    for (auto& f : batch) f();
}

void Scheduler::clearMainThreadTasks() {
    // Declared outside the locked block so the functions are destroyed after unlocking;
    // destructors of captured objects may post again.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        batch.swap(tasks_);
    }
}

}  // namespace engine
