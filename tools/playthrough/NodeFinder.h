#pragma once
// What the play-through sees of a screen: shown nodes found by class, by the image they were
// made from (a path under the resource root) or by their text, the buttons a player could press,
// and taps at a node's centre through the host's touch path, as a mouse would give them.

#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {
class MenuItem;
}

namespace playthrough {

// The node and all its ancestors are visible, and it is in the running scene graph.
bool Shown(const engine::Node* node);
// The resource name of a sprite's or nine-slice sprite's texture, of a menu item's normal image,
// "" for other nodes.
std::string ImageOf(const engine::Node* node);
// Every shown node in the subtree (root included, depth first) of the class.
template <class T>
std::vector<T*> FindShown(engine::Node* root);
// The first shown node in the subtree with the image (sprite or menu item), null when none.
engine::Node* FindImage(engine::Node* root, const std::string& image);
// Shown, enabled menu items in an enabled menu, in drawing order.
std::vector<engine::MenuItem*> Buttons(engine::Node* root);
// The node's rectangle in world (design) coordinates.
engine::Rect WorldRect(engine::Node* node);
// A began and an ended touch at the design point, through the host's touch path (frame pixels,
// origin top left); delivered in the next frame.
void TapAt(const engine::Point& design);
void Tap(engine::Node* node);
// "image@(x,y)" for each button, for messages.
std::string DescribeButtons(engine::Node* root);

// --- template ---------------------------------------------------------------------------------

namespace detail {
void Walk(engine::Node* node, std::vector<engine::Node*>& out);
}

template <class T>
std::vector<T*> FindShown(engine::Node* root) {
    std::vector<engine::Node*> all;
    detail::Walk(root, all);
    std::vector<T*> out;
    for (engine::Node* n : all)
        if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
    return out;
}

}  // namespace playthrough
