#include "widgets/PopupTextYesNo.h"

#include "engine/actions/ActionInstant.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupButtons.h"
#include "widgets/PopupText.h"

namespace {
const unsigned kWidth = 400;
const unsigned kHeight = 300;
const float kFontSize = 26;
const float kTextX = 200;
const float kTextY = 180;
const float kButtonOffset = 75;
const float kButtonY = 20;
}  // namespace

PopupTextYesNo* PopupTextYesNo::create() {
    return engine::createDefault<PopupTextYesNo>();
}

PopupTextYesNo* PopupTextYesNo::create(const char* text, engine::CallFunc* yesCallback,
                                       engine::CallFunc* noCallback) {
    PopupTextYesNo* popup = create();
    if (popup) popup->initWithPopupText(text, yesCallback, noCallback);
    return popup;
}

PopupTextYesNo::~PopupTextYesNo() {
    if (yes_callback_) yes_callback_->release();
    if (no_callback_) no_callback_->release();
}

bool PopupTextYesNo::init() {
    if (!PopUpYesNo::initWithoutBg()) return false;
    SetPopUpSize(kWidth, kHeight, true);
    return true;
}

bool PopupTextYesNo::initWithPopupText(const char* text, engine::CallFunc* yesCallback,
                                       engine::CallFunc* noCallback) {
    AddPopupDim(this);
    if (!PopUpYesNo::initWithoutBg()) return false;
    AddPopupText(box_, text, kFontSize, kTextX, kTextY);
    HoldPopupCallback(yes_callback_, yesCallback);
    HoldPopupCallback(no_callback_, noCallback);
    return true;
}

engine::Menu* PopupTextYesNo::CreateYesBtn() {
    const engine::Point position(static_cast<float>(width_) / 2 - kButtonOffset, kButtonY);
    return MakeButtonMenu({kPopupSmallYesLook, {{0.5f, 0}, position}}, this,
                          static_cast<engine::MenuSelector>(&PopupTextYesNo::YesButtonClick));
}

engine::Menu* PopupTextYesNo::CreateNoBtn() {
    const engine::Point position(static_cast<float>(width_) / 2 + kButtonOffset, kButtonY);
    return MakeButtonMenu({kPopupSmallNoLook, {{0.5f, 0}, position}}, this,
                          static_cast<engine::MenuSelector>(&PopupTextYesNo::NoButtonClick));
}

void PopupTextYesNo::YesButtonClick(engine::Ref*) {
    ClosePopupWithCallback(this, yes_callback_);
}

void PopupTextYesNo::NoButtonClick(engine::Ref*) {
    ClosePopupWithCallback(this, no_callback_);
}
