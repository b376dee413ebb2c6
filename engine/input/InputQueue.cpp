/*
 * Collects input as events and hands it out once per frame. The public calls only append to
 * events_; deliver() takes the whole list and walks it in order, sending keys to the keypad
 * dispatcher, text to the IME dispatcher and touches through deliverTouches(). That step turns ids
 * into Touch objects, which active_ keeps from began until ended or cancelled, so receivers see
 * the same object for the whole gesture.
 */
#include "engine/input/InputQueue.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

InputQueue::~InputQueue() {
    // Gives back the references active_ still holds on unfinished touches.
    clear();
}

InputQueue::TouchPoint InputQueue::point(int id, const Point& p) {
    TouchPoint tp;
    tp.id = id;
    tp.location = p;
    return tp;
}

void InputQueue::touchesBegan(const std::vector<TouchPoint>& points) {
    events_.push_back({Kind::Began, points, {}});
}
void InputQueue::touchesMoved(const std::vector<TouchPoint>& points) {
    events_.push_back({Kind::Moved, points, {}});
}
void InputQueue::touchesEnded(const std::vector<TouchPoint>& points) {
    events_.push_back({Kind::Ended, points, {}});
}
void InputQueue::touchesCancelled(const std::vector<TouchPoint>& points) {
    events_.push_back({Kind::Cancelled, points, {}});
}

void InputQueue::tap(const Point& p, int id) {
    touchBegan(id, p);
    touchEnded(id, p);
}

// With 4 steps from x 0 to x 100 the moves land on 25, 50, 75 and 100. With zero or negative steps
// the loop does not run, so the touch begins at from and ends at to without a move.
void InputQueue::drag(const Point& from, const Point& to, int steps, int id) {
    touchBegan(id, from);
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / steps;
        touchMoved(id, Point(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
    }
    touchEnded(id, to);
}

void InputQueue::keyBack() {
    events_.push_back({Kind::Back, {}, {}});
}
void InputQueue::keyMenu() {
    events_.push_back({Kind::Menu, {}, {}});
}
void InputQueue::insertText(const std::string& text) {
    events_.push_back({Kind::Text, {}, text});
}
void InputQueue::deleteBackward() {
    events_.push_back({Kind::Delete, {}, {}});
}

void InputQueue::deliverTouches(const Ev& ev) {
    Director* director = Director::getInstance();
    const float winHeight = director->getWinSize().height;
    TouchSet set;
    for (const TouchPoint& tp : ev.points) {
        // Flips y when no frame pixels came along: with a window height of 320, design y 300
        // becomes view y 20.
        Point view = tp.hasView ? tp.view : Point(tp.location.x, winHeight - tp.location.y);
        auto it = active_.find(tp.id);
        if (ev.kind == Kind::Began) {
            if (it != active_.end()) {
                log("InputQueue: touch %d began twice; ignored", tp.id);
                continue;
            }
            auto* touch = new Touch(tp.id);
            touch->setStart(tp.location, view);
            // The map keeps the reference from new. Filling it inside the loop also catches an id
            // that appears twice in one began batch.
            active_[tp.id] = touch;
            set.push_back(touch);
        } else {
            if (it == active_.end()) continue;  // never began: nothing to continue
            it->second->moveTo(tp.location, view);
            set.push_back(it->second);
        }
    }
    if (set.empty()) return;
    // These extra references keep the batch alive through dispatch, even if a callback calls
    // clear() and the map drops its own.
    for (Touch* t : set) t->retain();
    TouchDispatcher::Phase phase = ev.kind == Kind::Began   ? TouchDispatcher::Phase::Began
                                   : ev.kind == Kind::Moved ? TouchDispatcher::Phase::Moved
                                   : ev.kind == Kind::Ended ? TouchDispatcher::Phase::Ended
                                                            : TouchDispatcher::Phase::Cancelled;
    director->getTouchDispatcher()->dispatch(phase, set);
    if (ev.kind == Kind::Ended || ev.kind == Kind::Cancelled) {
        for (Touch* t : set) {
            auto it = active_.find(t->getID());
            // Looked up again because a callback may have emptied the map. Only an entry that
            // still holds this very touch gives up the map's reference.
            if (it != active_.end() && it->second == t) {
                active_.erase(it);
                t->release();
            }
        }
    }
    for (Touch* t : set) t->release();
}

void InputQueue::deliver() {
    std::vector<Ev> events;
    // Swapping first leaves events_ empty, so callbacks can queue more input without disturbing
    // the loop below.
    events.swap(events_);
    for (const Ev& ev : events) {
        switch (ev.kind) {
            case Kind::Began:
            case Kind::Moved:
            case Kind::Ended:
            case Kind::Cancelled:
                deliverTouches(ev);
                break;
            case Kind::Back:
                Director::getInstance()->getKeypadDispatcher()->dispatchKey(KeypadDispatcher::Key::Back);
                break;
            case Kind::Menu:
                Director::getInstance()->getKeypadDispatcher()->dispatchKey(KeypadDispatcher::Key::Menu);
                break;
            case Kind::Text:
                IMEDispatcher::getInstance()->dispatchInsertText(ev.text.data(), ev.text.size());
                break;
            case Kind::Delete:
                IMEDispatcher::getInstance()->dispatchDeleteBackward();
                break;
        }
    }
}

void InputQueue::clear() {
    events_.clear();
    for (auto& kv : active_) kv.second->release();
    active_.clear();
}

}  // namespace engine
