/*
 * Checks the loading overlay: it blocks the screen below while loading, shows one of six tip
 * pictures, and brings up a network message after ten seconds. The fixture writes the images, and
 * the tests drive the overlay through LoadingOn(), LoadingOff() and SetTipImg(). Blocking is
 * measured by the clicks that reach a button underneath, pictures by image name, and timing by
 * counted frames.
 */
#include <cstdio>

#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/CommonButton.h"
#include "widgets/SwitchLayer.h"

namespace zolt::test {
namespace {

class Screen : public engine::Layer {
public:
    static Screen* create() { return engine::createDefault<Screen>(); }
    void onClick(engine::Ref*) { ++clicks; }
    int clicks = 0;
};

class SwitchLayerTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        writePng("blank.png", 640, 960);
        // Tip numbers run from 0 to 5 and file names from 01 to 06, so tip 3 is tip04. At 320 x
        // 480 a picture needs its scale of 2 to fill 640 x 960.
        for (int i = 1; i <= 6; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "loading/tip%02d.png", i);
            writePng(name, 320, 480);
        }
        writePng("loading/msg_network.png", 300, 40);
        writePng("common/btn.png", 100, 60);
    }

    std::vector<engine::Node*> tips(engine::Node* layer) {
        std::vector<engine::Node*> out;
        for (engine::Node* child : layer->getChildren()) {
            // rfind() from position 0 tests for a prefix. Only direct children are looked at, so a
            // tip nested deeper would not be counted.
            if (imageOf(child).rfind("loading/tip", 0) == 0) out.push_back(child);
        }
        return out;
    }
};

TEST_F(SwitchLayerTest, BlocksTheScreenBelowFromLoadingOnUntilLoadingOff) {
    engine::Scene* scene = startScene();
    Screen* screen = Screen::create();
    CommonButton* button = CommonButton::create("common/btn.png", nullptr, screen,
                                                static_cast<engine::MenuSelector>(&Screen::onClick));
    screen->addChild(engine::Menu::create(button, nullptr));
    scene->addChild(screen);
    step();

    SwitchLayer* overlay = SwitchLayer::create();
    ASSERT_NE(overlay, nullptr);
    scene->addChild(overlay, 1);
    step();
    tapAndStep(engine::Point(320, 480));  // the blocker is hidden until LoadingOn
    EXPECT_EQ(screen->clicks, 1);

    overlay->LoadingOn();
    EXPECT_EQ(findByImage(overlay, "blank.png").size(), 1u);
    tapAndStep(engine::Point(320, 480));
    tapAndStep(engine::Point(5, 5));
    EXPECT_EQ(screen->clicks, 1);

    // Hides the overlay and takes the blocker out, but leaves the overlay itself in the scene.
    overlay->LoadingOff();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getParent(), scene);
    EXPECT_TRUE(findByImage(overlay, "blank.png").empty());
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(screen->clicks, 2);

    overlay->LoadingOn();  // does not bring the blocker back
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(screen->clicks, 3);
}

TEST_F(SwitchLayerTest, SetTipImgReplacesThePictureOnlyForZeroToFive) {
    SwitchLayer* overlay = SwitchLayer::create();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(tips(overlay).size(), 1u);  // the random tip of init
    EXPECT_GE(overlay->getTipNum(), 0);
    EXPECT_LE(overlay->getTipNum(), 5);

    // Two calls in a row must leave a single picture, so each valid call has to remove the one
    // before it.
    overlay->SetTipImg(1);
    overlay->SetTipImg(3);
    std::vector<engine::Node*> shown = tips(overlay);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(imageOf(shown[0]), "loading/tip04.png");
    EXPECT_EQ(overlay->getTipNum(), 3);
    EXPECT_FLOAT_EQ(shown[0]->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(shown[0]->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(shown[0]->getPosition().y, 0);

    // 6 is out of range: the number is stored all the same, but the picture of tip 3 stays.
    overlay->SetTipImg(6);
    EXPECT_EQ(overlay->getTipNum(), 6);
    shown = tips(overlay);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(imageOf(shown[0]), "loading/tip04.png");

    overlay->SetTipImg(0);
    shown = tips(overlay);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(imageOf(shown[0]), "loading/tip01.png");
}

TEST_F(SwitchLayerTest, NetworkMessageShowsAfterTenSecondsAndPulsesFromTheStart) {
    engine::Scene* scene = startScene();
    SwitchLayer* overlay = SwitchLayer::create();
    ASSERT_NE(overlay, nullptr);
    overlay->LoadingOn();
    scene->addChild(overlay);
    std::vector<engine::Node*> found = findByImage(overlay, "loading/msg_network.png");
    ASSERT_EQ(found.size(), 1u);
    engine::Node* message = found[0];
    // The holder carries the visibility and the message the scale, so the pulse can run while the
    // message is still hidden.
    engine::Node* holder = message->getParent();
    ASSERT_NE(holder, overlay);
    EXPECT_FLOAT_EQ(message->getPosition().x, 320);
    EXPECT_FLOAT_EQ(message->getPosition().y, 50);

    step(1);            // the actions start with elapsed 0
    step(4 * 64 + 12);  // 4.1875 s: scaling up
    EXPECT_GT(message->getScale(), 1.05f);
    EXPECT_FALSE(holder->isVisible());
    step(20);  // 4.5 s: back to 1
    EXPECT_FLOAT_EQ(message->getScale(), 1.0f);

    // 268 + 20 = 288 frames have counted so far. 634 / 64 is 9.90625 s, and six more frames make
    // 640 / 64 = 10 s. Since 1/64 is exact in binary, the sum reaches 10 without rounding.
    step(634 - 288);  // 9.90625 s
    EXPECT_FALSE(holder->isVisible());
    step(6);  // 10.0 s
    EXPECT_TRUE(holder->isVisible());
}

}  // namespace
}  // namespace zolt::test
