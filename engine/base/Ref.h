#pragma once
// Reference-counted base of every engine object, the auto-release pool, and the member-function
// pointer types used for callbacks.

#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Node;

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // The last release deletes the object through its virtual destructor.
    void release();
    // Adds one release, done when the auto-release pool is next cleared.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_.load(std::memory_order_relaxed); }

    // Services that keep non-owning registrations of an object (timers, observers, handlers) mark it,
    // so its destruction tells them to forget it.
    void markRegistered() { registered_ = true; }
    using ForgetHook = void (*)(Ref*);
    static void addForgetHook(ForgetHook hook);

private:
    std::atomic<unsigned> refCount_;
    bool registered_ = false;
};

// Callback kinds: member functions of Ref subclasses, converted with static_cast.
using ScheduleSelector = void (Ref::*)(float);
using MenuSelector = void (Ref::*)(Ref* sender);
using CallFuncSelector = void (Ref::*)();
using CallFuncNSelector = void (Ref::*)(Node* node);
using NotificationSelector = void (Ref::*)(Ref* object);

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    // Releases every pooled object once, in the order they were added; objects auto-released while
    // clearing are released in the same call.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Two-phase creation: allocate a T, run the init function (a member of T or of a base) with the
// arguments, auto-release; null (and the object deleted) when init fails. A virtual init runs
// T's override.
template <typename T, typename Owner, typename... Params, typename... Args>
T* createWith(bool (Owner::*init)(Params...), Args&&... args) {
    static_assert(std::is_base_of<Owner, T>::value, "the init function must be a member of T or of a base");
    T* obj = new T();
    if ((obj->*init)(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

// createWith for classes whose init takes no argument.
template <typename T>
T* createDefault() {
    return createWith<T>(static_cast<bool (T::*)()>(&T::init));
}

}  // namespace engine
