/*
 * Steps the director frame by frame and checks in which frames scheduled selectors, updates and
 * posted tasks run. A Ticker stores the frame number of each call, and tests compare those with
 * the frame in which the timer was scheduled. A harness frame is 1/64 s, a power of two, so sums
 * of whole frames are exact and rounding does not shift the expected frames. Node timers also
 * depend on enter, exit and cleanup, so many tests first put the ticker into a running scene.
 */
#include "engine/base/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/engine/EngineHarness.h"

using namespace engine;
using zolt::test::kFrame;

namespace {
// Records the frame of every call of each of its selectors.
class Ticker : public Node {
public:
    static Ticker* make() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    void tickA(float dt) { record(&callsA, dt); }
    void tickB(float dt) { record(&callsB, dt); }
    void update(float dt) override { record(&updates, dt); }
    // The callback comes last, so it sees the current call already counted, and nothing here
    // touches the ticker after the callback has perhaps removed it.
    void record(std::vector<unsigned long>* calls, float dt) {
        calls->push_back(Director::getInstance()->getTotalFrames());
        args.push_back(dt);
        if (onCall) onCall(this);
    }
    std::vector<unsigned long> callsA, callsB, updates;
    std::vector<float> args;
    std::function<void(Ticker*)> onCall;
};

// The casts turn Ticker methods into the scheduler's selector type, so these constants may only be
// used with Ticker targets.
const ScheduleSelector kA = static_cast<ScheduleSelector>(&Ticker::tickA);
const ScheduleSelector kB = static_cast<ScheduleSelector>(&Ticker::tickB);
}  // namespace

class SchedulerTest : public zolt::test::EngineHarness {
protected:
    unsigned long frame() { return director()->getTotalFrames(); }
};

TEST_F(SchedulerTest, FirstFiringComesOneIntervalAfterScheduling) {
    struct Case {
        float interval;
        std::vector<unsigned long> firstCalls;  // frames after scheduling, dt = 1/64
    };
    // 4.5 s * 64 = 288 frames. For 0.0165 one frame gives 0.015625, too little, and two give
    // 0.03125. The next call is at 4, not 3, so the sum restarts from zero: a carried rest of
    // 0.01475 would be enough one frame later.
    const Case cases[] = {
        {4.5f, {288, 576}},
        {0.0165f, {2, 4, 6}},  // 1/64 < 0.0165: every second frame
        {0, {1, 2, 3}},
        {kFrame, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Scene* scene = startScene();
        Ticker* t = Ticker::make();
        scene->addChild(t);
        unsigned long n = frame();
        t->schedule(kA, c.interval);
        step(static_cast<int>(c.firstCalls.back()));
        std::vector<unsigned long> rel;
        for (unsigned long f : t->callsA) rel.push_back(f - n);
        EXPECT_EQ(rel, c.firstCalls);
        director()->reset();
    }
}

TEST_F(SchedulerTest, SummedTimeIsPassedToTheSelector) {
    Scene* scene = startScene();
    Ticker* t = Ticker::make();
    scene->addChild(t);
    t->schedule(kA, 0.0165f);
    step(2);
    ASSERT_EQ(t->args.size(), 1u);
    // The time summed over two frames, 0.03125, not the interval of 0.0165.
    EXPECT_FLOAT_EQ(t->args[0], 2 * kFrame);
}

TEST_F(SchedulerTest, TimerOfANodeNotRunningStaysPausedUntilItEnters) {
    Ticker* t = Ticker::make();
    // The ten frames below drain the pool while the ticker has no parent yet; without this
    // reference it would be gone.
    t->retain();
    t->schedule(kA, 0);
    t->scheduleUpdate();
    EXPECT_TRUE(t->isScheduled(kA));
    step(10);
    EXPECT_TRUE(t->callsA.empty());
    EXPECT_TRUE(t->updates.empty());
    // Built with a scene: the scene enters in phase 1 of frame F, whose dt is not counted.
    Scene* scene = Scene::create();
    scene->addChild(t);
    director()->runWithScene(scene);
    step();
    unsigned long entered = frame();
    step(2);
    EXPECT_EQ(t->callsA, (std::vector<unsigned long>{entered + 1, entered + 2}));
    EXPECT_EQ(t->updates, t->callsA);
    t->release();
}

TEST_F(SchedulerTest, ExitPausesKeepingTheSumAndCleanupUnschedules) {
    Scene* scene = startScene();
    Ticker* t = Ticker::make();
    t->retain();
    scene->addChild(t);
    t->schedule(kA, 4 * kFrame);
    step(3);  // sum 3/64
    t->removeFromParentAndCleanup(false);
    step(20);
    EXPECT_TRUE(t->callsA.empty());
    EXPECT_TRUE(t->isScheduled(kA));
    scene->addChild(t);  // resumes; this frame's dt is not counted
    unsigned long back = frame();
    step(1);
    // The kept sum of 3/64 plus this one frame reaches 4/64; a sum lost on exit would need four
    // frames.
    EXPECT_EQ(t->callsA, (std::vector<unsigned long>{back + 1}));
    t->removeFromParent();  // with cleanup
    EXPECT_FALSE(t->isScheduled(kA));
    // Entering again resumes paused timers only; the cleaned-up one is gone, so the count stays at
    // 1.
    scene->addChild(t);
    step(10);
    EXPECT_EQ(t->callsA.size(), 1u);
    t->release();
}

TEST_F(SchedulerTest, ReschedulingChangesOnlyTheIntervalWhileUnscheduleStartsAfresh) {
    Scene* scene = startScene();
    Ticker* t = Ticker::make();
    scene->addChild(t);
    unsigned long n = frame();
    t->schedule(kA, 8 * kFrame);
    step(3);
    t->schedule(kA, 4 * kFrame);  // sum 3/64 kept: fires one frame later
    step(1);
    EXPECT_EQ(t->callsA, (std::vector<unsigned long>{n + 4}));
    // Scheduling the same selector again changed the existing timer instead of adding a second.
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
    step(3);
    t->unschedule(kA);
    t->schedule(kA, 4 * kFrame);  // afresh: four more frames
    step(3);
    EXPECT_EQ(t->callsA.size(), 1u);
    step(1);
    // 4 frames to the first call, 3 dropped by unschedule, 4 counted afresh: n + 11.
    EXPECT_EQ(t->callsA.back(), n + 11);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceThenIsGone) {
    Scene* scene = startScene();
    Ticker* t = Ticker::make();
    scene->addChild(t);
    unsigned long n = frame();
    // 0.01 is less than one frame of 0.015625, so the call is due in the next frame.
    t->scheduleOnce(kA, 0.01f);
    step(5);
    EXPECT_EQ(t->callsA, (std::vector<unsigned long>{n + 1}));
    EXPECT_FALSE(t->isScheduled(kA));
}

TEST_F(SchedulerTest, ChangesMadeInsideACallback) {
    struct Case {
        const char* name;
        std::function<void(Ticker* self, Ticker* other)> action;
        size_t selfCalls, otherCalls;  // over three frames
    };
    // The ticker self is added and scheduled first, so its action runs before other's turn in the
    // same frame. That is why the second case expects 0 calls for other.
    const Case cases[] = {
        {"a callback unschedules its own timer", [](Ticker* self, Ticker*) { self->unschedule(kA); }, 1, 3},
        {"an unscheduled later timer is not called in the same phase",
         [](Ticker*, Ticker* other) { other->unschedule(kB); }, 3, 0},
        {"a node removed and destroyed inside its own callback",
         [](Ticker* self, Ticker*) { self->removeFromParent(); }, 1, 3},
        {"cleanup of a node inside its callback", [](Ticker* self, Ticker*) { self->cleanup(); }, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = startScene();
        Ticker* self = Ticker::make();
        Ticker* other = Ticker::make();
        other->retain();
        scene->addChild(self);
        scene->addChild(other);
        self->schedule(kA);
        other->schedule(kB);
        step();  // the pool lets go: the scene holds the only references
        // The frame just stepped already called both timers, so the earlier calls are subtracted.
        const size_t otherBefore = other->callsB.size();
        // On the heap and outside the ticker, because one action destroys the ticker and the count
        // is still read after that.
        std::vector<unsigned long>* selfCalls = new std::vector<unsigned long>();
        self->onCall = [&, selfCalls](Ticker* me) {
            selfCalls->push_back(me->callsA.size());
            c.action(me, other);
        };
        step(3);
        EXPECT_EQ(selfCalls->size(), c.selfCalls);
        EXPECT_EQ(other->callsB.size() - otherBefore, c.otherCalls);
        delete selfCalls;
        other->release();
        director()->reset();
    }
}

TEST_F(SchedulerTest, TimerScheduledDuringTheTimerPhaseCountsFromTheNextFrame) {
    Scene* scene = startScene();
    Ticker* first = Ticker::make();
    Ticker* late = Ticker::make();
    scene->addChild(first);
    scene->addChild(late);
    first->schedule(kA);
    first->onCall = [&](Ticker*) {
        // Scheduled in the middle of the phase, the new timer gets none of this frame's dt, so
        // with an interval of one frame it first fires in the next.
        if (!late->isScheduled(kB)) late->schedule(kB, kFrame);
    };
    step(1);
    unsigned long scheduledIn = frame();
    step(2);
    EXPECT_EQ(late->callsB, (std::vector<unsigned long>{scheduledIn + 1, scheduledIn + 2}));
}

namespace {
// A node that, leaving the scene, only clears its running mark: its timers go on.
class StayingNode : public Ticker {
public:
    // Leaves out Node::onExit, which is what pauses the timers; the empty cleanup likewise keeps
    // them from being unscheduled.
    void onExit() override { running_ = false; }
    void cleanup() override {}
};
}  // namespace

TEST_F(SchedulerTest, OnlyTheBaseExitPausesTimers) {
    Scene* first = startScene();
    auto* keeper = new StayingNode();
    first->addChild(keeper);
    keeper->scheduleUpdate();
    director()->replaceScene(Scene::create());
    keeper->retain();
    keeper->removeFromParentAndCleanup(false);  // moved out before the old scene goes
    step(3);
    EXPECT_EQ(keeper->updates.size(), 3u);
    EXPECT_FALSE(keeper->isRunning());
    // Two references are left after the removal, one from new and one from retain.
    keeper->release();
    keeper->release();
}

TEST_F(SchedulerTest, DirectorPauseStopsTimersUntilResume) {
    Scene* scene = startScene();
    Ticker* t = Ticker::make();
    scene->addChild(t);
    t->schedule(kA);
    step(2);
    director()->pause();
    step(5);
    EXPECT_EQ(t->callsA.size(), 2u);
    director()->resume();
    step(1);
    // One step adds one call: the five paused frames are not made up for.
    EXPECT_EQ(t->callsA.size(), 3u);
}

TEST_F(SchedulerTest, NonNodeTargetsAndDestroyedTargetsAreForgotten) {
    struct Counter : Ref {
        int n = 0;
        void tick(float) { ++n; }
    };
    auto* c = new Counter();
    Scheduler* s = director()->getScheduler();
    // Interval 0 with the paused flag false: called in each frame from the next one on.
    s->scheduleSelector(static_cast<ScheduleSelector>(&Counter::tick), c, 0, false);
    step(2);
    EXPECT_EQ(c->n, 2);
    c->release();  // destroying the target removes its timer
    EXPECT_EQ(s->timerCount(), 0u);
    // A timer left behind would call into the destroyed target here.
    step(2);
}

TEST_F(SchedulerTest, MainThreadTasksRunInPostingOrderAndThosePostedMeanwhileWait) {
    std::vector<std::string> log;
    Scheduler* s = director()->getScheduler();
    s->performFunctionInMainThread([&] {
        log.push_back("one");
        // Joins the queue while it is being run, so it waits for the next frame's batch.
        s->performFunctionInMainThread([&] { log.push_back("posted in phase"); });
    });
    s->performFunctionInMainThread([&] { log.push_back("two"); });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
    step();
    EXPECT_EQ(log.back(), "posted in phase");
}
