/*
 * Sets up and tears down OpenGL ES 2.0 contexts. The EGL path goes from display to config,
 * context, optional pbuffer, current context and finally a framebuffer object backed by a texture.
 * Each handle goes into a member once it is usable, so when init fails part way the destructor
 * releases just what exists. The SDL path opens a window, attaches a context and draws to
 * framebuffer 0. Both factories return null on failure; a context they hand out is already current
 * on the calling thread.
 */
#include "engine/render/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

void glLog(const char* what) {
    log("GL: %s", what);
}

// Matches whole names in a space-separated list, since strstr alone would accept a prefix:
// "EGL_KHR_surface" is found in "EGL_KHR_surfaceless_context", but p[15] is 'l', so the search
// goes on. A null list, which eglQueryString returns on failure, counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

}  // namespace

// Bad sizes are refused before EGL is touched. When init fails, c goes out of scope and its
// destructor cleans up.
std::unique_ptr<EglContext> EglContext::create(int width, int height, bool forcePbuffer) {
    std::unique_ptr<EglContext> c(new EglContext());
    if (width <= 0 || height <= 0 || !c->init(width, height, forcePbuffer)) return nullptr;
    return c;
}

bool EglContext::init(int width, int height, bool forcePbuffer) {
    width_ = width;
    height_ = height;
    EGLDisplay dpy = EGL_NO_DISPLAY;
    // Client extensions are queried without a display, which older EGL versions answer with null;
    // hasExtension copes with that.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs no window system, so it is tried first; the default display
    // is the fallback.
    if (getPlatformDisplay && hasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
        dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (dpy == EGL_NO_DISPLAY) dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        glLog("no EGL display");
        return false;
    }
    // Stored only after eglInitialize has succeeded, because the destructor takes a non-null
    // display_ as one it may use.
    display_ = dpy;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        glLog("EGL cannot bind OpenGL ES");
        return false;
    }
    const bool surfaceless =
        !forcePbuffer && hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, so the count has to be checked as well.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        glLog("no EGL config for OpenGL ES 2.0");
        return false;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        glLog("cannot create an OpenGL ES 2.0 context");
        return false;
    }
    context_ = ctx;
    if (!surfaceless) {
        // One pixel is enough: the surface exists only so that the context can be made current.
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface s = eglCreatePbufferSurface(dpy, config, pbufferAttribs);
        if (s == EGL_NO_SURFACE) {
            glLog("cannot create a pbuffer surface");
            return false;
        }
        surface_ = s;
    }
    EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(dpy, s, s, ctx)) {
        glLog("cannot make the EGL context current");
        return false;
    }
    // Needs the context current, so it comes last.
    return createFramebuffer();
}

// The context that owns the names must be current. Zeroing them makes a second call harmless, and
// createFramebuffer overwrites both members, so old names have to be deleted here first.
void EglContext::deleteFramebuffer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    fbo_ = colorTexture_ = 0;
}

// makeCurrent runs before the size comparison, so even an unchanged size leaves the context
// current and its framebuffer bound. The new size is stored before createFramebuffer, which reads
// it from the members.
bool EglContext::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !makeCurrent()) return false;
    if (width == width_ && height == height_) return true;
    deleteFramebuffer();
    width_ = width;
    height_ = height;
    return createFramebuffer();
}

bool EglContext::createFramebuffer() {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level and the default minifying filter expects mipmaps, so a filter
    // without them is set. ES 2.0 also requires clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glLog("framebuffer incomplete");
        return false;
    }
    // The initial viewport comes from the surface, which is 1x1 or absent here, so it is set to
    // the full frame.
    glViewport(0, 0, width_, height_);
    return true;
}

// Deleting GL objects needs the context current, so it is made current once more and then
// released. EGL would put off destroying a context or surface that is still current.
EglContext::~EglContext() {
    EGLDisplay dpy = static_cast<EGLDisplay>(display_);
    if (!dpy) return;
    if (context_) {
        EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
        if (eglMakeCurrent(dpy, s, s, static_cast<EGLContext>(context_))) deleteFramebuffer();
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    }
    if (surface_) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
    // The display stays initialised for the life of the process: terminating it would unload the
    // driver, which the next context (a reload after losing this one) loads again.
    eglReleaseThread();
}

bool EglContext::makeCurrent() {
    EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s, static_cast<EGLContext>(context_)))
        return false;
    // Binds again on each call, since other code may have left a different framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void EglContext::swapBuffers() {
    // Offscreen: the frame stays in the framebuffer object for reading back.
    glFlush();
}

std::unique_ptr<SdlWindowContext> SdlWindowContext::create(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GL: SDL video: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindowContext> c(new SdlWindowContext());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w) {
        log("GL: SDL window: %s", SDL_GetError());
        // window_ is not set yet and the destructor shuts down video only when it has a window, so
        // this path does it by hand. The later context failure leaves both to the destructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    c->window_ = w;
    c->context_ = SDL_GL_CreateContext(w);
    if (!c->context_) {
        log("GL: SDL context: %s", SDL_GetError());
        return nullptr;
    }
    c->width_ = width;
    c->height_ = height;
    return c;
}

// The context goes before its window. SDL counts subsystem starts, so the one quit here balances
// the one start in create.
SdlWindowContext::~SdlWindowContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindowContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) != 0)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SdlWindowContext::swapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine
