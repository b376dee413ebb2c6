#include "widgets/PopUpConfirm.h"

#include "engine/nodes/Menu.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupButtons.h"

namespace {
const float kButtonY = 40;
}

engine::Menu* PopUpConfirm::CreateConfirmBtn() {
    engine::Menu* menu = MakePopupButtonMenu(
        kPopupConfirmLook, this, static_cast<engine::MenuSelector>(&PopUpConfirm::ConfirmButtonClick),
        engine::Point(0.5f, 0), engine::Point(static_cast<float>(width_ / 2), kButtonY));
    if (!menu) return nullptr;
    menu->setPosition(engine::Point(0, 0));
    return menu;
}

bool PopUpConfirm::init() {
    if (!PopUp::init()) return false;
    return AddButton();
}

bool PopUpConfirm::initWithoutBg() {
    if (!PopUp::initWithoutBg()) return false;
    return AddButton();
}

bool PopUpConfirm::AddButton() {
    if (confirm_menu_) {
        confirm_menu_->removeFromParentAndCleanup(true);
        confirm_menu_ = nullptr;
    }
    confirm_menu_ = CreateConfirmBtn();
    if (confirm_menu_) box_->addChild(confirm_menu_);
    setKeypadEnabled(true);
    return true;
}
