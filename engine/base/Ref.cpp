/*
 * Counts references, deletes an object at its last release and keeps the pool of delayed releases.
 * An object starts with a count of 1 that belongs to its creator; autorelease hands that reference
 * to the pool, which gives it up in clear.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::vector<Ref::ForgetHook>& forgetHooks() {
    static auto* hooks = new std::vector<Ref::ForgetHook>();  // never destroyed
    return *hooks;
}
}  // namespace

Ref::Ref() : refCount_(1) {}

// Derived parts are already destroyed here, so hooks can use the pointer only as a key.
Ref::~Ref() {
    if (registered_) {
        for (ForgetHook hook : forgetHooks()) hook(this);
    }
}

void Ref::addForgetHook(ForgetHook hook) {
    auto& hooks = forgetHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void Ref::retain() {
    refCount_.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    unsigned before = refCount_.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 0) {
        // Subtracting from 0 wrapped the unsigned count, so it is put back to 0 and nothing is
        // deleted.
        refCount_.store(0);
        log("Ref::release: object %p released more often than retained", static_cast<void*>(this));
        return;
    }
    if (before == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static auto* pool = new AutoreleasePool();  // never destroyed: static objects may use it at exit
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // Bounded: a destructor that keeps auto-releasing fresh objects leaves them for the next clear.
    for (int round = 0; round < 64 && !objects_.empty(); ++round) {
        // Swapped out first because a release may run a destructor that adds to objects_ during
        // the loop.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* obj : batch) obj->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
