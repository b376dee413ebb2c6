/*
 * Draws a BlackBox into a GL frame and reads pixels back to see which part of its red cover shows.
 * Areas and probes are in design units while the frame has half that size. Probes lie 4 units to
 * either side of the focus edges, and a sprite added after the box reveals clipping that outlives
 * the box's own drawing.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "support/render/GLHarness.h"
#include "widgets/BlackBox.h"

using namespace zolt::test;

namespace {

class FocusBoxGL : public GLHarness {
protected:
    void SetUp() override {
        frameWidth_ = 320;  // half the design size: the scissor box must be scaled
        frameHeight_ = 480;
        // Both frame sizes are set ahead of the base SetUp, so that it finds them in place.
        GLHarness::SetUp();
        auto png = encodePng(solidPixels(8, 8, {255, 255, 255, 255}), 8, 8);
        writeResource("blank.png", std::string(png.begin(), png.end()));
        writeResource("green.png", [] {
            auto g = encodePng(solidPixels(8, 8, {0, 255, 0, 255}), 8, 8);
            return std::string(g.begin(), g.end());
        }());
    }
};

TEST_F(FocusBoxGL, OnlyTheFocusRectangleShowsAndLaterNodesAreNotClipped) {
    engine::Scene* scene = startScene();
    BlackBox* box = BlackBox::create();
    box->SetFocusArea(engine::Rect(100, 200, 200, 100));
    box->AppendFocusArea(engine::Rect(400, 400, 100, 100));  // only the first one counts
    scene->addChild(box);
    // 8 x 8 from its corner at (500, 800), so the probe at (504, 804) hits its middle, far outside
    // the focus rectangle.
    engine::Sprite* later = engine::Sprite::create("green.png");
    later->setAnchorPoint(engine::Point(0, 0));
    later->setPosition(engine::Point(500, 800));
    scene->addChild(later);
    step();
    const Pixel red{170, 0, 0, 255};  // opacity 170 over black
    const Pixel black{0, 0, 0, 255};
    EXPECT_TRUE(near(designPixel(104, 204), red, 3));
    EXPECT_TRUE(near(designPixel(296, 296), red, 3));
    EXPECT_TRUE(near(designPixel(96, 250), black, 3));
    EXPECT_TRUE(near(designPixel(304, 250), black, 3));
    EXPECT_TRUE(near(designPixel(200, 196), black, 3));
    EXPECT_TRUE(near(designPixel(200, 304), black, 3));
    EXPECT_TRUE(near(designPixel(450, 450), black, 3));  // the second rectangle
    EXPECT_TRUE(near(designPixel(504, 804), {0, 255, 0, 255}, 3));

    // Without a focus rectangle the whole red cover shows.
    box->Clear();
    step();
    EXPECT_TRUE(near(designPixel(450, 450), red, 3));
    EXPECT_TRUE(near(designPixel(596, 796), red, 3));
    EXPECT_TRUE(near(designPixel(620, 900), black, 3));  // beyond its 600 x 800
}

}  // namespace
