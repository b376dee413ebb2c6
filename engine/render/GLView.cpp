/*
 * Holds the shared view, which fits a design-sized area into the frame, owns the GL context and
 * runs the steps of a frame. Size changes recompute the viewport and, with a context attached,
 * pass it to GL. A context enters through setGLContext, which gives it a new generation and resets
 * cached and default state. A frame then runs beginFrame, drawing, endFrame and swapBuffers.
 * Queued quads are flushed before state they depend on changes or pixels are read, and discarded
 * when the context goes or the frame size changes.
 */
#include "engine/render/GLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/ShaderCache.h"

namespace engine {
namespace {

GLView* g_view = nullptr;
// Contexts attached in this process, over every view: a GL name made under one view never
// looks valid under a later view's context.
unsigned long g_contextsAttached = 0;

// Colour layers draw one untextured quad in their colour and opacity.
void drawLayerColor(LayerColor* layer) {
    Point corners[4];
    Color4B color;
    layer->getSquare(corners, color);
    if (layer->getContentSize().width <= 0 || layer->getContentSize().height <= 0) return;
    V3F_C4B_T2F_Quad q;
    // This order must match the corners from getSquare: bottom left, bottom right, top left, top
    // right.
    V3F_C4B_T2F* v[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    const Mat4& mv = MatrixStack::modelView().top();
    for (int i = 0; i < 4; ++i) {
        // Corners are transformed before queuing, so later changes to the model-view stack do not
        // move the quad.
        mv.transformPoint(corners[i].x, corners[i].y, v[i]->vertices.x, v[i]->vertices.y);
        v[i]->colors = color;
    }
    QuadBatcher::getInstance().addQuad(
        q, 0, ShaderCache::getInstance().programForKey(ShaderCache::kPositionColor), layer->getBlendFunc());
}

}  // namespace

GLView* GLView::sharedOpenGLView() {
    if (!g_view) g_view = new GLView();
    return g_view;
}

void GLView::destroyInstance() {
    delete g_view;
    g_view = nullptr;
}

GLView::GLView() {
    updateViewPort();
    LayerColor::setDrawFunction(&drawLayerColor);
}

GLView::~GLView() {
    destroyGLContext();
}

void GLView::setFrameSize(float width, float height) {
    // Written as !(width > 0) so that NaN is rejected too; width <= 0 would let it through.
    if (!(width > 0) || !(height > 0)) {
        log("frame size %gx%g ignored", width, height);
        return;
    }
    frameSize_ = Size(width, height);
    updateViewPort();
    if (context_) {
        // An offscreen framebuffer follows the frame size; a window has resized already.
        if (!context_->resize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))) &&
            context_->framebuffer() != 0) {
            log("offscreen frame not resized");
        }
        QuadBatcher::getInstance().discard();
        // Resizing an offscreen context sets the viewport to the whole frame, so the letterboxed
        // one is put back afterwards.
        applyViewPort();
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (!(width > 0) || !(height > 0)) return;
    designSize_ = Size(width, height);
    updateViewPort();
    if (context_) {
        applyViewPort();
        // The projection is built from the design size, so it has to be rebuilt here.
        setGLDefaultValues();
    }
}

// Takes the smaller scale so that the whole design area fits, and centres it. A 960x640 design in
// a 1920x1080 frame has ratios 2 and 1.6875; 1.6875 gives 1620x1080 with bars of 150 pixels left
// and right.
void GLView::updateViewPort() {
    scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    const float w = designSize_.width * scale_;
    const float h = designSize_.height * scale_;
    viewPort_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

void GLView::applyViewPort() {
    glViewport(static_cast<GLint>(std::lround(viewPort_.origin.x)),
               static_cast<GLint>(std::lround(viewPort_.origin.y)),
               static_cast<GLsizei>(std::lround(viewPort_.size.width)),
               static_cast<GLsizei>(std::lround(viewPort_.size.height)));
}

// Turns frame pixels with y down into design points with y up. With a 960x640 design in a
// 1920x1080 frame, pixel (960, 540) becomes (810 / 1.6875, 540 / 1.6875) = (480, 320). Pixels in
// the bars give points outside the design area.
Point GLView::convertToDesign(float px, float py) const {
    return Point((px - viewPort_.origin.x) / scale_, (frameSize_.height - py - viewPort_.origin.y) / scale_);
}

// Takes design points and sets only the rectangle, not the scissor test itself. Queued quads are
// drawn under the old rectangle first. Negative sizes become 0, because glScissor rejects them.
void GLView::setScissorInPoints(float x, float y, float w, float h) {
    if (!context_) return;
    QuadBatcher::getInstance().flush();
    glScissor(static_cast<GLint>(std::lround(x * scale_ + viewPort_.origin.x)),
              static_cast<GLint>(std::lround(y * scale_ + viewPort_.origin.y)),
              static_cast<GLsizei>(std::lround(std::max(0.0f, w) * scale_)),
              static_cast<GLsizei>(std::lround(std::max(0.0f, h) * scale_)));
}

bool GLView::isScissorEnabled() const {
    return context_ && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// The old context goes first, so a null context or one that cannot be made current leaves the view
// with none.
void GLView::setGLContext(std::unique_ptr<GLContext> context) {
    destroyGLContext();
    if (!context || !context->makeCurrent()) return;
    context_ = std::move(context);
    // The new number makes programs built under an earlier context count as dead.
    generation_ = ++g_contextsAttached;
    GLStateCache::invalidateStateCache();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize;
    if (maxSize > 0) setMaxImageSize(maxSize);
    // Rows are tightly packed. With GL's default alignment of 4, a row of 3 bytes would be read as
    // 4 and later rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    applyViewPort();
    setGLDefaultValues();
}

bool GLView::createHeadlessContext() {
    auto c = EglContext::create(static_cast<int>(std::lround(frameSize_.width)),
                                static_cast<int>(std::lround(frameSize_.height)));
    if (!c) return false;
    setGLContext(std::move(c));
    // Asked again because setGLContext has no result and may have refused the context.
    return hasGLContext();
}

bool GLView::createWindowContext(const std::string& title) {
    auto c = SdlWindowContext::create(title, static_cast<int>(std::lround(frameSize_.width)),
                                      static_cast<int>(std::lround(frameSize_.height)));
    if (!c) return false;
    setGLContext(std::move(c));
    return hasGLContext();
}

// Queued quads are dropped, not drawn, and must go while no new context can receive them.
void GLView::destroyGLContext() {
    QuadBatcher::getInstance().discard();
    GLStateCache::invalidateStateCache();
    context_.reset();
}

void GLView::swapBuffers() {
    if (!context_) return;
    QuadBatcher::getInstance().flush();
    context_->swapBuffers();
}

bool GLView::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    rgba.clear();
    if (!context_ || width <= 0 || height <= 0) return false;
    QuadBatcher::getInstance().flush();
    // The cast comes first so that the product is computed in size_t; 30000 x 30000 x 4 would
    // overflow an int.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

// Reads the whole frame, bars included, and turns it top row first, as GL delivers the bottom row
// first. With a height of 3, raw row 0 lands in output row 2. On failure rgba is left as it was,
// though width and height are set.
bool GLView::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = static_cast<int>(std::lround(frameSize_.width));
    height = static_cast<int>(std::lround(frameSize_.height));
    std::vector<uint8_t> raw;
    if (!readPixels(0, 0, width, height, raw)) return false;
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        std::copy_n(raw.begin() + static_cast<long>(r * row), row,
                    rgba.begin() + static_cast<long>((height - 1 - r) * row));
    }
    return true;
}

bool GLView::saveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readFrame(rgba, w, h)) return false;
    std::string err;
    if (!writePngFile(path, rgba.data(), w, h, err)) {
        log("screenshot: %s", err.c_str());
        return false;
    }
    return true;
}

void GLView::setGLDefaultValues() {
    if (!context_) return;
    QuadBatcher::getInstance().flush();
    glEnable(GL_BLEND);
    // These factors expect colours already multiplied by their alpha.
    GLStateCache::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    MatrixStack::projection().reset();
    // One unit is one design point, with the origin at the bottom left: for a width of 960, x =
    // 480 maps to the centre.
    MatrixStack::projection().load(
        Mat4::orthographic(0, designSize_.width, 0, designSize_.height, -1024, 1024));
    MatrixStack::modelView().reset();
}

void GLView::beginFrame() {
    if (!context_) return;
    context_->makeCurrent();
    MatrixStack::modelView().reset();
    // glClear obeys the scissor rectangle, so a test left on would keep old pixels outside it.
    glDisable(GL_SCISSOR_TEST);
    // Letterbox bars and the design area both start black.
    glViewport(0, 0, static_cast<GLsizei>(std::lround(frameSize_.width)),
               static_cast<GLsizei>(std::lround(frameSize_.height)));
    glClear(GL_COLOR_BUFFER_BIT);
    applyViewPort();
}

void GLView::endFrame() {
    if (!context_) return;
    // Flushed while the scissor test is still as the last quads expect it.
    QuadBatcher::getInstance().flush();
    glDisable(GL_SCISSOR_TEST);
}

// Multiplies the local transform onto the parent's matrix, so children inherit it. Each call needs
// a matching popTransform.
void GLView::pushTransform(const AffineTransform& t) {
    MatrixStack& mv = MatrixStack::modelView();
    mv.push();
    mv.multiply(Mat4::affine(t.a, t.b, t.c, t.d, t.tx, t.ty));
}

void GLView::popTransform() {
    MatrixStack::modelView().pop();
}

}  // namespace engine
