/*
 * Builds a small popup with a heart, an optional friend's picture and two shrunken buttons. The
 * base creates the buttons through the overrides here, which rescale and move the finished menus
 * instead of laying them out anew. Either click removes the popup.
 */
#include "widgets/PopupSendOk.h"

#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/Place.h"

namespace {
const float kButtonScale = 0.55f;
const SpriteLook kHeart = {"header_menu/ui_heart.png", {78, 0, 78, 71}, {{0.5f, 0.5f}, {200, 200}}};

// The base buttons of a popup shrunk and moved to the position in the box.
engine::Menu* shrink(engine::Menu* menu, const engine::Point& position) {
    // A null menu passes through, so a failed button build reaches RebuildBoxButton as an empty
    // slot.
    if (!menu) return nullptr;
    for (engine::Node* button : menu->getChildren()) {
        button->setScale(kButtonScale);
        // The base buttons are anchored at their centre, so this is where the scaled button's
        // centre lands.
        button->setPosition(position);
    }
    return menu;
}
}  // namespace

PopupSendOk* PopupSendOk::create() {
    return engine::createDefault<PopupSendOk>();
}

bool PopupSendOk::init() {
    // The box and buttons are made at the default size and the box is resized afterwards. The
    // fixed button positions do not depend on the width, so no rebuild is needed.
    if (!PopUpYesNo::initWithoutBg()) return false;
    SetPopUpSize(400, 300, true);
    SendHeartMessage();
    return true;
}

void PopupSendOk::SendHeartMessage() {
    if (box_) PlaceSprite(box_, kHeart);
}

void PopupSendOk::SetFriendPicture(engine::Sprite* picture) {
    if (!box_ || !picture || !picture->getTexture()) return;
    // A separate sprite sharing the texture leaves the caller's picture where it is. Calling again
    // adds another sprite without removing the earlier one.
    engine::Sprite* copy =
        engine::Sprite::createWithTexture(picture->getTexture(), picture->getTextureRect());
    if (!copy) return;
    copy->setPosition(engine::Point(100, 200));
    box_->addChild(copy);
}

engine::Menu* PopupSendOk::CreateYesBtn() {
    return shrink(PopUpYesNo::CreateYesBtn(), engine::Point(-17, 50));
}

engine::Menu* PopupSendOk::CreateNoBtn() {
    return shrink(PopUpYesNo::CreateNoBtn(), engine::Point(133, 50));
}

void PopupSendOk::YesButtonClick(engine::Ref*) {
    removeFromParentAndCleanup(true);
}

void PopupSendOk::NoButtonClick(engine::Ref*) {
    removeFromParentAndCleanup(true);
}
