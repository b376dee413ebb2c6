#pragma once
// A one-field text input: a label that shows its text, or its placeholder in the placeholder
// colour while empty, and receives typed text while attached to the IME.

#include <string>

#include "engine/input/IMEDispatcher.h"
#include "engine/text/Label.h"

namespace engine {

class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    TextFieldTTF();
    ~TextFieldTTF() override;
    virtual bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                     TextHAlignment alignment, const std::string& fontName, float fontSize);

    // The typed text (not the placeholder).
    void setString(const std::string& text) override;
    const std::string& getString() const { return inputText_; }
    virtual void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // Characters of the typed text, counting UTF-8 sequences.
    int getCharCount() const { return charCount_; }

    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override { return textColor_; }
    void setColorSpaceHolder(const Color3B& color);
    const Color3B& getColorSpaceHolder() const { return placeholderColor_; }

    bool attachWithIME() override;
    bool detachWithIME() override;
    // Appends; a line feed ends editing (detach) and is not inserted.
    void insertText(const char* text, size_t length) override;
    // Removes the last UTF-8 character.
    void deleteBackward() override;
    void draw() override;

    static int countUtf8Chars(const std::string& text);

protected:
    void refresh();

    std::string inputText_;
    std::string placeholder_;
    int charCount_ = 0;
    Color3B textColor_;
    Color3B placeholderColor_{127, 127, 127};
};

}  // namespace engine
