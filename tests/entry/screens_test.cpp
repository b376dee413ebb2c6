// The network error screen, the developer test screen and the game-master console's bar.

#include "EntryFixture.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/TextFieldTTF.h"
#include "engine/text/Label.h"
#include "entry/DevTestLayer.h"
#include "entry/HackingLayer.h"
#include "entry/NetworkErrorPopUp.h"
#include "entry/NetworkErrorScene.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupTextOk.h"

namespace zolt::test {
namespace {

// Drives three small pieces of entry UI through simulated taps and reads back what they leave
// behind. A case enters a screen through SceneManager or builds a layer directly, calls step() so
// that the change takes effect, then finds nodes by type, image or text and taps the centre of
// their world rectangles. Results come from the harness, such as the count of end requests and the
// message boxes, or from the global keyboard dispatcher.
class ScreensTest : public EntryScreens {};

TEST_F(ScreensTest, TheNetworkErrorScreenShowsOnePopupWhoseConfirmEnds) {
    // The screen is entered a second time after the first round has already asked for the end, so
    // that entering it again must give one popup, not two.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SceneManager::instance()->ChangeScene(SCENE_NETWORK_ERROR);
        step();
        const auto popups = findAll<NetworkErrorPopUp>(running());
        ASSERT_EQ(popups.size(), 1u);
        NetworkErrorPopUp* popup = popups[0];
        EXPECT_EQ(popup->width(), 576u);
        EXPECT_EQ(popup->height(), 320u);
        const engine::Rect box = worldRect(popup->box());
        // With the 576 by 320 size above, this centre puts the box at x 32 to 608 and y 320 to
        // 640. The tap at (20, 20) is therefore outside the box and the one at (320, 480) in its
        // middle.
        EXPECT_EQ(box.getMidX(), 320);
        EXPECT_EQ(box.getMidY(), 480);
        ASSERT_NE(popup->label(), nullptr);
        EXPECT_EQ(popup->label()->getString(),
                  "\xE7\xBD\x91\xE7\xBB\x9C\xE6\x83\x85\xE5\x86\xB5\xE4\xB8\x8D\xE4\xBD\xB3\xEF\xBC\x8C\xE5"
                  "\xB8\xAE\xE6"
                  "\x82\xA8\xE7\xBB\x88\xE6\xAD\xA2\xE5\xAE\xA2\xE6\x88\xB7\xE7\xAB\xAF\xEF\xBC\x8C\xE8\xAF"
                  "\xB7\xE7\xA8"
                  "\x8D\xE5\x90\x8E\xE5\x86\x8D\xE7\x99\xBB\xE5\xBD\x95\xE3\x80\x82");
        EXPECT_EQ(popup->label()->getColor().r, 0);
        // Outside the button nothing happens; the button (inside the box) ends.
        const int ends = endRequests();
        tapAndStep(engine::Point(20, 20));
        tapAndStep(engine::Point(320, 480));
        EXPECT_EQ(endRequests(), ends);
        std::vector<engine::Node*> buttons;
        // Nodes that use the image but are not shown must not count, or the check for exactly one
        // button would fail.
        for (engine::Node* n : findByImage(popup, "common/menu_btn.png"))
            if (shown(n)) buttons.push_back(n);
        ASSERT_EQ(buttons.size(), 1u);
        const engine::Rect r = worldRect(buttons[0]);
        EXPECT_TRUE(box.containsPoint(engine::Point(r.getMidX(), r.getMidY())));
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
        // Compared with the count taken in this round, so that the end request of the first round
        // does not matter in the second.
        EXPECT_EQ(endRequests(), ends + 1);
    }
}

TEST_F(ScreensTest, TheDeveloperTestLayerSaysItIsNotBuiltAndGivesNoLayer) {
    EXPECT_EQ(DevTestLayer::create(), nullptr);
    const auto boxes = takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "DevTestBox::DEVTEST_INCLUDE is undefined");
    EXPECT_EQ(boxes[0].second, "DevTestBox::DEVTEST_INCLUDE is undefined");
}

TEST_F(ScreensTest, TheConsoleBarTakesTapsOverAPopupAndCloseLetsGoOfTheKeyboard) {
    engine::Scene* scene = startScene();
    PopupTextOk* popup = PopupTextOk::create("over", nullptr);
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    HackingLayer* bar = HackingLayer::create();
    ASSERT_NE(bar, nullptr);
    popup->addChild(bar, 10);
    step();
    EXPECT_EQ(bar->getPosition().y, 900);
    EXPECT_EQ(bar->getContentSize().width, 640);
    EXPECT_EQ(bar->getContentSize().height, 60);
    // Attaching the bar gives the popup one pass-through rectangle at the bar's own height: y 900
    // to 960 with the bar's 60 points.
    ASSERT_EQ(popup->pass_through_rects.size(), 1u);
    EXPECT_EQ(popup->pass_through_rects.front().origin.y, 900);
    ASSERT_NE(bar->field(), nullptr);
    EXPECT_EQ(bar->field()->getPlaceHolder(), "input command");
    // The field holds the keyboard without any tap, so the close button below has something to let
    // go of.
    EXPECT_EQ(engine::IMEDispatcher::getInstance()->getAttachedDelegate(), bar->field());

    // " X " in the bar: the popup does not swallow it; the field leaves the keyboard.
    // The bar is kept alive, as a caller that adds it again would.
    bar->retain();
    engine::Node* close = findByText(bar, " X ").at(0);
    const engine::Rect r = worldRect(close);
    tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_EQ(engine::IMEDispatcher::getInstance()->getAttachedDelegate(), nullptr);
    bar->release();
}

}  // namespace
}  // namespace zolt::test
