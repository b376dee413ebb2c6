/*
 * Supplies default callbacks, so a receiver overrides only those it needs.
 */
#include "engine/input/TouchDelegate.h"

namespace engine {

// Declining leaves no claim in the dispatcher, so no later callback for this touch reaches the
// delegate.
bool TargetedTouchDelegate::touchBegan(Touch*, Event*) {
    return false;
}
void TargetedTouchDelegate::touchMoved(Touch*, Event*) {}
void TargetedTouchDelegate::touchEnded(Touch*, Event*) {}
void TargetedTouchDelegate::touchCancelled(Touch*, Event*) {}

void StandardTouchDelegate::touchesBegan(const TouchSet&, Event*) {}
void StandardTouchDelegate::touchesMoved(const TouchSet&, Event*) {}
void StandardTouchDelegate::touchesEnded(const TouchSet&, Event*) {}
void StandardTouchDelegate::touchesCancelled(const TouchSet&, Event*) {}

}  // namespace engine
