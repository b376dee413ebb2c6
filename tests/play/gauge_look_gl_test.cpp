// The time bar as drawn: the gauge shows only its left part, in proportion to its percentage,
// through the scissor box.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "play/Gauge.h"
#include "support/game/LookHarness.h"

using namespace zolt::test;

namespace {

class GaugeLookGL : public LookHarness {};

TEST_F(GaugeLookGL, TheBarIsCutAtItsPercentage) {
    engine::Scene* scene = screen();
    Gauge* gauge = Gauge::create("game/timer_gauge.png");
    ASSERT_NE(gauge, nullptr);
    gauge->setAnchorPoint(engine::Point(0, 0));
    gauge->setPosition(engine::Point(20, 100));  // 600 x 60: x 20 to 620
    scene->addChild(gauge);
    step();
    const Pixel empty = designPixel(320, 130);  // nothing drawn at 0 %
    for (float percent : {25.0f, 50.0f, 100.0f}) {
        SCOPED_TRACE(percent);
        gauge->setPercentage(percent);
        step();
        const float edge = 20 + 600 * percent / 100;
        const Pixel bar = designPixel(24, 130);
        EXPECT_FALSE(same(bar, empty));
        EXPECT_TRUE(same(designPixel(edge - 4, 130), bar));
        if (percent < 100) {
            EXPECT_TRUE(same(designPixel(edge + 4, 130), empty));
        }
    }
}

}  // namespace
