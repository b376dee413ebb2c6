/*
 * Builds a confirm popup with a fixed message whose button ends the application instead of merely
 * closing the popup.
 */
#include "entry/NetworkErrorPopUp.h"

#include "engine/base/Director.h"
#include "engine/text/Label.h"

const char NetworkErrorPopUp::kMessage[] =
    "\xE7\xBD\x91\xE7\xBB\x9C\xE6\x83\x85\xE5\x86\xB5\xE4\xB8\x8D\xE4\xBD\xB3\xEF\xBC\x8C"
    "\xE5\xB8\xAE\xE6\x82\xA8\xE7\xBB\x88\xE6\xAD\xA2\xE5\xAE\xA2\xE6\x88\xB7\xE7\xAB\xAF\xEF\xBC\x8C"
    "\xE8\xAF\xB7\xE7\xA8\x8D\xE5\x90\x8E\xE5\x86\x8D\xE7\x99\xBB\xE5\xBD\x95\xE3\x80\x82";

namespace {
const unsigned kWidth = 576;
const unsigned kHeight = 320;
const float kFontSize = 25;
const engine::Point kTextPosition(320, 480);
}  // namespace

NetworkErrorPopUp* NetworkErrorPopUp::create() {
    return engine::createDefault<NetworkErrorPopUp>();
}

// The base init must succeed first; the new size is set before AddButtons, because the button is
// placed by the popup's width.
bool NetworkErrorPopUp::init() {
    if (!PopUpConfirm::init()) return false;
    SetPopUpSize(kWidth, kHeight, true);
    // The button again, centred for the new width.
    AddButtons();
    engine::Label* label = engine::Label::create(kMessage, "", kFontSize);
    if (label) {
        label->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // With the centre anchor the text is centred on this point. Its y of 480 exceeds the box
        // height of 320, so it is not measured from the box's corner.
        label->setPosition(kTextPosition);
        label->setColor(engine::Color3B(0, 0, 0));
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        addChild(label);
        // Stays null when the label could not be created; the popup then shows without text.
        label_ = label;
    }
    return true;
}

void NetworkErrorPopUp::ConfirmButtonClick(engine::Ref*) {
    engine::Director::getInstance()->end();
}
