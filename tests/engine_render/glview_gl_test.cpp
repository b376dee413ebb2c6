// Show-all fitting, touch conversion and scissor placement at frame sizes other than 640x960.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLView.h"
#include "support/render/GLHarness.h"

using namespace engine;
using namespace zolt::test;

namespace {

// The scale is min(480 / 640, 480 / 960) = 0.5, so the design area is 320x480 pixels with an 80
// pixel bar on either side.
class Letterbox : public GLHarness {
protected:
    // The frame size is set before the base SetUp runs, as that is where the harness is prepared.
    void SetUp() override {
        frameWidth_ = 480;  // wider than 2:3: bars left and right
        frameHeight_ = 480;
        GLHarness::SetUp();
    }
};

// The scale is min(320 / 640, 960 / 960) = 0.5 again, but now the 480 spare pixels are vertical,
// 240 at each end.
class Pillarbox : public GLHarness {
protected:
    void SetUp() override {
        frameWidth_ = 320;  // taller than 2:3: bars at the top and bottom
        frameHeight_ = 960;
        GLHarness::SetUp();
    }
};

}  // namespace

TEST_F(Letterbox, ShowAllCentresTheDesignArea) {
    GLView* v = view();
    EXPECT_FLOAT_EQ(v->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 0.5f);
    EXPECT_EQ(v->getViewPortRect(), Rect(80, 0, 320, 480));
    Scene* scene = startScene();
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    step();
    // The four samples straddle both edges: the layer must cover columns 80 to 399 and not one
    // more.
    EXPECT_TRUE(near(pixelAt(79, 240), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(80, 240), {255, 255, 255, 255}));
    EXPECT_TRUE(near(pixelAt(399, 240), {255, 255, 255, 255}));
    EXPECT_TRUE(near(pixelAt(400, 240), {0, 0, 0, 255}));

    // Window pixels, origin top left, to design points.
    struct Case {
        // The conversion removes the bar, divides by the scale and flips y. For (0, 0) that is (0
        // - 80) / 0.5 = -160 and 480 / 0.5 = 960, so a touch on a bar gives a point outside the
        // design area and is not clamped.
        float px, py, x, y;
    } cases[] = {{80, 480, 0, 0}, {400, 0, 640, 960}, {240, 240, 320, 480}, {0, 0, -160, 960}};
    for (const Case& c : cases) {
        const Point p = v->convertToDesign(c.px, c.py);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.px << "," << c.py;
    }
}

TEST_F(Letterbox, ScissorInPointsIsScaledAndOffset) {
    view()->setScissorInPoints(100, 200, 40, 60);
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // Half of 100 points is 50 pixels, moved right by the 80 pixel bar. There is no bar below, so
    // y is just 200 * 0.5, and the size is halved without any offset.
    EXPECT_EQ(box[0], 80 + 50);
    EXPECT_EQ(box[1], 100);
    EXPECT_EQ(box[2], 20);
    EXPECT_EQ(box[3], 30);
}

TEST_F(Pillarbox, ShowAllAddsBarsAboveAndBelow) {
    GLView* v = view();
    EXPECT_FLOAT_EQ(v->getScaleX(), 0.5f);
    EXPECT_EQ(v->getViewPortRect(), Rect(0, 240, 320, 480));
    Scene* scene = startScene();
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    step();
    EXPECT_TRUE(near(pixelAt(160, 239), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(160, 240), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(160, 719), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(160, 720), {0, 0, 0, 255}));
    // Window y runs downwards, so 240 is 720 from the bottom; (720 - 240) / 0.5 = 960.
    const Point p = v->convertToDesign(160, 240);  // top of the design area
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 960);
}

TEST_F(Pillarbox, FrameSizeChangesRefitTheView) {
    // Now the scale is min(1280 / 640, 960 / 960) = 1 and the bars move to the sides, (1280 - 640)
    // / 2 = 320 wide. The context has to survive the change.
    view()->setFrameSize(1280, 960);
    EXPECT_FLOAT_EQ(view()->getScaleX(), 1.0f);
    EXPECT_EQ(view()->getViewPortRect(), Rect(320, 0, 640, 960));
    EXPECT_TRUE(view()->hasGLContext());
    Scene* scene = startScene();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    step();
    EXPECT_TRUE(near(pixelAt(319, 10), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(320, 10), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(959, 950), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(960, 950), {0, 0, 0, 255}));
}

TEST_F(Pillarbox, PbufferContextDrawsLikeASurfacelessOne) {
    auto c = EglContext::create(320, 960, true);
    ASSERT_NE(c, nullptr);
    // Confirms that the request for a pbuffer took effect; otherwise the drawing below would test
    // the surfaceless path again.
    EXPECT_FALSE(c->isSurfaceless());
    // The view takes over the context, so c must not be used after this.
    view()->setGLContext(std::move(c));
    ASSERT_TRUE(view()->hasGLContext());
    Scene* scene = startScene();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    step();
    EXPECT_EQ(director()->getDrawCalls(), 1u);
    EXPECT_TRUE(near(pixelAt(160, 480), {255, 0, 0, 255}));
}

TEST_F(Pillarbox, AttachingTheViewAloneMakesTheDirectorDrawThroughIt) {
    // The game's launch only attaches the view; nothing else installs a renderer.
    director()->setRenderer(nullptr);
    // Both links made by the harness are cut first, so the renderer seen later can only come from
    // attaching the view.
    director()->setOpenGLView(nullptr);
    EXPECT_EQ(director()->getRenderer(), nullptr);
    director()->setOpenGLView(view());
    EXPECT_EQ(director()->getRenderer(), view());
    Scene* scene = startScene();
    scene->addChild(LayerColor::create(Color4B(255, 255, 0, 255)));
    step();
    EXPECT_EQ(director()->getDrawCalls(), 1u);
    EXPECT_TRUE(near(pixelAt(160, 480), {255, 255, 0, 255}));
    // Detaching has to clear the renderer too, or the director would go on drawing through a view
    // it no longer has.
    director()->setOpenGLView(nullptr);
    EXPECT_EQ(director()->getRenderer(), nullptr);
}
