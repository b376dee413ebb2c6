#include "widgets/PopupButtons.h"

#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "widgets/CommonButton.h"

const PopupButtonLook kPopupYesLook = {"common/menu_btn.png", {3, 9, 224, 86}, {230, 9, 224, 86}};
const PopupButtonLook kPopupNoLook = {"common/menu_btn.png", {5, 98, 222, 86}, {232, 98, 222, 86}};
const PopupButtonLook kPopupConfirmLook = kPopupYesLook;
const PopupButtonLook kPopupSmallYesLook = {"common/menu_btn_small.png", {4, 3, 133, 50}, {140, 4, 133, 50}};
const PopupButtonLook kPopupSmallNoLook = {"common/menu_btn_small.png", {4, 56, 133, 50}, {140, 57, 133, 50}};

engine::Menu* MakePopupButtonMenu(const PopupButtonLook& look, engine::Ref* target,
                                  engine::MenuSelector selector, const engine::Point& anchor,
                                  const engine::Point& position) {
    CommonButton* button = CommonButton::create(nullptr, nullptr, target, selector);
    if (!button) return nullptr;
    if (engine::Sprite* normal = engine::Sprite::create(look.sheet, look.normal))
        button->setNormalImage(normal);
    if (engine::Sprite* selected = engine::Sprite::create(look.sheet, look.selected))
        button->setSelectedImage(selected);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    return engine::Menu::create(button, nullptr);
}
