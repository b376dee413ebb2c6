#pragma once
// Finding nodes by what a player sees: the image a sprite, box or button image was made from
// (a path under the resource root) and the text of a label.

#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace zolt::test {

// The resource name of a sprite's or nine-slice sprite's texture, "" for other nodes or none.
std::string imageOf(const engine::Node* node);
// Every node in the subtree (root included, depth first in child order) showing the image.
std::vector<engine::Node*> findByImage(engine::Node* root, const std::string& image);
// Every label in the subtree showing the text.
std::vector<engine::Node*> findByText(engine::Node* root, const std::string& text);
// The node's content rectangle in world coordinates.
engine::Rect worldRect(engine::Node* node);

}  // namespace zolt::test
