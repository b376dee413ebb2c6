#pragma once
// The images of the standard popups' buttons, each cut from one sheet (normal and selected
// rectangles); a popup places them with its button step (PopUp::MakeBoxButton).

#include "widgets/Place.h"

extern const ButtonImages kPopupYesLook;
extern const ButtonImages kPopupNoLook;
extern const ButtonImages kPopupConfirmLook;
extern const ButtonImages kPopupSmallYesLook;
extern const ButtonImages kPopupSmallNoLook;
