/*
 * Runs the base field's edit first and the find-friend screen's filter second, so the filter comes
 * after the change to the text.
 */
#include "lobby/SearchTextField.h"

#include "lobby/FindFriendLayer.h"

SearchTextField* SearchTextField::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                           float fontSize) {
    SearchTextField* field = engine::createWith<SearchTextField>(
        &engine::TextFieldTTF::initWithPlaceHolder, "", engine::Size(0, 0), engine::TextHAlignment::Left,
        fontName ? fontName : "", fontSize);
    // A null placeholder is skipped and the field is still returned.
    if (field && placeholder) field->setPlaceHolder(placeholder);
    return field;
}

void SearchTextField::insertText(const char* text, size_t length) {
    CommonTextField::insertText(text, length);
    FilterScreen();
}

void SearchTextField::deleteBackward() {
    CommonTextField::deleteBackward();
    FilterScreen();
}

void SearchTextField::FilterScreen() {
    engine::Node* parent = getParent();
    // With no parent yet, or under another kind of screen, the cast gives null and the edit passes
    // unfiltered.
    if (auto* screen = dynamic_cast<FindFriendLayer*>(parent ? parent->getParent() : nullptr))
        screen->Filter();
}
