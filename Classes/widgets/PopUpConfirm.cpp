/*
 * Supplies the popup's single confirm button, rebuilt through the base's button step whenever a
 * box is made, and turns on key delivery.
 */
#include "widgets/PopUpConfirm.h"

#include "widgets/PopupButtons.h"

namespace {
const float kButtonY = 40;
}

engine::Menu* PopUpConfirm::CreateConfirmBtn() {
    // The division is on integers: 618 gives 309, and an odd 401 gives 200.
    const engine::Point position(static_cast<float>(width_ / 2), kButtonY);
    return MakeButtonMenu({kPopupConfirmLook, {{0.5f, 0}, position}}, this,
                          static_cast<engine::MenuSelector>(&PopUpConfirm::ConfirmButtonClick));
}

void PopUpConfirm::AddButtons() {
    RebuildBoxButton(confirm_menu_, [this] { return CreateConfirmBtn(); });
    setKeypadEnabled(true);
}
