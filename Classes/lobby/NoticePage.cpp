/*
 * Supplies the building blocks of full-screen pages: a dim that absorbs touches, an OK button and
 * a guard around the platform web view. The two helpers build everything before adding to the
 * parent, so a failure leaves the parent unchanged.
 */
#include "lobby/NoticePage.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "shell/Platform.h"

namespace {

const engine::Point kOrigin(0, 0);
const SpriteLook kDim{"blank.png", engine::Rect(0, 0, 640, 960), Placement{kOrigin, kOrigin},
                      engine::Color3B(0, 0, 0)};
const ButtonImages kOkImages{"common/btn_result_ok.png", engine::Rect(), engine::Rect(),
                             "common/btn_result_ok_selected.png"};

}  // namespace

engine::Menu* AddTouchTakingDim(engine::Node* parent, uint8_t opacity) {
    if (!parent) return nullptr;
    // Works on a copy because kDim is shared and constant, while the opacity differs per call.
    SpriteLook look = kDim;
    look.opacity = opacity;
    engine::Sprite* dim = MakeSprite(look);
    if (!dim) return nullptr;
    engine::MenuItem* blocker = engine::MenuItemSprite::create(dim, nullptr);
    engine::Menu* menu = blocker ? engine::Menu::create(blocker, nullptr) : nullptr;
    if (!menu) return nullptr;
    // An item passes its own colour and opacity to its image: the dim's go on the item.
    blocker->setColor(look.color);
    blocker->setOpacity(look.opacity);
    blocker->setAnchorPoint(kOrigin);
    blocker->setPosition(kOrigin);
    menu->setPosition(kOrigin);
    parent->addChild(menu);
    return menu;
}

engine::Menu* AddResultOkButton(engine::Node* parent, const Placement& place, float scale,
                                engine::Ref* target, engine::MenuSelector handler) {
    if (!parent) return nullptr;
    engine::Menu* menu = MakeButtonMenu(ButtonLook{kOkImages, place}, target, handler);
    if (!menu) return nullptr;
    // Scales the button rather than the menu, so the placement's position is not scaled with it.
    for (engine::Node* button : menu->getChildren()) button->setScale(scale);
    parent->addChild(menu, place.z, place.tag);
    return menu;
}

bool WebPage::Show(const std::string& address) {
    // The flag is raised only after the address was accepted, so a refused one leaves the page
    // free to try again.
    if (shown_ || !Platform::OpenWebView(address)) return false;
    shown_ = true;
    Platform::ShowWebView();
    return true;
}

void WebPage::Hide() {
    if (!shown_) return;
    // Cleared here so that a repeated Hide does nothing and the page can be shown again.
    shown_ = false;
    Platform::CloseWebView();
}
