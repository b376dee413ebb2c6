/*
 * Turns look rows into placed sprites, buttons, menus and labels. Sprites and labels go through
 * the shared place helpers, while buttons are only anchored and positioned here and are returned
 * for the caller to add to a menu. A sprite, button or menu that can't be made comes back as null,
 * so callers test the result before using it.
 */
#include "lobby/LobbyPlace.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "widgets/CommonButton.h"
#include "widgets/Place.h"

// With a null parent the node is placed but not added, and look.z goes unused; the button makers
// rely on this. A look without a tag leaves the node's own tag alone.
engine::Node* PlaceLobbyNode(engine::Node* parent, engine::Node* node, const LobbyLook& look) {
    if (!node) return nullptr;
    node->setAnchorPoint(look.anchor);
    node->setPosition(look.position);
    if (look.tag != engine::Node::kInvalidTag) node->setTag(look.tag);
    if (parent) parent->addChild(node, look.z);
    return node;
}

engine::Sprite* AddLobbySpriteCut(engine::Node* parent, const LobbyLook& look, const engine::Rect& cut) {
    if (!look.image || !parent) return nullptr;
    return PlaceSprite(parent,
                       SpriteLook{look.image, cut, Placement{look.anchor, look.position, look.z, look.tag}});
}

engine::Sprite* AddLobbySprite(engine::Node* parent, const LobbyLook& look) {
    return AddLobbySpriteCut(parent, look, engine::Rect());
}

CommonButton* MakeLobbyButton(const LobbyLook& look, engine::Ref* target, engine::MenuSelector selector) {
    CommonButton* button = CommonButton::create(look.image, look.image, target, selector);
    // A null button passes through, since PlaceLobbyNode accepts one.
    PlaceLobbyNode(nullptr, button, look);
    return button;
}

CommonButton* MakeLobbyPressButton(const LobbyLook& look, engine::Ref* target,
                                   engine::MenuSelector selector) {
    CommonButton* button = CommonButton::create(look.image, nullptr, target, selector);
    if (!button) return nullptr;
    // If the second sprite can't be made, the button is still returned, without a pressed picture
    // set here.
    if (engine::Sprite* pressed = engine::Sprite::create(look.image)) {
        button->setSelectedImage(pressed);
        pressed->setPosition(engine::Point(1, -1));
    }
    PlaceLobbyNode(nullptr, button, look);
    return button;
}

engine::MenuItem* MakeLobbyCutItem(const char* sheet, const engine::Rect& normal,
                                   const engine::Rect& selected, engine::Ref* target,
                                   engine::MenuSelector selector) {
    engine::Sprite* up = engine::Sprite::create(sheet, normal);
    engine::Sprite* down = engine::Sprite::create(sheet, selected);
    return engine::MenuItemSprite::create(up, down, target, selector);
}

engine::Menu* AddLobbyMenu(engine::Node* parent, int z) {
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return nullptr;
    // At the origin, so item positions read as the parent's coordinates.
    menu->setPosition(engine::Point(0, 0));
    if (parent) parent->addChild(menu, z);
    return menu;
}

engine::Node* AddLobbyLabel(engine::Node* parent, const std::string& text, float size,
                            const engine::Point& anchor, const engine::Point& position) {
    if (!parent) return nullptr;
    // The pointer from c_str() is valid while text lives, which covers this call.
    return PlaceLabel(parent, LabelLook{text.c_str(), nullptr, size, Placement{anchor, position},
                                        engine::Color3B(0, 0, 0)});
}
