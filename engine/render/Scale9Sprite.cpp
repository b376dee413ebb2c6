/*
 * Draws a texture rectangle as up to nine quads, so that borders keep their size while the middle
 * stretches. Loading an image fixes the source rectangle, the insets and the blend function;
 * draw() reads them again on each call, so changed insets, colours or sizes need no rebuild step.
 * It cuts both the content size and the image rectangle at the same borders, transforms the
 * corners by the current model-view matrix and hands each quad to the shared batcher. The sprite
 * holds its own reference to the texture.
 */
#include "engine/render/Scale9Sprite.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/render/GLProgram.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Splits a length into three bands: borders a and b unscaled, the centre stretched; when the
// length is shorter than the borders they shrink in proportion and the centre vanishes.
void bands(float length, float a, float b, float out[4]) {
    // Length 100 with borders 20 and 30 gives cuts at 0, 20, 70 and 100.
    if (length >= a + b) {
        out[0] = 0;
        out[1] = a;
        out[2] = length - b;
        out[3] = length;
    } else {
        // Length 30 with borders 20 and 40 gives a scale of 0.5 and cuts at 0, 10, 10 and 30, so
        // the middle band has no width. Two zero borders would divide by zero, hence the test.
        const float s = (a + b) > 0 ? length / (a + b) : 0;
        out[0] = 0;
        out[1] = a * s;
        out[2] = a * s;
        out[3] = length;
    }
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return createDefault<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    if (!s->init() || !s->initWithFile(file, rect, capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite::Scale9Sprite() {
    anchorPoint_ = Point(0.5f, 0.5f);
}

Scale9Sprite::~Scale9Sprite() {
    if (texture_) texture_->release();
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) return false;
    // The new texture is retained before the old one is released, so loading the same image again
    // cannot drop its last reference in between.
    t->retain();
    if (texture_) texture_->release();
    texture_ = t;
    rect_ = rect;
    // One side of zero or less is enough to select the whole image; the given origin is then
    // dropped too.
    if (rect_.size.width <= 0 || rect_.size.height <= 0) {
        rect_ = Rect(0, 0, static_cast<float>(t->getPixelsWide()), static_cast<float>(t->getPixelsHigh()));
    }
    capInsets_ = capInsets;
    const bool pre = t->hasPremultipliedAlpha();
    opacityModifyRGB_ = pre;
    // Premultiplied texels already carry their alpha, so the source factor is GL_ONE. Loading an
    // image replaces a blend function set earlier.
    blendFunc_ =
        pre ? BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} : BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // Goes to Node directly: this class's setContentSize would set sizeSet_, and a later image
    // could then no longer bring its own size.
    if (!sizeSet_) {
        Node::setContentSize(rect_.size);
    }
    return true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void Scale9Sprite::draw() {
    if (!texture_) return;
    const unsigned name = texture_->getName();
    if (name == 0) return;
    const float rw = rect_.size.width, rh = rect_.size.height;
    // Borders in image pixels, kept inside the rectangle.
    const float left = std::clamp(capInsets_.origin.x, 0.0f, rw);
    // The left border takes its share first and the right one gets at most the rest. As left never
    // exceeds rw, the upper limit stays at zero or above, which std::clamp needs.
    const float right = std::clamp(rw - capInsets_.origin.x - capInsets_.size.width, 0.0f, rw - left);
    const float top = std::clamp(capInsets_.origin.y, 0.0f, rh);
    const float bottom = std::clamp(rh - capInsets_.origin.y - capInsets_.size.height, 0.0f, rh - top);
    float xs[4], ys[4];
    bands(contentSize_.width, left, right, xs);
    bands(contentSize_.height, bottom, top, ys);  // node y runs up: the bottom border comes first
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    const float u[4] = {rect_.origin.x / tw, (rect_.origin.x + left) / tw, (rect_.origin.x + rw - right) / tw,
                        (rect_.origin.x + rw) / tw};
    // Image rows run down: v[0] is the rectangle's bottom edge.
    const float v[4] = {(rect_.origin.y + rh) / th, (rect_.origin.y + rh - bottom) / th,
                        (rect_.origin.y + top) / th, rect_.origin.y / th};
    Color4B c(color_.r, color_.g, color_.b, opacity_);
    // For premultiplied blending the tint must be scaled as well: a channel of 200 at opacity 128
    // becomes 100, the fraction being cut off.
    if (opacityModifyRGB_) {
        c.r = static_cast<uint8_t>(color_.r * opacity_ / 255);
        c.g = static_cast<uint8_t>(color_.g * opacity_ / 255);
        c.b = static_cast<uint8_t>(color_.b * opacity_ / 255);
    }
    GLProgram* program = ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor);
    if (getShaderProgram()) program = getShaderProgram();
    const Mat4& mv = MatrixStack::modelView().top();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Bands without extent, such as a missing border or a vanished centre, queue no quad.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            V3F_C4B_T2F_Quad q;
            auto set = [&](V3F_C4B_T2F& vert, int i, int j) {
                mv.transformPoint(xs[i], ys[j], vert.vertices.x, vert.vertices.y);
                vert.vertices.z = 0;
                vert.texCoords = {u[i], v[j]};
                vert.colors = c;
            };
            set(q.bl, col, row);
            set(q.br, col + 1, row);
            set(q.tl, col, row + 1);
            set(q.tr, col + 1, row + 1);
            QuadBatcher::getInstance().addQuad(q, name, program, blendFunc_);
        }
    }
}

}  // namespace engine
