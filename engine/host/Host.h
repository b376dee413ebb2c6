#pragma once
// A host drives the application: its loop measures dt with the engine clock, passes 0 after a
// start or resume, steps the director, and shuts the engine down after Director::end.

#include <functional>

namespace engine {

class Application;

class Host {
public:
    virtual ~Host() = default;
    // Entered by Application::run after the launch; returns when the loop ends.
    virtual void runLoop(Application* app) = 0;
};

// One pass of a host loop: measures dt through Clock::get(), steps the director unless the
// animation is stopped, and reports whether the loop should go on (false once end was asked).
class FrameLoop {
public:
    bool tick();
    void restartTiming() { started_ = false; }
    double lastDelta() const { return lastDelta_; }

private:
    bool started_ = false;
    double last_ = 0;
    double lastDelta_ = 0;
};

// Backgrounding and foregrounding: the callbacks only; stopping and starting the animation is
// the application's work, and the loop passes dt 0 after a start.
void hostEnterBackground(Application* app);
void hostEnterForeground(Application* app);

// Shutdown after end: the running scene exits and is cleaned up, the pool is cleared, then
// `destroyApplication` runs (the application's destructor stops its own threads), and the engine
// singletons are released.
void hostShutdown(const std::function<void()>& destroyApplication);

// The headless host of unit tests: no loop, run() returns after the launch.
class HeadlessHost : public Host {
public:
    void runLoop(Application*) override {}
};

}  // namespace engine
