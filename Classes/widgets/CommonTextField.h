#pragma once
// The one-line text input: the engine's IME text field with a blinking grey "|" cursor after the
// text while editing, the placeholder cleared when editing starts, and a password mode that
// covers the typed text with a white box and shows one "*" per character. The text is never
// logged.

#include <string>

#include "engine/input/TextFieldTTF.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class CommonTextField : public engine::TextFieldTTF {
public:
    // An empty field in that font and size; the placeholder is set when one is given.
    static CommonTextField* textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                     float fontSize);
    ~CommonTextField() override;
    void draw() override;
    bool attachWithIME() override;
    bool detachWithIME() override;

    // Builds the cursor, the cover and the star label; call once after creation.
    void makeCursor(float fontSize);
    void setPassword(bool password) { password_ = password; }
    bool isPassword() const { return password_; }
    // The width of the drawn text.
    float getTextDimensions() const;

    engine::Label* cursor() const { return cursor_; }
    engine::Label* starLabel() const { return starLabel_; }
    engine::Sprite* cover() const { return cover_; }

private:
    void overHiddenText(float width);

    bool password_ = false;
    engine::Label* cursor_ = nullptr;
    engine::Label* starLabel_ = nullptr;
    engine::Sprite* cover_ = nullptr;
    float fontSize_ = 0;
};
