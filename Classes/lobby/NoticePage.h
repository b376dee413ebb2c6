#pragma once
// What the server notice, the pride message and the event page share: the full-screen black dim
// that takes every touch (so nothing under the page reacts), their OK button, and the one
// platform web view a page shows while it is open.

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "widgets/Place.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine

// "blank.png" cut to the screen, black at the opacity, as the image of a menu item without
// handler in a menu at (0, 0) added to the parent; null (nothing added) when it cannot be made.
engine::Menu* AddTouchTakingDim(engine::Node* parent, uint8_t opacity);

// The result OK button (normal and pressed picture) at the placement, scaled, alone in a menu at
// (0, 0) added to the parent; null when it cannot be made.
engine::Menu* AddResultOkButton(engine::Node* parent, const Placement& place, float scale,
                                engine::Ref* target, engine::MenuSelector handler);

// The platform web view as one page holds it: shown once its address loaded, hidden once.
class WebPage {
public:
    // Loads and shows the address (http and https only); false, and the view untouched, when it
    // was refused or this page is already shown.
    bool Show(const std::string& address);
    // Hides the view when this page showed it; otherwise leaves it alone.
    void Hide();
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};
