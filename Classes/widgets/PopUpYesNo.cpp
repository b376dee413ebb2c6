#include "widgets/PopUpYesNo.h"

#include "engine/nodes/Menu.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupButtons.h"

namespace {
const float kButtonOffset = 130;
const float kButtonY = 85;
}  // namespace

engine::Menu* PopUpYesNo::CreateYesBtn() {
    engine::Menu* menu = MakePopupButtonMenu(kPopupYesLook, this,
                                             static_cast<engine::MenuSelector>(&PopUpYesNo::YesButtonClick),
                                             engine::Point(0.5f, 0.5f), engine::Point(0, 0));
    if (!menu) return nullptr;
    menu->setAnchorPoint(engine::Point(0.5f, 0));
    menu->setPosition(engine::Point(static_cast<float>(width_ / 2) - kButtonOffset, kButtonY));
    return menu;
}

engine::Menu* PopUpYesNo::CreateNoBtn() {
    engine::Menu* menu =
        MakePopupButtonMenu(kPopupNoLook, this, static_cast<engine::MenuSelector>(&PopUpYesNo::NoButtonClick),
                            engine::Point(0.5f, 0.5f), engine::Point(0, 0));
    if (!menu) return nullptr;
    menu->setAnchorPoint(engine::Point(0.5f, 0));
    menu->setPosition(engine::Point(static_cast<float>(width_ / 2) + kButtonOffset, kButtonY));
    return menu;
}

bool PopUpYesNo::init() {
    if (!PopUp::init()) return false;
    return AddButtons();
}

bool PopUpYesNo::initWithoutBg() {
    if (!PopUp::initWithoutBg()) return false;
    return AddButtons();
}

bool PopUpYesNo::AddButtons() {
    if (yes_menu_) {
        yes_menu_->removeFromParentAndCleanup(true);
        yes_menu_ = nullptr;
    }
    yes_menu_ = CreateYesBtn();
    if (yes_menu_) box_->addChild(yes_menu_);
    if (no_menu_) {
        no_menu_->removeFromParentAndCleanup(true);
        no_menu_ = nullptr;
    }
    no_menu_ = CreateNoBtn();
    if (no_menu_) box_->addChild(no_menu_);
    setKeypadEnabled(true);
    return true;
}
