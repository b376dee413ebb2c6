#pragma once
// Layout as data: a screen or widget lists its nodes as look rows (image or text, anchor,
// position, z, tag) and places each with one call. A row whose image cannot be read leaves its
// node out, with a log line, so the screen still builds.

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

// Where a node sits in its parent.
struct Placement {
    engine::Point anchor;
    engine::Point position;
    int z = 0;
    int tag = engine::Node::kInvalidTag;
};

// A sprite of an image file, cut to rect unless rect is all zero (then the whole image), tinted.
struct SpriteLook {
    const char* image;
    engine::Rect rect;
    Placement place;
    engine::Color3B color = engine::Color3B(255, 255, 255);
    uint8_t opacity = 255;
};

// A label of a text in a font (empty: the default font) at a size.
struct LabelLook {
    const char* text;
    const char* font;
    float size;
    Placement place;
    engine::Color3B color = engine::Color3B(255, 255, 255);
};

// A button's images: the normal one cut from sheet, the selected one cut from selectedSheet
// (null: the same sheet); an all-zero rectangle takes the whole image.
struct ButtonImages {
    const char* sheet;
    engine::Rect normal;
    engine::Rect selected;
    const char* selectedSheet = nullptr;
};

// A button row: the images, and the button's anchor and position in its menu; the menu sits at
// the parent's origin with the row's z and tag.
struct ButtonLook {
    ButtonImages images;
    Placement place;
};

// Sets the node's anchor and position and adds it to the parent with the row's z and tag;
// returns the node. A null node adds nothing.
template <typename N>
N* PlaceNode(engine::Node* parent, N* node, const Placement& place);

// The sprite of the row, placed and tinted but not added; null when the image cannot be read.
engine::Sprite* MakeSprite(const SpriteLook& look);
// MakeSprite, added to the parent; null (and nothing added) when the image cannot be read.
engine::Sprite* PlaceSprite(engine::Node* parent, const SpriteLook& look);
// The label of the row (null text as empty), added to the parent.
engine::Label* PlaceLabel(engine::Node* parent, const LabelLook& look);
// A CommonButton (so the click sound comes with it) with the row's images, targeting the handler,
// alone in a new menu at (0, 0); an image that cannot be read is left unset. Null when the button
// or the menu cannot be made.
engine::Menu* MakeButtonMenu(const ButtonLook& look, engine::Ref* target, engine::MenuSelector handler);
// MakeButtonMenu, added to the parent with the row's z and tag.
engine::Menu* PlaceButton(engine::Node* parent, const ButtonLook& look, engine::Ref* target,
                          engine::MenuSelector handler);

template <typename N>
N* PlaceNode(engine::Node* parent, N* node, const Placement& place) {
    if (!node) return nullptr;
    node->setAnchorPoint(place.anchor);
    node->setPosition(place.position);
    parent->addChild(node, place.z, place.tag);
    return node;
}
