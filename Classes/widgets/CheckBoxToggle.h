#pragma once
// The two-state check box of the game's forms: the two 48 x 56 halves of "common/checkbox.png",
// ticked on the left, empty on the right. Index 0 shows the ticked box (pressed: the empty one),
// index 1 the empty box (pressed: the ticked one); a new toggle starts ticked.

#include "engine/nodes/MenuItem.h"

// Null when the toggle cannot be made; a missing picture leaves the items blank but 48 x 56.
engine::MenuItemToggle* MakeCheckBoxToggle(engine::Ref* target, engine::MenuSelector selector);

// True while the toggle shows the ticked box.
inline bool IsTicked(const engine::MenuItemToggle* toggle) {
    return toggle && toggle->getSelectedIndex() == 0;
}
