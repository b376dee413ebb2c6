/*
 * Keeps one list of observers and calls the matching ones directly from the posting call. Removal
 * only marks an entry dead, and compact erases marked entries once no post is running, which keeps
 * the indexes of running posts valid. A target that dies is dropped through the forget hook
 * registered with Ref, so targets need not unregister themselves.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    // Never destroyed: static game objects register at load and may unregister at exit.
    static auto* instance = new NotificationCenter();
    return instance;
}

NotificationCenter::NotificationCenter() {
    Ref::addForgetHook(&NotificationCenter::forget);
}

void NotificationCenter::forget(Ref* ref) {
    getInstance()->removeAllObservers(ref);
}

void NotificationCenter::addObserver(Ref* target, NotificationSelector selector, const std::string& name,
                                     Ref* object) {
    if (!target || !selector) return;
    for (const Observer& o : observers_) {
        if (!o.dead && o.target == target && o.selector == selector && o.name == name && o.object == object)
            return;
    }
    // Without this mark the target's destructor would skip the forget hooks and leave a dangling
    // pointer here.
    target->markRegistered();
    observers_.push_back(Observer{target, selector, name, object, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (Observer& o : observers_) {
        if (!o.dead && o.target == target && o.name == name) o.dead = true;
    }
    compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int n = 0;
    for (Observer& o : observers_) {
        if (!o.dead && o.target == target) {
            o.dead = true;
            ++n;
        }
    }
    if (n) compact();
    return n;
}

void NotificationCenter::postNotification(const std::string& name) {
    postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    const size_t n = observers_.size();
    for (size_t i = 0; i < n; ++i) {
        // Index access: the vector may grow during the callback.
        if (observers_[i].dead || observers_[i].name != name) continue;
        // An observer registered with a null object gets every post of its name.
        if (observers_[i].object && observers_[i].object != object) continue;
        // Copied out because the callback may grow the vector and move the entries; the retain
        // keeps the target alive if the callback drops its last other reference.
        Ref* target = observers_[i].target;
        NotificationSelector selector = observers_[i].selector;
        target->retain();
        (target->*selector)(object);
        target->release();
    }
    --posting_;
    compact();
}

size_t NotificationCenter::observerCount() const {
    return static_cast<size_t>(
        std::count_if(observers_.begin(), observers_.end(), [](const Observer& o) { return !o.dead; }));
}

void NotificationCenter::clear() {
    for (Observer& o : observers_) o.dead = true;
    compact();
}

// Posts can nest, so the counter reaches 0 only when the outermost one ends.
void NotificationCenter::compact() {
    if (posting_ > 0) return;
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.dead; }),
        observers_.end());
}

}  // namespace engine
