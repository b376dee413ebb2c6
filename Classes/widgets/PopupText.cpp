/*
 * Holds the building and closing steps shared by the text popups. A popup is first initialized to
 * its look's size, then given its dim, a fresh box and text, and afterwards its callbacks, which
 * stay retained in slots until run or dropped.
 */
#include "widgets/PopupText.h"

#include "engine/actions/ActionInstant.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/Place.h"
#include "widgets/PopUp.h"

namespace {
const engine::Color3B kBlack(0, 0, 0);
const SpriteLook kDim = {"blank.png", {0, 0, 640, 960}, {{0, 0}, {0, 0}}, kBlack, 77};
}  // namespace

void AddPopupDim(engine::Node* popup) {
    PlaceSprite(popup, kDim);
}

void AddPopupText(engine::Node* box, const char* text, float fontSize, float x, float y) {
    PlaceLabel(box, {text, "", fontSize, {{0.5f, 0.5f}, {x, y}}, kBlack});
}

bool InitTextPopup(PopUp* popup, const TextPopupLook& look) {
    // The qualified call skips any override of initWithoutBg, yet AddButtons inside it still
    // dispatches to the popup's own class.
    if (!popup->PopUp::initWithoutBg()) return false;
    popup->SetPopUpSize(look.width, look.height, true);
    return true;
}

bool AddTextPopupContent(PopUp* popup, const char* text, const TextPopupLook& look) {
    AddPopupDim(popup);
    if (!popup->PopUp::initWithoutBg()) return false;
    AddPopupText(popup->box(), text, look.fontSize, look.text.x, look.text.y);
    return true;
}

void HoldPopupCallback(engine::CallFunc*& slot, engine::CallFunc* callback) {
    if (!callback) return;
    // Retaining before releasing keeps the object alive when the slot already holds this same
    // callback.
    callback->retain();
    if (slot) slot->release();
    slot = callback;
}

void DropPopupCallback(engine::CallFunc*& slot) {
    if (!slot) return;
    slot->release();
    slot = nullptr;
}

void ClosePopupWithCallback(engine::Node* popup, engine::CallFunc*& slot) {
    popup->retain();
    if (engine::CallFunc* callback = slot) {
        // Emptied before running, so a clean-up triggered by the callback finds nothing to release
        // a second time.
        slot = nullptr;
        callback->execute();
        callback->release();
    }
    popup->removeFromParentAndCleanup(true);
    popup->release();
}
