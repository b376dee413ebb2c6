// Readback checks of nine-slice sprites, labels, batch nodes, progress bars, scissor clipping,
// screenshots, and the reload of textures after the GL context was replaced.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "support/render/GLHarness.h"

using namespace engine;
using namespace zolt::test;

namespace {

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

// Clips its subtree to a rectangle in design points, the way the game's lists do.
class ClipNode : public Node {
public:
    Rect clip;
    void visit() override {
        glEnable(GL_SCISSOR_TEST);
        GLView::sharedOpenGLView()->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width,
                                                       clip.size.height);
        Node::visit();
        glDisable(GL_SCISSOR_TEST);
    }
};

class DrawingGL : public GLHarness {
protected:
    Scene* scene_ = nullptr;
    void SetUp() override {
        GLHarness::SetUp();
        scene_ = startScene();
    }
    std::string solidPng(const std::string& name, Rgba c, int w = 4, int h = 4) {
        return resource(name, encodePng(solidPixels(w, h, c), w, h));
    }
    // Counts pixels of a design rectangle that are not black.
    int inked(float x, float y, float w, float h) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(view()->readPixels(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                                       static_cast<int>(h), px));
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2]) > 40;
        return n;
    }
};

// A 40x40 frame image with unequal borders, so that no two can be mistaken for each other:
// left 5, right 15, top 8, bottom 12 pixels, red; the centre green; the top-left corner pixels
// blue.
const Rect kFrameInsets(5, 8, 20, 20);
std::vector<uint8_t> framePixels() {
    std::vector<uint8_t> p = solidPixels(40, 40, {255, 0, 0, 255});
    for (int y = 8; y < 28; ++y)
        for (int x = 5; x < 25; ++x) {
            uint8_t* q = &p[(static_cast<size_t>(y) * 40 + x) * 4];
            q[0] = 0;
            q[1] = 255;
        }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* q = &p[(static_cast<size_t>(y) * 40 + x) * 4];
            q[0] = 0;
            q[2] = 255;
        }
    return p;
}

}  // namespace

TEST_F(DrawingGL, NineSliceStretchesCentreAndEdgesOnly) {
    const std::string path = resource("frame.png", encodePng(framePixels(), 40, 40));
    Scale9Sprite* box = Scale9Sprite::create(path, Rect(), kFrameInsets);
    ASSERT_NE(box, nullptr);
    box->setAnchorPoint(Point(0, 0));
    box->setPosition(Point(100, 100));
    box->setContentSize(Size(200, 100));
    scene_->addChild(box);
    step();
    // Borders in points: left 100-105, right 285-300, bottom 100-112, top 192-200. Each probe
    // lies where a border and the centre would trade places if two borders were swapped.
    EXPECT_EQ(director()->getDrawCalls(), 1u);  // nine quads of one texture
    struct Probe {
        const char* what;
        float x, y;
        Pixel expected;
    };
    const Probe probes[] = {
        {"the image's top left stays at the top left", 101, 198, kBlue},
        {"left border", 102, 150, kRed},
        {"centre beside the left border", 110, 150, kGreen},
        {"right border", 290, 150, kRed},
        {"centre beside the right border", 280, 150, kGreen},
        {"bottom border", 200, 110, kRed},
        {"centre above the bottom border", 200, 114, kGreen},
        {"top border", 200, 195, kRed},
        {"centre below the top border", 200, 189, kGreen},
        {"outside", 301, 150, kBlack},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(designPixel(p.x, p.y), p.expected)) << p.what;
    // Shorter than its borders: they shrink in proportion, no centre.
    box->setContentSize(Size(10, 10));
    box->setColor(Color3B(0, 0, 0));
    step();
    EXPECT_TRUE(near(designPixel(105, 105), kBlack));
}

TEST_F(DrawingGL, LabelsDrawInTheirColourInsideTheirBox) {
    Label* label = Label::create("HELLO", "", 40);
    label->setColor(Color3B(255, 0, 0));
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point(100, 400));
    scene_->addChild(label);
    step();
    const Size sz = label->getContentSize();
    EXPECT_GT(inked(100, 400, sz.width, sz.height), 200);
    EXPECT_EQ(inked(100 + sz.width, 400, 50, sz.height), 0);
    EXPECT_EQ(inked(100, 400 + sz.height, sz.width, 50), 0);
    // Inked pixels are pure red: no green or blue from the alpha texture.
    std::vector<uint8_t> px;
    view()->readPixels(100, 400, static_cast<int>(sz.width), static_cast<int>(sz.height), px);
    for (size_t i = 0; i < px.size(); i += 4) ASSERT_LE(px[i + 1] + px[i + 2], 2);
    // A new string draws afresh.
    label->setString("I");
    step();
    EXPECT_LT(inked(100, 400, sz.width, sz.height), 200);
}

TEST_F(DrawingGL, BatchNodeDrawsChildrenInOrderInOneCall) {
    // Two texels red, two green, so that filtering inside each half sees one colour.
    const std::string sheet =
        resource("sheet.png", encodePng(
                                  [] {
                                      std::vector<uint8_t> p = solidPixels(4, 1, {255, 0, 0, 255});
                                      for (int i = 2; i < 4; ++i) {
                                          p[i * 4] = 0;
                                          p[i * 4 + 1] = 255;
                                      }
                                      return p;
                                  }(),
                                  4, 1));
    SpriteBatchNode* batch = SpriteBatchNode::create(sheet);
    ASSERT_NE(batch, nullptr);
    scene_->addChild(batch);
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithTexture(batch->getTexture(), Rect(i % 2 ? 2.0f : 0.0f, 0, 2, 1));
        s->setAnchorPoint(Point(0, 0));
        s->setScale(10);                                       // 20 points wide
        s->setPosition(Point(static_cast<float>(i * 10), 0));  // each covers half the previous one
        batch->addChild(s);
    }
    step();
    EXPECT_EQ(director()->getDrawCalls(), 1u);
    EXPECT_TRUE(near(designPixel(5, 5), kRed));
    EXPECT_TRUE(near(designPixel(15, 5), kGreen));  // the second child covers the first
    EXPECT_TRUE(near(designPixel(45, 5), kRed));    // the fifth on top
}

TEST_F(DrawingGL, ProgressBarShowsItsPart) {
    Sprite* bar = Sprite::create(solidPng("bar.png", {0, 0, 255, 255}, 20, 2));
    bar->setTextureRect(Rect(0, 0, 200, 20));
    ProgressTimer* p = ProgressTimer::create(bar);
    p->setMidpoint(Point(0, 0));
    p->setBarChangeRate(Point(1, 0));
    p->setPercentage(30);
    p->setAnchorPoint(Point(0, 0));
    p->setPosition(Point(100, 100));
    Sprite* child = Sprite::create(solidPng("c.png", {0, 255, 0, 255}));
    child->setAnchorPoint(Point(0, 0));
    child->setPosition(Point(190, 0));
    p->addChild(child);
    scene_->addChild(p);
    step();
    EXPECT_TRUE(near(designPixel(101, 110), kBlue));
    EXPECT_TRUE(near(designPixel(158, 110), kBlue));
    EXPECT_TRUE(near(designPixel(162, 110), kBlack));
    EXPECT_TRUE(near(designPixel(291, 101), kGreen));  // children draw normally
}

TEST_F(DrawingGL, ScissorClipsALayerAndIsOffAtTheNextFrame) {
    const std::string white = solidPng("w.png", {255, 255, 255, 255});
    Sprite* before = Sprite::create(white);  // same texture as the clipped one: must not be clipped
    before->setAnchorPoint(Point(0, 0));
    before->setPosition(Point(0, 0));
    before->setScale(10);
    scene_->addChild(before);
    auto* clip = new ClipNode();
    clip->init();
    clip->autorelease();
    clip->clip = Rect(100, 100, 50, 50);
    scene_->addChild(clip);
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    Sprite* inside = Sprite::create(white);
    inside->setAnchorPoint(Point(0, 0));
    inside->setScale(10);
    clip->addChild(inside);  // covers (0,0)-(40,40), outside the clip
    Sprite* after = Sprite::create(white);
    after->setAnchorPoint(Point(0, 0));
    after->setPosition(Point(300, 300));
    after->setScale(10);
    scene_->addChild(after);
    step();
    EXPECT_TRUE(near(designPixel(120, 120), kRed));
    EXPECT_TRUE(near(designPixel(99, 120), kBlack));
    EXPECT_TRUE(near(designPixel(151, 151), kBlack));
    EXPECT_TRUE(near(designPixel(20, 20), kWhite));    // drawn before the clip
    EXPECT_TRUE(near(designPixel(320, 320), kWhite));  // drawn after it
    EXPECT_FALSE(view()->isScissorEnabled());
    // Left enabled by a careless draw, the test is off again when the next frame starts.
    glEnable(GL_SCISSOR_TEST);
    clip->removeFromParent();
    step();
    EXPECT_TRUE(near(designPixel(320, 320), kWhite));
}

TEST_F(DrawingGL, OddWidthAlphaTexturesUpload) {
    // 5 x 3 coverage, tightly packed: only the rightmost column set.
    std::vector<uint8_t> a8(15, 0);
    for (int y = 0; y < 3; ++y) a8[static_cast<size_t>(y) * 5 + 4] = 255;
    auto* t = new Texture2D();
    ASSERT_TRUE(t->initWithData(a8.data(), PixelFormat::A8, 5, 3, Size(5, 3)));
    Sprite* s = Sprite::createWithTexture(t);
    t->release();
    s->setShaderProgram(ShaderCache::getInstance().programForKey(ShaderCache::kLabel));
    s->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    s->setAnchorPoint(Point(0, 0));
    s->setScale(20);  // 100 x 60 points
    scene_->addChild(s);
    step();
    EXPECT_TRUE(near(designPixel(95, 30), kWhite));
    EXPECT_TRUE(near(designPixel(95, 58), kWhite));  // rows do not drift
    EXPECT_TRUE(near(designPixel(30, 30), kBlack));
    EXPECT_TRUE(near(designPixel(30, 58), kBlack));
}

TEST_F(DrawingGL, ScreenshotWritesTheFrameAsPng) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 640, 480);  // lower half blue
    scene_->addChild(layer);
    step();
    const std::string path = resourceDir() + "shot.png";
    ASSERT_TRUE(view()->saveScreenshot(path));
    Image* img = new Image();
    ASSERT_TRUE(img->initWithImageFile(path));
    EXPECT_EQ(img->getWidth(), 640);
    EXPECT_EQ(img->getHeight(), 960);
    const uint8_t* top = img->getData();
    const uint8_t* bottom = img->getData() + (static_cast<size_t>(959) * 640) * 4;
    EXPECT_EQ(top[2], 0);       // file rows run top to bottom: the top is black
    EXPECT_EQ(bottom[2], 255);  // and the bottom blue
    img->release();
}

TEST_F(DrawingGL, TexturesReloadAfterTheContextIsReplaced) {
    // A cached file texture, a registry texture from raw pixels, a registry texture from an image,
    // and a label.
    Sprite* fromFile = Sprite::create(solidPng("f.png", {255, 0, 0, 255}));
    fromFile->setAnchorPoint(Point(0, 0));
    fromFile->setScale(10);
    scene_->addChild(fromFile);

    static const std::vector<uint8_t> raw = solidPixels(4, 4, {0, 255, 0, 255});
    auto* rawTex = new Texture2D();
    ASSERT_TRUE(rawTex->initWithData(raw.data(), PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    TextureReloadRegistry::getInstance()->addRawData(rawTex, raw.data(), PixelFormat::RGBA8888, 4, 4,
                                                     Size(4, 4));
    Sprite* fromRaw = Sprite::createWithTexture(rawTex);
    rawTex->release();
    fromRaw->setAnchorPoint(Point(0, 0));
    fromRaw->setPosition(Point(100, 0));
    fromRaw->setScale(10);
    scene_->addChild(fromRaw);

    const std::vector<uint8_t> jpeg = encodeJpeg(solidPixels(4, 4, {0, 0, 255, 255}), 4, 4);
    auto* image = new Image();
    ASSERT_TRUE(image->initWithImageData(jpeg.data(), jpeg.size(), Image::Format::Jpeg));
    auto* imageTex = new Texture2D();
    ASSERT_TRUE(imageTex->initWithImage(image));
    TextureReloadRegistry::getInstance()->addImage(imageTex, image);
    image->release();
    Sprite* fromImage = Sprite::createWithTexture(imageTex);
    imageTex->release();
    fromImage->setAnchorPoint(Point(0, 0));
    fromImage->setPosition(Point(200, 0));
    fromImage->setScale(10);
    scene_->addChild(fromImage);

    Label* label = Label::create("WWW", "", 40);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point(0, 500));
    scene_->addChild(label);

    auto check = [&] {
        EXPECT_TRUE(near(designPixel(20, 20), kRed));
        EXPECT_TRUE(near(designPixel(120, 20), kGreen));
        EXPECT_TRUE(near(designPixel(220, 20), kBlue, 8));
        EXPECT_GT(inked(0, 500, label->getContentSize().width, label->getContentSize().height), 100);
    };
    step();
    check();
    const unsigned oldName = fromFile->getTexture()->getName();

    // The context goes (as when the application is backgrounded) and a new one comes.
    view()->destroyGLContext();
    step();  // no context: nothing drawn, nothing fails
    ASSERT_TRUE(view()->createHeadlessContext());
    director()->setGLDefaultValues();
    step();
    EXPECT_FALSE(fromFile->getTexture()->isLoaded());  // stale until reloaded
    EXPECT_TRUE(near(designPixel(20, 20), kBlack));

    ShaderCache::getInstance().reloadDefaultShaders();
    TextureCache::getInstance()->reloadAllTextures();
    step();
    check();
    EXPECT_TRUE(fromFile->getTexture()->isLoaded());
    EXPECT_EQ(fromFile->getTexture()->getPath(), resourceDir() + "f.png");
    (void)oldName;
}

TEST_F(DrawingGL, ObjectsOfADestroyedViewAreStaleUnderTheNextView) {
    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithVertexShaderByteArray(kPositionTextureColorVert, kPositionTextureColorFrag));
    program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::VertexAttribPosition);
    ASSERT_TRUE(program->link());
    const uint8_t red[4] = {255, 0, 0, 255};
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(red, PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    ASSERT_TRUE(program->isLinked());
    ASSERT_TRUE(texture->isLoaded());

    // The view goes with its context, as between two tests of one process; the next view gets
    // the first context of its own.
    director()->setOpenGLView(nullptr);
    GLView::destroyInstance();
    GLView* next = GLView::sharedOpenGLView();
    ASSERT_TRUE(next->createHeadlessContext());
    director()->setOpenGLView(next);
    EXPECT_FALSE(program->isLinked());
    EXPECT_EQ(program->getProgram(), 0u);
    EXPECT_EQ(program->getUniformLocationForName(GLProgram::kUniformNameMvpMatrix), -1);
    EXPECT_FALSE(texture->isLoaded());

    // Built again, it belongs to the new context.
    ASSERT_TRUE(program->initWithVertexShaderByteArray(kPositionTextureColorVert, kPositionTextureColorFrag));
    program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::VertexAttribPosition);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    EXPECT_TRUE(program->isLinked());
    EXPECT_GE(program->getUniformLocationForName(GLProgram::kUniformNameMvpMatrix), 0);
    program->release();
    texture->release();
}
