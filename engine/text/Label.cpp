/*
 * Shows text as a sprite whose texture is made from a measured layout. A setter that changes a
 * value lays the text out at once, which updates the content size and marks the texture stale;
 * draw rebuilds the texture only when it is stale or not loaded. Several changes between two draws
 * therefore cost several layouts but one rasterization.
 */
#include "engine/text/Label.h"

#include <GLES2/gl2.h>

#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

Label* Label::create() {
    return createDefault<Label>();
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* l = new Label();
    if (!l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        // Deleted directly, since the label has not been handed to the autorelease pool yet.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Label::init() {
    return initWithString("", "", 12, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Starts without a texture; the first draw that has text creates it.
    if (!Sprite::initWithTexture(nullptr, Rect())) return false;
    setShaderProgram(ShaderCache::getInstance().programForKey(ShaderCache::kLabel));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    relayout();
}

void Label::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    relayout();
}

void Label::relayout() {
    // The result can be ignored: a failed layout leaves no lines and zero size, so the content
    // size becomes zero and draw returns early.
    FontCache::getInstance().layout(text_, fontName_, fontSize_, dimensions_.width, dimensions_.height,
                                    hAlignment_, vAlignment_, layout_);
    textureDirty_ = true;
    // Names Node's version explicitly, which bypasses any override in a derived class.
    Node::setContentSize(Size(layout_.width, layout_.height));
}

// A failure leaves textureDirty_ as it was, so a stale texture is tried again on the next draw.
bool Label::updateTexture() {
    std::vector<uint8_t> a8;
    int w = 0, h = 0;
    if (!FontCache::getInstance().rasterize(layout_, a8, w, h)) return false;
    Texture2D* t = texture_;
    if (!t) {
        t = new Texture2D();
        Sprite::setTexture(t);
        // t is still used after this release, so the code relies on the sprite holding its own
        // reference.
        t->release();
    }
    if (!t->initWithData(a8.data(), PixelFormat::A8, w, h,
                         Size(static_cast<float>(w), static_cast<float>(h)))) {
        return false;
    }
    // Alpha-only coverage, not premultiplied: drawn in the label's colour and opacity.
    Sprite::setTexture(t);
    // The bitmap is rounded up to whole pixels but the rectangle keeps the exact size: a layout
    // 100.4 wide gets a 101-pixel bitmap and a 100.4 rectangle. When the bitmap was limited to the
    // maximum size, the rectangle stops at its edge.
    setTextureRect(Rect(0, 0, std::min(layout_.width, static_cast<float>(w)),
                        std::min(layout_.height, static_cast<float>(h))),
                   false, Size(layout_.width, layout_.height));
    textureDirty_ = false;
    return true;
}

void Label::draw() {
    // Empty text has no lines, so no texture is made for it.
    if (layout_.width <= 0 || layout_.height <= 0 || layout_.lines.empty()) return;
    if (textureDirty_ || !texture_ || !texture_->isLoaded()) {
        if (!updateTexture()) return;
    }
    ShaderCache::getInstance().programForKey(ShaderCache::kLabel);  // rebuilt for a new context
    Sprite::draw();
}

}  // namespace engine
