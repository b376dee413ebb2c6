/*
 * Exposes the engine to an outside host as a table of C functions. The table entries are thin
 * adapters that turn results into 0 or 1 and pass the work on to the hostbridge functions, the GL
 * view, the director or the driver. Input ends up in the director's InputQueue; frames advance
 * either by the host's own dt or by the engine clock. Creating a context also gives the director
 * its renderer, so it belongs before the first frame. Once the director has been asked to end, the
 * next frame call tears the engine down, and later input and frame calls do nothing.
 */
#include "engine/host/HostBridge.h"

#include <SDL.h>

#include <string>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"
#include "engine/host/HostDriver.h"
#include "engine/host/HostInterface.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLView.h"

namespace engine {
namespace hostbridge {
namespace {

// Goes from false to true once and is never reset, so the engine is torn down at most once per
// process.
bool g_shutDown = false;
FrameLoop g_loop;

void shutdown() {
    // Set before the teardown starts, so a bridge call made from a destructor or exit callback
    // cannot start a second one.
    g_shutDown = true;
    hostShutdown([] { delete Application::getInstance(); });
    // The GL view and its context stay until the process ends: unloading the GL driver just
    // before exit gains nothing, and its allocations would show up as leaks.
}

}  // namespace

void link() {}

// Returns true both when this call does the teardown and when it happened earlier, so callers can
// simply stop on true.
bool shutdownIfEnded() {
    if (g_shutDown) return true;
    if (!Director::getInstance()->isEndRequested()) return false;
    shutdown();
    return true;
}

bool stepFrame(float dt) {
    if (shutdownIfEnded()) return false;
    Director* director = Director::getInstance();
    // The negated test also catches NaN, which dt < 0 would let through. The request is queried
    // first, so it is taken whatever dt the host passes.
    if (director->takeZeroDeltaRequest() || !(dt >= 0)) dt = 0;
    if (director->isAnimating()) director->stepFrame(dt);
    // Checked again so that an end requested during the frame is carried out before returning to
    // the host.
    return !shutdownIfEnded();
}

bool renderFrame() {
    if (shutdownIfEnded()) return false;
    // The result can be dropped, because the next line looks at the same end request. Only this
    // path updates g_loop; frames stepped with an explicit dt do not.
    g_loop.tick();
    return !shutdownIfEnded();
}

void enterBackground() {
    if (!g_shutDown) hostEnterBackground(Application::getInstance());
}

void enterForeground() {
    if (!g_shutDown) hostEnterForeground(Application::getInstance());
}

void touch(int phase, int id, float x, float y) {
    if (g_shutDown) return;
    InputQueue::TouchPoint p;
    p.id = id;
    // The point carries both the converted design position and the raw view position, so the host
    // passes view coordinates.
    p.location = GLView::sharedOpenGLView()->convertToDesign(x, y);
    p.view = Point(x, y);
    p.hasView = true;
    InputQueue* queue = Director::getInstance()->getInputQueue();
    switch (phase) {
        case ZOLT_TOUCH_BEGAN:
            queue->touchesBegan({p});
            break;
        case ZOLT_TOUCH_MOVED:
            queue->touchesMoved({p});
            break;
        case ZOLT_TOUCH_ENDED:
            queue->touchesEnded({p});
            break;
        case ZOLT_TOUCH_CANCELLED:
            queue->touchesCancelled({p});
            break;
        default:
            log("host: unknown touch phase %d", phase);
    }
}

void key(int key) {
    if (g_shutDown) return;
    // Codes other than back and menu are ignored without a log entry.
    if (key == ZOLT_KEY_BACK) {
        Director::getInstance()->getInputQueue()->keyBack();
    } else if (key == ZOLT_KEY_MENU) {
        Director::getInstance()->getInputQueue()->keyMenu();
    }
}

void insertText(const char* utf8) {
    if (g_shutDown || utf8 == nullptr || *utf8 == '\0') return;
    Director::getInstance()->getInputQueue()->insertText(utf8);
}

void deleteBackward() {
    if (!g_shutDown) Director::getInstance()->getInputQueue()->deleteBackward();
}

bool isKeyboardShown() {
    return !g_shutDown && IMEDispatcher::getInstance()->isKeyboardShown();
}

void useSdlTextInput() {
    IMEDispatcher* ime = IMEDispatcher::getInstance();
    ime->setKeyboardHandler([](bool shown) {
        if (shown)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
    // SDL starts with text input on; match the current state.
    if (ime->isKeyboardShown())
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace hostbridge
}  // namespace engine

namespace {

using namespace engine;

int createHeadlessContext(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    GLView* view = GLView::sharedOpenGLView();
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // The director gets its renderer only after the context exists, so a failure here leaves its
    // renderer as it was, though the new frame size stays set.
    if (!view->createHeadlessContext()) return 0;
    // The director draws through the view; the game only attaches the view.
    Director::getInstance()->setRenderer(view);
    return 1;
}

int createWindow(const char* title, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    auto context = SdlWindowContext::create(title != nullptr ? title : "", width, height);
    if (!context) return 0;
    GLView* view = GLView::sharedOpenGLView();
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->setGLContext(std::move(context));
    // Ownership of the context has moved to the view, so the view is asked whether it really has
    // one.
    if (!view->hasGLContext()) return 0;
    Director::getInstance()->setRenderer(view);
    hostbridge::useSdlTextInput();
    return 1;
}

void destroyContext() {
    GLView::sharedOpenGLView()->destroyGLContext();
}
int stepFrame(float dt) {
    return hostbridge::stepFrame(dt) ? 1 : 0;
}
int renderFrame() {
    return hostbridge::renderFrame() ? 1 : 0;
}
void swapBuffers() {
    if (!hostbridge::shutdownIfEnded()) GLView::sharedOpenGLView()->swapBuffers();
}
int saveScreenshot(const char* path) {
    if (path == nullptr || hostbridge::shutdownIfEnded()) return 0;
    return GLView::sharedOpenGLView()->saveScreenshot(path) ? 1 : 0;
}
void touch(int phase, int id, float x, float y) {
    hostbridge::touch(phase, id, x, y);
}
void key(int k) {
    hostbridge::key(k);
}
void insertText(const char* utf8) {
    hostbridge::insertText(utf8);
}
void deleteBackward() {
    hostbridge::deleteBackward();
}
void enterBackground() {
    hostbridge::enterBackground();
}
void enterForeground() {
    hostbridge::enterForeground();
}
double animationInterval() {
    return Director::getInstance()->getAnimationInterval();
}
void end() {
    // Only requests the end; the teardown happens in the next call that goes through
    // shutdownIfEnded, such as a frame or a buffer swap.
    if (!hostbridge::shutdownIfEnded()) Director::getInstance()->end();
}
int isKeyboardShown() {
    return hostbridge::isKeyboardShown() ? 1 : 0;
}
// Owns the text handed out by startDriver and driveFrame. The host must not free the pointer, and
// must copy the text if it needs it beyond the next call to either function.
std::string g_driverText;
int startDriver(const char* argument, const char* output, const char** error) {
    g_driverText.clear();
    const bool started =
        hostdriver::start(argument != nullptr ? argument : "", output != nullptr ? output : "", g_driverText);
    if (error != nullptr) *error = g_driverText.c_str();
    return started ? 1 : 0;
}
int driveFrame(const char** message) {
    g_driverText.clear();
    const hostdriver::Status status = hostdriver::frame(g_driverText);
    if (message != nullptr) *message = g_driverText.c_str();
    switch (status) {
        case hostdriver::Status::Running:
            return ZOLT_DRIVER_RUNNING;
        case hostdriver::Status::Passed:
            return ZOLT_DRIVER_PASSED;
        case hostdriver::Status::Failed:
            // Leaves the switch, so a failure and any unexpected status both report
            // ZOLT_DRIVER_FAILED.
            break;
    }
    return ZOLT_DRIVER_FAILED;
}

// The entries are matched by position, so their order must follow the struct's declaration.
// Several share a signature, such as destroyContext and swapBuffers, and exchanging those would
// still compile.
const ZoltHostInterface kInterface = {
    ZOLT_HOST_INTERFACE_VERSION,
    createHeadlessContext,
    createWindow,
    destroyContext,
    stepFrame,
    renderFrame,
    swapBuffers,
    saveScreenshot,
    touch,
    key,
    insertText,
    deleteBackward,
    enterBackground,
    enterForeground,
    animationInterval,
    end,
    isKeyboardShown,
    startDriver,
    driveFrame,
};

}  // namespace

// C linkage keeps the name unmangled and default visibility exports it, so a host can look it up
// by name in a shared library. The table is static and must not be freed.
extern "C" __attribute__((visibility("default"))) const ZoltHostInterface* zoltHostInterface(void) {
    return &kInterface;
}
