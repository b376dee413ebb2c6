/*
 * Defines the shared sheet rectangles from which popups cut their button images.
 */
#include "widgets/PopupButtons.h"

const ButtonImages kPopupYesLook = {"common/menu_btn.png", {3, 9, 224, 86}, {230, 9, 224, 86}};
const ButtonImages kPopupNoLook = {"common/menu_btn.png", {5, 98, 222, 86}, {232, 98, 222, 86}};
// Copies the Yes images, so it must stay below their definition to be initialized after them.
const ButtonImages kPopupConfirmLook = kPopupYesLook;
const ButtonImages kPopupSmallYesLook = {"common/menu_btn_small.png", {4, 3, 133, 50}, {140, 4, 133, 50}};
const ButtonImages kPopupSmallNoLook = {"common/menu_btn_small.png", {4, 56, 133, 50}, {140, 57, 133, 50}};
