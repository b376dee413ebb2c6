/*
 * Gives the popup a Yes and a No button placed symmetrically about the middle of the box. Both
 * menus are rebuilt for each new box, and clicks reach the subclass through the virtual handlers.
 */
#include "widgets/PopUpYesNo.h"

#include "widgets/PopupButtons.h"

namespace {
const float kButtonOffset = 130;
const float kButtonY = 85;
const engine::Point kCentre(0.5f, 0.5f);
}  // namespace

engine::Menu* PopUpYesNo::CreateYesBtn() {
    // At the default width of 618 the centres lie at 309 - 130 = 179 for Yes and 309 + 130 = 439
    // for No.
    const float x = static_cast<float>(width_ / 2) - kButtonOffset;
    return MakeButtonMenu({kPopupYesLook, {kCentre, {x, kButtonY}}}, this,
                          static_cast<engine::MenuSelector>(&PopUpYesNo::YesButtonClick));
}

engine::Menu* PopUpYesNo::CreateNoBtn() {
    const float x = static_cast<float>(width_ / 2) + kButtonOffset;
    return MakeButtonMenu({kPopupNoLook, {kCentre, {x, kButtonY}}}, this,
                          static_cast<engine::MenuSelector>(&PopUpYesNo::NoButtonClick));
}

void PopUpYesNo::AddButtons() {
    RebuildBoxButton(yes_menu_, [this] { return CreateYesBtn(); });
    RebuildBoxButton(no_menu_, [this] { return CreateNoBtn(); });
    setKeypadEnabled(true);
}
