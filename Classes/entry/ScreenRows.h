#pragma once
// What the entry screens add to the shared place helpers (widgets/Place.h): buttons that share
// one menu with other items, invisible tap areas, and the text popups these screens open.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class CommonTextField;

namespace engine {
class CallFunc;
class Menu;
class Node;
class Touch;
}  // namespace engine
class CommonButton;
class PopupTextOk;

// A button of the normal and pressed pictures (either may be null or missing: that image stays
// unset), anchored and placed as given, for a menu of several items.
CommonButton* MakeImageButton(const char* normal, const char* pressed, const engine::Point& anchor,
                              const engine::Point& position, engine::Ref* target,
                              engine::MenuSelector selector);

// An invisible button: a cut of `image` of the size, black at opacity 0; without the picture it
// keeps the size, so it still takes taps.
CommonButton* MakeAreaButton(const char* image, const engine::Size& size, const engine::Point& anchor,
                             const engine::Point& position, engine::Ref* target,
                             engine::MenuSelector selector);

// A menu at (0, 0) holding the item, added to the parent; null when either cannot be made.
engine::Menu* AddMenuWith(engine::Node* parent, engine::Node* item, int z = 0);

// The fishing backdrop of the login and welcome screens: the sea at double size, the fishing
// panda (looping) and the front rocks, added to `layer` in that order.
void AddFishingBackdrop(engine::Node* layer);
// A form's text field: black text of `fontSize`, the placeholder text number `placeholder` in
// `placeholderColour`, anchored at its bottom left at `position`, masked for passwords.
CommonTextField* AddFormField(engine::Node* parent, const engine::Point& position, int placeholder,
                              bool masked, const engine::Color3B& placeholderColour, float fontSize);
// An OK popup of text number `text` added to the layer; `ok` (may be null) runs on OK. A layer
// no longer in a running scene gets none (null).
PopupTextOk* ShowTextOk(engine::Node* layer, int text, engine::CallFunc* ok = nullptr);
// The same with a text of the caller's.
PopupTextOk* ShowPlainTextOk(engine::Node* layer, const char* text, engine::CallFunc* ok = nullptr);

// True when the touch falls inside the node's box (in its parent's space).
bool TouchInNode(engine::Node* node, engine::Touch* touch);
// A plain node of the size, anchor (0, 0) at the position, added to the parent.
engine::Node* AddTouchArea(engine::Node* parent, const engine::Size& size, const engine::Point& position);
