/*
 * Extends the engine's text field with a cursor and a password display, both kept up to date from
 * draw. makeCursor builds the helper nodes; until it has run their pointers are null and the other
 * methods skip them. Starting and ending IME input shows and hides the cursor.
 */
#include "widgets/CommonTextField.h"

#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {
const engine::Color3B kCursorColor(166, 166, 166);
// One fade takes a quarter second, so a full blink lasts half a second.
const float kBlinkHalf = 0.25f;
}  // namespace

CommonTextField* CommonTextField::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                           float fontSize) {
    CommonTextField* field = engine::createWith<CommonTextField>(
        &engine::TextFieldTTF::initWithPlaceHolder, "", engine::Size(0, 0), engine::TextHAlignment::Left,
        fontName ? fontName : "", fontSize);
    if (field && placeholder) field->setPlaceHolder(placeholder);
    return field;
}

CommonTextField::~CommonTextField() = default;

// The raw pointers stay valid because the field, as parent, retains the nodes; the destructor has
// nothing to release.
void CommonTextField::makeCursor(float fontSize) {
    fontSize_ = fontSize;

    cursor_ = engine::Label::create("|", "", fontSize);
    if (cursor_) {
        cursor_->setVisible(false);
        cursor_->setColor(kCursorColor);
        cursor_->setAnchorPoint(engine::Point(0, 0));
        cursor_->setPosition(engine::Point(0, 0));
        addChild(cursor_);
        cursor_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(kBlinkHalf), engine::FadeIn::create(kBlinkHalf))));
    }

    // Starts with zero width and hides nothing until overHiddenText widens it to the text. It is
    // added before the star label, so the stars are drawn on top of it.
    cover_ = engine::Sprite::create("blank.png", engine::Rect(0, 0, 0, fontSize));
    if (cover_) {
        cover_->setColor(engine::Color3B(255, 255, 255));
        cover_->setPosition(engine::Point(0, 0));
        cover_->setAnchorPoint(engine::Point(0, 0));
        addChild(cover_);
    }

    starLabel_ = engine::Label::create("", "", fontSize);
    if (starLabel_) {
        starLabel_->setVisible(true);
        starLabel_->setColor(engine::Color3B(0, 0, 0));
        starLabel_->setAnchorPoint(engine::Point(0, 0));
        starLabel_->setPosition(engine::Point(0, 0));
        addChild(starLabel_);
    }
}

float CommonTextField::getTextDimensions() const {
    return getContentSize().width;
}

void CommonTextField::draw() {
    TextFieldTTF::draw();
    // Follows the text's width each frame, so typing and deleting need no call of their own.
    if (cursor_ && cursor_->isVisible()) cursor_->setPositionX(getTextDimensions());
    if (password_) overHiddenText(getTextDimensions());
}

void CommonTextField::overHiddenText(float width) {
    // An empty placeholder means the field is or was being edited: the drawn string is the text.
    if (cover_ && getPlaceHolder().empty()) cover_->setTextureRect(engine::Rect(0, 0, width, fontSize_));
    if (starLabel_) starLabel_->setString(std::string(static_cast<size_t>(getCharCount()), '*'));
}

bool CommonTextField::attachWithIME() {
    if (cursor_) cursor_->setVisible(true);
    // Besides removing the hint, this lets overHiddenText size the cover. Ending input does not
    // restore the placeholder, so a password stays covered afterwards.
    setPlaceHolder("");
    return TextFieldTTF::attachWithIME();
}

bool CommonTextField::detachWithIME() {
    if (cursor_) cursor_->setVisible(false);
    return TextFieldTTF::detachWithIME();
}
