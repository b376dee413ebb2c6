#pragma once
// Timers and per-frame updates, run in scheduling order in the timer phase of each frame, and
// the thread-safe queue of main-thread tasks. Registration never owns: a target is retained only
// while it is being called.

#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // Scheduling a selector already scheduled on the target only changes its interval.
    // `paused` applies when the target has no timer yet; otherwise the target's state holds.
    void scheduleSelector(ScheduleSelector selector, Ref* target, float interval, bool paused);
    // Fires once after `delay`, then unschedules itself.
    void scheduleOnce(ScheduleSelector selector, Ref* target, float delay, bool paused);
    // Calls target->update(dt) every counted frame.
    void scheduleUpdateForTarget(Node* target, bool paused);
    void unscheduleSelector(ScheduleSelector selector, Ref* target);
    void unscheduleUpdateForTarget(Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(ScheduleSelector selector, Ref* target) const;
    bool isUpdateScheduled(Ref* target) const;

    // A paused target's timers keep their sums and do not count time; resuming starts counting
    // from the next frame.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Thread-safe; the function runs on the main thread in the task phase of the next frame that
    // reaches it (functions posted during that phase wait for the following frame).
    void performFunctionInMainThread(std::function<void()> function);

    // Frame driving, used by the director.
    void setCurrentFrame(unsigned long frame) { frame_ = frame; }
    unsigned long getCurrentFrame() const { return frame_; }
    void update(float dt);
    void runMainThreadTasks();
    void clearMainThreadTasks();

    // Introspection: live timers in scheduling order (update entries have a null selector).
    size_t timerCount() const;

private:
    struct TargetEntry;
    struct Timer {
        Ref* target = nullptr;
        ScheduleSelector selector = nullptr;
        Node* updateTarget = nullptr;  // set for update entries
        float interval = 0;
        double elapsed = 0;
        bool once = false;
        bool dead = false;
        unsigned long activeFrame = 0;
        TargetEntry* entry = nullptr;
    };
    struct TargetEntry {
        bool paused = false;
        std::vector<Timer*> timers;
    };

    Timer* find(Ref* target, ScheduleSelector selector, bool update) const;
    TargetEntry& entryFor(Ref* target, bool paused);
    void add(Timer* timer, bool paused);
    void kill(Timer* timer);
    void compact();
    static void forget(Ref* ref);

    std::unordered_map<Ref*, TargetEntry> targets_;
    std::vector<Timer*> order_;
    bool updating_ = false;
    bool dirty_ = false;
    unsigned long frame_ = 0;

    std::mutex taskMutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
