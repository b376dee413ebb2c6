/*
 * Records touch positions; a move saves the old location before overwriting it, so the delta spans
 * exactly one move.
 */
#include "engine/input/Touch.h"

namespace engine {

void Touch::setStart(const Point& design, const Point& view) {
    location_ = previous_ = start_ = design;
    view_ = view;
}

void Touch::moveTo(const Point& design, const Point& view) {
    previous_ = location_;
    location_ = design;
    view_ = view;
}

}  // namespace engine
