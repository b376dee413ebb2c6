// The widgets as a player sees them, drawn over the generated resource tree: a text popup over a
// screen, the loading overlay, and a framed box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "support/game/LookHarness.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/SwitchLayer.h"

using namespace zolt::test;

namespace {

class WidgetLookGL : public LookHarness {};

// The default box at 618 x 663 around (320, 480): its edges at x 11 and 629, y 148.5 and 811.5,
// and its image's borders (left 85, top 82, right 73, bottom 77) drawn unscaled.
TEST_F(WidgetLookGL, FramedBoxKeepsItsBordersUnscaled) {
    engine::Scene* scene = screen();
    scene->addChild(CommonBoxNode::create(BOX_TYPE_DEFAULT, 618, 663));
    step();
    dump("box");
    const Pixel centre = designPixel(320, 480);
    const Pixel frame = designPixel(13, 480);
    EXPECT_FALSE(same(frame, centre));
    EXPECT_FALSE(same(designPixel(9, 480), frame));  // the screen beside the box
    EXPECT_TRUE(same(designPixel(627, 480), frame));
    EXPECT_FALSE(same(designPixel(631, 480), frame));
    EXPECT_TRUE(same(designPixel(320, 150), frame));
    EXPECT_FALSE(same(designPixel(320, 146), frame));
    EXPECT_TRUE(same(designPixel(320, 810), frame));
    EXPECT_FALSE(same(designPixel(320, 813), frame));
    // The stretched centre starts at each unscaled border.
    const struct {
        float x, y;
        bool inCentre;
    } probes[] = {
        {11 + 85 + 2, 480, true},     {11 + 85 - 3, 480, false},      // left
        {629 - 73 - 3, 480, true},    {629 - 73 + 3, 480, false},     // right
        {320, 811.5f - 82 - 3, true}, {320, 811.5f - 82 + 3, false},  // top
        {320, 148.5f + 77 + 3, true}, {320, 148.5f + 77 - 3, false},  // bottom
    };
    for (const auto& p : probes)
        EXPECT_EQ(same(designPixel(p.x, p.y), centre), p.inCentre) << "at (" << p.x << ", " << p.y << ")";
}

// A message popup dims the screen, shows its 500 x 350 box centred, the text and OK inside.
TEST_F(WidgetLookGL, TextPopupDimsTheScreenAroundItsBox) {
    engine::Scene* scene = screen();
    step();
    const Pixel backdrop = designPixel(40, 40);
    scene->addChild(PopupTextOk::create("Not enough gold.", nullptr));
    step();
    dump("popup");
    const Pixel dimmed = designPixel(40, 40);
    const double kept = 1.0 - 77.0 / 255.0;
    EXPECT_TRUE(near(dimmed,
                     {static_cast<int>(backdrop.r * kept), static_cast<int>(backdrop.g * kept),
                      static_cast<int>(backdrop.b * kept), dimmed.a},
                     3));
    // The box: 500 x 350 around (320, 480); its borders are those of the default frame.
    const Pixel frame = designPixel(72, 480);
    EXPECT_FALSE(same(frame, dimmed));
    EXPECT_TRUE(same(designPixel(568, 480), frame));
    EXPECT_FALSE(same(designPixel(572, 480), frame));
    EXPECT_TRUE(same(designPixel(320, 307), frame));
    EXPECT_FALSE(same(designPixel(320, 303), frame));
    EXPECT_TRUE(same(designPixel(100, 653), frame));
    EXPECT_FALSE(same(designPixel(100, 657), frame));
    // OK: 224 x 86 with its bottom centre at (250, 20) in the box, over the frame's bottom border.
    const Pixel button = designPixel(215, 330);
    EXPECT_FALSE(same(button, frame));
    EXPECT_TRUE(same(designPixel(425, 330), button));
    EXPECT_FALSE(same(designPixel(205, 330), button));
    EXPECT_FALSE(same(designPixel(435, 330), button));
    EXPECT_FALSE(same(designPixel(215, 322), button));
}

// The overlay covers the screen with its tip; the network message shows at the bottom after 10 s;
// switched off, the screen shows again.
TEST_F(WidgetLookGL, LoadingOverlayCoversTheScreenAndShowsTheMessageLate) {
    engine::Scene* scene = screen();
    step();
    const Pixel backdrop = designPixel(40, 40);
    SwitchLayer* overlay = SwitchLayer::create();
    overlay->LoadingOn();
    scene->addChild(overlay);
    step();
    dump("overlay");
    const Pixel tip = designPixel(40, 40);
    EXPECT_FALSE(same(tip, backdrop));
    EXPECT_TRUE(same(designPixel(600, 920), tip));
    EXPECT_TRUE(same(designPixel(160, 60), tip));  // no message yet
    step(11 * 60);
    dump("overlay_10s");
    // "loading/msg_network.png" (360 x 64) with its bottom centre at (320, 50).
    const Pixel message = designPixel(145, 55);
    EXPECT_FALSE(same(message, tip));
    EXPECT_TRUE(same(designPixel(495, 110), message));
    EXPECT_TRUE(same(designPixel(135, 55), tip));
    EXPECT_TRUE(same(designPixel(145, 45), tip));
    overlay->LoadingOff();
    step();
    EXPECT_TRUE(same(designPixel(40, 40), backdrop));
}

}  // namespace
