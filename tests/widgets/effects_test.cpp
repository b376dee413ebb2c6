/*
 * Checks easing, opacity and entrance actions in two ways: by setting an action's progress
 * directly with update, and by stepping the frame clock until it has run. The fixture puts one
 * white sprite in a running scene, and actionsOf shows what an effect has started on it. An action
 * needs its target from runAction before update is called on it. Where a test runs several effects
 * on the one sprite, the old actions must be stopped or finished before the next one starts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "assets/ImageWriter.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/render/Sprite.h"
#include "support/game/GameHarness.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/EaseBounceOutForJewel.h"
#include "widgets/EffectWrapper.h"
#include "widgets/FadeOutFromCurrentOpacity.h"
#include "widgets/OpacityAnimation.h"

using namespace zolt::test;

using namespace zolt::assets;

namespace {

class EffectsTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        auto png = encodePng(solidPixels(8, 8, {255, 255, 255, 255}), 8, 8);
        writeResource("white.png", std::string(png.begin(), png.end()));
        scene_ = startScene();
        sprite_ = engine::Sprite::create("white.png");
        ASSERT_NE(sprite_, nullptr);
        scene_->addChild(sprite_);
    }

    // The tests index into this list and rely on its order: the fades of an effect first, its
    // scale sequence last.
    std::vector<engine::Action*> actionsOf(engine::Node* node) {
        return director()->getActionManager()->getActionsOfTarget(node);
    }

    engine::Scene* scene_ = nullptr;
    engine::Sprite* sprite_ = nullptr;
};

using Wrapper = EffectWrapper<engine::Node>;

TEST_F(EffectsTest, JewelEasingIsTheBounceOfTheJewelCurve) {
    engine::Node* node = engine::Node::create();
    EaseBounceOutForJewel* ease =
        EaseBounceOutForJewel::create(engine::MoveTo::create(1, engine::Point(1000, 0)));
    ASSERT_NE(ease, nullptr);
    // The last column is the middle one put through the usual bounce-out curve. 0.1225 lies below
    // 1/2.75, so it gives 7.5625 x 0.1225 squared = 0.11348; 0.64 lies in the next stretch and
    // gives 7.5625 x (0.64 - 1.5/2.75) squared + 0.75 = 0.8176.
    struct Case {
        float t, jewel, eased;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},         {0.05f / 1.8f, -0.0025f, 0.0000473f},  // the dip
        {0.25f, 0.1225f, 0.11348f}, {0.5f, 0.64f, 0.8176f},
        {1.1f / 1.8f, 1.0f, 1.0f},  {1.45f / 1.8f, 0.9755f, 0.98770f},  // the fall back after the first rise
        {1.0f, 1.0f, 1.0f},
    };
    node->runAction(ease);
    for (const Case& c : cases) {
        EXPECT_NEAR(ease->bounceTime(c.t), c.jewel, 1e-4) << c.t;
        ease->update(c.t);
        // The move runs from x 0 to 1000, so the position is the eased progress times 1000. In the
        // dip the curve is negative but the bounce squares it, and x stays slightly above 0, at
        // 0.0473.
        EXPECT_NEAR(node->getPositionX(), 1000 * c.eased, 0.1) << c.t;
    }
    EXPECT_EQ(EaseBounceOutForJewel::create(nullptr), nullptr);
}

TEST_F(EffectsTest, OpacityActionsKeepTheLowByteOfTheirValue) {
    // Values are cut to whole numbers and then to 8 bits: 255 x 0.7 = 178.5 gives 178, and 300 -
    // 256 = 44. A quarter of the way from 221 to 17 is 221 - 51 = 170.
    struct Case {
        const char* what;
        engine::ActionInterval* action;
        float t;
        int opacity;
    } cases[] = {
        {"fade from 136 at start", FadeOutFromCurrentOpacity::create(0.5f, 136), 0.0f, 136},
        {"fade from 136 halfway", FadeOutFromCurrentOpacity::create(0.5f, 136), 0.5f, 68},
        {"fade from 136 at end", FadeOutFromCurrentOpacity::create(0.5f, 136), 1.0f, 0},
        {"fade from 300 keeps 8 bits", FadeOutFromCurrentOpacity::create(1, 300), 0.0f, 44},
        {"fade truncates", FadeOutFromCurrentOpacity::create(1, 255), 0.3f, 178},
        {"17 to 221 halfway", OpacityAnimation::create(0.2f, 17, 221), 0.5f, 119},
        {"17 to 221 at end", OpacityAnimation::create(0.2f, 17, 221), 1.0f, 221},
        {"221 to 17 at a quarter", OpacityAnimation::create(0.3f, 221, 17), 0.25f, 170},
        {"221 to 17 at end", OpacityAnimation::create(0.3f, 221, 17), 1.0f, 17},
        {"past 255 wraps", OpacityAnimation::create(1, 0, 300), 1.0f, 44},
        // Values above 2^31 are negative as signed values: -256 + 16 keeps the low byte of -240.
        {"signed from", OpacityAnimation::create(1, 0xFFFFFF00u, 0xFFFFFF10u), 1.0f, 16},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.action, nullptr) << c.what;
        // No case expects 200, so a match can't come from an opacity left over from before the
        // update.
        sprite_->setOpacity(200);
        sprite_->runAction(c.action);
        c.action->update(c.t);
        EXPECT_EQ(sprite_->getOpacity(), c.opacity) << c.what;
        sprite_->stopAllActions();
    }

    // A target without opacity is left alone.
    engine::Node* plain = engine::Node::create();
    scene_->addChild(plain);
    auto* fade = OpacityAnimation::create(0.1f, 0, 255);
    plain->runAction(fade);
    fade->update(0.5f);
    // Nothing is checked after this: getting through the direct update and the frames of the 0.1
    // second run is the test.
    step(10);
}

TEST_F(EffectsTest, FadesRunTheirCourseOnTheFrameClock) {
    sprite_->setOpacity(40);  // whatever it was before
    sprite_->runAction(FadeOutFromCurrentOpacity::create(0.5f, 136));
    step(1);
    // One frame in, a value above 100 shows that the fade began at its argument 136 and not at the
    // sprite's 40.
    EXPECT_GT(sprite_->getOpacity(), 100);
    step(40);
    EXPECT_EQ(sprite_->getOpacity(), 0);

    sprite_->runAction(engine::Sequence::create(OpacityAnimation::create(0.2f, 17, 221),
                                                OpacityAnimation::create(0.3f, 221, 17)));
    // 14 frames land near the turn at 0.2 seconds, where the opacity peaks at 221; 40 more outlast
    // the way back down.
    step(14);
    EXPECT_GT(sprite_->getOpacity(), 200);
    step(40);
    EXPECT_EQ(sprite_->getOpacity(), 17);
}

// Scale of the sequence of an effect sampled at seconds from its start.
float scaleAt(engine::Node* node, engine::ActionInterval* sequence, float seconds) {
    // update takes progress from 0 to 1, not seconds: 0.09 seconds of a 0.9 second sequence is
    // 0.1.
    sequence->update(seconds / sequence->getDuration());
    return node->getScale();
}

TEST_F(EffectsTest, CustomizeTimelineShortensOnEveryRun) {
    sprite_->setVisible(false);
    Wrapper* wrapper = Wrapper::create(sprite_, 0.9f);
    wrapper->ScaleAndFadeInWithCustomize();
    auto actions = actionsOf(sprite_);
    ASSERT_EQ(actions.size(), 2u);
    auto* fade = dynamic_cast<engine::FadeIn*>(actions[0]);
    auto* seq = dynamic_cast<engine::Sequence*>(actions[1]);
    ASSERT_TRUE(fade && seq);
    EXPECT_NEAR(fade->getDuration(), 0.36f, 1e-5);
    EXPECT_NEAR(seq->getDuration(), 0.9f, 1e-5);  // 0.18 + 0.3 + 0.18 + 0.24
    // The scale goes from 0.2 to 1 in 0.18 seconds, rests until 0.48, swells to 1.1 at 0.66 and is
    // back at 1 at 0.9. Samples halfway through a step give the mean of its ends, such as 0.6 at
    // 0.09 and 1.05 at 0.57.
    struct Sample {
        float at, scale;
    } samples[] = {{0.0f, 0.2f},   {0.09f, 0.6f}, {0.18f, 1.0f},  {0.4f, 1.0f},
                   {0.57f, 1.05f}, {0.66f, 1.1f}, {0.78f, 1.05f}, {0.9f, 1.0f}};
    for (const Sample& s : samples) EXPECT_NEAR(scaleAt(sprite_, seq, s.at), s.scale, 1e-3) << s.at;
    EXPECT_TRUE(sprite_->isVisible());
    EXPECT_NEAR(wrapper->duration(), 0.6f, 1e-6);
    sprite_->stopAllActions();

    // Later runs: 0.6 gives steps of 0.09, 0.09 and 0.12; 0.3 and below make them instant.
    struct Run {
        // A run changes the wrapper: it plans with the stored duration and leaves 0.3 less for the
        // next. The fade takes 0.4 of the value it finds, 0.24 of 0.6 and 0.12 of 0.3, while the
        // sequence can't get shorter than its 0.3 rest.
        float fade, sequence;
    } runs[] = {{0.24f, 0.6f}, {0.12f, 0.3f}, {0.0f, 0.3f}};
    for (const Run& r : runs) {
        wrapper->ScaleAndFadeInWithCustomize();
        actions = actionsOf(sprite_);
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_NEAR(static_cast<engine::FiniteTimeAction*>(actions[0])->getDuration(), r.fade, 1e-5);
        EXPECT_NEAR(static_cast<engine::FiniteTimeAction*>(actions[1])->getDuration(), r.sequence, 1e-5);
        sprite_->stopAllActions();
    }
    // Run to the end on the clock: full size and opacity.
    wrapper->ScaleAndFadeInWithCustomize();
    step(40);
    EXPECT_FLOAT_EQ(sprite_->getScale(), 1.0f);
    EXPECT_EQ(sprite_->getOpacity(), 255);
}

TEST_F(EffectsTest, EntranceEffectsGrowFromAFifthWhileFadingIn) {
    struct Case {
        const char* name;
        void (Wrapper::*effect)();
        std::vector<float> fades;
    } cases[] = {
        {"plain", &Wrapper::ScaleAndFadeIn, {0.2f}},
        {"elastic", &Wrapper::ScaleAndFadeInWithElasticOut, {0.2f}},
        {"bboing", &Wrapper::ScaleAndFadeInBBoing, {0.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        sprite_->setVisible(false);
        // A wrong scale to begin with, so that the 0.2 at the start has to come from the effect.
        sprite_->setScale(3);
        Wrapper* wrapper = Wrapper::create(sprite_, 0.5f);
        (wrapper->*c.effect)();
        auto actions = actionsOf(sprite_);
        ASSERT_EQ(actions.size(), c.fades.size() + 1) << c.name;
        for (size_t i = 0; i < c.fades.size(); ++i) {
            ASSERT_NE(dynamic_cast<engine::FadeIn*>(actions[i]), nullptr) << c.name;
            EXPECT_NEAR(static_cast<engine::FadeIn*>(actions[i])->getDuration(), c.fades[i], 1e-6) << c.name;
        }
        auto* seq = dynamic_cast<engine::Sequence*>(actions.back());
        ASSERT_NE(seq, nullptr) << c.name;
        EXPECT_NEAR(seq->getDuration(), 0.5f, 1e-6) << c.name;
        EXPECT_FLOAT_EQ(scaleAt(sprite_, seq, 0), 0.2f) << c.name;
        EXPECT_TRUE(sprite_->isVisible()) << c.name;
        // The plain effect grows evenly, so halfway it stands at 0.2 + 0.8 / 2 = 0.6; the others
        // are not checked at this point.
        if (c.effect == &Wrapper::ScaleAndFadeIn) {
            EXPECT_NEAR(scaleAt(sprite_, seq, 0.25f), 0.6f, 1e-4);
        }
        step(40);
        EXPECT_FLOAT_EQ(sprite_->getScale(), 1.0f) << c.name;
        EXPECT_EQ(sprite_->getScaleX(), sprite_->getScaleY()) << c.name;
        EXPECT_EQ(sprite_->getOpacity(), 255) << c.name;
        EXPECT_TRUE(actionsOf(sprite_).empty()) << c.name;
    }
}

TEST_F(EffectsTest, BBoingOpacityFollowsTheLongerFade) {
    Wrapper::create(sprite_, 0.5f)->ScaleAndFadeInBBoing();
    // Both fades write the same opacity in a frame and the later write stays. The long fade gives
    // about 127 here, the finished short one would give 255.
    step(16);  // a quarter second: past the short fade's end, halfway through the long one
    EXPECT_LT(sprite_->getOpacity(), 200);
    EXPECT_GT(sprite_->getOpacity(), 80);
}

TEST_F(EffectsTest, WrapperHeldOnlyByItsCallLivesUntilItRuns) {
    sprite_->setVisible(false);
    sprite_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25f),
        engine::CallFunc::create(Wrapper::create(sprite_, 0.5f),
                                 static_cast<engine::CallFuncSelector>(&Wrapper::ScaleAndFadeIn))));
    step(8);  // the pool has been cleared several times: only the call holds the wrapper
    EXPECT_FALSE(sprite_->isVisible());
    // 20 frames in all pass the 0.25 second delay but leave the 0.5 second effect unfinished, so
    // the sprite shows below full size.
    step(12);
    EXPECT_TRUE(sprite_->isVisible());
    EXPECT_LT(sprite_->getScale(), 1.0f);
    step(40);
    EXPECT_FLOAT_EQ(sprite_->getScale(), 1.0f);
}

TEST_F(EffectsTest, TheBoxWrapperFadesAFramedBoxIn) {
    writePng("common_box_layer/default.png", 280, 251);
    CommonBoxNode* box = CommonBoxNode::create(static_cast<BoxType>(0), 200, 100);
    ASSERT_NE(box, nullptr);
    scene_->addChild(box);
    box->setVisible(false);
    EffectWrapper<CommonBoxNode>::create(box, 0.5f)->ScaleAndFadeIn();
    step();
    EXPECT_TRUE(box->isVisible());
    EXPECT_LT(box->getScale(), 0.3f);
    step(40);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
}

}  // namespace
