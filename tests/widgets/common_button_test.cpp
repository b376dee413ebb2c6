/*
 * Taps buttons in a running scene and checks what the handler, the audio log and the node tree
 * show afterwards. showButton hangs a button in a menu on a Screen, lends that Screen the
 * harness's live audio log and steps a frame; a test then taps and reads what the handler noted.
 * The last test leaves buttons aside and lets a sequence end by removing its own node. Nodes that
 * are read after they leave the scene are retained first and released by the test.
 */
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/CleanUpAfterEffect.h"
#include "widgets/CommonButton.h"

namespace zolt::test {
namespace {

// Any of the three files will do, so the test does not depend on which one a tap plays.
bool isClickSound(const std::string& file) {
    return file == "sound_zolt/effect_btn_a.mp3" || file == "sound_zolt/effect_btn_b.mp3" ||
           file == "sound_zolt/effect_btn_c.mp3";
}

// A screen layer whose button handler notes how many audio calls came before it and may take
// the layer out of the scene.
class Screen : public engine::Layer {
public:
    static Screen* create() { return engine::createDefault<Screen>(); }
    void onClick(engine::Ref* sender) {
        ++clicks;
        sender_ = sender;
        // Read before the removal below: a size of 0 means that no sound had been asked for when
        // the handler ran. Without a log it is 0 too, so calls must be set for the number to mean
        // anything.
        callsBefore = calls ? calls->size() : 0;
        if (removeSelf) removeFromParentAndCleanup(true);
    }
    int clicks = 0;
    engine::Ref* sender_ = nullptr;
    size_t callsBefore = 0;
    bool removeSelf = false;
    const std::vector<engine::AudioCall>* calls = nullptr;
};

class CommonButtonTest : public GameHarness {
protected:
    // A running screen with the button alone in a menu at the screen centre.
    Screen* showButton(CommonButton* button) {
        button->retain();  // past the first frame's pool clearing
        engine::Scene* scene = startScene();
        Screen* screen = Screen::create();
        // The log's address is kept, not a copy, so the handler sees its size at the moment of the
        // tap.
        screen->calls = &audioCalls();
        button->setTarget(screen, static_cast<engine::MenuSelector>(&Screen::onClick));
        screen->addChild(engine::Menu::create(button, nullptr));
        button->release();
        scene->addChild(screen);
        step();
        // Throws away what was logged while the screen came up, so that counting starts from an
        // empty log.
        takeAudioCalls();
        return screen;
    }
};

TEST_F(CommonButtonTest, SelectorRunsBeforeTheClickSoundEvenWhenItRemovesTheScreen) {
    writePng("common/btn.png", 100, 60);
    // The second round takes the screen away inside its own handler; the one click sound must
    // still follow.
    for (bool removeSelf : {false, true}) {
        SCOPED_TRACE(removeSelf);
        CommonButton* button = CommonButton::create("common/btn.png");
        ASSERT_NE(button, nullptr);
        Screen* screen = showButton(button);
        screen->removeSelf = removeSelf;
        screen->retain();  // to read it after its removal

        tapAndStep(engine::Point(320, 480));
        EXPECT_EQ(screen->clicks, 1);
        EXPECT_EQ(screen->sender_, button);
        EXPECT_EQ(screen->callsBefore, 0u);
        const std::vector<PlayedEffect> played = takePlayedEffects();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_TRUE(isClickSound(played[0].file)) << played[0].file;
        EXPECT_FALSE(played[0].loop);
        EXPECT_EQ(screen->getParent() == nullptr, removeSelf);
        screen->release();
    }
}

TEST_F(CommonButtonTest, OneFileGivesTwoSpritesThatLookTheSame) {
    writePng("common/btn.png", 100, 60);
    CommonButton* button = CommonButton::create("common/btn.png");
    ASSERT_NE(button, nullptr);
    auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    // The images must be two separate nodes, as a node can have just one parent.
    EXPECT_NE(normal, selected);
    EXPECT_EQ(imageOf(normal), "common/btn.png");
    EXPECT_EQ(imageOf(selected), "common/btn.png");
    EXPECT_FLOAT_EQ(selected->getTextureRect().size.width, normal->getTextureRect().size.width);
    EXPECT_FLOAT_EQ(button->getContentSize().width, 100);
}

TEST_F(CommonButtonTest, ButtonWithoutImagesTakesThemLater) {
    writePng("common/sheet.png", 200, 100);
    CommonButton* button = CommonButton::create(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalImage(), nullptr);
    EXPECT_EQ(button->getSelectedImage(), nullptr);
    Screen* screen = showButton(button);
    tapAndStep(engine::Point(330, 485));  // no image, no size: nothing to tap
    EXPECT_EQ(screen->clicks, 0);

    button->setNormalImage(engine::Sprite::create("common/sheet.png", engine::Rect(0, 0, 80, 40)));
    button->setSelectedImage(engine::Sprite::create("common/sheet.png", engine::Rect(80, 0, 80, 40)));
    EXPECT_FLOAT_EQ(button->getContentSize().width, 80);
    // The point that missed before now hits: an 80 x 40 button around (320, 480) spans x 280 to
    // 360 and y 460 to 500.
    tapAndStep(engine::Point(330, 485));
    EXPECT_EQ(screen->clicks, 1);
}

// A node that counts its timer ticks.
class Ticker : public engine::Node {
public:
    static Ticker* create() { return engine::createDefault<Ticker>(); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

TEST_F(CommonButtonTest, CleanUpAfterEffectEndsASequenceByRemovingItsNode) {
    engine::Scene* scene = startScene();
    Ticker* node = Ticker::create();
    node->retain();
    scene->addChild(node);
    node->schedule(static_cast<engine::ScheduleSelector>(&Ticker::tick));
    engine::CallFunc* last = CleanUpAfterEffect(node);
    ASSERT_NE(last, nullptr);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), last, nullptr));

    // The two steps bracket the half second of the delay: after 31 frames the node is still there,
    // after 33 it is gone.
    step(31);
    EXPECT_EQ(node->getParent(), scene);
    step(2);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled(static_cast<engine::ScheduleSelector>(&Ticker::tick)));
    const int ticks = node->ticks;
    step(4);
    EXPECT_EQ(node->ticks, ticks);
    EXPECT_EQ(node->getReferenceCount(), 1u);  // only the test's reference is left
    node->release();
}

}  // namespace
}  // namespace zolt::test
