/*
 * Keeps the typed text apart from what the label shows. Each change of text, placeholder or colour
 * is stored first and then passed to refresh(), which picks the pair to display. Typing and
 * deleting go through setString(), so the character count follows the text.
 */
#include "engine/input/TextFieldTTF.h"

namespace engine {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The bytes 61 C3 A9 give 2.
int TextFieldTTF::countUtf8Chars(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                     const std::string& fontName, float fontSize) {
    return textFieldWithPlaceHolder(placeholder, Size(), TextHAlignment::Left, fontName, fontSize);
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* field = new TextFieldTTF();
    if (!field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    // From here the autorelease pool holds the creation reference; a field that failed to
    // initialise was deleted directly.
    field->autorelease();
    return field;
}

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() = default;

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName,
                                       float fontSize) {
    placeholder_ = placeholder;
    if (!Label::initWithString(placeholder, fontName, fontSize, dimensions, alignment, TextVAlignment::Top))
        return false;
    // Needed after the label is set up, so that the placeholder also gets its own colour.
    refresh();
    return true;
}

void TextFieldTTF::refresh() {
    const bool empty = inputText_.empty();
    // The explicit Label:: matters: the overrides in this class call refresh() again and would
    // recurse without end.
    Label::setString(empty ? placeholder_ : inputText_);
    Label::setColor(empty ? placeholderColor_ : textColor_);
}

void TextFieldTTF::setString(const std::string& text) {
    inputText_ = text;
    charCount_ = countUtf8Chars(inputText_);
    refresh();
}

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refresh();
}

void TextFieldTTF::setColor(const Color3B& color) {
    // While the field is empty this colour is only remembered; it shows once there is text.
    textColor_ = color;
    refresh();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    placeholderColor_ = color;
    refresh();
}

bool TextFieldTTF::attachWithIME() {
    return IMEDelegate::attachWithIME();
}

bool TextFieldTTF::detachWithIME() {
    return IMEDelegate::detachWithIME();
}

void TextFieldTTF::insertText(const char* text, size_t length) {
    if (!text) return;
    std::string in(text, length);
    size_t lf = in.find('\n');
    // Without a line feed lf is npos and substr takes everything. For "ab\ncd", "ab" is appended,
    // the field detaches and "cd" is dropped.
    std::string part = in.substr(0, lf);
    if (!part.empty()) setString(inputText_ + part);
    if (lf != std::string::npos) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (inputText_.empty()) return;
    size_t end = inputText_.size();
    // Steps back over continuation bytes to the lead byte: for 61 C3 A9 start goes from 2 to 1,
    // and 61 remains.
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(inputText_[start]) & 0xC0) == 0x80) --start;
    setString(inputText_.substr(0, start));
}

void TextFieldTTF::draw() {
    Label::draw();
}

}  // namespace engine
