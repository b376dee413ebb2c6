/*
 * Draws the sprite under a GL scissor box whose width follows the percentage, so the picture is
 * cut off at the right, not squeezed. The box is worked out anew at every draw, so a new
 * percentage shows at the next frame.
 */
#include "play/Gauge.h"

#include <GLES2/gl2.h>

#include "engine/render/GLView.h"

Gauge* Gauge::create(const char* file) {
    return engine::createWith<Gauge>(
        static_cast<bool (engine::Sprite::*)(const std::string&)>(&engine::Sprite::initWithFile),
        std::string(file));
}

void Gauge::SetGaugeImage(engine::Sprite* sprite) {
    if (sprite) addChild(sprite);
}

engine::Rect Gauge::ScissorBox() {
    engine::Point origin = getPosition();
    if (engine::Node* parent = getParent()) origin = parent->convertToWorldSpace(origin);
    origin = origin - getAnchorPointInPoints();
    const float s = getScale();
    const engine::Size& size = getContentSize();
    // At scale 1 a bar 200 wide at 25 percent gets a box 50 wide.
    return engine::Rect(origin.x * s, origin.y * s, size.width * s * percentage_ / 100, size.height * s);
}

void Gauge::draw() {
    const engine::Rect box = ScissorBox();
    glEnable(GL_SCISSOR_TEST);
    if (engine::GLView* view = engine::GLView::sharedOpenGLView())
        view->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
    Sprite::draw();
    // The scissor test is GL state shared by all drawing; left on, it would clip whatever is drawn
    // next.
    glDisable(GL_SCISSOR_TEST);
}
