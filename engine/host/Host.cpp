/*
 * Turns clock readings into director steps and forwards lifecycle events to the application.
 * FrameLoop keeps the previous reading between ticks.
 */
#include "engine/host/Host.h"

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/host/Application.h"

namespace engine {

bool FrameLoop::tick() {
    Director* director = Director::getInstance();
    if (director->isEndRequested()) return false;
    double now = Clock::get()->now();
    double dt = started_ ? now - last_ : 0;
    started_ = true;
    // Updated even while the animation is stopped, so the stopped time does not pile up into one
    // large step.
    last_ = now;
    if (dt < 0) dt = 0;
    if (director->takeZeroDeltaRequest()) dt = 0;
    lastDelta_ = dt;
    if (director->isAnimating()) director->stepFrame(static_cast<float>(dt));
    // Asked again because the frame just stepped may have requested the end.
    return !director->isEndRequested();
}

void hostEnterBackground(Application* app) {
    if (app) app->applicationDidEnterBackground();
}

void hostEnterForeground(Application* app) {
    if (app) app->applicationWillEnterForeground();
}

void hostShutdown(const std::function<void()>& destroyApplication) {
    Director::getInstance()->reset();
    if (destroyApplication) destroyApplication();
    Director::destroyInstance();
}

}  // namespace engine
