/*
 * Owns the engine's central services and drives them through one frame in a fixed order, from
 * scene change to clearing the auto-release pool. Scene requests are only queued and take effect
 * at the start of the next frame, so a running scene is never torn down by its own callback.
 * Resetting tears down scene, input, actions and timers but keeps the service objects for further
 * use.
 */
#include "engine/base/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Renderer.h"
#include "engine/base/Scheduler.h"
#include "engine/base/UserDefault.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::destroyInstance() {
    if (!g_director) return;
    // Runs while the global pointer is still set, so callbacks asking for the instance get this
    // one instead of creating another.
    g_director->reset();
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()),
      keypadDispatcher_(new KeypadDispatcher()),
      inputQueue_(new InputQueue()) {}

Director::~Director() {
    delete inputQueue_;
    delete keypadDispatcher_;
    delete touchDispatcher_;
    delete actionManager_;
    delete scheduler_;
}

void Director::setOpenGLView(GLView* view) {
    // Remembered so that a null view clears the renderer only if it was that view; one installed
    // separately stays.
    Renderer* oldView = openGLView_;
    openGLView_ = view;
    if (view)
        renderer_ = view;
    else if (renderer_ == oldView)
        renderer_ = nullptr;
}

void Director::setGLDefaultValues() {
    if (renderer_ && renderer_->hasGLContext()) renderer_->setGLDefaultValues();
}

void Director::setNextScene(Scene* scene) {
    if (!scene) {
        log("Director: null scene ignored");
        return;
    }
    // Retained before the earlier request is released, so queuing the same scene twice keeps it
    // alive.
    scene->retain();
    if (nextScene_) nextScene_->release();  // the last request wins; the earlier one never enters
    nextScene_ = scene;
}

void Director::runWithScene(Scene* scene) {
    setNextScene(scene);
}
void Director::replaceScene(Scene* scene) {
    setNextScene(scene);
}

void Director::applyPendingScene() {
    if (!nextScene_) return;
    Scene* next = nextScene_;
    // Cleared before the callbacks below, so a scene they request is queued for the next frame and
    // not lost.
    nextScene_ = nullptr;
    if (Scene* old = runningScene_) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
        runningScene_ = nullptr;
        old->release();
    }
    // Takes over the reference held by the queue, so no further retain is needed.
    runningScene_ = next;
    next->onEnter();
}

void Director::startAnimation() {
    // Only a real restart asks for a zero delta; a repeated call must not swallow a frame's time.
    if (!animating_) zeroDelta_ = true;
    animating_ = true;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    if (paused_) zeroDelta_ = true;
    paused_ = false;
}

bool Director::takeZeroDeltaRequest() {
    // Reading also clears the request, so it is reported once.
    bool z = zeroDelta_;
    zeroDelta_ = false;
    return z;
}

void Director::end() {
    if (endHandler_)
        endHandler_();
    else
        endRequested_ = true;
}

void Director::stepFrame(float dt) {
    if (inFrame_) {
        log("Director::stepFrame: called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    ++totalFrames_;
    // Both services get the number before the scene changes, so actions started in onEnter belong
    // to this frame and first step with dt 0.
    scheduler_->setCurrentFrame(totalFrames_);
    actionManager_->setCurrentFrame(totalFrames_);
    // 1. Scene replacement.
    applyPendingScene();
    // 2. Input.
    inputQueue_->deliver();
    // 3. Timers and updates; 4. actions.
    if (!paused_) {
        // Timers run before actions, so an action started by a timer is stepped in the same frame.
        // Pausing skips both, while input, tasks and drawing continue.
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    // 5. Main-thread tasks.
    scheduler_->runMainThreadTasks();
    // 6. Draw, only with a GL context.
    if (renderer_ && renderer_->hasGLContext()) {
        drawCalls_ = 0;
        renderer_->beginFrame();
        if (runningScene_) runningScene_->visit();
        renderer_->endFrame();
    }
    // 7. Auto-release pool.
    AutoreleasePool::getInstance()->clear();
    inFrame_ = false;
}

void Director::reset() {
    if (nextScene_) {
        // The member is emptied before the release, so code run by the scene's destruction finds
        // no pending scene.
        Scene* pending = nextScene_;
        nextScene_ = nullptr;
        pending->release();
    }
    if (Scene* old = runningScene_) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
        runningScene_ = nullptr;
        old->release();
    }
    inputQueue_->clear();
    touchDispatcher_->removeAllDelegates();
    keypadDispatcher_->removeAllDelegates();
    IMEDispatcher::getInstance()->forgetDelegate(IMEDispatcher::getInstance()->getAttachedDelegate());
    // Hooks run after the scene has gone but before the remaining actions and timers are removed.
    for (auto& hook : resetHooks_) hook();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->clearMainThreadTasks();
    AutoreleasePool::getInstance()->clear();
    // Write-through keeps every value on disk; the next use reads the file again.
    UserDefault::purge();
    // totalFrames_ is left alone, so frame numbers keep rising after a reset.
    paused_ = false;
    animating_ = true;
    zeroDelta_ = false;
    endRequested_ = false;
    drawCalls_ = 0;
}

}  // namespace engine
