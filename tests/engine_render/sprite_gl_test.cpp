/*
 * Draws sprites and colour layers through a real GL context and checks the resulting pixels, the
 * draw call counts and the shader programs behind them. A typical test writes a small image, adds
 * nodes to the running scene, calls step to run a frame and only then reads pixels at design
 * coordinates, where y runs upwards. The draw call count shows which neighbouring nodes were
 * batched together. The scene is created anew for each test, after the harness is ready.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/render/GLHarness.h"

using namespace engine;
using namespace zolt::test;

namespace {

// 2x2 image: top row red, green; bottom row blue, half-transparent white.
std::vector<uint8_t> quadrantPng() {
    return encodePng({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}, 2, 2);
}

class SpriteGL : public GLHarness {
protected:
    Scene* scene_ = nullptr;
    void SetUp() override {
        GLHarness::SetUp();
        scene_ = startScene();
    }
    // Anchoring at (0, 0) makes x and y the lower left corner, so a 4x4 image at scale 10 covers x
    // to x + 40. Returns null after recording a failure if the sprite could not be created.
    Sprite* addSprite(const std::string& path, float x, float y, float scale = 1) {
        Sprite* s = Sprite::create(path);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(Point(x, y));
        s->setScale(scale);
        scene_->addChild(s);
        return s;
    }
};

}  // namespace

TEST_F(SpriteGL, StandardProgramsLinkWithTheirLocations) {
    struct Case {
        const char* key;
        bool textured;
    } cases[] = {{ShaderCache::kPositionTextureColor, true},
                 {ShaderCache::kPositionColor, false},
                 {ShaderCache::kLabel, true}};
    for (const Case& c : cases) {
        GLProgram* p = ShaderCache::getInstance().programForKey(c.key);
        ASSERT_NE(p, nullptr) << c.key;
        ASSERT_TRUE(p->isLinked()) << c.key;
        // The attributes must sit in the same slots in each program: position 0, colour 1, texture
        // coordinate 2. A program without texture reports -1 for the last.
        EXPECT_EQ(glGetAttribLocation(p->getProgram(), "a_position"), 0) << c.key;
        EXPECT_EQ(glGetAttribLocation(p->getProgram(), "a_color"), 1) << c.key;
        EXPECT_EQ(glGetAttribLocation(p->getProgram(), "a_texCoord"), c.textured ? 2 : -1) << c.key;
        EXPECT_GE(p->getUniformLocationForName("u_mvpMatrix"), 0) << c.key;
        EXPECT_EQ(p->getUniformLocationForName("u_texture") >= 0, c.textured) << c.key;
        EXPECT_EQ(p->getUniformLocationForName("u_nothing"), -1) << c.key;
        p->setUniformLocationWith4f(-1, 1, 2, 3, 4);  // ignored
        // Also catches a GL error raised by the lookups above, not just by the ignored set.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.key;
    }
    // An unknown key gives null, not some default program.
    EXPECT_EQ(ShaderCache::getInstance().programForKey("no such program"), nullptr);
}

TEST_F(SpriteGL, ProgramsReportCompileErrorsAndRebuildAfterReset) {
    auto* bad = new GLProgram();
    // The call to an undeclared function breaks compilation, and the failed object must be left
    // without a GL program.
    EXPECT_FALSE(
        bad->initWithVertexShaderByteArray(kPositionTextureColorVert, "void main() { undefined(); }"));
    EXPECT_EQ(bad->getProgram(), 0u);
    bad->release();

    // The shader has to use u_addColor, as an unused uniform may be dropped by the compiler and
    // would then have no location.
    const char* frag =
        "#ifdef GL_ES\nprecision lowp float;\n#endif\nuniform vec4 u_addColor;\n"
        "void main() { gl_FragColor = u_addColor; }\n";
    auto* p = new GLProgram();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(p->initWithVertexShaderByteArray(kPositionTextureColorVert, frag));
        // Attribute slots take effect when the program is linked, so they are bound before link,
        // and again in the second round because reset discarded the program.
        p->addAttribute("a_position", 0);
        p->addAttribute("a_color", 1);
        p->addAttribute("a_texCoord", 2);
        ASSERT_TRUE(p->link());
        p->updateUniforms();
        const int loc = p->getUniformLocationForName("u_addColor");
        ASSERT_GE(loc, 0);
        // The cached value must be forgotten by reset, or the second round would skip the set.
        p->setUniformLocationWith4f(loc, 0.25f, 0.5f, 0.75f, 1);
        GLfloat v[4] = {0, 0, 0, 0};
        // Reads the value from GL itself, not from the wrapper's cache. A new program starts with
        // its uniforms at 0, so a skipped set in the second round would show 0 instead of 0.5.
        glGetUniformfv(p->getProgram(), loc, v);
        EXPECT_FLOAT_EQ(v[1], 0.5f) << round;
        p->reset();
        EXPECT_EQ(p->getUniformLocationForName("u_addColor"), -1);
    }
    p->release();
}

TEST_F(SpriteGL, DrawsTextureTopRowAtTheTopPremultiplied) {
    const std::string path = resource("quad.png", quadrantPng());
    // Each texel becomes a 20 point square and the sprite spans 100 to 140 both ways. Samples 1 or
    // 2 points from the edge lie outside the blend between texel centres, which are at 110 and
    // 130.
    addSprite(path, 100, 100, 20);  // 40x40 points
    step();
    // Near the corners, where linear filtering takes one texel only.
    EXPECT_TRUE(near(designPixel(101, 138), {255, 0, 0, 255}));  // top left
    EXPECT_TRUE(near(designPixel(138, 138), {0, 255, 0, 255}));  // top right
    EXPECT_TRUE(near(designPixel(101, 101), {0, 0, 255, 255}));  // bottom left
    // Half-transparent white over black: premultiplied colour, blend (ONE, ONE_MINUS_SRC_ALPHA).
    EXPECT_TRUE(near(designPixel(138, 101), {128, 128, 128, 255}, 2));
    EXPECT_TRUE(near(designPixel(99, 99), {0, 0, 0, 255}));  // outside
}

TEST_F(SpriteGL, ARectLargerThanTheImageRepeatsEdgesInTheTint) {
    const std::string path = resource("white.png", encodePng(solidPixels(2, 2, {255, 255, 255, 255}), 2, 2));
    Sprite* s = addSprite(path, 0, 0);
    // The rectangle is far larger than the 2x2 image, so texture coordinates run past 1 and the
    // edge texels must fill the rest.
    s->setTextureRect(Rect(0, 0, 640, 960));
    s->setColor(Color3B(255, 0, 0));
    s->setOpacity(128);
    // A solid sprite without texture, as the game's black overlays are made.
    Sprite* solid = Sprite::create();
    solid->setTextureRect(Rect(0, 0, 100, 50));
    solid->setColor(Color3B(0, 0, 255));
    solid->setAnchorPoint(Point(0, 0));
    solid->setPosition(Point(300, 300));
    scene_->addChild(solid);
    Sprite* empty = Sprite::create();
    empty->setColor(Color3B(0, 255, 0));
    scene_->addChild(empty);  // zero rectangle: draws nothing
    step();
    EXPECT_EQ(s->getContentSize(), Size(640, 960));
    // Red at opacity 128 over black gives 255 * 128 / 255 = 128. The far corner must match, which
    // shows that the whole rectangle is covered.
    EXPECT_TRUE(near(designPixel(5, 5), {128, 0, 0, 255}, 2));
    EXPECT_TRUE(near(designPixel(635, 955), {128, 0, 0, 255}, 2));
    EXPECT_TRUE(near(designPixel(350, 320), {0, 0, 255, 255}));
    // The solid sprite ends at x = 400, so the tinted one shows again here.
    EXPECT_TRUE(near(designPixel(410, 320), {128, 0, 0, 255}, 2));
    // One call for the tinted sprite and one for the solid one; the empty sprite must not add a
    // third.
    EXPECT_EQ(director()->getDrawCalls(), 2u);
}

TEST_F(SpriteGL, ConsecutiveSpritesOfOneTextureShareADrawCall) {
    const std::string a = resource("a.png", encodePng(solidPixels(4, 4, {255, 0, 0, 255}), 4, 4));
    const std::string b = resource("b.png", encodePng(solidPixels(4, 4, {0, 255, 0, 255}), 4, 4));
    for (int i = 0; i < 10; ++i) addSprite(a, static_cast<float>(i * 10), 0);
    step();
    EXPECT_EQ(director()->getDrawCalls(), 1u);
    scene_->removeAllChildren();
    // Textures alternate, so no two neighbours can share a call and ten sprites need ten.
    for (int i = 0; i < 10; ++i) addSprite(i % 2 ? a : b, static_cast<float>(i * 10), 0);
    step();
    EXPECT_EQ(director()->getDrawCalls(), 10u);
    // A different blend breaks the batch too.
    scene_->removeAllChildren();
    for (int i = 0; i < 4; ++i) {
        Sprite* s = addSprite(a, static_cast<float>(i * 10), 0);
        // Sprites 0 and 1 share a call, 2 needs its own, and 3 cannot rejoin the first batch
        // across it, which makes three.
        if (i == 2) s->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE});
    }
    step();
    EXPECT_EQ(director()->getDrawCalls(), 3u);
}

TEST_F(SpriteGL, DrawOrderFollowsZThenArrival) {
    const std::string red = resource("r.png", encodePng(solidPixels(4, 4, {255, 0, 0, 255}), 4, 4));
    const std::string green = resource("g.png", encodePng(solidPixels(4, 4, {0, 255, 0, 255}), 4, 4));
    // Same z: the later one is on top, also when batching would group the two reds.
    Sprite* r1 = addSprite(red, 0, 0, 10);
    addSprite(green, 0, 0, 10);
    // This square spans x 20 to 60 and overlaps the green one, which spans 0 to 40. At x = 10
    // green covers the first red, and at x = 30 this red covers green. Merging the two reds into
    // one call would break one of these, hence three calls.
    Sprite* r2 = addSprite(red, 20, 0, 10);
    step();
    EXPECT_TRUE(near(designPixel(10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(designPixel(30, 10), {255, 0, 0, 255}));
    EXPECT_EQ(director()->getDrawCalls(), 3u);
    // The siblings were added without a z and stay at 0, so z 1 lifts this one above them despite
    // its earlier arrival.
    scene_->reorderChild(r1, 1);  // red above green
    step();
    EXPECT_TRUE(near(designPixel(10, 10), {255, 0, 0, 255}));
    // A negative-z child draws before its parent.
    Sprite* child = Sprite::create(green);
    child->setAnchorPoint(Point(0, 0));
    r2->addChild(child, -1);
    step();
    EXPECT_TRUE(near(designPixel(21, 1), {255, 0, 0, 255}));
}

TEST_F(SpriteGL, ColourLayersDrawTheirRectangle) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 200, 100);
    layer->setPosition(Point(50, 60));
    scene_->addChild(layer);
    step();
    // The layer spans x 50 to 250 and y 60 to 160; the samples lie 1 point inside and outside
    // those edges.
    EXPECT_TRUE(near(designPixel(51, 61), {0, 0, 255, 255}));
    EXPECT_TRUE(near(designPixel(249, 159), {0, 0, 255, 255}));
    EXPECT_TRUE(near(designPixel(251, 61), {0, 0, 0, 255}));
    EXPECT_TRUE(near(designPixel(51, 161), {0, 0, 0, 255}));
}

TEST_F(SpriteGL, NothingDrawsWithoutAContextAndTheSceneStillRuns) {
    const std::string path = resource("w.png", encodePng(solidPixels(2, 2, {255, 255, 255, 255}), 2, 2));
    // The context goes before the sprite is created, so the image is loaded with no GL at all and
    // its size must come from the decoded data.
    view()->destroyGLContext();
    Sprite* s = Sprite::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    scene_->addChild(s);
    step(3);
    EXPECT_EQ(director()->getDrawCalls(), 0u);
    // With a context again, the pixels kept for upload make the same sprite draw.
    ASSERT_TRUE(view()->createHeadlessContext());
    // A new context starts with GL's own default state, so the director's settings have to be
    // applied again before drawing.
    director()->setGLDefaultValues();
    s->setAnchorPoint(Point(0, 0));
    // At scale 10 the 2x2 image covers 20x20 points from the corner, enough to contain the sample
    // at (5, 5).
    s->setScale(10);
    step();
    EXPECT_EQ(director()->getDrawCalls(), 1u);
    EXPECT_TRUE(near(designPixel(5, 5), {255, 255, 255, 255}));
}
