/*
 * Shows a message with one OK button and an optional callback. The create call with text runs init
 * for the size, then initWithPopupText for the content and callback. A click runs the callback
 * before removal, while clean-up or destruction releases it unrun.
 */
#include "widgets/PopupTextOk.h"

#include "engine/actions/ActionInstant.h"
#include "widgets/PopupButtons.h"
#include "widgets/PopupText.h"

namespace {
const TextPopupLook kLook = {500, 350, 25, {250, 220}};
const float kButtonY = 20;
}  // namespace

PopupTextOk* PopupTextOk::create() {
    return engine::createDefault<PopupTextOk>();
}

PopupTextOk* PopupTextOk::create(const char* text, engine::CallFunc* okCallback) {
    return CreateTextPopup<PopupTextOk>(text, okCallback);
}

PopupTextOk::~PopupTextOk() {
    // Covers a popup destroyed without clean-up; after clean-up the slot is already null.
    if (ok_callback_) ok_callback_->release();
}

void PopupTextOk::cleanup() {
    PopUpConfirm::cleanup();
    DropPopupCallback(ok_callback_);
}

bool PopupTextOk::init() {
    return InitTextPopup(this, kLook);
}

bool PopupTextOk::initWithPopupText(const char* text, engine::CallFunc* okCallback) {
    if (!AddTextPopupContent(this, text, kLook)) return false;
    // Held last, so a failed build retains nothing.
    HoldPopupCallback(ok_callback_, okCallback);
    return true;
}

engine::Menu* PopupTextOk::CreateConfirmBtn() {
    // The first build still sees the default width and gives 309; the rebuild in initWithPopupText
    // sees 500 and gives 250, the middle of the resized box.
    const engine::Point position(static_cast<float>(width_) / 2, kButtonY);
    return MakeButtonMenu({kPopupConfirmLook, {{0.5f, 0}, position}}, this,
                          static_cast<engine::MenuSelector>(&PopupTextOk::ConfirmButtonClick));
}

void PopupTextOk::ConfirmButtonClick(engine::Ref*) {
    ClosePopupWithCallback(this, ok_callback_);
}
