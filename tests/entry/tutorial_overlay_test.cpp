// The tutorial overlay's building blocks on a plain scene: the dark mask around its holes, the
// text step's timeline and ready rule, the arrow's swing, and the touch lock over the screen.

#include <algorithm>
#include <tuple>

#include "EntryFixture.h"
#include "SwfAni.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "entry/TutorialLayer.h"
#include "widgets/CommonButton.h"

namespace zolt::test {
namespace {

// A dark cell as drawn: place and size.
using Cell = std::tuple<int, int, int, int>;

// Puts a real TutorialLayer on a plain scene, starts a chain or a single step, runs frames of 1/64
// s, taps, and reads back the nodes, the holes and the current step name. The fixture's helpers
// add a counting button beneath the overlay and count the click sounds since the last look, so a
// tap that only clicks can be told from one that reaches the screen or moves the chain on. A step
// takes its tap only once its text has been shown, so the tests let about 40 frames pass before a
// tap that should count.
class TutorialOverlayTest : public EntryScreens {
protected:
    void SetUp() override {
        EntryScreens::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check a
        // skipped test would still go on to start a scene.
        if (IsSkipped()) return;
        scene_ = startScene();
    }

    // A fresh overlay on the scene, above anything the test put there.
    TutorialLayer* overlay() {
        TutorialLayer* layer = TutorialLayer::create();
        scene_->addChild(layer, 10);
        step();
        return layer;
    }

    // A screen button under the overlay covering the rectangle; counts its presses.
    void screenButton(const engine::Rect& r) {
        // The button gets no pictures, so its size is set by hand to that of the rectangle, and
        // the (0, 0) anchor makes its position the rectangle's lower left corner.
        CommonButton* button = CommonButton::create(nullptr, nullptr, &presses_,
                                                    static_cast<engine::MenuSelector>(&PressCounter::Press));
        button->setContentSize(r.size);
        button->setAnchorPoint(engine::Point(0, 0));
        button->setPosition(r.origin);
        engine::Menu* menu = engine::Menu::create(button, nullptr);
        // With the menu at the origin, the button's position is also its place in the scene, so
        // tests can use one set of coordinates for buttons, holes and taps.
        menu->setPosition(engine::Point(0, 0));
        scene_->addChild(menu);
        step();
    }

    // The dark cells of the mask with a non-empty size, sorted.
    static std::vector<Cell> darkCells(TutorialLayer* layer) {
        std::vector<Cell> cells;
        // Colour, opacity and anchor are checked on empty cells too, before those are dropped. The
        // (0, 0) anchor matters for the result: it lets position and size be read directly as the
        // cell's corner and extent.
        for (engine::Node* n : findByImage(layer, "blank.png")) {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            EXPECT_EQ(sprite->getColor(), engine::Color3B(0, 0, 0));
            EXPECT_EQ(sprite->getOpacity(), 150);
            EXPECT_EQ(sprite->getAnchorPoint(), engine::Point(0, 0));
            const engine::Size size = sprite->getContentSize();
            if (size.width == 0 || size.height == 0) continue;
            cells.emplace_back(static_cast<int>(sprite->getPositionX()),
                               static_cast<int>(sprite->getPositionY()), static_cast<int>(size.width),
                               static_cast<int>(size.height));
        }
        // The order in which the mask adds its cells is not part of the check, so both sides are
        // compared in tuple order: x first, then y. Expected lists must be written in that order.
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    // Takes the recorded effects away as it counts them, so each call reports only the clicks
    // since the last one. Two taps with a call after each give 1 and 1, not 1 and 2.
    int clicks() {
        int n = 0;
        for (const PlayedEffect& e : takePlayedEffects())
            if (e.file.find("effect_btn_") != std::string::npos) ++n;
        return n;
    }

    void tap(int x, int y) { tapAndStep(engine::Point(x, y)); }

    // Derives from Ref so that it can be the target of a menu selector. It lives in the fixture,
    // which is built anew for each test, so the count starts at zero every time.
    struct PressCounter : engine::Ref {
        int presses = 0;
        void Press(engine::Ref*) { ++presses; }
    };

    engine::Scene* scene_ = nullptr;
    PressCounter presses_;
};

// The expected cells follow from cutting the screen at its own edges and at every hole edge, then
// leaving out the cells inside a hole. One hole gives x cuts 0, 100, 300, 640 and y cuts 0, 200,
// 400, 960: nine cells, less the hole, leaves 8.
TEST_F(TutorialOverlayTest, TheMaskDarkensEveryCellOutsideTheHoles) {
    struct Case {
        const char* name;
        std::vector<NullBox> holes;
        std::vector<Cell> dark;
        // Repeated cuts make columns or rows of zero size. The same hole twice gives 5 by 5 cells,
        // of which 3 by 3 lie in or on the hole, so 16 sprites remain although only 8 have an
        // area.
        size_t sprites;  // with the empty cells of duplicate cuts (screen edges included)
    } cases[] = {
        {"one hole",
         {{100, 200, 300, 400}},
         {{0, 0, 100, 200},
          {0, 200, 100, 200},
          {0, 400, 100, 560},
          {100, 0, 200, 200},
          {100, 400, 200, 560},
          {300, 0, 340, 200},
          {300, 200, 340, 200},
          {300, 400, 340, 560}},
         8},
        {"overlapping: the union stays open",
         {{0, 0, 400, 960}, {200, 0, 640, 500}},
         {{400, 500, 240, 460}},
         4},
        {"touching: no seam between them", {{0, 0, 320, 960}, {320, 0, 640, 480}}, {{320, 480, 320, 480}}, 4},
        {"whole screen", {{0, 0, 640, 960}}, {}, 0},
        {"the same hole twice: empty cells for the duplicate cuts",
         {{100, 200, 300, 400}, {100, 200, 300, 400}},
         {{0, 0, 100, 200},
          {0, 200, 100, 200},
          {0, 400, 100, 560},
          {100, 0, 200, 200},
          {100, 400, 200, 560},
          {300, 0, 340, 200},
          {300, 200, 340, 200},
          {300, 400, 340, 560}},
         16},
    };
    TutorialLayer* layer = overlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->clearAll();
        for (const NullBox& h : c.holes) layer->makeNullBox(h.x1, h.y1, h.x2, h.y2);
        EXPECT_EQ(darkCells(layer), c.dark);
        // This count covers all children, not just the cells with an area, so it also shows that
        // making the holes leaves nothing else behind in the overlay.
        EXPECT_EQ(layer->getChildrenCount(), c.sprites);
    }
    // After clearAll the mask starts from the whole screen again.
    layer->clearAll();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(layer->holes().empty());
    layer->makeNullBox(0, 0, 640, 480);
    EXPECT_EQ(darkCells(layer), (std::vector<Cell>{{0, 480, 640, 480}}));
}

TEST_F(TutorialOverlayTest, ATextStepTakesItsTapOnceTheTouchMarkShows) {
    TutorialLayer* layer = overlay();
    layer->startSignup();
    engine::Node* panda = findByImage(layer, "tutorial/header_panda.png").at(0);
    // The lookups find the label and the mark while both are still hidden, so the same pointers
    // can be followed through the whole timeline.
    auto* label = dynamic_cast<engine::Label*>(findByText(layer, text(87)).at(0));
    ASSERT_NE(label, nullptr);
    engine::Node* mark = findByImage(layer, "tutorial/touch.png").at(0);
    EXPECT_EQ(label->getParent(), panda);
    EXPECT_EQ(label->getPosition(), engine::Point(255, 75));
    EXPECT_EQ(label->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(label->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(mark->isVisible());
    // The box starts at the bottom and slides up to y 391, while its label moves within it from y
    // 75 to 125.
    EXPECT_EQ(panda->getPosition(), engine::Point(0, 0));

    step(8);  // 0.125 s: the line shows and fades in
    EXPECT_TRUE(label->isVisible());
    EXPECT_LT(label->getOpacity(), 255);
    step(8);  // 0.25 s: a tap is ignored, but still clicks
    tap(320, 480);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(layer->current_step(), "startSignup");
    EXPECT_FALSE(layer->ready());
    step(24);  // 0.64 s
    EXPECT_EQ(panda->getPosition(), engine::Point(0, 391));
    EXPECT_EQ(label->getPosition(), engine::Point(255, 125));
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getPosition(), engine::Point(620, 381));
    EXPECT_EQ(mark->getAnchorPoint(), engine::Point(1, 1));
    EXPECT_TRUE(layer->ready());
    tap(320, 480);
    // The first tap's click was already taken by the earlier call, so 1 here belongs to the
    // accepted tap alone.
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(layer->current_step(), "SignupProgress");
    // The chain ends with the overlay empty: it no longer blocks the screen.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(TutorialOverlayTest, TheArrowSwingsAlongItsDirection) {
    struct Case {
        int rotation;
        // Offset from the given point at the first turn of the swing; the second turn lies as far
        // on the other side. For rotation 90 at x 300 the arrow reaches 270 and then 330.
        int dx, dy;
    } cases[] = {{0, 0, 30}, {90, -30, 0}, {180, 0, -30}, {270, 30, 0}};
    TutorialLayer* layer = overlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        layer->clearAll();
        layer->addArrow(300, 400, c.rotation, 0.9f);
        engine::Node* arrow = findByImage(layer, "tutorial/arrow.png").at(0);
        EXPECT_EQ(arrow->getAnchorPoint(), engine::Point(0.5f, 1.3f));
        EXPECT_FLOAT_EQ(arrow->getRotation(), static_cast<float>(c.rotation));
        EXPECT_FLOAT_EQ(arrow->getScale(), 0.9f);
        step(26);  // 0.4 s and a frame
        // The turns at 0.4 s and 0.8 s fall between frames (25.6 and 51.2 frames), hence the
        // tolerance of one unit.
        EXPECT_NEAR(arrow->getPositionX(), 300 + c.dx, 1.0);
        EXPECT_NEAR(arrow->getPositionY(), 400 + c.dy, 1.0);
        step(25);  // 0.8 s
        EXPECT_NEAR(arrow->getPositionX(), 300 - c.dx, 1.0);
        EXPECT_NEAR(arrow->getPositionY(), 400 - c.dy, 1.0);
    }
}

TEST_F(TutorialOverlayTest, OnlyTheRectangleAdvancesAndNothingReachesTheScreen) {
    // A screen button in the hole beside the slot rectangle of the item-slot step.
    screenButton(engine::Rect(300, 260, 200, 80));
    TutorialLayer* layer = overlay();
    layer->ItemviewAStep1();
    step(40);
    tap(320, 900);
    // Stops the test if the first step did not take its tap, since the taps below only mean
    // something on the slot step.
    ASSERT_EQ(layer->current_step(), "ItemviewAStep2");
    EXPECT_EQ(layer->holes().size(), 2u);
    // Drops the click of the tap that left step 1, so that the count below is for the tap in the
    // hole only.
    takePlayedEffects();
    step(40);
    tap(400, 300);  // in the hole, outside the rectangle
    EXPECT_EQ(presses_.presses, 0);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(layer->current_step(), "ItemviewAStep2");
    tap(90, 300);  // the slot
    EXPECT_EQ(layer->current_step(), "ItemviewAStep3");
    EXPECT_EQ(findByImage(layer, "shop/item_boom.png").at(0)->getPosition(), engine::Point(77, 475));
    EXPECT_EQ(presses_.presses, 0);
}

// The button covers the whole screen, so any tap the overlay let through would be counted. The
// lock has to hold from the start call on, while the step name is still empty and no step is there
// to take the tap.
TEST_F(TutorialOverlayTest, ADelayedChainLocksTheScreenUntilItsFirstStep) {
    screenButton(engine::Rect(0, 0, 640, 960));
    TutorialLayer* layer = overlay();
    layer->startRankViewA();
    step(32);  // 0.5 s
    tap(320, 480);
    tap(100, 100);
    EXPECT_EQ(presses_.presses, 0);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(layer->current_step(), "");
    step(8);  // 0.625 s
    EXPECT_EQ(layer->current_step(), "RankviewAStep1");
    // In this step the box comes in from the top of the screen and moves down to y 783, unlike the
    // signup's box, which rises from 0.
    EXPECT_GT(findByImage(layer, "tutorial/header_panda.png").at(0)->getPositionY(), 900);
    step(16);
    EXPECT_EQ(findByImage(layer, "tutorial/header_panda.png").at(0)->getPositionY(), 783);
}

// Whichever of the two triggers comes first runs the step; the later one runs it again only if the
// 0.5 s before the text have passed. A call at 2.9 s leaves 0.3 s until the timer at 3.2 s, so one
// run; a call at 3.9 s comes 0.7 s after the timer, so two.
TEST_F(TutorialOverlayTest, TheGashaStepRunsOnItsFirstTriggerAndAgainOnlyOnceItsTextShows) {
    // The box's end-of-draw call-back never comes in the tutorial (no server answer), so the test
    // runs it by hand; the overlay's own timer runs step 4 at 3.2 s.
    struct Case {
        const char* name;
        float callback_at;  // seconds after the tap; < 0: never
        int runs;
    } cases[] = {
        {"call-back first, timer once the text shows: runs again", 1.0f, 2},
        {"call-back first, timer within its 0.5 s: ignored", 2.9f, 1},
        {"timer alone", -1, 1},
        {"timer first, call-back within its 0.5 s: ignored", 3.5f, 1},
        {"timer first, call-back after that: runs again", 3.9f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialLayer* layer = overlay();
        layer->ItemviewBStep1();
        step(40);
        tap(320, 900);
        ASSERT_EQ(layer->current_step(), "ItemviewBStep2");
        step(40);
        tap(490, 520);
        ASSERT_EQ(layer->current_step(), "ItemviewBStep3");
        // Each run of step 4 draws a new panda box (held here so that its address is not reused).
        engine::Node* panda = nullptr;
        int runs = 0;
        // Counts a run whenever the first panda box found is a different node from the last one.
        // It starts from null, so the first box of step 4 counts as run 1, which relies on step 3
        // showing no box.
        auto count = [&] {
            std::vector<engine::Node*> pandas = findByImage(layer, "tutorial/header_panda.png");
            engine::Node* now = pandas.empty() ? nullptr : pandas[0];
            if (now == panda) return;
            ++runs;
            if (panda) panda->release();
            panda = now;
            panda->retain();
        };
        bool called = false;
        // Five seconds of frames reach past the timer at 3.2 s and past the latest call at 3.9 s
        // plus its text delay.
        for (int frame = 0; frame < 5 * 64; ++frame) {
            if (!called && c.callback_at >= 0 && frame * kFrame >= c.callback_at) {
                called = true;
                layer->ItemviewBStep4();
                // Counted before the frame is stepped, so a run made by this call is not merged
                // with one the timer makes in that same frame.
                count();
            }
            step();
            count();
        }
        // Balances the retain on the last box held; earlier boxes were released as they were
        // replaced.
        if (panda) panda->release();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(layer->current_step(), "ItemviewBStep4");
        // One picture and two holes after either one or two runs: a repeated step replaces what
        // the first run drew and does not pile up on it.
        EXPECT_EQ(findByImage(layer, "shop/item_hyper.png").size(), 1u);
        EXPECT_EQ(layer->holes().size(), 2u);
        layer->removeFromParent();
    }
}

TEST_F(TutorialOverlayTest, NoChainButTheFirstGameSchedulesATick) {
    using Start = void (*)(TutorialLayer*);
    const Start starts[] = {
        [](TutorialLayer* l) { l->startResultA(); },
        [](TutorialLayer* l) { l->startResultB(); },
        [](TutorialLayer* l) { l->startLevelupA(); },
        [](TutorialLayer* l) { l->startRankViewA(); },
        [](TutorialLayer* l) { l->startRankViewB(); },
        [](TutorialLayer* l) { l->startRankViewC(); },
        [](TutorialLayer* l) { l->startRankViewD(); },
        [](TutorialLayer* l) { l->startRankupA(); },
        [](TutorialLayer* l) { l->startRankupB(); },
        [](TutorialLayer* l) { l->startHighScoreA(); },
        [](TutorialLayer* l) { l->startHighScoreB(); },
        [](TutorialLayer* l) { l->startItemViewA(); },
        [](TutorialLayer* l) { l->startItemViewB(nullptr); },
        [](TutorialLayer* l) { l->startSignup(); },
        [](TutorialLayer* l) { l->startHeartRunOut(); },
        [](TutorialLayer* l) { l->progressHeartRunOut(); },
        [](TutorialLayer* l) { l->progressHeartRunOut2(); },
    };
    for (Start start : starts) {
        TutorialLayer* layer = overlay();
        start(layer);
        // The trace is set after the start call so that a failure names the chain that was
        // started.
        SCOPED_TRACE(layer->started());
        step(5 * 64);  // every delayed first step has run
        // Shows that the chain really got to a step within the five seconds; otherwise the two
        // checks below could pass on an overlay that had done nothing.
        EXPECT_NE(layer->current_step(), "");
        const engine::Scheduler* scheduler = director()->getScheduler();
        EXPECT_FALSE(
            scheduler->isScheduled(static_cast<engine::ScheduleSelector>(&TutorialLayer::PlayAStep4), layer));
        EXPECT_FALSE(scheduler->isUpdateScheduled(layer));
        layer->removeFromParent();
    }
}

// Without any resource: no picture, mask cell or finger is added, and the chain still goes on.
class TutorialOverlayBareTest : public GameHarness {};

TEST_F(TutorialOverlayBareTest, MissingPicturesAndTheFingerAddNothingAndTheChainGoesOn) {
    engine::Scene* scene = startScene();
    TutorialLayer* layer = TutorialLayer::create();
    scene->addChild(layer);
    step();
    layer->startHeartRunOut();
    for (const char* next : {"HeartRunOutStep2", "HeartRunOutStep3", "HeartRunOutStep4"}) {
        step(40);
        tapAndStep(engine::Point(320, 480));
        EXPECT_EQ(layer->current_step(), next);
    }
    // Step 4's finger: the animation is missing, so only its box shows.
    EXPECT_TRUE(findAll<SwfAni>(layer).empty());
    EXPECT_EQ(takeMessageBoxes().size(), 1u);
    // Any sprite among the direct children, such as a mask cell, would fail here. A label may be a
    // direct child, as there is no panda picture to hold it.
    for (engine::Node* child : layer->getChildren())
        EXPECT_TRUE(dynamic_cast<engine::Menu*>(child) || dynamic_cast<engine::Label*>(child));
    step(40);
    // Step 4 is tapped at a place of its own, not mid-screen as before, and still moves on without
    // its finger.
    tapAndStep(engine::Point(480, 50));
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep5");
}

}  // namespace
}  // namespace zolt::test
