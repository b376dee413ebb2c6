/*
 * Routes each touch batch through targeted handlers, which may claim single touches, and then
 * passes what is left to the standard handlers as one set. While a batch runs, the two lists do
 * not change: removal only sets a dead mark and new handlers wait in pending_. flush() then
 * deletes the dead and inserts the waiting ones. Claims are kept as plain Touch pointers, so they
 * have to be dropped when the touch ends.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

namespace {
// The forget hook is a static function without an instance, so it finds the dispatcher here.
TouchDispatcher* g_liveTouchDispatcher = nullptr;

// Holds the handler's object while it is being called.
struct CallGuard {
    Ref* ref;
    explicit CallGuard(Ref* r) : ref(r) {
        // The reference is null for delegates that are not Ref objects; those are called without
        // being held.
        if (ref) ref->retain();
    }
    ~CallGuard() {
        if (ref) ref->release();
    }
};

bool contains(const std::vector<Touch*>& v, Touch* t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}
}  // namespace

TouchDispatcher::TouchDispatcher() {
    g_liveTouchDispatcher = this;
    Ref::addForgetHook(&TouchDispatcher::forget);
}

TouchDispatcher::~TouchDispatcher() {
    removeAllDelegates();
    flush();
    if (g_liveTouchDispatcher == this) g_liveTouchDispatcher = nullptr;
}

void TouchDispatcher::forget(Ref* ref) {
    if (g_liveTouchDispatcher) g_liveTouchDispatcher->forgetRef(ref);
}

// Compares pointers only and never calls into the object. Pending handlers need no flush here,
// since they exist only during a dispatch, which flushes when it ends.
void TouchDispatcher::forgetRef(Ref* ref) {
    bool any = false;
    for (auto* list : {&targeted_, &standard_}) {
        for (Handler* h : *list) {
            if (h->ref == ref && !h->dead) {
                h->dead = true;
                any = true;
            }
        }
    }
    for (auto& p : pending_) {
        if (p.first->ref == ref) p.first->dead = true;
    }
    if (any && !dispatching_) flush();
}

// Keeps the list in ascending priority. Into -128, 0, 5 a new handler of priority 0 goes at index
// 1, ahead of the older 0.
void TouchDispatcher::insert(std::vector<Handler*>& list, Handler* h) {
    // Before every live handler of equal or higher priority: the newest of equals is asked first.
    auto pos = std::find_if(list.begin(), list.end(), [&](Handler* o) { return o->priority >= h->priority; });
    list.insert(pos, h);
}

void TouchDispatcher::add(Handler* h, bool targeted) {
    if (h->ref) h->ref->markRegistered();
    // The standard list is read only after the targeted handlers have run, so a direct insert
    // could let a new standard handler join the current batch.
    if (dispatching_) {
        pending_.emplace_back(h, targeted);
        return;
    }
    insert(targeted ? targeted_ : standard_, h);
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    // TouchDelegate is a virtual base, so an object that is both targeted and standard has one
    // such address, and removeDelegate() can match it in both lists. The typed pointer is stored
    // as well, because a static_cast cannot go back down from a virtual base.
    TouchDelegate* base = delegate;
    for (Handler* h : targeted_)
        if (h->delegate == base && !h->dead) return;
    // Only waiting targeted registrations count as repeats; the same object may also register as
    // standard.
    for (auto& p : pending_)
        if (p.second && p.first->delegate == base && !p.first->dead) return;
    auto* h = new Handler();
    h->delegate = base;
    h->targeted = delegate;
    h->ref = dynamic_cast<Ref*>(base);
    h->priority = priority;
    h->swallows = swallowsTouches;
    add(h, true);
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate) return;
    TouchDelegate* base = delegate;
    for (Handler* h : standard_)
        if (h->delegate == base && !h->dead) return;
    for (auto& p : pending_)
        if (!p.second && p.first->delegate == base && !p.first->dead) return;
    auto* h = new Handler();
    h->delegate = base;
    h->standard = delegate;
    h->ref = dynamic_cast<Ref*>(base);
    h->priority = priority;
    add(h, false);
}

// Outside a dispatch the handlers are deleted at once by flush(). During one they stay allocated,
// because the running loops still hold pointers to them.
void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    for (auto* list : {&targeted_, &standard_})
        for (Handler* h : *list)
            if (h->delegate == delegate) h->dead = true;
    for (auto& p : pending_)
        if (p.first->delegate == delegate) p.first->dead = true;
    if (!dispatching_) flush();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&targeted_, &standard_})
        for (Handler* h : *list) h->dead = true;
    for (auto& p : pending_) p.first->dead = true;
    if (!dispatching_) {
        // The order matters: flush() moves the claims of dead swallowing handlers into
        // orphanClaims_, and the clear then discards them. During a dispatch neither happens, so
        // those claims survive until their touches end.
        flush();
        orphanClaims_.clear();  // a fresh start: no claim stands
    }
}

// Must not run while dispatch() is looping, since it deletes handlers.
void TouchDispatcher::flush() {
    for (auto* list : {&targeted_, &standard_}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [this](Handler* h) {
                                       if (!h->dead) return false;
                                       // A swallowed touch stays hidden until it ends, whoever claimed it.
                                       if (h->swallows)
                                           for (Touch* t : h->claimed)
                                               if (!contains(orphanClaims_, t)) orphanClaims_.push_back(t);
                                       // Deleting in the predicate works because remove_if applies
                                       // it exactly once to each element.
                                       delete h;
                                       return true;
                                   }),
                    list->end());
    }
    auto pending = std::move(pending_);
    pending_.clear();
    // Goes in registration order, so of two waiting handlers with equal priority the later one
    // ends up in front.
    for (auto& p : pending) {
        if (p.first->dead)
            delete p.first;
        else
            insert(p.second ? targeted_ : standard_, p.first);
    }
}

void TouchDispatcher::dispatch(Phase phase, const TouchSet& touches) {
    if (touches.empty()) return;
    if (dispatching_) return;  // no nested dispatch: input arrives only in the input phase
    dispatching_ = true;
    Event event;
    TouchSet remaining = touches;
    // Claims of removed swallowing handlers: the touch reaches nobody until it ends. A touch
    // that begins is new, whatever an older one at its address left behind.
    for (Touch* touch : touches) {
        auto orphan = std::find(orphanClaims_.begin(), orphanClaims_.end(), touch);
        if (orphan == orphanClaims_.end()) continue;
        // An orphaned touch that moves, ends or is cancelled is hidden from this batch. The record
        // itself survives only a move; any other phase drops it.
        if (phase != Phase::Began) remaining.erase(std::find(remaining.begin(), remaining.end(), touch));
        if (phase != Phase::Moved) orphanClaims_.erase(orphan);
    }
    // Handlers are deleted only after the dispatch, so the snapshot stays valid.
    std::vector<Handler*> targeted = targeted_;
    for (Handler* h : targeted) {
        // Walks the original batch because remaining shrinks inside the loop.
        for (Touch* touch : touches) {
            if (remaining.empty()) break;
            if (!contains(remaining, touch)) continue;
            bool claimed = false;
            if (phase == Phase::Began) {
                // A handler removed by an earlier call is offered no new touches, though claims it
                // already made stand.
                if (h->dead) break;
                CallGuard guard(h->ref);
                // A claim stands even when the handler removed itself in the call (a popup
                // closing on touch-down still swallows its touch).
                if (h->targeted->touchBegan(touch, &event)) {
                    // Recorded even if the handler is now dead: flush() reads this list to keep a
                    // swallowed touch hidden.
                    h->claimed.push_back(touch);
                    claimed = true;
                }
            } else if (contains(h->claimed, touch)) {
                // A removed handler gets no further call, but its claim still hides the touch.
                claimed = true;
                // Once the touch has ended its object may be freed and the address reused, so the
                // claim must not outlive this batch.
                if (phase != Phase::Moved)
                    h->claimed.erase(std::find(h->claimed.begin(), h->claimed.end(), touch));
                if (!h->dead) {
                    CallGuard guard(h->ref);
                    if (phase == Phase::Moved)
                        h->targeted->touchMoved(touch, &event);
                    else if (phase == Phase::Ended)
                        h->targeted->touchEnded(touch, &event);
                    else
                        h->targeted->touchCancelled(touch, &event);
                }
            }
            // A claim without swallowing leaves the touch for later handlers. If touches 1 and 2
            // begin and a swallowing handler claims 1, the standard handlers receive only 2.
            if (claimed && h->swallows) remaining.erase(std::find(remaining.begin(), remaining.end(), touch));
        }
    }
    if (!remaining.empty()) {
        std::vector<Handler*> standard = standard_;
        for (Handler* h : standard) {
            // Tested right before each call, so a handler removed by an earlier one in this batch
            // is skipped.
            if (h->dead) continue;
            CallGuard guard(h->ref);
            switch (phase) {
                case Phase::Began:
                    h->standard->touchesBegan(remaining, &event);
                    break;
                case Phase::Moved:
                    h->standard->touchesMoved(remaining, &event);
                    break;
                case Phase::Ended:
                    h->standard->touchesEnded(remaining, &event);
                    break;
                case Phase::Cancelled:
                    h->standard->touchesCancelled(remaining, &event);
                    break;
            }
        }
    }
    dispatching_ = false;
    // Registrations and removals made by the callbacks take effect here, ready for the next batch.
    flush();
}

// Handlers still waiting in pending_ are not listed until the dispatch ends, whereas
// isRegistered() already counts them.
std::vector<TouchDispatcher::HandlerInfo> TouchDispatcher::targetedHandlers() const {
    std::vector<HandlerInfo> out;
    for (Handler* h : targeted_)
        if (!h->dead) out.push_back({h->delegate, h->priority, h->swallows});
    return out;
}

std::vector<TouchDispatcher::HandlerInfo> TouchDispatcher::standardHandlers() const {
    std::vector<HandlerInfo> out;
    for (Handler* h : standard_)
        if (!h->dead) out.push_back({h->delegate, h->priority, false});
    return out;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    for (auto* list : {&targeted_, &standard_})
        for (Handler* h : *list)
            if (h->delegate == delegate && !h->dead) return true;
    for (auto& p : pending_)
        if (p.first->delegate == delegate && !p.first->dead) return true;
    return false;
}

}  // namespace engine
