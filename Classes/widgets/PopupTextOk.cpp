#include "widgets/PopupTextOk.h"

#include "engine/actions/ActionInstant.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupButtons.h"
#include "widgets/PopupText.h"

namespace {
const unsigned kWidth = 500;
const unsigned kHeight = 350;
const float kFontSize = 25;
const float kTextX = 250;
const float kTextY = 220;
const float kButtonY = 20;
}  // namespace

PopupTextOk* PopupTextOk::create() {
    return engine::createDefault<PopupTextOk>();
}

PopupTextOk* PopupTextOk::create(const char* text, engine::CallFunc* okCallback) {
    PopupTextOk* popup = create();
    if (popup) popup->initWithPopupText(text, okCallback);
    return popup;
}

PopupTextOk::~PopupTextOk() {
    if (ok_callback_) ok_callback_->release();
}

bool PopupTextOk::init() {
    if (!PopUpConfirm::initWithoutBg()) return false;
    SetPopUpSize(kWidth, kHeight, true);
    return true;
}

bool PopupTextOk::initWithPopupText(const char* text, engine::CallFunc* okCallback) {
    AddPopupDim(this);
    if (!PopUpConfirm::initWithoutBg()) return false;
    AddPopupText(box_, text, kFontSize, kTextX, kTextY);
    HoldPopupCallback(ok_callback_, okCallback);
    return true;
}

engine::Menu* PopupTextOk::CreateConfirmBtn() {
    const engine::Point position(static_cast<float>(width_) / 2, kButtonY);
    return MakeButtonMenu({kPopupConfirmLook, {{0.5f, 0}, position}}, this,
                          static_cast<engine::MenuSelector>(&PopupTextOk::ConfirmButtonClick));
}

void PopupTextOk::ConfirmButtonClick(engine::Ref*) {
    ClosePopupWithCallback(this, ok_callback_);
}
