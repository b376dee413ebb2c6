/*
 * Keeps every running action in one list in starting order and groups the live ones by target,
 * with a pause flag for each group. Adding links an entry into both structures and starts the
 * action; the frame update walks the list, steps what is due and ends what is done. Ending happens
 * in two stages: kill unlinks and stops an entry at once, while compact later deletes it and
 * releases the action. Between the two the entry is only marked dead, which keeps the update's
 * indexes and pointers valid when a step removes actions.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

namespace {
ActionManager* g_liveActionManager = nullptr;
}

ActionManager::ActionManager() {
    g_liveActionManager = this;
    Ref::addForgetHook(&ActionManager::forget);
}

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
    // Cleared only after the releases above, since a target destroyed by them still reaches this
    // manager through forget. The comparison leaves a manager constructed later in place.
    if (g_liveActionManager == this) g_liveActionManager = nullptr;
}

void ActionManager::forget(Ref* ref) {
    if (g_liveActionManager) g_liveActionManager->forgetTarget(ref);
}

void ActionManager::forgetTarget(const Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Works on a copy because kill erases from the original vector and, with the last entry,
    // destroys the whole group.
    std::vector<Entry*> entries = it->second.entries;
    for (Entry* e : entries) kill(e);
    if (!updating_) compact();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (Entry* e : order_) {
        if (e->action == action && !e->dead) {
            log("ActionManager::addAction: action already running; ignored");
            return;
        }
    }
    action->retain();
    target->markRegistered();
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        it = targets_.emplace(target, TargetEntry()).first;
        // The flag counts only for a target with no running actions; otherwise the existing group
        // keeps its pause state.
        it->second.paused = paused;
    }
    Entry* e = new Entry();
    e->action = action;
    e->target = target;
    e->key = target;
    e->activeFrame = frame_;
    // Pointers to unordered_map values survive rehashing, so owner stays valid until the group is
    // erased.
    e->owner = &it->second;
    it->second.entries.push_back(e);
    order_.push_back(e);
    // Called once the entry is fully linked, so code run by the start can already find or remove
    // the action.
    action->startWithTarget(target);
}

void ActionManager::kill(Entry* e) {
    if (e->dead) return;
    // Set before stop() runs, so a nested removal of the same action returns at the top.
    e->dead = true;
    dirty_ = true;
    TargetEntry* t = e->owner;
    t->entries.erase(std::find(t->entries.begin(), t->entries.end(), e));
    e->owner = nullptr;
    // Erasing the group also drops its pause flag.
    if (t->entries.empty()) targets_.erase(e->key);
    e->action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (Entry* e : order_) {
        if (e->action == action && !e->dead) {
            kill(e);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Entry* e : it->second.entries) {
        if (e->action->getTag() == tag) {
            // The loop must end here: kill has changed the vector being iterated and may have
            // destroyed it.
            kill(e);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    forgetTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<Entry*> all = order_;
    for (Entry* e : all) kill(e);
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries) {
        if (e->action->getTag() == tag) return e->action;
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : static_cast<unsigned>(it->second.entries.size());
}

std::vector<Action*> ActionManager::getActionsOfTarget(Node* target) const {
    std::vector<Action*> out;
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        for (Entry* e : it->second.entries) out.push_back(e->action);
    }
    return out;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.paused) return;
    it->second.paused = false;
    // Time spent paused is not caught up: resumed before this frame's action phase, the actions
    // step with dt 0. The early return above keeps a target that was not paused from losing a
    // frame's dt.
    for (Entry* e : it->second.entries) e->activeFrame = frame_;
}

bool ActionManager::isTargetPaused(Node* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::vector<Entry*> dead;
    auto keep = std::remove_if(order_.begin(), order_.end(), [&](Entry* e) {
        if (!e->dead) return false;
        dead.push_back(e);
        return true;
    });
    order_.erase(keep, order_.end());
    // Releasing may destroy call-function actions and, through them, their targets, which in turn
    // remove actions: collect first, then release.
    for (Entry* e : dead) {
        Action* a = e->action;
        delete e;
        a->release();
    }
}

void ActionManager::update(float dt) {
    compact();
    updating_ = true;
    // Actions started during this phase are appended and stepped in it with dt 0.
    for (size_t i = 0; i < order_.size(); ++i) {
        Entry* e = order_[i];
        // dead is tested first, since a dead entry's owner is null.
        if (e->dead || e->owner->paused) continue;
        if (e->activeFrame > frame_) continue;
        // An action added in frame 7 before this phase steps with 0 now and with the full dt in
        // frame 8. Added after the phase, it still carries 7 in frame 8 and gets that frame's full
        // dt at once.
        float stepDt = e->activeFrame == frame_ ? 0.0f : dt;
        e->activeFrame = 0;  // later frames count their dt
        Node* target = e->target;
        Action* action = e->action;
        // The step may drop the last other reference to the target or the action; both must last
        // until the checks below are over.
        target->retain();
        action->retain();
        action->step(stepDt);
        if (!e->dead && action->isDone()) kill(e);
        action->release();
        target->release();
    }
    updating_ = false;
    compact();
}

}  // namespace engine
