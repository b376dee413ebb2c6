/*
 * Finds nodes in a scene tree by image path or label text and measures where they lie on screen.
 * The two finders share one recursive walk that visits a node before its children, and both return
 * raw pointers into the tree, so a result holds only while those nodes live. Image paths are
 * compared after the resource root has been cut off.
 */
#include "support/game/NodeLookup.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"

namespace zolt::test {

namespace {

std::string relative(const std::string& path) {
    const std::string& root = engine::FileUtils::getInstance()->getResourceRoot();
    // With root "res/" the path "res/ui/a.png" becomes "ui/a.png"; a path outside the root comes
    // back whole.
    if (!root.empty() && path.compare(0, root.size(), root) == 0) return path.substr(root.size());
    return path;
}

template <typename F>
void walk(engine::Node* node, F&& f) {
    if (!node) return;
    f(node);
    for (engine::Node* child : node->getChildren()) walk(child, f);
}

}  // namespace

std::string imageOf(const engine::Node* node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        // Asked inside the sprite branch, so a label that is also a sprite gives no image.
        if (dynamic_cast<const engine::Label*>(node)) return "";
        return relative(sprite->getTexturePath());
    }
    if (auto* box = dynamic_cast<const engine::Scale9Sprite*>(node))
        return box->getTexture() ? relative(box->getTexture()->getPath()) : "";
    return "";
}

std::vector<engine::Node*> findByImage(engine::Node* root, const std::string& image) {
    std::vector<engine::Node*> out;
    walk(root, [&](engine::Node* n) {
        // An empty image matches every node for which imageOf finds none.
        if (imageOf(n) == image) out.push_back(n);
    });
    return out;
}

std::vector<engine::Node*> findByText(engine::Node* root, const std::string& text) {
    std::vector<engine::Node*> out;
    walk(root, [&](engine::Node* n) {
        if (auto* label = dynamic_cast<engine::Label*>(n); label && label->getString() == text)
            out.push_back(n);
    });
    return out;
}

engine::Rect worldRect(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    const engine::Point a = node->convertToWorldSpace(engine::Point(0, 0));
    const engine::Point b = node->convertToWorldSpace(engine::Point(size.width, size.height));
    // A flip can swap the corners: (100, 50) and (60, 80) still give origin (60, 50), size 40 by
    // 30.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace zolt::test
