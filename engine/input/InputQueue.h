#pragma once
// Input waiting for the next frame: touches (by id, in design coordinates), the back and menu
// keys, and text for the attached receiver. The director delivers it in the input phase, in
// arrival order; input queued during delivery waits for the following frame.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Touch;

class InputQueue {
public:
    struct TouchPoint {
        int id = 0;
        Point location;  // design coordinates
        Point view;      // frame pixels, origin top left
        bool hasView = false;
    };

    ~InputQueue();

    // Several touches in one set. Without frame pixels the view location is the design point
    // with the origin moved to the top left.
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    void touchBegan(int id, const Point& p) { touchesBegan({point(id, p)}); }
    void touchMoved(int id, const Point& p) { touchesMoved({point(id, p)}); }
    void touchEnded(int id, const Point& p) { touchesEnded({point(id, p)}); }
    void touchCancelled(int id, const Point& p) { touchesCancelled({point(id, p)}); }
    // Began and ended in one frame.
    void tap(const Point& p, int id = 0);
    // Began at `from`, `steps` moves to `to`, ended there; all in one frame.
    void drag(const Point& from, const Point& to, int steps = 4, int id = 0);

    void keyBack();
    void keyMenu();
    void insertText(const std::string& text);
    void deleteBackward();

    // The input phase.
    void deliver();
    // Drops queued input and forgets touches in progress (director reset).
    void clear();
    bool empty() const { return events_.empty(); }
    size_t activeTouches() const { return active_.size(); }

private:
    enum class Kind { Began, Moved, Ended, Cancelled, Back, Menu, Text, Delete };
    struct Ev {
        Kind kind;
        std::vector<TouchPoint> points;
        std::string text;
    };
    static TouchPoint point(int id, const Point& p);
    void deliverTouches(const Ev& ev);

    std::vector<Ev> events_;
    std::map<int, Touch*> active_;
};

}  // namespace engine
