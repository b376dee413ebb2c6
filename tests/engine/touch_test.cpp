/*
 * Checks how queued touches and keys reach layers: in which order, who may claim them, and what
 * happens when handlers come and go in mid-delivery. Probe layers append a line to g_log from
 * their callbacks, and the tests compare the whole log, so a missing, extra or misplaced call
 * fails. One-by-one layers are asked about each touch separately and hear its later events only if
 * they claimed it; all-at-once layers get what is left of the batch as a set. Nothing is delivered
 * until step() runs a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

namespace {
// Outlives each test, so SetUp empties it; tests also clear it between phases.
std::vector<std::string> g_log;

// A layer that logs its callbacks and claims as told.
class Probe : public Layer {
public:
    // The layer is not yet in a running scene here, so it registers when it enters one, with the
    // mode, priority and swallowing set below. The probe is autoreleased: add it to a scene before
    // the next step(), or the pool destroys it.
    static Probe* make(const std::string& name, TouchMode mode, int priority = 0, bool swallows = false,
                       bool claims = true) {
        auto* p = new Probe();
        p->name_ = name;
        p->claims_ = claims;
        p->setTouchMode(mode);
        p->setTouchPriority(priority);
        p->setSwallowsTouches(swallows);
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    bool touchBegan(Touch* t, Event*) override {
        g_log.push_back(name_ + " began " + std::to_string(t->getID()));
        if (onBegan) onBegan(this);
        return claims_;
    }
    void touchMoved(Touch* t, Event*) override {
        g_log.push_back(name_ + " moved " + std::to_string(t->getID()));
        if (onMoved) onMoved(this);
    }
    void touchEnded(Touch* t, Event*) override {
        g_log.push_back(name_ + " ended " + std::to_string(t->getID()));
    }
    void touchCancelled(Touch*, Event*) override { g_log.push_back(name_ + " cancelled"); }
    // The set callbacks log how many touches came, not their ids. Moves are not overridden for
    // sets, so an all-at-once probe leaves no line for them.
    void touchesBegan(const TouchSet& s, Event*) override {
        g_log.push_back(name_ + " set began " + std::to_string(s.size()));
    }
    void touchesEnded(const TouchSet& s, Event*) override {
        g_log.push_back(name_ + " set ended " + std::to_string(s.size()));
    }
    void keyBackClicked() override {
        g_log.push_back(name_ + " back");
        if (onBack) onBack(this);
    }
    void keyMenuClicked() override { g_log.push_back(name_ + " menu"); }
    std::string name_;
    bool claims_ = true;
    std::function<void(Probe*)> onBegan, onMoved, onBack;
};

// A modal popup's registration: targeted, swallowing, above everything.
class Modal : public Probe {
public:
    // Sets no mode, priority or swallowing, because registerWithTouchDispatcher passes its own;
    // claims_ keeps its default of true, so a modal claims each touch it is offered.
    static Modal* make(const std::string& name) {
        auto* p = new Modal();
        p->name_ = name;
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    void registerWithTouchDispatcher() override {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            this, TouchDispatcher::kModalPriority, true);
    }
};

using Mode = Layer::TouchMode;
}  // namespace

class TouchTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        g_log.clear();
        scene_ = startScene();
    }
    Scene* scene_ = nullptr;
};

TEST_F(TouchTest, DispatchOrderAndSwallowing) {
    struct Case {
        const char* name;
        std::function<void(Scene*)> build;
        std::vector<std::string> expected;
    };
    // With nothing swallowing, one tap passes through every layer: in the first case -5 comes
    // before 5, and the standard layer comes last although it was added first. Ended calls keep
    // that order, but a targeted layer gets one only if it claimed the touch.
    const Case cases[] = {
        {"targeted by ascending priority, then standard",
         [](Scene* s) {
             s->addChild(Probe::make("std", Mode::AllAtOnce));
             s->addChild(Probe::make("p5", Mode::OneByOne, 5));
             s->addChild(Probe::make("p-5", Mode::OneByOne, -5));
         },
         {"p-5 began 0", "p5 began 0", "std set began 1", "p-5 ended 0", "p5 ended 0", "std set ended 1"}},
        {"equal priority: the most recently registered first, whatever the z-order",
         [](Scene* s) {
             s->addChild(Probe::make("older", Mode::OneByOne), 10);
             s->addChild(Probe::make("newer", Mode::OneByOne), -10);
         },
         {"newer began 0", "older began 0", "newer ended 0", "older ended 0"}},
        {"a swallowing claim stops lower handlers and standard handlers",
         [](Scene* s) {
             s->addChild(Probe::make("std", Mode::AllAtOnce));
             s->addChild(Probe::make("low", Mode::OneByOne, 0));
             s->addChild(Probe::make("top", Mode::OneByOne, -1, true));
         },
         {"top began 0", "top ended 0"}},
        {"a declined touch goes on even to swallowing handlers below",
         [](Scene* s) {
             s->addChild(Probe::make("low", Mode::OneByOne, 0, true));
             s->addChild(Probe::make("top", Mode::OneByOne, -1, true, false));
         },
         {"top began 0", "low began 0", "low ended 0"}},
        {"a modal handler at -2147483647 sits above menus",
         [](Scene* s) {
             s->addChild(Probe::make("menu", Mode::OneByOne, TouchDispatcher::kMenuPriority, true));
             s->addChild(Modal::make("popup"));
         },
         {"popup began 0", "popup ended 0"}},
        {"a standard handler blocks nothing",
         [](Scene* s) {
             s->addChild(Probe::make("button", Mode::OneByOne, 0, true));
             s->addChild(Probe::make("pause layer", Mode::AllAtOnce));
         },
         {"button began 0", "button ended 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        // A fresh scene for each case takes the previous case's probes out of the dispatcher; the
        // step() makes the replacement take effect before build adds layers.
        Scene* s = Scene::create();
        director()->replaceScene(s);
        step();
        c.build(s);  // on a running scene: registration follows the order of adding
        tapAndStep(Point(10, 10));
        EXPECT_EQ(g_log, c.expected);
    }
}

TEST_F(TouchTest, HandlerRemovedInItsOwnCallbackAndHandlersAddedDuringADispatch) {
    Probe* self = Probe::make("self", Mode::OneByOne, -1);
    Probe* later = Probe::make("later", Mode::OneByOne, 1);
    scene_->addChild(self);
    scene_->addChild(later);
    step();  // the scene holds the only references
    Probe* added = nullptr;
    self->onBegan = [&](Probe* me) {
        me->removeFromParent();  // unregistered and destroyed inside its callback
        // Priority -100 would put this layer first, yet it is missing from the first log: a
        // handler added during a dispatch waits for the next touch. Self claimed the touch but
        // gets no ended call, having left.
        added = Probe::make("added", Mode::OneByOne, -100);
        scene_->addChild(added);
    };
    tapAndStep(Point(1, 1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"self began 0", "later began 0", "later ended 0"}));
    g_log.clear();
    tapAndStep(Point(1, 1));
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"added began 0", "later began 0", "added ended 0", "later ended 0"}));
}

TEST_F(TouchTest, ASwallowingHandlerThatRemovesItselfKeepsItsClaimsUntilTheTouchesEnd) {
    // Two fingers in one batch; the popup removes itself in its first began or moved call.
    InputQueue::TouchPoint a, b;
    a.id = 1;
    b.id = 2;
    struct Case {
        const char* name;
        bool inMoved;
        std::vector<std::string> expected;
    };
    // In the first case finger 1 stays claimed by the popup that has gone, so its moves and its
    // end reach nobody, while finger 2 begins afterwards and goes to low. In the second case both
    // fingers were claimed before the popup left on finger 1's move, so nothing more is logged.
    // The standard layer stays silent in both, as each touch was swallowed.
    const Case cases[] = {
        {"closing on touch-down: the second finger finds the handler below",
         false,
         {"popup began 1", "low began 2", "low moved 2", "low moved 2", "low ended 2"}},
        {"closing on the first move", true, {"popup began 1", "popup began 2", "popup moved 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* s = Scene::create();
        director()->replaceScene(s);
        step();
        s->addChild(Probe::make("std", Mode::AllAtOnce));
        s->addChild(Probe::make("low", Mode::OneByOne, 0, true));
        Probe* popup = Probe::make("popup", Mode::OneByOne, -1, true);
        s->addChild(popup);
        (c.inMoved ? popup->onMoved : popup->onBegan) = [](Probe* me) { me->removeFromParent(); };
        step();
        g_log.clear();
        // The four events are queued together and one step() delivers them in this order, so the
        // popup leaves while later events of the same frame are still waiting.
        input().touchesBegan({a, b});
        input().touchesMoved({a, b});
        input().touchesMoved({a, b});
        input().touchesEnded({a, b});
        step();
        EXPECT_EQ(g_log, c.expected);
        // The next touch finds the handlers below.
        g_log.clear();
        tapAndStep(Point(1, 1));
        EXPECT_EQ(g_log, (std::vector<std::string>{"low began 0", "low ended 0"}));
    }
}

TEST_F(TouchTest, ASwallowedTouchLeavesTheRestOfTheBatchToStandardHandlers) {
    // Claims by position instead of by claims_, so one batch can hold both a swallowed and a
    // declined touch.
    struct Half : Probe {
        bool touchBegan(Touch* t, Event* e) override {
            Probe::touchBegan(t, e);
            return t->getLocation().x < 100;
        }
    };
    auto* left = new Half();
    left->name_ = "left";
    left->setTouchMode(Mode::OneByOne);
    left->setSwallowsTouches(true);
    left->setTouchEnabled(true);
    scene_->addChild(left);
    // Gives up the reference from new; the one held by the scene keeps the layer alive.
    left->release();
    scene_->addChild(Probe::make("std", Mode::AllAtOnce));
    InputQueue::TouchPoint a, b;
    a.id = 1;
    a.location = Point(50, 0);
    b.id = 2;
    b.location = Point(500, 0);
    input().touchesBegan({a, b});
    input().touchesEnded({a, b});
    step();
    // Finger 2 at x = 500 is declined, so left gets no ended call for it, and the standard set
    // counts 1 touch instead of 2.
    EXPECT_EQ(g_log, (std::vector<std::string>{"left began 1", "left began 2", "std set began 1",
                                               "left ended 1", "std set ended 1"}));
}

TEST_F(TouchTest, TouchLocationsAndRegistrationFollowTheLayer) {
    std::vector<Point> seen;
    struct Tracker : Layer {
        std::vector<Point>* seen;
        bool touchBegan(Touch*, Event*) override { return true; }
        void touchMoved(Touch* t, Event*) override {
            seen->push_back(t->getStartLocation());
            seen->push_back(t->getPreviousLocation());
            seen->push_back(t->getLocation());
            seen->push_back(t->getLocationInView());
        }
    };
    auto* tracker = new Tracker();
    tracker->seen = &seen;
    tracker->setTouchMode(Mode::OneByOne);
    tracker->setTouchEnabled(true);
    TouchDispatcher* td = director()->getTouchDispatcher();
    EXPECT_FALSE(td->isRegistered(tracker));  // not running: registers on enter
    scene_->addChild(tracker);
    tracker->release();
    EXPECT_TRUE(td->isRegistered(tracker));
    // Two moves cover the drag, to (10, 20) and then (20, 40). Each pushes four points, so 2 x 4 =
    // 8 are seen, and indices 4 to 7 belong to the second move.
    input().drag(Point(0, 0), Point(20, 40), 2);
    step();
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[4], Point(0, 0));
    EXPECT_EQ(seen[5], Point(10, 20));
    EXPECT_EQ(seen[6], Point(20, 40));
    EXPECT_EQ(seen[7], Point(20, 920));  // frame pixels, origin top left
    tracker->setTouchEnabled(false);     // while running: at once
    EXPECT_FALSE(td->isRegistered(tracker));
    tracker->setTouchEnabled(true);
    EXPECT_TRUE(td->isRegistered(tracker));
    tracker->removeFromParent();
    EXPECT_TRUE(td->targetedHandlers().empty());
}

TEST_F(TouchTest, TheBackKeyReachesEveryRegisteredLayerNewestFirst) {
    // Probe::make enables touch, so it is switched off here to leave a layer registered for keys
    // only. Registration follows the order of the calls, which makes the last one the newest.
    auto keyed = [&](const std::string& name) {
        Probe* p = Probe::make(name, Mode::AllAtOnce);
        p->setTouchEnabled(false);
        p->setKeypadEnabled(true);
        scene_->addChild(p);
        return p;
    };
    Probe* screen = keyed("screen");
    Probe* popup = keyed("popup");
    Probe* removed = keyed("removed");
    Probe* added = nullptr;
    // Runs when removed has already had its call and screen has not: changing the registrations
    // here must neither skip screen nor bring added into the same pass.
    popup->onBack = [&](Probe*) {
        removed->removeFromParent();
        added = keyed("added");  // takes effect after this delivery
    };
    input().keyBack();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"removed back", "popup back", "screen back"}));
    g_log.clear();
    popup->onBack = nullptr;
    input().keyMenu();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"added menu", "popup menu", "screen menu"}));
    screen->setKeypadEnabled(false);
    // Four layers were registered; removed has left and screen has just been disabled, which
    // leaves popup and added.
    EXPECT_EQ(director()->getKeypadDispatcher()->delegates().size(), 2u);
}

TEST_F(TouchTest, InputIsDeliveredAtTheStartOfTheNextFrameBeforeTimers) {
    struct Both : Probe {
        void update(float) override { g_log.push_back("update"); }
    };
    auto* p = new Both();
    p->name_ = "p";
    p->setTouchMode(Mode::OneByOne);
    p->setTouchEnabled(true);
    scene_->addChild(p);
    p->release();
    p->scheduleUpdate();
    // This frame already runs update, so the log is emptied after it and the next comparison
    // covers one frame only.
    step();
    g_log.clear();
    input().touchBegan(3, Point(5, 5));
    EXPECT_TRUE(g_log.empty());
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p began 3", "update"}));
    g_log.clear();
    input().touchMoved(9, Point(1, 1));  // never began: ignored
    input().touchCancelled(3, Point(5, 5));
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p cancelled", "update"}));
    // The cancel ended touch 3, and the stray move of 9 did not start a touch, so none is left
    // active.
    EXPECT_EQ(input().activeTouches(), 0u);
}
