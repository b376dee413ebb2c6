/*
 * Turns the back key into a yes/no question added as a child of this layer. exit_popup_ doubles as
 * the open flag: OpenPopup sets it and refuses a second question while it is set, and either
 * answer or cleanup clears it.
 */
#include "widgets/KeyBackClickExit.h"

#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "shell/TextManager.h"
#include "widgets/PopupTextYesNo.h"

namespace {
const DefaultTextType kExitQuestion = 103;
}

KeyBackClickExit* KeyBackClickExit::create() {
    return engine::createDefault<KeyBackClickExit>();
}

KeyBackClickExit::KeyBackClickExit() {
    keypadEnabled_ = true;
}

void KeyBackClickExit::keyBackClicked() {
    OpenPopup();
}

void KeyBackClickExit::cleanup() {
    Layer::cleanup();
    NoButtonClick();
}

void KeyBackClickExit::OpenPopup() {
    if (exit_popup_) return;
    engine::CallFunc* yes = engine::CallFunc::create(
        this, static_cast<engine::CallFuncSelector>(&KeyBackClickExit::YesButtonClick));
    engine::CallFunc* no = engine::CallFunc::create(
        this, static_cast<engine::CallFuncSelector>(&KeyBackClickExit::NoButtonClick));
    PopupTextYesNo* popup = PopupTextYesNo::create(TextManager::instance()->GetText(kExitQuestion), yes, no);
    // exit_popup_ stays null when creation fails, so a later back press tries again.
    if (!popup) return;
    exit_popup_ = popup;
    addChild(popup);
}

void KeyBackClickExit::YesButtonClick() {
    // The question closes itself after this answer.
    exit_popup_ = nullptr;
    engine::Director::getInstance()->end();
}

void KeyBackClickExit::NoButtonClick() {
    // Cleanup comes through here too, also when no question is open or Yes has already cleared the
    // pointer.
    if (!exit_popup_) return;
    exit_popup_->removeFromParentAndCleanup(true);
    exit_popup_ = nullptr;
}
