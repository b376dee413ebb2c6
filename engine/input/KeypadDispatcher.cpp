/*
 * Keeps a list of key receivers and calls them from the newest entry to the oldest. Removal only
 * marks an entry dead; compact() erases marked entries once no delivery is running, so the indexes
 * in dispatchKey() stay valid. A static hook registered with Ref marks entries by object, which is
 * why the file keeps a pointer to the latest dispatcher.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

namespace {
KeypadDispatcher* g_liveKeypad = nullptr;
}

KeypadDispatcher::KeypadDispatcher() {
    g_liveKeypad = this;
    Ref::addForgetHook(&KeypadDispatcher::forget);
}

KeypadDispatcher::~KeypadDispatcher() {
    // A newer dispatcher may have taken the pointer over, so only its current owner clears it.
    if (g_liveKeypad == this) g_liveKeypad = nullptr;
}

void KeypadDispatcher::forget(Ref* ref) {
    if (!g_liveKeypad) return;
    for (Entry& e : g_liveKeypad->entries_)
        if (e.ref == ref) e.dead = true;
    g_liveKeypad->compact();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    // Dead entries do not count, so a delegate removed during a delivery can register again before
    // it ends.
    for (const Entry& e : entries_)
        if (e.delegate == delegate && !e.dead) return;
    Ref* ref = dynamic_cast<Ref*>(delegate);
    if (ref) ref->markRegistered();
    entries_.push_back(Entry{delegate, ref, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& e : entries_)
        if (e.delegate == delegate) e.dead = true;
    compact();
}

void KeypadDispatcher::removeAllDelegates() {
    for (Entry& e : entries_) e.dead = true;
    compact();
}

void KeypadDispatcher::compact() {
    if (dispatching_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

void KeypadDispatcher::dispatchKey(Key key) {
    // A counter rather than a flag: a callback may dispatch another key, and only the outermost
    // call may compact.
    ++dispatching_;
    // Index loop over the entries present at the start, newest first.
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].dead) continue;
        // Copied out before the call, because a callback that adds a delegate can reallocate
        // entries_.
        KeypadDelegate* d = entries_[i].delegate;
        Ref* ref = entries_[i].ref;
        if (ref) ref->retain();
        if (key == Key::Back)
            d->keyBackClicked();
        else
            d->keyMenuClicked();
        if (ref) ref->release();
    }
    --dispatching_;
    compact();
}

std::vector<KeypadDelegate*> KeypadDispatcher::delegates() const {
    std::vector<KeypadDelegate*> out;
    for (size_t i = entries_.size(); i-- > 0;)
        if (!entries_[i].dead) out.push_back(entries_[i].delegate);
    return out;
}

}  // namespace engine
