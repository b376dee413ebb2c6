/*
 * Drives engine actions on nodes in a started scene and checks what they leave behind: position,
 * opacity, rotation, log entries and the frame number in which a callback ran. Tests attach an
 * action with runAction, advance the engine with step, then compare; the easing-curve test calls
 * the curves directly instead. The default frame is 1/64 s, exact in binary floating point, so
 * durations such as 0.5 or 1 end on a whole frame and many checks can demand exact numbers. The
 * moment of starting matters: an action started between frames on a node in the running scene uses
 * the next frame's dt, while one started in the timer phase gets a first step with elapsed 0.
 * Callbacks report through captured locals or a shared log that is cleared during setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "support/engine/EngineHarness.h"

using namespace engine;
using zolt::test::kFrame;

namespace {
// Shared by callbacks in several tests, including a local struct's method that cannot capture
// locals. It outlives a single test, so SetUp empties it.
std::vector<std::string> g_log;

// A node with colour and opacity, for fades and tints.
LayerColor* colorNode() {
    // Alpha 128 differs from both 0 and 255, so a fade that reads the current opacity gives other
    // numbers than one that starts from a fixed end.
    return LayerColor::create(Color4B(10, 20, 30, 128), 10, 10);
}
}  // namespace

class ActionTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        // The base setup runs first because startScene depends on the harness.
        EngineHarness::SetUp();
        g_log.clear();
        scene_ = startScene();
    }
    unsigned long frame() { return director()->getTotalFrames(); }
    // Steps until pred() holds (at most `limit` frames); returns the frame in which it first held.
    template <typename P>
    unsigned long frameWhen(P pred, int limit = 2000) {
        // The predicate is tested before the first step, so a condition that already holds costs
        // no frame. It is evaluated again after the loop and must therefore have no side effects.
        for (int i = 0; i < limit && !pred(); ++i) step();
        // Returns 0 when the limit runs out. Callers subtract a start frame from the result in
        // unsigned arithmetic, so a timeout after a nonzero start frame wraps to a huge number and
        // fails the comparison.
        return pred() ? frame() : 0;
    }
    Scene* scene_ = nullptr;
};

// Show and CallFunc take no time, so both must complete in the step that finishes the one-second
// delay. That is why the visible frame and the called frame are expected to be equal.
TEST_F(ActionTest, SequenceOfDelayShowAndCallLandsOnTheFrameItsTimeIsReached) {
    // Started between frames, in the timer phase, and in the task phase of frame N: each ends
    // in frame N + 64 with dt 1/64 (started in or before the action phase: stepped in frame N
    // with elapsed 0; started after it: first stepped in N + 1 with its dt).
    enum When { kBetweenFrames, kInTimerPhase, kInTaskPhase };
    for (When when : {kBetweenFrames, kInTimerPhase, kInTaskPhase}) {
        SCOPED_TRACE(when);
        Node* node = Node::create();
        node->setVisible(false);
        scene_->addChild(node);
        unsigned long calledIn = 0;
        // Builds a fresh sequence on demand, inside whichever phase is being tested. calledIn is
        // captured by reference, so it must stay in scope until the sequence has finished.
        auto seq = [&] {
            return Sequence::create(DelayTime::create(1), Show::create(),
                                    CallFunc::create([&] { calledIn = frame(); }), nullptr);
        };
        unsigned long startedIn = 0;
        if (when == kBetweenFrames) {
            startedIn = frame();
            node->runAction(seq());
        } else if (when == kInTaskPhase) {
            // The queued function only runs during the following step, so startedIn is recorded
            // inside it; reading the frame number out here would give the frame before.
            director()->getScheduler()->performFunctionInMainThread([&] {
                startedIn = frame();
                node->runAction(seq());
            });
            step();
        } else {
            director()->getScheduler()->performFunctionInMainThread([] {});
            // A node's scheduled update gives a hook inside the timer phase. Clearing f after the
            // first call keeps later updates from starting the sequence again, which matters
            // because the starter stays in the scene for the rest of the test.
            struct Starter : Node {
                std::function<void()> f;
                void update(float) override {
                    if (f) f();
                    f = nullptr;
                }
            };
            auto* starter = new Starter();
            starter->f = [&] {
                startedIn = frame();
                node->runAction(seq());
            };
            scene_->addChild(starter);
            // Drops the reference from new, leaving the scene as owner.
            starter->release();
            starter->scheduleUpdate();
            step(2);
        }
        unsigned long shownIn = frameWhen([&] { return node->isVisible(); });
        EXPECT_EQ(shownIn - startedIn, 64u);
        EXPECT_EQ(calledIn, shownIn);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(ActionTest, SequenceBoundariesFollowElapsedTimeAtAnyFrameRate) {
    // All three steps are powers of two that divide 0.5 and 0.75, so the summed elapsed value hits
    // both times exactly and can be compared without a tolerance.
    for (float dt : {1.0f / 64, 1.0f / 8, 1.0f / 4}) {
        SCOPED_TRACE(dt);
        Node* node = Node::create();
        scene_->addChild(node);
        // Test-side clock. It is advanced before each step so that a callback reads the time at
        // the end of the frame it runs in.
        float elapsed = 0;
        std::vector<float> at;
        node->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { at.push_back(elapsed); }),
                             DelayTime::create(0.25f), CallFunc::create([&] { at.push_back(elapsed); }),
                             CallFunc::create([&] { at.push_back(elapsed); }), nullptr));
        step(1, 0);  // the first step, elapsed 0
        // The bound of 100 stops a sequence that never finishes from hanging the test. At 1/64 s
        // it still allows about 1.56 s, twice what is needed.
        for (int i = 0; i < 100 && node->numberOfRunningActions() > 0; ++i) {
            elapsed += dt;
            step(1, dt);
        }
        // Each call runs in the first frame at or past its time; the last two in one step.
        EXPECT_EQ(at, (std::vector<float>{0.5f, 0.75f, 0.75f}));
        node->removeFromParent();
    }
}

TEST_F(ActionTest, TwoActionsOnOneNodeRunSideBySide) {
    LayerColor* node = colorNode();
    scene_->addChild(node);
    node->runAction(MoveBy::create(1, Point(64, 0)));
    node->runAction(FadeTo::create(0.5f, 0));
    step(32);  // started between frames: each of the 32 frames counts
    // After 0.5 s the move is half done, 64 * 0.5 = 32, while the fade has just ended and been
    // removed. That leaves one running action.
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, FadesIgnoreTheOpacityBeforeWhileFadeToAndTintToStartFromIt) {
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
        int opacityAtStart, opacityHalfway;
    };
    // Halfway values are truncated, not rounded: 255 * 0.5 = 127.5 gives 127 in both directions.
    // Fading from 128 to 228 gives 128 + 100 * 0.5 = 178.
    const Case cases[] = {
        {"fade out from 128 starts at 255", [] { return FadeOut::create(1); }, 255, 127},
        {"fade in from 128 starts at 0", [] { return FadeIn::create(1); }, 0, 127},
        {"fade to 0 from 128", [] { return FadeTo::create(1, 0); }, 128, 64},
        {"fade to keeps the low 8 bits", [] { return FadeTo::create(1, static_cast<uint8_t>(256 + 228)); },
         128, 178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerColor* node = colorNode();
        scene_->addChild(node);
        // Starting in the timer phase gives a step at elapsed 0, which exposes the opacity the
        // action starts from before any time has passed.
        runInTimerPhase([&] { node->runAction(c.make()); });
        step();  // first step, elapsed 0
        EXPECT_EQ(node->getOpacity(), c.opacityAtStart);
        step(32);
        EXPECT_EQ(node->getOpacity(), c.opacityHalfway);
        node->removeFromParent();
    }
    LayerColor* tinted = colorNode();
    scene_->addChild(tinted);
    tinted->runAction(TintTo::create(1, 110, 20, 0));
    step(32);
    // Each channel is halfway between its start and target: 10 to 110 gives 60, 20 stays 20, and
    // 30 to 0 gives 15.
    EXPECT_EQ(tinted->getColor(), Color3B(60, 20, 15));
    // Nodes without colour are left alone.
    Node* plain = Node::create();
    scene_->addChild(plain);
    // There is no value to compare here; the point is that the fade can run to its end on such a
    // node. It lasts 6.4 frames, so ten steps cover it.
    plain->runAction(FadeOut::create(0.1f));
    step(10);
}

namespace {
// A fade with its own curve, as game code derives them.
class HalfFade : public FadeOut {
public:
    // A derived action needs its own create, since the inherited one would build a plain FadeOut
    // and the override would never run.
    static HalfFade* create(float d) {
        auto* a = new HalfFade();
        a->initWithDuration(d);
        a->autorelease();
        return a;
    }
    void update(float t) override { FadeOut::update(t / 2); }
};
}  // namespace

TEST_F(ActionTest, DerivedFadeUsesItsOwnUpdate) {
    LayerColor* node = colorNode();
    scene_->addChild(node);
    // The action lasts a single frame, so its last update gets t = 1, which the override turns
    // into 0.5: 255 * 0.5 truncates to 127. A fade that bypassed the override would end at 0.
    node->runAction(HalfFade::create(kFrame));
    step(2);
    EXPECT_EQ(node->getOpacity(), 127);
}

TEST_F(ActionTest, ActionsWaitForEnterPauseOnExitAndStopOnCleanup) {
    Node* node = Node::create();
    // The node spends part of the test outside the scene, with no parent to own it. This reference
    // keeps it alive then, and allows the check after the final removal.
    node->retain();
    node->runAction(MoveBy::create(1, Point(64, 0)));
    step(10);
    EXPECT_EQ(node->getPositionX(), 0);  // not running yet
    scene_->addChild(node);              // between frames: counts from the next frame
    step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    // Passing false detaches the node without cleanup, so the move is paused and not discarded.
    // Its elapsed time survives: it continues from 16 to 32 on re-entry instead of starting over.
    node->removeFromParentAndCleanup(false);
    step(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    scene_->addChild(node);
    step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    // Removal with the default cleanup discards the half-finished move, unlike the detachment
    // above.
    node->removeFromParent();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->release();
}

TEST_F(ActionTest, CallFuncKeepsItsTargetAliveUntilTheActionIsDestroyed) {
    // Counts live instances through an outside integer, so the test can still see the destruction
    // after the object is gone.
    struct Counted : Ref {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
        void run() { g_log.push_back("ran"); }
    };
    int alive = 0;
    auto* target = new Counted(&alive);
    Node* node = Node::create();
    scene_->addChild(node);
    node->runAction(Sequence::create(DelayTime::create(0.25f),
                                     CallFunc::create(target, static_cast<CallFuncSelector>(&Counted::run)),
                                     nullptr));
    target->release();  // the action holds the only reference
    EXPECT_EQ(alive, 1);
    // The 0.25 s delay takes 16 frames; the extra one leaves room after the call. By then the
    // finished sequence has been destroyed and has released its target.
    step(1 + 16);
    EXPECT_EQ(g_log, (std::vector<std::string>{"ran"}));
    EXPECT_EQ(alive, 0);
}

TEST_F(ActionTest, ASequenceStoppedByItsOwnSubActionRunsNothingFurther) {
    struct Case {
        const char* name;
        std::function<void(Node*)> stopper;
    };
    // The stoppers run from inside the sequence they stop, while that sequence is still in the
    // middle of its step. In the last case the node itself goes away too, so the step must not
    // depend on either surviving through the scene.
    const Case cases[] = {
        {"stopAllActions", [](Node* n) { n->stopAllActions(); }},
        {"cleanup", [](Node* n) { n->cleanup(); }},
        {"removed with cleanup and destroyed", [](Node* n) { n->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        Node* node = Node::create();
        scene_->addChild(node);
        step();  // the scene holds the only reference
        node->runAction(Sequence::create(CallFuncN::create([&](Node* n) {
                                             g_log.push_back("first");
                                             c.stopper(n);
                                         }),
                                         CallFunc::create([] { g_log.push_back("second"); }), nullptr));
        step(3);
        EXPECT_EQ(g_log, (std::vector<std::string>{"first"}));
        scene_->removeAllChildren();
    }
    Node* node = Node::create();
    scene_->addChild(node);
    // The log is not cleared before this part. It still holds "first" from the last case above, so
    // a call after RemoveSelf would show up as a different last entry.
    node->runAction(
        Sequence::create(RemoveSelf::create(), CallFunc::create([] { g_log.push_back("late"); }), nullptr));
    step(2);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(g_log.back(), "first");
}

TEST_F(ActionTest, RepeatForeverCarriesTheExcessTimeOver) {
    Node* node = Node::create();
    scene_->addChild(node);
    int count = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; }), nullptr)));
    // Loops end at multiples of 0.1 s, which fall between frames. Carrying the remainder over
    // gives 7 loops in 49 frames (about 0.766 s); restarting each loop from zero would take 7
    // frames per loop and reach only 7 * 7 = 49, so the carried time also keeps later loops from
    // drifting.
    step(1 + 48);  // 0.75 s
    EXPECT_EQ(count, 7);
    int instant = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++instant; }), nullptr)));
    step(5);
    EXPECT_EQ(instant, 5);  // a zero-length action runs once per step
    int quarter = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.125f), CallFunc::create([&] { ++quarter; }), nullptr)));
    // Two frames of 0.5 s span 1 s, and 1 / 0.125 = 8 loops, four in each frame.
    step(2, 0.5f);
    EXPECT_EQ(quarter, 8);  // a long frame runs every loop it spans
    int reps = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++reps; }), nullptr), 3));
    // Three loops end at 0.75 s. Running past 1 s leaves time for a fourth, so a count of 3 shows
    // that Repeat stops by itself.
    step(1 + 64);
    EXPECT_EQ(reps, 3);
}

TEST_F(ActionTest, ALoopEndingExactlyOnAFrameRestartsInThatFrame) {
    // Loop boundaries at 0.5 s fall on frames at 1/64 s; started between frames, the first
    // step is frame 1 with its dt.
    struct Case {
        const char* name;
        std::function<Action*(ActionInterval*)> wrap;
    };
    const Case cases[] = {
        {"repeat", [](ActionInterval* a) { return Repeat::create(a, 4); }},
        {"repeat forever", [](ActionInterval* a) { return RepeatForever::create(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        scene_->addChild(node);
        const unsigned long start = frame();
        std::vector<unsigned long> calls;
        // The call comes first in the loop, so it marks the frame in which each loop starts.
        node->runAction(c.wrap(Sequence::create(CallFunc::create([&] { calls.push_back(frame() - start); }),
                                                DelayTime::create(0.5f), nullptr)));
        step(100);
        // The first loop starts in frame 1, and the later ones in the frames where the previous
        // delay ends: 32, 64 and 96. The next boundary would be frame 128, beyond the 100 steps,
        // so both wrappers give the same list.
        EXPECT_EQ(calls, (std::vector<unsigned long>{1, 32, 64, 96}));
        node->removeFromParent();
    }
}

TEST_F(ActionTest, MotionActionsEndWhereTheyShould) {
    struct Case {
        const char* name;
        float startRotation;
        std::function<ActionInterval*()> make;
        Point pos;
        float rotation, scale;
    };
    // Expected rotations are the raw angles left on the node, not reduced to one turn. From 350 to
    // 10 the difference is -340, corrected by one turn to +20, hence 370. From 0 to -36000 just
    // one turn is added, hence -35640. From -190 to 170 the difference is a whole turn, so nothing
    // moves.
    const Case cases[] = {
        {"move to", 0, [] { return MoveTo::create(1, Point(10, 20)); }, Point(10, 20), 0, 1},
        {"move by", 0, [] { return MoveBy::create(1, Point(10, 20)); }, Point(110, 120), 0, 1},
        {"scale to", 0, [] { return ScaleTo::create(1, 3); }, Point(100, 100), 0, 3},
        {"scale by", 0, [] { return ScaleBy::create(1, 0.5f); }, Point(100, 100), 0, 0.5f},
        {"rotate by", 30, [] { return RotateBy::create(1, -90); }, Point(100, 100), -60, 1},
        {"rotate to far negative turns by -35640", 0, [] { return RotateTo::create(1, -36000); },
         Point(100, 100), -35640, 1},
        {"rotate to takes the short way", 350, [] { return RotateTo::create(1, 10); }, Point(100, 100), 370,
         1},
        {"rotate to reduces the start", -190, [] { return RotateTo::create(1, 170); }, Point(100, 100), -190,
         1},
        {"jump to", 0, [] { return JumpTo::create(1, Point(0, 0), 50, 3); }, Point(0, 0), 0, 1},
        {"jump by", 0, [] { return JumpBy::create(1, Point(5, 0), -50, 2); }, Point(105, 100), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(100, 100);
        node->setRotation(c.startRotation);
        scene_->addChild(node);
        node->runAction(c.make());
        step(1 + 64);
        EXPECT_NEAR(node->getPositionX(), c.pos.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), c.pos.y, 1e-3);
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-2);
        EXPECT_NEAR(node->getScaleX(), c.scale, 1e-5);
        node->removeFromParent();
    }
    // Jump height: h * 4f(1 - f), f the fraction within the current jump.
    Node* node = Node::create();
    scene_->addChild(node);
    node->runAction(JumpBy::create(1, Point(0, 0), -100, 2));
    // Two jumps in one second put t = 1/8 a quarter of the way into the first: 4 * 1/4 * 3/4 =
    // 0.75, times -100 gives -75. The negative height makes the jump go downwards.
    step(8);  // t = 1/8: f = 1/4
    EXPECT_NEAR(node->getPositionY(), -75, 1e-3);
}

TEST_F(ActionTest, ACountDownBuiltWithItsSceneEnds160FramesAfterTheSceneEnters) {
    Scene* next = Scene::create();
    Node* node = Node::create();
    next->addChild(node);
    bool done = false;
    // The action is added before the scene runs, so it has to wait for entry. The frame of entry
    // contributes no time, and 2.5 s * 64 gives 160 further frames.
    node->runAction(
        Sequence::create(DelayTime::create(2.5f), CallFunc::create([&] { done = true; }), nullptr));
    director()->replaceScene(next);
    step();
    unsigned long entered = frame();
    EXPECT_EQ(frameWhen([&] { return done; }) - entered, 160u);
}

TEST_F(ActionTest, EasingCurvesAtFixedPoints) {
    struct Case {
        const char* name;
        ActionEase* ease;
        std::vector<std::pair<float, float>> points;
    };
    auto inner = [] { return DelayTime::create(1); };
    // Elastic and back out go above 1 before settling, so the wanted values are not limited to the
    // range 0 to 1. The inner points for bounce out sample its four arcs, one each.
    const Case cases[] = {
        {"in 2", EaseIn::create(inner(), 2), {{0, 0}, {0.5f, 0.25f}, {1, 1}}},
        {"out 2", EaseOut::create(inner(), 2), {{0, 0}, {0.25f, 0.5f}, {1, 1}}},
        {"elastic out",
         EaseElasticOut::create(inner()),
         {{0, 0}, {0.1f, 1.25f}, {0.5f, 1.015625f}, {0.8f, 1.001953f}, {1, 1}}},
        {"back out",
         EaseBackOut::create(inner()),
         {{0, 0}, {0.2f, 0.705802f}, {0.5f, 1.087698f}, {0.9f, 1.014314f}, {1, 1}}},
        {"bounce out",
         EaseBounceOut::create(inner()),
         {{0, 0}, {0.2f, 0.3025f}, {0.5f, 0.765625f}, {0.8f, 0.94f}, {0.95f, 0.984531f}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.ease, nullptr);
        for (auto [t, want] : c.points) EXPECT_NEAR(c.ease->ease(t), want, 1e-5) << "t=" << t;
    }
    // A missing inner action makes create return null, so callers have to check the result when
    // the inner action may be absent.
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
}

namespace {
class LinearBounce : public EaseBounceOut {
public:
    static LinearBounce* create(ActionInterval* a) {
        auto* e = new LinearBounce();
        e->initWithAction(a);
        e->autorelease();
        return e;
    }
    // Ends at 0.5 on purpose. A step that forced the final value to 1 would put the node at 64
    // instead of 32.
    float bounceTime(float t) override { return t / 2; }
};

// The falling-jewel form: its own curve first, then the standard bounce through a qualified
// call, in an overriding step.
class JewelBounce : public EaseBounceOut {
public:
    static JewelBounce* create(ActionInterval* a) {
        auto* e = new JewelBounce();
        e->initWithAction(a);
        e->autorelease();
        return e;
    }
    float bounceTime(float t) override {
        const float a = 1.8f;
        // Dips to -0.0025 at t = 0.05 / a and is back at 0 where the next piece begins. That piece
        // climbs to 1 at t = 1.1 / a.
        if (t < 0.1f / a) return a * a * (t - 0.05f / a) * (t - 0.05f / a) - 0.0025f;
        if (t < 1.1f / a) return a * a * (t - 0.1f / a) * (t - 0.1f / a);
        // x is centred between 1.1 / a and 1, so this shallow arc is 1 at both ends, 0.2 * 0.35 *
        // 0.35 + 0.9755 = 1, with its low point of 0.9755 in the middle.
        const float x = t - 1.1f / a - 0.35f / a;
        return 0.2f * a * a * x * x + 0.9755f;
    }
    // The qualified call skips virtual dispatch. Without it the outer call would come back to this
    // class and apply the jewel curve twice.
    void update(float t) override { getInnerAction()->update(EaseBounceOut::bounceTime(bounceTime(t))); }
};
}  // namespace

TEST_F(ActionTest, EasedActionDrivesItsInnerActionThroughTheCurve) {
    Node* node = Node::create();
    scene_->addChild(node);
    node->runAction(EaseIn::create(MoveBy::create(1, Point(64, 0)), 2));
    step(32);
    // At t = 0.5 the squared curve gives 0.25, so the move has covered 64 * 0.25 = 16.
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    Node* other = Node::create();
    scene_->addChild(other);
    other->runAction(LinearBounce::create(MoveBy::create(1, Point(64, 0))));
    step(64);
    EXPECT_FLOAT_EQ(other->getPositionX(), 32);  // the overriding curve is used to the end
    Node* jewel = Node::create();
    scene_->addChild(jewel);
    jewel->runAction(JewelBounce::create(MoveTo::create(1, Point(100, 0))));
    step(33);  // t = 0.515625: jewel curve 0.6858, then the standard bounce 0.8989
    EXPECT_NEAR(jewel->getPositionX(), 89.89f, 0.01f);
    step(31);
    EXPECT_FLOAT_EQ(jewel->getPositionX(), 100);
}

TEST_F(ActionTest, ActionManagerIntrospectionAndTags) {
    Node* node = Node::create();
    scene_->addChild(node);
    Action* a = node->runAction(DelayTime::create(1));
    a->setTag(4);
    node->runAction(DelayTime::create(2));
    EXPECT_EQ(node->getActionByTag(4), a);
    EXPECT_EQ(director()->getActionManager()->getActionsOfTarget(node).size(), 2u);
    // Only the tagged action is stopped; the untagged two-second delay keeps running.
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpawnRunsItsPartsTogetherUntilTheLongestEnds) {
    LayerColor* node = colorNode();
    node->setPosition(0, 0);
    scene_->addChild(node);
    unsigned long calledIn = 0;
    const unsigned long start = frame();  // between frames: the next frame's dt counts
    node->runAction(Sequence::create(Spawn::create(MoveBy::create(1, Point(64, 0)), FadeOut::create(0.5f), nullptr),
                                     CallFunc::create([&] { calledIn = frame(); }), nullptr));
    step(32);  // 0.5 s: the fade is done, the move half way
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 32, 1e-3);
    // If the spawn kept updating its shorter part until the longer one ended, this value would be
    // overwritten with 0 during the next 32 frames.
    node->setOpacity(200);  // the finished fade no longer writes
    step(32);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_NEAR(node->getPositionX(), 64, 1e-3);
    // The call after the spawn waits for the move, its longest part, and so lands 64 frames after
    // the start, not 32.
    EXPECT_EQ(calledIn, start + 64);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}
