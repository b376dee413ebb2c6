/*
 * Holds an image as a GL texture, uploading its pixels at once when a context exists and otherwise
 * at the first getName call. Both init methods end in setPixels, which either calls upload or
 * copies the pixels to pending_. A GL name counts as valid only together with the context
 * generation it was made in, so after a context loss getName gives 0 until the texture is
 * initialised again.
 */
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"

namespace engine {

Texture2D::~Texture2D() {
    deleteName();
}

bool Texture2D::isLoaded() const {
    GLView* view = GLView::sharedOpenGLView();
    return name_ != 0 && view->hasGLContext() && generation_ == view->contextGeneration();
}

void Texture2D::deleteName() {
    // A name from a lost context is only forgotten: in the current context the same number may
    // belong to another texture.
    if (isLoaded()) GLStateCache::deleteTexture(name_);
    name_ = 0;
    generation_ = 0;
}

bool Texture2D::initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    return setPixels(static_cast<const uint8_t*>(data), format, pixelsWide, pixelsHigh, contentSize, false);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData()) return false;
    return setPixels(image->getData(), PixelFormat::RGBA8888, image->getWidth(), image->getHeight(),
                     Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())),
                     image->isPremultipliedAlpha());
}

bool Texture2D::setPixels(const uint8_t* data, PixelFormat format, int w, int h, const Size& contentSize,
                          bool premultiplied) {
    // Checked before any member changes, so a refused call leaves the previous texture intact.
    if (!data || w <= 0 || h <= 0 || w > maxImageSize() || h > maxImageSize()) {
        log("texture of %dx%d refused", w, h);
        return false;
    }
    deleteName();
    width_ = w;
    height_ = h;
    contentSize_ = contentSize;
    format_ = format;
    premultiplied_ = premultiplied;
    pending_.clear();
    if (GLView::sharedOpenGLView()->hasGLContext()) {
        upload(data);
    } else {
        // Copied because the caller may free its buffer before a context appears. A 3x2 image
        // takes 24 bytes as RGBA8888 and 6 as A8.
        const size_t bytes = static_cast<size_t>(w) * h * (format == PixelFormat::A8 ? 1 : 4);
        pending_.assign(data, data + bytes);
    }
    return true;
}

void Texture2D::upload(const uint8_t* data) {
    GLView* view = GLView::sharedOpenGLView();
    glGenTextures(1, &name_);
    generation_ = view->contextGeneration();
    GLStateCache::bindTexture2D(name_);
    // Rows are tightly packed. With GL's default alignment of 4, an A8 row 5 pixels wide would be
    // read as 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLenum fmt = format_ == PixelFormat::A8 ? GL_ALPHA : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt), width_, height_, 0, fmt, GL_UNSIGNED_BYTE, data);
}

unsigned Texture2D::getName() {
    if (isLoaded()) return name_;
    if (!pending_.empty() && GLView::sharedOpenGLView()->hasGLContext()) {
        upload(pending_.data());
        pending_.clear();
        pending_.shrink_to_fit();
        return name_;
    }
    return 0;
}

}  // namespace engine
