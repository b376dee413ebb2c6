/*
 * Asks a question with small Yes and No buttons, each tied to its own optional callback. Creation
 * sizes the popup first and then adds the content, which rebuilds both buttons for the final
 * width. A click runs its own callback and closes the popup, and the clean-up during removal drops
 * the other one unrun.
 */
#include "widgets/PopupTextYesNo.h"

#include "engine/actions/ActionInstant.h"
#include "widgets/PopupButtons.h"
#include "widgets/PopupText.h"

namespace {
const TextPopupLook kLook = {400, 300, 26, {200, 180}};
const float kButtonOffset = 75;
const float kButtonY = 20;
}  // namespace

PopupTextYesNo* PopupTextYesNo::create() {
    return engine::createDefault<PopupTextYesNo>();
}

PopupTextYesNo* PopupTextYesNo::create(const char* text, engine::CallFunc* yesCallback,
                                       engine::CallFunc* noCallback) {
    return CreateTextPopup<PopupTextYesNo>(text, yesCallback, noCallback);
}

PopupTextYesNo::~PopupTextYesNo() {
    // A slot is non-null here when no clean-up emptied it, so each callback is released exactly
    // once.
    if (yes_callback_) yes_callback_->release();
    if (no_callback_) no_callback_->release();
}

void PopupTextYesNo::cleanup() {
    PopUpYesNo::cleanup();
    DropPopupCallback(yes_callback_);
    DropPopupCallback(no_callback_);
}

bool PopupTextYesNo::init() {
    return InitTextPopup(this, kLook);
}

bool PopupTextYesNo::initWithPopupText(const char* text, engine::CallFunc* yesCallback,
                                       engine::CallFunc* noCallback) {
    // A false result leaves both slots untouched, and CreateTextPopup still returns the popup.
    if (!AddTextPopupContent(this, text, kLook)) return false;
    HoldPopupCallback(yes_callback_, yesCallback);
    HoldPopupCallback(no_callback_, noCallback);
    return true;
}

engine::Menu* PopupTextYesNo::CreateYesBtn() {
    // Once init has set the width to 400, Yes is centred at 200 - 75 = 125 and No at 275. With
    // images 133 wide, that leaves a gap of 17 between them.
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
    // The popup may be destroyed when this returns, so nothing may touch its members afterwards.
    ClosePopupWithCallback(this, yes_callback_);
}

void PopupTextYesNo::NoButtonClick(engine::Ref*) {
    ClosePopupWithCallback(this, no_callback_);
}
