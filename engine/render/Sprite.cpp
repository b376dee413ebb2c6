/*
 * Keeps one textured quad in local space and queues a transformed copy of it on each draw. The
 * init functions that succeed all end in the three-argument initWithTexture, which resets the
 * sprite's state and then sets texture and rectangle. Geometry and corner colours are cached in
 * quad_, so a setter that changes rectangle, offset, flip, tint or opacity must rebuild its part
 * through updateQuadGeometry or updateColor. Display frames go through the same setters and then
 * add the offset of a trimmed frame. drawQuad picks the program and passes the quad to the shared
 * batcher.
 */
#include "engine/render/Sprite.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "engine/base/FailureNotices.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Picks one of Sprite's overloaded init functions by its parameters.
template <typename... A>
using SpriteInit = bool (Sprite::*)(A...);

}  // namespace

Sprite* Sprite::create() {
    return createDefault<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return createWith<Sprite>(SpriteInit<const std::string&>(&Sprite::initWithFile), filename);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createWith<Sprite>(SpriteInit<const std::string&, const Rect&>(&Sprite::initWithFile), filename,
                              rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith<Sprite>(SpriteInit<Texture2D*>(&Sprite::initWithTexture), texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWith<Sprite>(SpriteInit<Texture2D*, const Rect&>(&Sprite::initWithTexture), texture, rect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>(SpriteInit<SpriteFrame*>(&Sprite::initWithSpriteFrame), frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith<Sprite>(SpriteInit<const std::string&>(&Sprite::initWithSpriteFrameName), name);
}

Sprite::Sprite() {
    anchorPoint_ = Point(0.5f, 0.5f);
    updateColor();
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

// Succeeds with no texture and an empty rectangle, so nothing is drawn until one is set.
bool Sprite::init() {
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* t = TextureCache::getInstance()->addImage(filename);
    // The null test makes a failed load fail the init; initWithTexture itself accepts null and
    // would give an empty sprite.
    return t && initWithTexture(t);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance()->addImage(filename);
    return t && initWithTexture(t, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect r;
    if (texture)
        r = Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                 static_cast<float>(texture->getPixelsHigh()));
    return initWithTexture(texture, r);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

// Also works on a sprite already in use: tint, opacity, flips, offset and shown frame go back to
// their defaults.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    color_ = Color3B(255, 255, 255);
    opacity_ = 255;
    flipX_ = flipY_ = false;
    offsetPosition_ = Point();
    // Forgets the old rectangle, so that setTexture below does not check it against the new
    // texture. It takes the whole texture for a moment instead, until setTextureRect puts in the
    // requested part.
    hasRect_ = false;
    frameShown_ = nullptr;
    setShaderProgram(ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor));
    if (texture_) texture_->release();
    texture_ = nullptr;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    const bool ok = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // initWithTexture has used the trimmed size as content size and no offset; setDisplayFrame
    // puts in the original size and the offset, and remembers the frame.
    if (ok) setDisplayFrame(frame);
    return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!f) {
        log("sprite frame \"%s\" not found", name.c_str());
        return false;
    }
    return initWithSpriteFrame(f);
}

void Sprite::setTexture(Texture2D* texture) {
    const bool changed = texture != texture_;
    if (changed) {
        // Retain comes before release, in case the old texture holds the last reference to
        // something the new one depends on.
        if (texture) texture->retain();
        if (texture_) texture_->release();
        texture_ = texture;
    }
    const bool premultiplied = texture_ && texture_->hasPremultipliedAlpha();
    // Chosen anew on every call, even for the same texture, so a custom blend function has to be
    // set after the texture.
    blendFunc_ = premultiplied ? BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
                               : BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    opacityModifyRGB_ = premultiplied;
    // The first texture of a sprite without a rectangle. setTextureRect refreshes geometry and
    // colours itself, hence the early return.
    if (texture_ && !hasRect_) {
        setTextureRect(Rect(0, 0, static_cast<float>(texture_->getPixelsWide()),
                            static_cast<float>(texture_->getPixelsHigh())));
        return;
    }
    if (changed && !frameChanging_) checkRectInsideTexture();
    // Texture coordinates are fractions of the texture's size, so the same rectangle needs new
    // ones for another texture.
    updateQuadGeometry();
    updateColor();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // Once set, the flag stays set: after an empty rectangle, as from a null display frame, a new
    // texture does not bring back the whole image.
    hasRect_ = rect.size.width > 0 || rect.size.height > 0 || hasRect_;
    // Clears the offset, so a caller that needs one must set it afterwards and rebuild the
    // geometry.
    offsetPosition_ = Point();
    Node::setContentSize(untrimmedSize);
    checkRectInsideTexture();
    updateQuadGeometry();
    updateColor();
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        // An empty frame (as in animations): nothing is drawn, the bounds stay.
        setTextureRect(Rect(), false, contentSize_);
        frameShown_ = nullptr;
        return;
    }
    // Skipped for frames of the same texture, so a custom blend function survives an animation
    // within one sheet.
    if (frame->getTexture() != texture_) {
        frameChanging_ = true;
        setTexture(frame->getTexture());
        frameChanging_ = false;
    }
    const Rect& r = frame->getRect();
    // Example: an original of 100x80 trimmed to 60x40 with offset (5, -3) puts the quad's
    // lower-left corner at (25, 17), while the content size stays 100x80.
    const Size& orig = frame->getOriginalSize();
    setTextureRect(r, frame->isRotated(), orig);
    // Trimmed frames sit inside the original rectangle, moved by the offset from its centre.
    offsetPosition_ = Point((orig.width - r.size.width) / 2 + frame->getOffset().x,
                            (orig.height - r.size.height) / 2 + frame->getOffset().y);
    // setTextureRect built the quad with a zero offset, so it is built again with the real one.
    updateQuadGeometry();
    frameShown_ = frame;
}

// setTexture and setTextureRect leave frameShown_ alone, so texture and rectangle are compared
// too. frameShown_ is not retained and must only be compared, not dereferenced. An equal but
// separate frame object does not match.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame == frameShown_ && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    updateQuadGeometry();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    updateQuadGeometry();
}

std::string Sprite::getTexturePath() const {
    return texture_ ? texture_->getPath() : std::string();
}

// Only reports: the rectangle is kept and drawn as given. Empty rectangles and sprites without a
// texture are skipped.
void Sprite::checkRectInsideTexture() {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // A rotated frame lies turned in the image: its width runs down the image.
    const float w = rectRotated_ ? rect_.size.height : rect_.size.width;
    // A rotated frame of 30x50 covers 50 pixels across and 30 down in the image.
    const float h = rectRotated_ ? rect_.size.width : rect_.size.height;
    const int tw = texture_->getPixelsWide(), th = texture_->getPixelsHigh();
    const float slack = 0.01f;  // rectangles computed in floats
    if (rect_.origin.x >= -slack && rect_.origin.y >= -slack && rect_.origin.x + w <= tw + slack &&
        rect_.origin.y + h <= th + slack)
        return;
    const std::string& path = texture_->getPath();
    // The list belongs to this sprite, so an animation running through the same bad frame logs it
    // once per sprite, not on every pass.
    for (const auto& reported : outsideRectsReported_)
        if (reported.second == rect_ && reported.first == path) return;
    outsideRectsReported_.emplace_back(path, rect_);
    log("%s%s is %dx%d, cut at (%g, %g, %g, %g)", kOutsideRectNotice,
        path.empty() ? "(no file)" : path.c_str(), tw, th, rect_.origin.x, rect_.origin.y, rect_.size.width,
        rect_.size.height);
}

// Positions run upwards from the offset while image rows run down, so the lower corners of an
// unrotated frame take the larger v. Flips exchange texture coordinates and leave the corners in
// place.
void Sprite::updateQuadGeometry() {
    const float w = rect_.size.width, h = rect_.size.height;
    const float x0 = offsetPosition_.x, y0 = offsetPosition_.y;
    quad_.bl.vertices = {x0, y0, 0};
    quad_.br.vertices = {x0 + w, y0, 0};
    quad_.tl.vertices = {x0, y0 + h, 0};
    quad_.tr.vertices = {x0 + w, y0 + h, 0};
    if (!texture_) {
        quad_.bl.texCoords = quad_.br.texCoords = quad_.tl.texCoords = quad_.tr.texCoords = Tex2F{};
        return;
    }
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    if (rectRotated_) {
        // Stored turned 90 degrees clockwise: the frame's top edge runs down the image's right side.
        float left = rect_.origin.x / tw, right = (rect_.origin.x + h) / tw;
        // Example: a frame at (10, 20) of size 30x50 in a 200x100 texture gives left 0.05, right
        // 0.3, top 0.2 and bottom 0.5. Its lower-left corner reads (0.05, 0.2), its upper-left
        // (0.3, 0.2).
        float top = rect_.origin.y / th, bottom = (rect_.origin.y + w) / th;
        // The frame's horizontal axis lies along v here, so flipX exchanges top and bottom, and
        // flipY left and right.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.texCoords = {left, top};
        quad_.br.texCoords = {left, bottom};
        quad_.tl.texCoords = {right, top};
        quad_.tr.texCoords = {right, bottom};
    } else {
        float left = rect_.origin.x / tw, right = (rect_.origin.x + w) / tw;
        float top = rect_.origin.y / th, bottom = (rect_.origin.y + h) / th;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        quad_.bl.texCoords = {left, bottom};
        quad_.br.texCoords = {right, bottom};
        quad_.tl.texCoords = {left, top};
        quad_.tr.texCoords = {right, top};
    }
}

// Writes all four corners, so colours a subclass has put into quad_ are lost on the next change
// unless it overrides this.
void Sprite::updateColor() {
    Color4B c(color_.r, color_.g, color_.b, opacity_);
    // With premultiplied blending opacity must darken the colour as well: white at opacity 64
    // becomes 64 in each channel.
    if (opacityModifyRGB_) {
        c.r = static_cast<uint8_t>(color_.r * opacity_ / 255);
        c.g = static_cast<uint8_t>(color_.g * opacity_ / 255);
        c.b = static_cast<uint8_t>(color_.b * opacity_ / 255);
    }
    quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = c;
}

void Sprite::setColor(const Color3B& color) {
    color_ = color;
    updateColor();
}

void Sprite::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateColor();
}

void Sprite::setOpacityModifyRGB(bool modify) {
    opacityModifyRGB_ = modify;
    updateColor();
}

void Sprite::drawQuad(const V3F_C4B_T2F_Quad& local) {
    unsigned name = 0;
    GLProgram* program = nullptr;
    if (texture_) {
        name = texture_->getName();
        if (name == 0) return;  // no pixels in this context (lost and not reloaded)
        // Looking the standard program up also rebuilds it for a new context.
        GLProgram* standard = ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor);
        program = getShaderProgram() ? getShaderProgram() : standard;
    } else {
        // Without a texture the node's own shader program is not used, and the batcher gets
        // texture name 0.
        program = ShaderCache::getInstance().programForKey(ShaderCache::kPositionColor);
    }
    // Works on a copy: quad_ is passed in by draw() and must stay in local space, or each draw
    // would apply the matrix once more.
    V3F_C4B_T2F_Quad q = local;
    const Mat4& mv = MatrixStack::modelView().top();
    for (V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
        mv.transformPoint(v->vertices.x, v->vertices.y, v->vertices.x, v->vertices.y);
    QuadBatcher::getInstance().addQuad(q, name, program, blendFunc_);
}

void Sprite::draw() {
    // This is also how a null display frame hides the sprite: it leaves an empty rectangle.
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    drawQuad(quad_);
}

}  // namespace engine
