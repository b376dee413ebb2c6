#pragma once
// What the two text popups share: their look (size and text), their building steps (the dim over
// the whole screen, the box and buttons, the text label), and the close step that runs a held
// callback before the popup leaves its parent.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class CallFunc;
class Node;
}  // namespace engine
class PopUp;

struct TextPopupLook {
    unsigned width, height;
    float fontSize;
    engine::Point text;  // the label's centre in the box
};

// A black "blank.png" cut to the screen at opacity 77, added to the popup (nothing when
// the image is missing).
void AddPopupDim(engine::Node* popup);
// A black label of the text (null as empty) in the default font, centred at (x, y) in the box.
void AddPopupText(engine::Node* box, const char* text, float fontSize, float x, float y);

// A text popup's init: the box and buttons without background, then the look's size, centred.
bool InitTextPopup(PopUp* popup, const TextPopupLook& look);
// initWithPopupText before the callbacks: the dim, a new box with the buttons for the current
// width, and the text; false when the box cannot be made.
bool AddTextPopupContent(PopUp* popup, const char* text, const TextPopupLook& look);
// The popup's create(), then its initWithPopupText with the arguments; that result is ignored, so
// the popup comes back as far as it was built.
template <typename P, typename... A>
P* CreateTextPopup(A... args) {
    P* popup = engine::createDefault<P>();
    if (popup) popup->initWithPopupText(args...);
    return popup;
}

// Keeps and retains a non-null callback in the slot.
void HoldPopupCallback(engine::CallFunc*& slot, engine::CallFunc* callback);
// Releases the callback held in the slot without running it and empties the slot. Popups call it
// from their clean-up: a callback's target is often the layer that holds the popup, and holding
// it past the clean-up would keep both alive for good.
void DropPopupCallback(engine::CallFunc*& slot);
// Runs and releases the callback held in the slot (emptied first, so it runs once), then
// removes the popup from its parent with clean-up. The popup stays alive through the step even
// when the callback removes its parent.
void ClosePopupWithCallback(engine::Node* popup, engine::CallFunc*& slot);
