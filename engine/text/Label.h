#pragma once
// A text label drawn with FreeType. Its size comes from measuring, which needs no GL; the
// alpha-only texture, drawn in the label's colour, is made when the label first draws and
// again after the text changes or the GL context was replaced.
#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/FontCache.h"

namespace engine {

class Label : public Sprite {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    // (0, 0): no wrapping; (w, 0): wrap at w, height from the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // Number of laid-out lines (introspection).
    size_t getLineCount() const { return layout_.lines.size(); }

    void draw() override;

protected:
    void relayout();
    bool updateTexture();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    TextLayout layout_;
    bool textureDirty_ = true;
};

}  // namespace engine
