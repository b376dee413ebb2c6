#pragma once
// One reference to an engine object, held for as long as this value (or a copy) lives. Reply
// closures capture screens through it, so no reply ever reaches a freed screen.

#include "engine/base/Ref.h"

template <class T>
class RetainedRef {
public:
    RetainedRef() = default;
    explicit RetainedRef(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RetainedRef(const RetainedRef& other) : RetainedRef(other.object_) {}
    RetainedRef(RetainedRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    RetainedRef& operator=(RetainedRef other) noexcept {
        T* old = object_;
        object_ = other.object_;
        other.object_ = old;
        return *this;
    }
    ~RetainedRef() {
        if (object_) object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

template <class T>
RetainedRef<T> Retain(T* object) {
    return RetainedRef<T>(object);
}
