#pragma once
// The find-friend screen's search box: a text field that, after each character typed or deleted,
// has the screen holding it (its parent's parent) filter the invitation list.

#include "widgets/CommonTextField.h"

class SearchTextField : public CommonTextField {
public:
    // An empty field in that font and size, made as CommonTextField makes its field.
    static SearchTextField* textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                     float fontSize);
    // The field's own insertion or deletion, then the screen's filter.
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

private:
    void FilterScreen();
};
