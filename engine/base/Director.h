#pragma once
// The director owns the running scene and the frame: stepFrame(dt) runs scene replacement,
// input, timers, actions, main-thread tasks, drawing and the auto-release pool, in that order.

#include <functional>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class GLView;
class Renderer;
class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;
class InputQueue;

class Director {
public:
    static Director* getInstance();
    // Whether a director exists; never makes one.
    static bool hasInstance();
    // Shutdown: resets and deletes the director; a later getInstance makes a fresh one.
    static void destroyInstance();

    // Attaching the view also installs it as the renderer the frame draws through (detaching,
    // with null, removes it again); setRenderer can install another back end afterwards.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return openGLView_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setGLDefaultValues();

    // Both make the scene pending (retained); it replaces the running one at the start of the
    // next frame. A later request in the same frame replaces the pending scene.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getPendingScene() const { return nextScene_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Start and stop only the host loop; its first dt after a start or resume is 0.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    // Skips timers and actions until resume.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Host loop: true once after startAnimation or resume, telling it to pass dt 0.
    bool takeZeroDeltaRequest();

    // Asks the host loop to stop after the current frame and shut down. A handler installed with
    // setEndHandler replaces that (tests record it).
    void end();
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }
    bool isEndRequested() const { return endRequested_; }

    Size getWinSize() const { return Size(640, 960); }
    Size getVisibleSize() const { return getWinSize(); }
    Point getVisibleOrigin() const { return Point(0, 0); }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_; }
    InputQueue* getInputQueue() const { return inputQueue_; }

    unsigned long getTotalFrames() const { return totalFrames_; }
    unsigned getDrawCalls() const { return drawCalls_; }
    void addDrawCalls(unsigned n) { drawCalls_ += n; }
    bool isInFrame() const { return inFrame_; }

    // One frame with the given dt in seconds.
    void stepFrame(float dt);

    // Teardown for tests and shutdown: exits and cleans up the scenes, clears timers, actions,
    // dispatchers, input, tasks, the registered caches and the auto-release pool.
    void reset();
    // Services register how to clear themselves at reset (caches, audio, HTTP).
    void addResetHook(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }

private:
    Director();
    ~Director();
    void setNextScene(Scene* scene);
    void applyPendingScene();

    GLView* openGLView_ = nullptr;
    Renderer* renderer_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    TouchDispatcher* touchDispatcher_ = nullptr;
    KeypadDispatcher* keypadDispatcher_ = nullptr;
    InputQueue* inputQueue_ = nullptr;
    std::function<void()> endHandler_;
    std::vector<std::function<void()>> resetHooks_;
    double animationInterval_ = 1.0 / 60;
    unsigned long totalFrames_ = 0;
    unsigned drawCalls_ = 0;
    bool animating_ = true;
    bool paused_ = false;
    bool zeroDelta_ = false;
    bool endRequested_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
