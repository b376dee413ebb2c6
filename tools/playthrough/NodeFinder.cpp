/*
 * Turns a node tree into what a player could see and press, and turns a chosen node back into a
 * touch. Searches flatten the shown part of the tree through detail::Walk and then filter that
 * list by class, image or enabled state. Taps go the other way: a node's world rectangle gives a
 * centre, which is converted to frame pixels and handed to the host bridge. Nothing is cached, and
 * the returned node pointers are plain ones that retain nothing.
 */
#include "playthrough/NodeFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/FileUtils.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostInterface.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/GLView.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"

namespace playthrough {

namespace {

// Cuts exactly the root's length: with root "/res/", "/res/common/a.png" becomes "common/a.png". A
// path outside the root comes back whole.
std::string Relative(const std::string& path) {
    const std::string& root = engine::FileUtils::getInstance()->getResourceRoot();
    if (!root.empty() && path.compare(0, root.size(), root) == 0) return path.substr(root.size());
    return path;
}

}  // namespace

namespace detail {

// Shown nodes only: a hidden node hides its subtree.
void Walk(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node || !node->isVisible()) return;
    // A parent goes in before its children, so the first match in the list is an ancestor rather
    // than its descendant.
    out.push_back(node);
    for (engine::Node* child : node->getChildren()) Walk(child, out);
}

}  // namespace detail

bool Shown(const engine::Node* node) {
    // Looks upwards through the ancestors, which Walk doesn't do: Walk checks visibility only from
    // its root down.
    if (!node || !node->isRunning()) return false;
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

std::string ImageOf(const engine::Node* node) {
    // Tested first, so an item answers with its normal image; a null image fails the casts below
    // and gives "".
    if (auto* item = dynamic_cast<const engine::MenuItemSprite*>(node))
        return ImageOf(item->getNormalImage());
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        // A label can pass the sprite cast too, but its texture is no image to search by.
        if (dynamic_cast<const engine::Label*>(node)) return "";
        return Relative(sprite->getTexturePath());
    }
    if (auto* box = dynamic_cast<const engine::Scale9Sprite*>(node))
        return box->getTexture() ? Relative(box->getTexture()->getPath()) : "";
    return "";
}

engine::Node* FindImage(engine::Node* root, const std::string& image) {
    std::vector<engine::Node*> all;
    detail::Walk(root, all);
    for (engine::Node* n : all)
        if (ImageOf(n) == image) return n;
    return nullptr;
}

std::vector<engine::MenuItem*> Buttons(engine::Node* root) {
    std::vector<engine::MenuItem*> out;
    for (engine::MenuItem* item : FindShown<engine::MenuItem>(root)) {
        // An item whose parent is not a Menu counts by its own enabled state alone.
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        if (item->isEnabled() && (!menu || menu->isEnabled())) out.push_back(item);
    }
    return out;
}

engine::Rect WorldRect(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // Two opposite corners are converted, and a mirrored node may swap them: x of 300 and 200
    // still gives origin 200 and width 100.
    const engine::Point a = node->convertToWorldSpace(engine::Point(0, 0));
    const engine::Point b = node->convertToWorldSpace(engine::Point(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void TapAt(const engine::Point& design) {
    engine::GLView* view = engine::GLView::sharedOpenGLView();
    const engine::Rect port = view->getViewPortRect();
    // Scales, adds the viewport's offset, then flips y because frame pixels count from the top.
    // With scale 2, a vertical offset of 40 and a frame 1000 high, design y 100 becomes 1000 -
    // (200 + 40) = 760.
    const float x = design.x * view->getScaleX() + port.origin.x;
    const float y = view->getFrameSize().height - (design.y * view->getScaleY() + port.origin.y);
    engine::hostbridge::touch(ZOLT_TOUCH_BEGAN, 0, x, y);
    engine::hostbridge::touch(ZOLT_TOUCH_ENDED, 0, x, y);
}

void Tap(engine::Node* node) {
    const engine::Rect r = WorldRect(node);
    TapAt(engine::Point(r.getMidX(), r.getMidY()));
}

std::string DescribeButtons(engine::Node* root) {
    std::string out;
    for (engine::MenuItem* item : Buttons(root)) {
        const engine::Rect r = WorldRect(item);
        char at[64];
        std::snprintf(at, sizeof at, "@(%.0f,%.0f)", r.getMidX(), r.getMidY());
        const std::string image = ImageOf(item);
        out += (out.empty() ? "" : " ") + (image.empty() ? std::string("(no image)") : image) + at;
    }
    return out.empty() ? "none" : out;
}

}  // namespace playthrough
