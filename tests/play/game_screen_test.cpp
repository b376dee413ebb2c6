// The game screen's head-up display: the time bar and its digits, the bar's scissor box, the
// special gauge's loss test, and touch routed by the game state.

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "play/CoinGaugeLayer.h"
#include "play/GameItemType.h"
#include "play/GameLayer.h"
#include "play/GameLogic.h"
#include "play/GameTimerLayer.h"
#include "play/Gauge.h"
#include "play/JewelTableLayer.h"
#include "play/PauseLayer.h"
#include "shell/Tutorial.h"
#include "support/game/GameHarness.h"
#include "support/game/GameLogicProbe.h"
#include "widgets/NumberNode.h"

namespace zolt::test {
namespace {

// Puts a real game layer on a running scene, with the shared game logic reset before and after, so
// that a state or clock forced by one test does not reach the next.
class GameScreenTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // The skip leaves SetUp here with scene_ and layer_ still null. TearDown runs all the
        // same, so it must not use them.
        if (!useGeneratedResources()) GTEST_SKIP() << "generated resources not built";
        GameLogicProbe::Reset();
        Tutorial::instance()->saveState(4, 27);
        scene_ = startScene();
        layer_ = GameLayer::create();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
        step();
    }
    void TearDown() override {
        GameHarness::TearDown();
        GameLogicProbe::Reset();
    }
    engine::Scene* scene_ = nullptr;
    GameLayer* layer_ = nullptr;
};

TEST_F(GameScreenTest, TheTimeBarShowsTheTimeLeftAndItsSeconds) {
    GameTimerLayer* timer = layer_->timer();
    ASSERT_NE(timer, nullptr);
    // 9900 of 60000 ms is 16.5 %. The digits show whole seconds rounded down, so 9.9 s reads 09.
    timer->SetTimerTime(9900);
    EXPECT_FLOAT_EQ(timer->bar()->percentage(), 16.5f);
    EXPECT_EQ(timer->units()->currentNumber(), 9u);
    EXPECT_EQ(timer->tens()->currentNumber(), 0u);
    timer->SetTimerTime(60000);
    EXPECT_FLOAT_EQ(timer->bar()->percentage(), 100);
    EXPECT_EQ(timer->tens()->currentNumber(), 6u);
    // The bar's scissor box: its world lower left corner and the percentage of its width.
    timer->SetTimerTime(30000);
    // Half the time is left, so the box keeps the full height but half the width. Its left edge
    // stays where the whole bar begins, half a bar width left of x 320.
    const engine::Rect box = timer->bar()->ScissorBox();
    const engine::Size size = timer->bar()->getContentSize();
    EXPECT_FLOAT_EQ(box.origin.x, 320 - size.width / 2);
    EXPECT_FLOAT_EQ(box.origin.y, 87);
    EXPECT_FLOAT_EQ(box.size.width, size.width / 2);
    EXPECT_FLOAT_EQ(box.size.height, size.height);
}

TEST_F(GameScreenTest, AFrameTickingPastTheEndShowsZeroLeft) {
    GameOption option;
    option.AddItem(kGameItemTimer);
    GameLogic::instance()->SetGameOption(option);
    GameLogicProbe::SetTime(59900);
    GameLogicProbe::SetState(GAME_STATE_LAST_SECONDS);
    // 0.25 s holds two whole 100 ms ticks: the first brings the clock from 59900 to 60000 and one
    // is still to come. The bar and the digit must stop at 0 and not follow a negative time left.
    GameLogic::instance()->Update(0.25f);
    EXPECT_EQ(GameLogic::instance()->game_state(), GAME_STATE_BONUS_TIME);
    EXPECT_FLOAT_EQ(layer_->timer()->bar()->percentage(), 0);
    EXPECT_EQ(layer_->timer()->units()->currentNumber(), 0u);
}

TEST_F(GameScreenTest, TheGaugeShakesOnlyOnALoss) {
    // A fall counts as a loss, except a fall to 0 from a gauge that was high enough: 60 to 0 is
    // none while 50 to 0 is one. Standing still or rising is never a loss here.
    const struct {
        float last, now;
        bool reduce;
    } cases[] = {
        {0, 10, false}, {0, 0, false},  {50, 40, true}, {40, 50, false},
        {50, 0, true},  {60, 0, false}, {10, 0, true},  {100, 0, false},
    };
    CoinGaugeLayer* gauge = layer_->gauge();
    ASSERT_NE(gauge, nullptr);
    for (const auto& c : cases) {
        gauge->set_last_percentage(c.last);
        EXPECT_EQ(gauge->isGaugeReduce(c.now), c.reduce) << c.last << " -> " << c.now;
    }
    // An empty gauge shows its icon at 96; a full one then empty plays the reward, no shake.
    gauge->set_last_percentage(0);
    gauge->setPercentage(0);
    EXPECT_EQ(gauge->icon()->getOpacity(), 96);
    gauge->setPercentage(100);
    // By the table above 100 to 0 is no loss, so the icon must have no action running while its
    // glow is fully opaque.
    gauge->setPercentage(0);
    EXPECT_EQ(gauge->icon_glow()->getOpacity(), 255);
    EXPECT_EQ(gauge->icon()->numberOfRunningActions(), 0u);
}

TEST_F(GameScreenTest, ThePauseOpensAtOnceExceptInTheCountDownAndThePandaEnding) {
    // A deferred pause is just noted: the state stays and the pause layer gets no child. Otherwise
    // the state turns to paused at once and the popup is added.
    const struct {
        int state;
        bool deferred;
    } cases[] = {
        {GAME_STATE_READY, true},         {GAME_STATE_PRE_RUNNING, true},   {GAME_STATE_PANDA_COIN, true},
        {GAME_STATE_RUNNING, false},      {GAME_STATE_LAST_SECONDS, false}, {GAME_STATE_BONUS_TIME, false},
        {GAME_STATE_HYPER_ENDING, false}, {GAME_STATE_LAST_ZOLT, false},    {GAME_STATE_TIME_UP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        GameLogic* logic = GameLogic::instance();
        GameLogicProbe::Reset();
        logic->SetGameLayer(layer_);
        // Set after the reset and the hand-over of the layer, so that neither can change the state
        // before the pause is asked for.
        GameLogicProbe::SetState(c.state);
        layer_->PausePopupOpen(nullptr);
        EXPECT_EQ(logic->pause_requested(), c.deferred);
        EXPECT_EQ(logic->game_state(), c.deferred ? c.state : GAME_STATE_PAUSED);
        EXPECT_EQ(layer_->pause_layer()->getChildren().empty(), c.deferred);
        if (c.deferred) continue;
        // Resuming goes back to the state that was interrupted, not simply to running: a pause in
        // the last seconds ends in the last seconds.
        logic->Resume();
        EXPECT_EQ(logic->game_state(), c.state);
        // The popup is taken away by hand, or the next row would find the pause layer filled
        // before it asks for anything.
        layer_->pause_layer()->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(GameScreenTest, TouchFollowsTheStateAFrameLater) {
    layer_->PausePopupOpen(nullptr);  // in the count-down: only asked for
    ASSERT_NE(layer_->pause_layer(), nullptr);
    const struct {
        int state;
        bool board;
        bool pause;
    } cases[] = {
        {GAME_STATE_PRE_RUNNING, true, false}, {GAME_STATE_RUNNING, true, false},
        {GAME_STATE_BONUS_TIME, true, false},  {GAME_STATE_PAUSED, false, true},
        {GAME_STATE_TIME_UP, false, false},    {GAME_STATE_LAST_ZOLT, false, false},
        {GAME_STATE_READY, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        GameLogicProbe::SetState(c.state);
        // Touch is switched during the frame, not when the state is set, so without this step the
        // flags would still be those of the row before.
        step();
        EXPECT_EQ(layer_->board()->isTouchEnabled(), c.board);
        EXPECT_EQ(layer_->pause_layer()->isTouchEnabled(), c.pause);
    }
}

}  // namespace
}  // namespace zolt::test
