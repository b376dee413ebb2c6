#pragma once
// OpenGL ES 2.0 contexts: a headless one on EGL (surfaceless, pbuffer fallback) rendering into a
// framebuffer object of the frame size, and a desktop window one on SDL2.
#include <memory>
#include <string>

namespace engine {

class GLContext {
public:
    virtual ~GLContext() = default;
    // Makes the context current on this thread and binds its default framebuffer.
    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // The framebuffer drawing goes to (an FBO for headless contexts, 0 for a window).
    virtual unsigned framebuffer() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Follows a new frame size; false when the context cannot (a window resizes itself).
    virtual bool resize(int width, int height) { return width == this->width() && height == this->height(); }
};

class EglContext : public GLContext {
public:
    // Null with a log line when no ES 2.0 context can be made. Surfaceless where the driver
    // allows it, else (or when asked) on a 1x1 pbuffer; drawing goes to a framebuffer object.
    static std::unique_ptr<EglContext> create(int width, int height, bool forcePbuffer = false);
    ~EglContext() override;

    bool makeCurrent() override;
    void swapBuffers() override;
    unsigned framebuffer() const override { return fbo_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool isSurfaceless() const { return surface_ == nullptr; }
    // Replaces the offscreen framebuffer; textures and programs stay.
    bool resize(int width, int height) override;

private:
    EglContext() = default;
    bool init(int width, int height, bool forcePbuffer);
    bool createFramebuffer();
    void deleteFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    unsigned fbo_ = 0;
    unsigned colorTexture_ = 0;
    int width_ = 0;
    int height_ = 0;
};

class SdlWindowContext : public GLContext {
public:
    // Opens a window of the given size with an ES 2.0 context; null with a log line on failure.
    static std::unique_ptr<SdlWindowContext> create(const std::string& title, int width, int height);
    ~SdlWindowContext() override;

    bool makeCurrent() override;
    void swapBuffers() override;
    unsigned framebuffer() const override { return 0; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool resize(int width, int height) override {
        width_ = width;
        height_ = height;
        return true;
    }
    void* window() const { return window_; }

private:
    SdlWindowContext() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
