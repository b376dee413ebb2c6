#pragma once
// One finger on the screen, from began to ended or cancelled.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id) : id_(id) {}
    int getID() const { return id_; }
    // Design coordinates: origin bottom left, y up.
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }
    // Frame pixels, origin top left.
    Point getLocationInView() const { return view_; }

    // The first position (began) sets all three design points.
    void setStart(const Point& design, const Point& view);
    void moveTo(const Point& design, const Point& view);

private:
    int id_;
    Point location_, previous_, start_, view_;
};

using TouchSet = std::vector<Touch*>;

// Passed to touch callbacks; carries nothing beyond the call itself.
class Event {};

}  // namespace engine
