/*
 * Turns look rows into sprites, labels and button menus and attaches them to a parent. The Make
 * functions build a node and leave it unattached for the caller; the Place functions also add it
 * with the row's z and tag. Image loading for sprites and buttons goes through one helper, whose
 * null result makes a sprite row vanish but leaves a button merely without that image.
 */
#include "widgets/Place.h"

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "widgets/CommonButton.h"

namespace {

bool wholeImage(const engine::Rect& rect) {
    return rect == engine::Rect();
}

// Returns null silently for a null path, since such a row asks for no image, and logs when a named
// image fails to load.
engine::Sprite* cut(const char* image, const engine::Rect& rect) {
    if (!image) return nullptr;
    engine::Sprite* sprite =
        wholeImage(rect) ? engine::Sprite::create(image) : engine::Sprite::create(image, rect);
    if (!sprite) engine::log("image %s is missing; its node is left out", image);
    return sprite;
}

}  // namespace

engine::Sprite* MakeSprite(const SpriteLook& look) {
    engine::Sprite* sprite = cut(look.image, look.rect);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(look.place.anchor);
    sprite->setPosition(look.place.position);
    sprite->setColor(look.color);
    sprite->setOpacity(look.opacity);
    return sprite;
}

engine::Sprite* PlaceSprite(engine::Node* parent, const SpriteLook& look) {
    engine::Sprite* sprite = MakeSprite(look);
    if (sprite) parent->addChild(sprite, look.place.z, look.place.tag);
    return sprite;
}

// Null text and font become empty strings before the engine sees them. The parent is dereferenced
// once a label exists, so it must not be null.
engine::Label* PlaceLabel(engine::Node* parent, const LabelLook& look) {
    engine::Label* label =
        engine::Label::create(look.text ? look.text : "", look.font ? look.font : "", look.size);
    if (!label) return nullptr;
    label->setColor(look.color);
    return PlaceNode(parent, label, look.place);
}

// The button starts with no images and receives each one that loads, so a missing selected image
// does not cost the button its normal one. The caller must add the returned menu to a node.
engine::Menu* MakeButtonMenu(const ButtonLook& look, engine::Ref* target, engine::MenuSelector handler) {
    CommonButton* button = CommonButton::create(nullptr, nullptr, target, handler);
    if (!button) return nullptr;
    const ButtonImages& images = look.images;
    if (engine::Sprite* normal = cut(images.sheet, images.normal)) button->setNormalImage(normal);
    // A row without its own selected sheet cuts both states from the one sheet, at different
    // rectangles.
    const char* selectedSheet = images.selectedSheet ? images.selectedSheet : images.sheet;
    if (engine::Sprite* selected = cut(selectedSheet, images.selected)) button->setSelectedImage(selected);
    button->setAnchorPoint(look.place.anchor);
    button->setPosition(look.place.position);
    // The null argument ends the variable-length item list.
    engine::Menu* menu = engine::Menu::create(button, nullptr);
    if (!menu) return nullptr;
    // With the menu at the origin, the button's position reads directly as parent coordinates.
    menu->setPosition(engine::Point(0, 0));
    return menu;
}

engine::Menu* PlaceButton(engine::Node* parent, const ButtonLook& look, engine::Ref* target,
                          engine::MenuSelector handler) {
    engine::Menu* menu = MakeButtonMenu(look, target, handler);
    if (menu) parent->addChild(menu, look.place.z, look.place.tag);
    return menu;
}
