#pragma once
// The lobby screens' look rows (image, anchor, position, z, tag), placed through the shared place
// helpers (widgets/Place.h), and the buttons that share one menu, which those helpers do not
// make. A missing picture adds nothing and gives null, so a screen still builds.

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine
class CommonButton;

// A call-back to a member of `owner` for a node the owner holds itself (a child's countdown, its
// own actions, a popup added to it): it does not retain the owner, which a retaining call-back
// would keep alive through its own child.
template <class T>
engine::CallFunc* ChildCall(T* owner, void (T::*member)()) {
    return engine::CallFunc::create([owner, member] { (owner->*member)(); });
}

struct LobbyLook {
    const char* image;
    engine::Point anchor;
    engine::Point position;
    int z = 0;
    int tag = engine::Node::kInvalidTag;
};

// A sprite of the look's whole image added to the parent; null (nothing added) when missing.
engine::Sprite* AddLobbySprite(engine::Node* parent, const LobbyLook& look);
// The same with the image cut to a rectangle.
engine::Sprite* AddLobbySpriteCut(engine::Node* parent, const LobbyLook& look, const engine::Rect& cut);
// Anchor, position and tag of the look on an existing node, which is added to the parent at
// the look's z; null stays null.
engine::Node* PlaceLobbyNode(engine::Node* parent, engine::Node* node, const LobbyLook& look);
// A CommonButton with the look's image as normal and selected image, placed on the look and
// calling the target's selector; null when it cannot be made.
CommonButton* MakeLobbyButton(const LobbyLook& look, engine::Ref* target, engine::MenuSelector selector);
// A button whose selected image is a second sprite of the same picture placed at (1, -1).
CommonButton* MakeLobbyPressButton(const LobbyLook& look, engine::Ref* target, engine::MenuSelector selector);
// A plain menu item image cut from one sheet (normal and selected rectangles).
engine::MenuItem* MakeLobbyCutItem(const char* sheet, const engine::Rect& normal,
                                   const engine::Rect& selected, engine::Ref* target,
                                   engine::MenuSelector selector);
// An empty menu at (0, 0) added to the parent at z; null when it cannot be made.
engine::Menu* AddLobbyMenu(engine::Node* parent, int z = 0);
// A black label in the default font, anchored and placed; null when it cannot be made.
engine::Node* AddLobbyLabel(engine::Node* parent, const std::string& text, float size,
                            const engine::Point& anchor, const engine::Point& position);
