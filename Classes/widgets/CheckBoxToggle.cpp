/*
 * Builds a two-state toggle from one sheet, each state being a menu item whose pressed picture is
 * the other state's normal one.
 */
#include "widgets/CheckBoxToggle.h"

#include <vector>

#include "engine/render/Sprite.h"

namespace {
const char kSheet[] = "common/checkbox.png";
const engine::Rect kTicked(0, 0, 48, 56);
const engine::Rect kEmpty(48, 0, 48, 56);

engine::MenuItem* MakeState(const engine::Rect& normal, const engine::Rect& pressed) {
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(engine::Sprite::create(kSheet, normal),
                                                                  engine::Sprite::create(kSheet, pressed));
    // The size comes from the rectangle, not the sprite, so it holds even without a picture.
    if (item) item->setContentSize(engine::Size(normal.size.width, normal.size.height));
    return item;
}
}  // namespace

engine::MenuItemToggle* MakeCheckBoxToggle(engine::Ref* target, engine::MenuSelector selector) {
    engine::MenuItem* ticked = MakeState(kTicked, kEmpty);
    engine::MenuItem* empty = MakeState(kEmpty, kTicked);
    if (!ticked || !empty) return nullptr;
    // The order of the items fixes the indexes: ticked must stay first for IsTicked to hold.
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithTarget(
        target, selector, std::vector<engine::MenuItem*>{ticked, empty});
    if (toggle) toggle->setSelectedIndex(0);
    return toggle;
}
