/*
 * Draws the part of a sprite that a percentage uncovers, as a single quad. The setters clamp their
 * input and store it; visibleRect turns the stored values into a rectangle in node coordinates,
 * one axis at a time. draw cuts the sprite's current quad to that rectangle, moves the corners
 * through the model-view matrix and queues the result on the QuadBatcher. The sprite is retained
 * while it is held and supplies the texture, blending, colour and opacity.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MatrixStack.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// getColor returns a reference, so the colour given without a sprite has to outlive the call.
const Color3B kWhite(255, 255, 255);

// The visible interval [lo, hi] of an axis of length 1.
void axis(float midpoint, float rate, float percentage, float& lo, float& hi) {
    const float f = std::clamp((1 - rate) + rate * percentage / 100, 0.0f, 1.0f);
    const float m = std::clamp(midpoint, 0.0f, 1.0f);
    lo = m - f / 2;
    hi = m + f / 2;
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
    if (hi > 1) {
        lo -= hi - 1;
        hi = 1;
    }
    lo = std::max(lo, 0.0f);
}

// Only position and texture coordinates are blended; z and colour are taken from a.
V3F_C4B_T2F lerp(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, float t) {
    V3F_C4B_T2F r = a;
    r.vertices.x = a.vertices.x + (b.vertices.x - a.vertices.x) * t;
    r.vertices.y = a.vertices.y + (b.vertices.y - a.vertices.y) * t;
    r.texCoords.u = a.texCoords.u + (b.texCoords.u - a.texCoords.u) * t;
    r.texCoords.v = a.texCoords.v + (b.texCoords.v - a.texCoords.v) * t;
    return r;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (!p->initWithSprite(sprite)) {
        delete p;
        return nullptr;
    }
    // The caller gets an autoreleased timer and must retain it, directly or through a parent, to
    // keep it.
    p->autorelease();
    return p;
}

ProgressTimer::ProgressTimer() {
    anchorPoint_ = Point(0.5f, 0.5f);
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    percentage_ = 0;
    midpoint_ = Point(0.5f, 0.5f);
    barChangeRate_ = Point(1, 1);
    type_ = Type::Bar;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    midpoint_ = Point(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    barChangeRate_ = Point(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percentage) {
    // std::clamp would let NaN through, and it would then spread into the visible rectangle.
    if (std::isnan(percentage)) return;
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::visibleRect() const {
    float x0, x1, y0, y1;
    axis(midpoint_.x, barChangeRate_.x, percentage_, x0, x1);
    axis(midpoint_.y, barChangeRate_.y, percentage_, y0, y1);
    const Size& s = contentSize_;
    return Rect(x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height);
}

void ProgressTimer::setColor(const Color3B& color) {
    if (sprite_) sprite_->setColor(color);
}
const Color3B& ProgressTimer::getColor() const {
    return sprite_ ? sprite_->getColor() : kWhite;
}
void ProgressTimer::setOpacity(uint8_t opacity) {
    if (sprite_) sprite_->setOpacity(opacity);
}
uint8_t ProgressTimer::getOpacity() const {
    return sprite_ ? sprite_->getOpacity() : 255;
}
void ProgressTimer::setOpacityModifyRGB(bool modify) {
    if (sprite_) sprite_->setOpacityModifyRGB(modify);
}
bool ProgressTimer::isOpacityModifyRGB() const {
    return sprite_ && sprite_->isOpacityModifyRGB();
}

void ProgressTimer::draw() {
    if (!sprite_ || sprite_->getTextureRect().size.width <= 0 || sprite_->getTextureRect().size.height <= 0)
        return;
    const Rect vis = visibleRect();
    const V3F_C4B_T2F_Quad& sq = sprite_->getQuad();
    const float qx0 = sq.bl.vertices.x, qx1 = sq.tr.vertices.x;
    const float qy0 = sq.bl.vertices.y, qy1 = sq.tr.vertices.y;
    // Cut the sprite's quad (which may be trimmed inside its content) to the visible rectangle.
    const float cx0 = std::max(qx0, vis.getMinX()), cx1 = std::min(qx1, vis.getMaxX());
    const float cy0 = std::max(qy0, vis.getMinY()), cy1 = std::min(qy1, vis.getMaxY());
    // Nothing is left to draw when the cut is empty; the checks on the quad itself also keep the
    // divisions below from dividing by zero.
    if (cx1 <= cx0 || cy1 <= cy0 || qx1 <= qx0 || qy1 <= qy0) return;
    // Cut edges as fractions of the quad: for a quad from 10 to 110 cut at 60, tx1 = 50 / 100 =
    // 0.5.
    const float tx0 = (cx0 - qx0) / (qx1 - qx0), tx1 = (cx1 - qx0) / (qx1 - qx0);
    const float ty0 = (cy0 - qy0) / (qy1 - qy0), ty1 = (cy1 - qy0) / (qy1 - qy0);
    // Corners interpolated over the quad, so rotated frames keep their texture mapping.
    auto at = [&](float tx, float ty) { return lerp(lerp(sq.bl, sq.br, tx), lerp(sq.tl, sq.tr, tx), ty); };
    V3F_C4B_T2F_Quad q;
    q.bl = at(tx0, ty0);
    q.br = at(tx1, ty0);
    q.tl = at(tx0, ty1);
    q.tr = at(tx1, ty1);
    // The batcher applies only the projection when it draws, so the model-view transform has to be
    // applied to the corners here.
    const Mat4& mv = MatrixStack::modelView().top();
    for (V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
        mv.transformPoint(v->vertices.x, v->vertices.y, v->vertices.x, v->vertices.y);
    unsigned name = 0;
    GLProgram* program;
    if (sprite_->getTexture()) {
        name = sprite_->getTexture()->getName();
        // The batcher takes name 0 as untextured, which would not fit the textured program, so a
        // texture without a GL name is not drawn.
        if (name == 0) return;
        program = ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor);
    } else {
        program = ShaderCache::getInstance().programForKey(ShaderCache::kPositionColor);
    }
    QuadBatcher::getInstance().addQuad(q, name, program, sprite_->getBlendFunc());
}

}  // namespace engine
