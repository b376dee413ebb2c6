/*
 * Checks the application's life cycle: launch, the host's loop, the time measured per frame,
 * background and foreground, end and shutdown. App and FramesHost write their callbacks to g_log,
 * and the tests compare the whole log, so a missing, repeated or misplaced call fails alike.
 * ApplicationTest empties the log before a test and takes the host away after it.
 */
#include "engine/host/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/host/Host.h"
#include "engine/nodes/Scene.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

class App : public Application {
public:
    bool applicationDidFinishLaunching() override {
        g_log.push_back("launch");
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        g_log.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        g_log.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    ~App() override { g_log.push_back("app destroyed"); }
};

// runLoop returns straight after logging, so run() comes back to the test instead of staying in a
// loop.
class FramesHost : public Host {
public:
    void runLoop(Application*) override { g_log.push_back("loop"); }
};
}  // namespace

class ApplicationTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        // g_log outlives a test, and an App on the stack logs its destruction after the last
        // expectation, so old entries would reach the next test.
        g_log.clear();
    }
    void TearDown() override {
        // Hosts are locals of the test body and already destroyed here, so the pointer must go
        // before the harness tears down.
        Application::setHost(nullptr);
        EngineHarness::TearDown();
    }
};

TEST_F(ApplicationTest, RunLaunchesOnceThenEntersTheHostLoop) {
    App app;
    EXPECT_EQ(Application::getInstance(), &app);
    HeadlessHost headless;
    Application::setHost(&headless);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"launch"}));
    FramesHost host;
    Application::setHost(&host);
    // The launch is remembered per object: a new App launches again although the first one has
    // run.
    App second;
    second.run();
    EXPECT_EQ(g_log, (std::vector<std::string>{"launch", "launch", "loop"}));
}

TEST_F(ApplicationTest, LoopMeasuresDtAndPassesZeroAfterBackgroundTime) {
    App app;
    app.run();
    FrameLoop loop;
    EXPECT_TRUE(loop.tick());  // first pass: dt 0
    EXPECT_EQ(loop.lastDelta(), 0);
    // 0.25 and 0.5 are exact in binary, so the deltas can be compared with EXPECT_EQ.
    clock().advance(0.25);
    loop.tick();
    EXPECT_EQ(loop.lastDelta(), 0.25);
    hostEnterBackground(&app);
    unsigned long frames = director()->getTotalFrames();
    clock().advance(100);
    loop.tick();
    EXPECT_EQ(director()->getTotalFrames(), frames);  // stopped: no frame
    hostEnterForeground(&app);
    // 100 passed before the return to the foreground and 50 after it, yet the next tick reports 0,
    // not 150.
    clock().advance(50);
    loop.tick();
    EXPECT_EQ(loop.lastDelta(), 0);  // background time never reaches the animations
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
    clock().advance(0.5);
    loop.tick();
    EXPECT_EQ(loop.lastDelta(), 0.5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"launch", "background", "foreground"}));
}

TEST_F(ApplicationTest, EndStopsTheLoopAfterTheFrameAndShutdownDestroysTheApplicationLast) {
    // Without a handler, end() marks the loop itself as ended, which is what tick() reports below.
    director()->setEndHandler(nullptr);
    // On the heap, because the shutdown callback deletes it and the log must show that after the
    // scene's exit.
    auto* app = new App();
    app->run();
    FrameLoop loop;
    struct Ender : Scene {
        void update(float) override { Director::getInstance()->end(); }
        void onExit() override {
            g_log.push_back("scene exit");
            Scene::onExit();
        }
    };
    auto* scene = new Ender();
    scene->scheduleUpdate();
    director()->replaceScene(scene);
    // The director holds the pending scene, so the reference from new can be given up.
    scene->release();
    EXPECT_TRUE(loop.tick());   // the scene enters; its update counts from the next frame
    EXPECT_FALSE(loop.tick());  // update asks to end: the loop stops after this frame
    unsigned long frames = director()->getTotalFrames();
    EXPECT_FALSE(loop.tick());
    EXPECT_EQ(director()->getTotalFrames(), frames);  // nothing more after end
    hostShutdown([app] { delete app; });
    EXPECT_EQ(g_log, (std::vector<std::string>{"launch", "scene exit", "app destroyed"}));
    EXPECT_EQ(Application::getInstance(), nullptr);
}
