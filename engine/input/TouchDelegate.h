#pragma once
// Touch, key and text receivers. An object registers with a dispatcher; registration does not
// own it, and it is retained (when it is a Ref) only while being called.

#include "engine/input/Touch.h"

namespace engine {

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
};

// One touch at a time: began claims (true) or declines; moved, ended and cancelled come only
// for claimed touches.
class TargetedTouchDelegate : public virtual TouchDelegate {
public:
    virtual bool touchBegan(Touch* touch, Event* event);
    virtual void touchMoved(Touch* touch, Event* event);
    virtual void touchEnded(Touch* touch, Event* event);
    virtual void touchCancelled(Touch* touch, Event* event);
};

// Every touch of a batch that no swallowing targeted handler took, as one set.
class StandardTouchDelegate : public virtual TouchDelegate {
public:
    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
