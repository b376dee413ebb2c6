#include <gtest/gtest.h>

#include "support/game/DigitFont.h"
#include "support/render/GLHarness.h"
#include "widgets/NumberNode.h"

using namespace zolt::test;

namespace {

class NumberNodeGL : public GLHarness {};

TEST_F(NumberNodeGL, TenGlyphsDrawInOneCallEndingAtTheNodePosition) {
    ASSERT_TRUE(writeDigitFont(EngineHarness::resourceDir(), "yellow_56", distinctWidths(), 56));
    engine::Scene* scene = startScene();
    NumberNode* node = NumberNode::create(NUMBER_TYPE_0, 1234567890u, false);
    node->setPosition(engine::Point(600, 100));
    scene->addChild(node);
    step();
    EXPECT_EQ(director()->getDrawCalls(), 1u);
    // Glyphs 1 to 9 are 11 to 19 wide, 0 is 10, each after 4 pixels: 185 in all, ending at x = 600.
    ASSERT_EQ(node->getContentSize().width, 185);
    const Rgba one = glyphColor(1), nine = glyphColor(9), zero = glyphColor(0);
    EXPECT_TRUE(near(designPixel(415 + 4 + 5, 130), {one.r, one.g, one.b, 255}));
    EXPECT_TRUE(near(designPixel(600 - 10 - 4 - 19 + 9, 130), {nine.r, nine.g, nine.b, 255}));
    EXPECT_TRUE(near(designPixel(600 - 5, 130), {zero.r, zero.g, zero.b, 255}));
    EXPECT_TRUE(near(designPixel(415 + 2, 130), {0, 0, 0, 255}));  // the padding before the first glyph
    EXPECT_TRUE(near(designPixel(605, 130), {0, 0, 0, 255}));
    EXPECT_TRUE(near(designPixel(500, 158), {0, 0, 0, 255}));  // above the 56-pixel sheet
}

}  // namespace
