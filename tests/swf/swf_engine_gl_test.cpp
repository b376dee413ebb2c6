// The engine side of the player on a headless GL context: the three programs,
// pixels drawn through SwfAni, draw order and calls, and the rebuild after the
// GL context is replaced.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CreateDovraObject.h"
#include "DovraLibManager.h"
#include "ShaderForSwfManager.h"
#include "Shader_Jpeg3.h"
#include "SpriteAniSwf_NodeImage.h"
#include "SwfAni.h"
#include "SwfEngineUtil.h"
#include "SwfShader.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/render/GLHarness.h"

using namespace swftest;
using zolt::test::Pixel;

namespace {

// A 64 x 32 bitmap (id 1) in a shape (id 2) of its size.
Bytes BitmapShape(const Bytes& bitmap_tag) { return Concat({bitmap_tag, ShapeOfBitmap(2, 1, 64, 32)}); }

// Uses bitmap id 1 and 64 x 32 pixels to match BitmapShape, which wraps that id in shape 2. Alpha
// comes first, as in the tag.
Bytes Lossless(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return LosslessBitmapTag(1, 64, 32, ArgbPixels(64, 32, a, r, g, b));
}

// Its top-left corner 100 points right and 200 points down the stage.
Bytes PlaceShape(const Cxform* cx = nullptr) { return Concat({PlaceWith(1, 2, 2000, 4000, cx), ShowFrameTag()}); }

// Gives each test a fresh scene and plays movies in it through real resources: Show writes the
// file, creates the animation, advances it and draws, and Near then reads the screen back.
class SwfEngineGL : public zolt::test::GLHarness {
 protected:
  // The harness goes first because the scene and the programs need its GL context. A failed Init
  // ends the test before its body runs.
  void SetUp() override {
    GLHarness::SetUp();
    scene_ = startScene();
    ASSERT_TRUE(CSingleton<DovraLibManager>::Get()->Init(33));
  }
  ShaderForSwfManager* shaders() { return CSingleton<ShaderForSwfManager>::Get(); }

  // A looping 640 x 960 animation covering the screen, its first frame shown
  // and drawn.
  SwfAni* Show(const std::string& stem, const Bytes& tags, const std::function<void(SwfAni*)>& adjust = nullptr) {
    std::string path = AniPath(stem);
    // The animation is created from the path, so the resource has to be written before the object
    // is made.
    writeResource(path, AsString(Movie(640, 960, tags)));
    SwfAni* ani = CreateDovraObject<SwfAni>(path.c_str(), true);
    // ASSERT macros need a function that returns void, so this records the failure and returns
    // null; callers assert on the result where they go on to use it.
    EXPECT_NE(ani, nullptr) << stem;
    if (ani == nullptr) return nullptr;
    // The middle of the 640 x 960 screen, so stage and screen edges coincide.
    ani->setPosition(engine::Point(320, 480));
    scene_->addChild(ani);
    ani->SwfProcessor::Update(1);
    // Runs after the first Update, which creates the image nodes that RawBlend looks for, and
    // before the frame is drawn.
    if (adjust) adjust(ani);
    step();
    return ani;
  }
  // The sample's colour; alpha is compared only when expected.a is not -1.
  ::testing::AssertionResult Near(float x, float y, Pixel expected, int tolerance) {
    Pixel p = designPixel(x, y);
    // Overwrites the sampled alpha with the expected -1, so the two always agree.
    if (expected.a == -1) p.a = -1;
    return zolt::test::near(p, expected, tolerance);
  }

  engine::Scene* scene_ = nullptr;
};

// Replaces blending with a plain copy, so the screen holds exactly what the shader put out, alpha
// included.
void RawBlend(SwfAni* ani) {
  for (SpriteAniSwf_NodeImage* node : zolt::test::findAll<SpriteAniSwf_NodeImage>(ani))
    node->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ZERO});
}

TEST_F(SwfEngineGL, ThreeProgramsLinkWithTheirAttributesAndUniforms) {
  for (int type = 0; type < 3; ++type) {
    SCOPED_TRACE(type);
    SwfShader* shader = shaders()->GetShader(static_cast<SwfImage::Type>(type));
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->isLinked());
    GLuint program = shader->getProgram();
    // Exact locations and not just presence: the three programs must accept the same vertex
    // layout.
    EXPECT_EQ(glGetAttribLocation(program, "a_position"), 0);
    EXPECT_EQ(glGetAttribLocation(program, "a_color"), 1);
    EXPECT_EQ(glGetAttribLocation(program, "a_texCoord"), 2);
    // GL reports -1 for a uniform that is missing or was dropped because the program does not use
    // it.
    EXPECT_NE(shader->GetUniformAddColor(), -1);
    EXPECT_NE(shader->getMvpLocation(), -1);
  }
  // One past the last type has to give null, not a neighbouring entry.
  EXPECT_EQ(shaders()->GetShader(static_cast<SwfImage::Type>(3)), nullptr);

  // u_alpha samples unit 1, also after a rebuild.
  auto* jpeg3 = static_cast<Shader_Jpeg3*>(shaders()->GetShader(SwfImage::kJpegAlpha));
  // Round 0 checks the first build, round 1 the result of Reload. Linking sets samplers back to
  // unit 0, so the unit must be assigned again after each build, and the location is looked up
  // anew as well.
  for (int round = 0; round < 2; ++round) {
    ASSERT_NE(jpeg3->GetUniformAlpha(), -1);
    GLint unit = -1;
    glGetUniformiv(jpeg3->getProgram(), jpeg3->GetUniformAlpha(), &unit);
    EXPECT_EQ(unit, 1);
    ASSERT_TRUE(shaders()->Reload());
  }
}

TEST_F(SwfEngineGL, BitmapsDrawWithTheirColourTransforms) {
  const Cxform add200 = AddTerms(200, 0, 0, 0), add100 = AddTerms(100, 0, 0, 0);
  // Multipliers count in 256ths: 256 keeps a channel, 128 halves it (255 becomes 127) and -128
  // turns it negative, which must end as 0.
  const Cxform half = Multipliers(128, 128, 128, 256), negative_red = Multipliers(-128, 256, 256, 256);
  const Cxform add_green = AddTerms(0, 100, 0, 0);
  Bytes alpha_plane(64 * 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) alpha_plane[static_cast<size_t>(y) * 64 + x] = 255;  // left half opaque

  struct Sample {
    // Screen points with y pointing up. The shape starts at 2000 / 20 = 100 from the left and 4000
    // / 20 = 200 from the top, so it covers x 100 to 164 and y 728 to 760, with its centre at
    // (132, 744).
    float x, y;
    Pixel expected;
  };
  struct Case {
    const char* name;
    Bytes tags;
    std::function<void(SwfAni*)> adjust;
    int tolerance;
    std::vector<Sample> samples;
  };
  const Pixel black{0, 0, 0, -1}, red{255, 0, 0, -1}, white{255, 255, 255, -1};
  // Some expected values need working out. Nested add terms wrap: 100 + 200 = 300, and 300 - 256 =
  // 44. Lossless colours are stored premultiplied and get divided by alpha: 64 x 255 / 128 is
  // about 128. At alpha 0 there is nothing to divide by, so the colour becomes 0 before the add
  // term of 100 applies. The JPEG cases allow 8 steps because the compression is lossy.
  const Case cases[] = {
      {"coverage",
       Concat({BitmapShape(Lossless(255, 255, 0, 0)), PlaceShape()}),
       nullptr,
       1,
       {{100.5f, 728.5f, red}, {163.5f, 759.5f, red}, {99.5f, 744, black}, {164.5f, 744, black},
        {132, 727.5f, black}, {132, 760.5f, black}}},
      {"add_wraps",
       Concat({BitmapShape(Lossless(255, 0, 0, 0)),
               SpriteTag(3, 1, Concat({PlaceWith(1, 2, 0, 0, &add100), ShowFrameTag()})),
               PlaceWith(1, 3, 2000, 4000, &add200), ShowFrameTag()}),
       nullptr,
       1,
       {{132, 744, {44, 0, 0, -1}}}},
      {"multiply", Concat({BitmapShape(Lossless(255, 255, 255, 255)), PlaceShape(&half)}), nullptr, 1,
       {{132, 744, {127, 127, 127, -1}}}},
      {"lossless_unpremultiplied", Concat({BitmapShape(Lossless(128, 64, 32, 16)), PlaceShape()}), RawBlend, 1,
       {{132, 744, {128, 64, 32, 128}}}},
      {"lossless_alpha_0", Concat({BitmapShape(Lossless(0, 50, 60, 70)), PlaceShape(&add_green)}), RawBlend, 1,
       {{132, 744, {0, 100, 0, 0}}}},
      {"negative_multiplier", Concat({BitmapShape(Lossless(255, 255, 255, 255)), PlaceShape(&negative_red)}),
       nullptr, 1, {{132, 744, {0, 255, 255, -1}}}},
      {"jpeg", Concat({BitmapShape(JpegBitmapTag(1, SolidJpeg(64, 32, 200, 100, 50))), PlaceShape()}), nullptr, 8,
       {{132, 744, {200, 100, 50, -1}}}},
      {"jpeg3", Concat({BitmapShape(Jpeg3BitmapTag(1, SolidJpeg(64, 32, 255, 255, 255), alpha_plane)), PlaceShape()}),
       nullptr, 8, {{116, 744, white}, {148, 744, black}}},
      {"faded", Concat({BitmapShape(Lossless(255, 255, 255, 255)), PlaceShape()}),
       [](SwfAni* ani) { ani->setOpacity(0); }, 1, {{132, 744, black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwfAni* ani = Show(c.name, c.tags, c.adjust);
    ASSERT_NE(ani, nullptr);
    for (const Sample& s : c.samples) EXPECT_TRUE(Near(s.x, s.y, s.expected, c.tolerance)) << s.x << ", " << s.y;
    // The next case draws at the same place, and transparent parts such as the right half of jpeg3
    // must show the black background, not the previous movie.
    ani->removeFromParent();
  }
}

engine::Sprite* SolidSprite(uint8_t r, uint8_t g, uint8_t b, float size, engine::Point at) {
  std::vector<uint8_t> px = zolt::assets::solidPixels(4, 4, {r, g, b, 255});
  auto* texture = new engine::Texture2D();
  texture->initWithData(px.data(), engine::PixelFormat::RGBA8888, 4, 4, engine::Size(4, 4));
  engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
  // Gives up the reference from new; from here the texture lives through the sprite.
  texture->release();
  // The texture is 4 x 4, so this scale gives a square with the requested edge length.
  sprite->setScale(size / 4);
  sprite->setPosition(at);
  return sprite;
}

TEST_F(SwfEngineGL, BatchedSpritesBelowAndAboveKeepTheirOrderAndEachBitmapIsOneCall) {
  // 960 points around the centre cover the whole screen, so red shows wherever nothing is drawn
  // above it.
  scene_->addChild(SolidSprite(255, 0, 0, 960, engine::Point(320, 480)), -1);
  SwfAni* ani = Show("order", Concat({BitmapShape(Lossless(255, 0, 255, 0)), PlaceShape()}));
  ASSERT_NE(ani, nullptr);
  scene_->addChild(SolidSprite(0, 0, 255, 16, engine::Point(164, 760)), 1);
  // Show has already drawn a frame without the blue sprite, so another one is needed.
  step();
  const Pixel red{255, 0, 0, -1}, green{0, 255, 0, -1}, blue{0, 0, 255, -1};
  EXPECT_TRUE(Near(50, 50, red, 1));
  EXPECT_TRUE(Near(120, 740, green, 1));
  // The blue square covers x 156 to 172 and y 752 to 768. This point also lies on the bitmap, the
  // next one just right of it, so blue must win over both green and red.
  EXPECT_TRUE(Near(160, 756, blue, 1));
  EXPECT_TRUE(Near(170, 756, blue, 1));
  EXPECT_EQ(director()->getDrawCalls(), 3u);  // red sprite, bitmap, blue sprite
  // Clears the sprites and the first movie, so the next count holds the two bitmaps alone.
  scene_->removeAllChildren();

  // Two bitmaps of one texture still take one call each.
  Show("two_calls", Concat({BitmapShape(Lossless(255, 0, 255, 0)), PlaceWith(2, 2, 0, 0), PlaceShape()}));
  EXPECT_EQ(director()->getDrawCalls(), 2u);
}

TEST_F(SwfEngineGL, SameAnimationDrawsTheSamePixelsAfterTheContextIsReplaced) {
  Bytes alpha_plane(64 * 32, 0);
  // The width is even, so the columns alternate between opaque and transparent and a shifted or
  // stale alpha texture would change the samples.
  for (size_t i = 0; i < alpha_plane.size(); i += 2) alpha_plane[i] = 255;
  Bytes tags = Concat({Lossless(255, 10, 200, 30), ShapeOfBitmap(2, 1, 64, 32),
                       JpegBitmapTag(3, SolidJpeg(64, 32, 40, 90, 220)), ShapeOfBitmap(4, 3, 64, 32),
                       Jpeg3BitmapTag(5, SolidJpeg(64, 32, 250, 250, 0), alpha_plane), ShapeOfBitmap(6, 5, 64, 32),
                       PlaceWith(1, 2, 2000, 4000), PlaceWith(2, 4, 4000, 4000), PlaceWith(3, 6, 6000, 4000),
                       ShowFrameTag()});
  SwfAni* ani = Show("reload", tags);
  ASSERT_NE(ani, nullptr);
  // The middle of the first and second bitmaps, then two neighbouring columns of the third.
  const float xs[] = {132, 232, 332, 333};
  std::vector<Pixel> before;
  for (float x : xs) before.push_back(designPixel(x, 744));
  // Proves that something was drawn; otherwise two empty screens would pass the comparison at the
  // end. Taking the alpha from the sample leaves it out of the check.
  EXPECT_TRUE(zolt::test::near(before[0], {10, 200, 30, before[0].a}));

  view()->destroyGLContext();
  step();  // no context: nothing drawn, nothing fails
  ASSERT_TRUE(view()->createHeadlessContext());
  // Default state, engine shaders and textures are restored first. The SWF programs are not among
  // them and stay unlinked until the notification rebuilds them.
  director()->setGLDefaultValues();
  engine::ShaderCache::getInstance().reloadDefaultShaders();
  engine::TextureCache::getInstance()->reloadAllTextures();
  EXPECT_FALSE(shaders()->GetShader(SwfImage::kLossless)->isLinked());  // until the notification
  engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
  EXPECT_TRUE(shaders()->GetShader(SwfImage::kLossless)->isLinked());
  step();
  for (size_t i = 0; i < before.size(); ++i) {
    // Tolerance 0: the rebuilt programs and textures must give exactly the earlier pixels.
    EXPECT_TRUE(zolt::test::near(designPixel(xs[i], 744), before[i], 0)) << xs[i];
  }
}

}  // namespace
