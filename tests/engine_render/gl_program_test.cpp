// Programs and the view without a GL context.
#include <gtest/gtest.h>

#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "support/render/GLHarness.h"

using namespace engine;
using namespace zolt::test;

namespace {
// Built on RenderHarness instead of the GLHarness that the drawing tests use; the first test
// asserts that this leaves the view without a context.
class NoContext : public RenderHarness {};
}  // namespace

TEST_F(NoContext, ProgramsSucceedUncompiledWithoutLocations) {
    ASSERT_FALSE(GLView::sharedOpenGLView()->hasGLContext());
    auto* p = new GLProgram();
    // Nothing is compiled without a context, so even a nonsense fragment source is accepted.
    EXPECT_TRUE(p->initWithVertexShaderByteArray(kPositionTextureColorVert, "not even GLSL"));
    p->addAttribute("a_position", 0);
    EXPECT_TRUE(p->link());
    p->updateUniforms();
    EXPECT_EQ(p->getUniformLocationForName("u_mvpMatrix"), -1);
    EXPECT_EQ(p->getProgram(), 0u);
    p->setUniformLocationWith1i(0, 1);  // nothing happens
    p->use();
    p->setUniformsForBuiltins();
    p->reset();
    p->release();
    // The cache still hands out an object here, but isLinked tells that it has no usable GL
    // program.
    GLProgram* standard = ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor);
    ASSERT_NE(standard, nullptr);
    EXPECT_FALSE(standard->isLinked());
    ShaderCache::getInstance().reloadDefaultShaders();  // still no context: harmless
}

TEST_F(NoContext, ViewFitsWithoutAContext) {
    GLView* v = GLView::sharedOpenGLView();
    v->setFrameSize(1080, 1920);
    v->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.6875f);  // min(1080 / 640, 1920 / 960)
    // The design area becomes 1080x1620, leaving 300 pixels, or 150 for each bar.
    EXPECT_FLOAT_EQ(v->getViewPortRect().origin.y, (1920 - 960 * 1.6875f) / 2);
    // The window centre maps to the design centre: 540 / 1.6875 = 320 and (960 - 150) / 1.6875 =
    // 480.
    const Point p = v->convertToDesign(540, 960);
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 480);
    v->setFrameSize(0, 100);  // ignored
    EXPECT_EQ(v->getFrameSize(), Size(1080, 1920));
    std::vector<uint8_t> px;
    EXPECT_FALSE(v->readPixels(0, 0, 1, 1, px));
    EXPECT_FALSE(v->saveScreenshot(resourceDir() + "x.png"));
    v->setScissorInPoints(0, 0, 10, 10);
    EXPECT_FALSE(v->isScissorEnabled());
    // Drops the shared view, so that its 1080x1920 frame is not carried into another test.
    GLView::destroyInstance();
}
