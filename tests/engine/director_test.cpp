/*
 * Checks when the Director applies scene changes, in which order the parts of a frame run, and how
 * end and reset behave. Scenes, an action, a renderer and an autoreleased object write to the
 * shared g_log, and a test usually clears it just before the step it measures. Requests such as
 * replaceScene take effect at the start of a later step, so a test must step once before it can
 * treat a scene as running.
 */
#include "engine/base/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Renderer.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

// Each override logs before it calls the base class, so the entry marks the start of that stage.
// The destructor's entry shows when the last reference went.
class NamedScene : public Scene {
public:
    static NamedScene* make(const std::string& name) {
        auto* s = new NamedScene();
        s->name_ = name;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        g_log.push_back("enter " + name_);
        Scene::onEnter();
    }
    void onExit() override {
        g_log.push_back("exit " + name_);
        Scene::onExit();
    }
    void cleanup() override {
        g_log.push_back("cleanup " + name_);
        Scene::cleanup();
    }
    void update(float) override {
        g_log.push_back("update " + name_);
        if (onUpdate) {
            // The callback is moved out and cleared before the call, so it runs once and may set a
            // new onUpdate without having it wiped afterwards.
            auto f = onUpdate;
            onUpdate = nullptr;
            f();
        }
    }
    ~NamedScene() override { g_log.push_back("delete " + name_); }
    std::string name_;
    std::function<void()> onUpdate;
};

class LoggingAction : public ActionInterval {
public:
    static LoggingAction* make() {
        auto* a = new LoggingAction();
        // Long enough for the action to be still running in both frames that a test measures.
        a->initWithDuration(10);
        a->autorelease();
        return a;
    }
    void update(float) override { g_log.push_back("action"); }
};

// Logs from its destructor, so an autoreleased Drop marks the moment the pool is drained.
class Drop : public Ref {
public:
    ~Drop() override { g_log.push_back("pool"); }
};

// Reports a context so that the director draws; beginFrame alone logs, giving one "draw" per
// frame.
class FakeRenderer : public Renderer {
public:
    bool hasGLContext() const override { return true; }
    void beginFrame() override { g_log.push_back("draw"); }
    void pushTransform(const AffineTransform&) override {}
    void popTransform() override {}
};
}  // namespace

class DirectorTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        g_log.clear();
    }
};

TEST_F(DirectorTest, SceneRequestedInsideAFrameReplacesTheOldOneAtTheStartOfTheNext) {
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    NamedScene* a = NamedScene::make("a");
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);  // not applied before a frame
    step();
    EXPECT_EQ(director()->getRunningScene(), a);
    a->scheduleUpdate();
    NamedScene* b = NamedScene::make("b");
    // Captures locals by reference, which is sound because the callback runs inside the next
    // step() of this test.
    a->onUpdate = [&] {
        director()->replaceScene(b);
        g_log.push_back(a->isRunning() ? "a still running" : "a stopped");
    };
    g_log.clear();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"update a", "a still running"}));
    EXPECT_EQ(director()->getRunningScene(), a);
    g_log.clear();
    step();
    // The pool gave up its reference to a in an earlier frame, so the director's was the last one
    // and a is deleted before b enters. b logs no update because it was not scheduled.
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit a", "cleanup a", "delete a", "enter b"}));
    EXPECT_EQ(director()->getRunningScene(), b);
}

TEST_F(DirectorTest, TheLastRequestInAFrameWinsAndTheEarlierNeverEnters) {
    director()->runWithScene(NamedScene::make("first"));
    director()->replaceScene(NamedScene::make("second"));
    step();
    // The second request drops the director's reference to the first scene, but the pool still
    // holds one until the frame ends, hence the deletion after "enter second".
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter second", "delete first"}));  // freed with the pool
}

TEST_F(DirectorTest, FramePhasesRunInOrder) {
    NamedScene* s = NamedScene::make("s");
    director()->runWithScene(s);
    // Lets the scene enter in a frame of its own, so the measured frame holds nothing but the
    // phases.
    step();
    FakeRenderer renderer;
    director()->setRenderer(&renderer);
    s->scheduleUpdate();
    s->runAction(LoggingAction::make());
    // The task runs once, after updates and actions and before drawing. The Drop it creates is
    // freed by the pool at the end of the same frame, which puts "pool" last; the second measured
    // frame has neither.
    director()->getScheduler()->performFunctionInMainThread([] {
        g_log.push_back("task");
        (new Drop())->autorelease();
    });
    g_log.clear();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"update s", "action", "task", "draw", "pool"}));
    director()->setRenderer(nullptr);
    g_log.clear();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"update s", "action"}));  // no context: no draw
}

TEST_F(DirectorTest, ACompletionPostedDuringASceneChangeRunsInTheNewScenesFirstFrame) {
    NamedScene* a = NamedScene::make("a");
    director()->runWithScene(a);
    step();
    // Posts its function from onExit, in the middle of the scene change. The expected log shows
    // that it waits until the new scene has entered but still runs within that same step.
    struct Poster : NamedScene {
        void onExit() override {
            Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [] { g_log.push_back("completion"); });
            NamedScene::onExit();
        }
    };
    auto* old = new Poster();
    old->name_ = "old";
    director()->replaceScene(old);
    old->release();
    step();
    director()->replaceScene(NamedScene::make("new"));
    g_log.clear();
    step();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"exit old", "cleanup old", "delete old", "enter new", "completion"}));
}

TEST_F(DirectorTest, EndGoesToTheHandlerOrMarksTheLoop) {
    // The harness installs a handler that counts requests, so the first end() leaves the director
    // unmarked; once the handler is gone, the second marks it.
    director()->end();
    EXPECT_EQ(endRequests(), 1);
    EXPECT_FALSE(director()->isEndRequested());
    director()->setEndHandler(nullptr);
    director()->end();
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(DirectorTest, ResetExitsAndReleasesRunningAndPendingScenes) {
    director()->runWithScene(NamedScene::make("run"));
    step();
    director()->replaceScene(NamedScene::make("pending"));
    g_log.clear();
    // The running scene goes through exit and cleanup, while the pending one was never entered and
    // is just deleted. Its pool reference must be gone too by the time reset() returns, as no step
    // follows.
    director()->reset();
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit run", "cleanup run", "delete run", "delete pending"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}
