#pragma once
// The buttons of the standard popups: each cut from one sheet (normal and selected rectangles),
// targeting the popup's click operation, alone in a menu.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Menu;
}
class CommonButton;

struct PopupButtonLook {
    const char* sheet;
    engine::Rect normal;
    engine::Rect selected;
};

extern const PopupButtonLook kPopupYesLook;
extern const PopupButtonLook kPopupNoLook;
extern const PopupButtonLook kPopupConfirmLook;
extern const PopupButtonLook kPopupSmallYesLook;
extern const PopupButtonLook kPopupSmallNoLook;

// A button with both images (a missing sheet leaves them unset), anchored and placed as given,
// in a new menu; null when the button or the menu cannot be made.
engine::Menu* MakePopupButtonMenu(const PopupButtonLook& look, engine::Ref* target,
                                  engine::MenuSelector selector, const engine::Point& anchor,
                                  const engine::Point& position);
