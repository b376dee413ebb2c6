#pragma once
// What the two text popups share: the dim over the whole screen, the text label, and the close
// step that runs a held callback before the popup leaves its parent.

namespace engine {
class CallFunc;
class Node;
}  // namespace engine

// A black "blank.png" cut to the screen at opacity 77, added to the popup (nothing when
// the image is missing).
void AddPopupDim(engine::Node* popup);
// A black label of the text (null as empty) in the default font, centred at (x, y) in the box.
void AddPopupText(engine::Node* box, const char* text, float fontSize, float x, float y);
// Keeps and retains a non-null callback in the slot.
void HoldPopupCallback(engine::CallFunc*& slot, engine::CallFunc* callback);
// Runs and releases the callback held in the slot (emptied first, so it runs once), then
// removes the popup from its parent with clean-up. The popup stays alive through the step even
// when the callback removes its parent.
void ClosePopupWithCallback(engine::Node* popup, engine::CallFunc*& slot);
