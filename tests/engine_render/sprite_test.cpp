// Sprites, frames, batch nodes, nine-slice sprites, labels and progress timers without a GL
// context: sizes, rectangles and quads come from decoded headers and measuring.
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FailureNotices.h"
#include "engine/base/UserDefault.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "support/render/GLHarness.h"

using namespace engine;
using namespace zolt::test;

namespace {

// The fixture for these tests. png() writes a white image of the given size and returns the path
// that Sprite, TextureCache and the batch and nine-slice nodes are then given. The pixels carry no
// meaning; the tests depend on the size and, in the colour test, on the file format.
class SpriteHeadless : public RenderHarness {
protected:
    std::string png(const std::string& name, int w, int h) {
        return resource(name, encodePng(solidPixels(w, h, {255, 255, 255, 255}), w, h));
    }
};

// Wraps the given frame entries in a minimal format 2 plist. The metadata names no texture, so a
// list can only find its image by its own file name: sheet.plist needs sheet.png beside it, and a
// list without such an image is refused.
std::string frameList(const std::string& frames) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
}

}  // namespace

TEST_F(SpriteHeadless, BadImagesGiveNullWithTheMissingFileNotice) {
    const std::string good = png("ok.png", 4, 4);
    std::vector<uint8_t> truncated = encodePng(solidPixels(32, 32, {1, 2, 3, 255}), 32, 32);
    // Half of the bytes are dropped, so the file starts as a PNG but its end is missing.
    truncated.resize(truncated.size() / 2);
    const std::string cut = resource("cut.png", truncated);
    const std::string junk = resource("junk.png", std::string("not an image at all"));
    const std::string missing = resourceDir() + "missing.png";
    // A complete PNG that has to be refused for its width of 4097 alone.
    const std::string huge = resource("huge.png", encodePng(solidPixels(4097, 1, {0, 0, 0, 255}), 4097, 1));

    ::testing::internal::CaptureStderr();
    // Only this call runs under the capture, so the notice found below must come from the missing
    // file and not from one of the other bad images.
    EXPECT_EQ(Sprite::create(missing), nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Get data from file(" + missing + ") failed"), std::string::npos) << log;
    // The empty string is a case of its own: no path at all must also give null.
    for (const std::string& p : {cut, junk, huge, std::string()}) EXPECT_EQ(Sprite::create(p), nullptr) << p;
    // Five failed loads must leave no entry behind. A cached failure would show up here, and would
    // also spoil the count of one after the good image.
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
    EXPECT_NE(Sprite::create(good), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->size(), 1u);
}

TEST_F(SpriteHeadless, SizesAndRectanglesWithoutGL) {
    const std::string path = png("img.png", 40, 20);
    Sprite* s = Sprite::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(s->getTexturePath(), path);
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->addImage(path));  // shared per path
    // The size checked above is known although the texture has not been loaded.
    EXPECT_FALSE(s->getTexture()->isLoaded());

    // Setting the rectangle also sets the content size and rebuilds the quad, so the corners below
    // are 20 and 10 and no longer 40 and 20.
    s->setTextureRect(Rect(10, 5, 20, 10));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    // Held as a reference, so the checks after setFlipX and setContentSize read the sprite's
    // current quad without fetching it again.
    V3F_C4B_T2F_Quad& q = s->getQuad();
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 20);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 10);
    // Top edge shows image row y = 5; bottom edge row 15.
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.25f);
    // Texture coordinates are the rectangle divided by the 40x20 image: left 10/40 and top 5/20
    // give 0.25, right (10+20)/40 and bottom (5+10)/20 give 0.75.
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.25f);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 0.75f);

    // A flip swaps the left and right u values. The corner positions stay as they were, which the
    // vertex check further down confirms.
    s->setFlipX(true);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.25f);

    s->setContentSize(Size(100, 100));  // bounds only
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 20);
    // setTexture keeps rectangle and size.
    s->setTexture(Sprite::create(png("other.png", 8, 8))->getTexture());
    // The new image is only 8x8, so the kept rectangle lies outside it. Even then setTexture
    // neither clips nor resets it.
    EXPECT_EQ(s->getTextureRect(), Rect(10, 5, 20, 10));
    // A sprite with neither texture nor rectangle takes the whole texture.
    Sprite* empty = Sprite::create();
    empty->setTexture(TextureCache::getInstance()->addImage(path));
    EXPECT_EQ(empty->getContentSize(), Size(40, 20));
}

// The outside-rectangle notices of what runs, counted from standard error.
template <typename F>
std::vector<std::string> outsideNotices(F run) {
    ::testing::internal::CaptureStderr();
    // run must not capture standard error itself, because googletest allows one such capture at a
    // time.
    run();
    std::istringstream lines(::testing::internal::GetCapturedStderr());
    std::vector<std::string> notices;
    // Each notice takes one line, so the number of matching lines is the number of reports. Other
    // output on standard error is skipped.
    for (std::string line; std::getline(lines, line);)
        if (failureNoticeIn(line) == kOutsideRectNotice) notices.push_back(line);
    return notices;
}

TEST_F(SpriteHeadless, RectanglesOutsideTheImageAreReportedOncePerSpriteAndRectangle) {
    const std::string path = png("sheet.png", 40, 20);
    struct Case {
        Rect rect;
        bool rotated;
        // True when the origin is negative or origin plus extent passes 40x20, with width and
        // height swapped first if rotated. For example 30+10=40 still fits and 31+10=41 does not;
        // a 20x40 cut fits only when turned, and a 40x20 cut only when not.
        bool reported;
    };
    const Case cases[] = {
        {Rect(0, 0, 40, 20), false, false},    // the whole image
        {Rect(30, 10, 10, 10), false, false},  // touching the far corner
        {Rect(0, 0, 0, 0), false, false},      // empty: draws nothing
        {Rect(31, 0, 10, 10), false, true},    // one pixel past the right edge
        {Rect(0, 11, 10, 10), false, true},    // past the bottom
        {Rect(-1, 0, 10, 10), false, true},   {Rect(0, -1, 10, 10), false, true},
        {Rect(0, 0, 640, 960), false, true},  // a cut larger than the image
        {Rect(0, 0, 20, 40), true, false},    // turned, it lies 40 wide and 20 high
        {Rect(0, 0, 20, 40), false, true},    {Rect(0, 0, 40, 20), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rect.origin.x << "," << c.rect.origin.y << "," << c.rect.size.width << ","
                     << c.rect.size.height << (c.rotated ? " turned" : ""));
        const std::vector<std::string> notices = outsideNotices([&] {
            Sprite* s = Sprite::create(path);
            // A failed ASSERT leaves only this lambda, not the test. The failure is still
            // recorded, and the loop goes on to the count below.
            ASSERT_NE(s, nullptr);
            s->setTextureRect(c.rect, c.rotated, c.rect.size);
            s->setTextureRect(c.rect, c.rotated, c.rect.size);  // again, as screens do every frame
        });
        // Two identical calls may give one notice at most. This has to be an ASSERT, since
        // notices[0] is read next and must exist.
        ASSERT_EQ(notices.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(notices[0].find(path + " is 40x20"), std::string::npos) << notices[0];
        }
    }

    // Another sprite or another rectangle is reported again; going back to one already reported
    // is not.
    const std::vector<std::string> more = outsideNotices([&] {
        // Three notices are expected: the 50 wide cut of a, the same cut of b, because the memory
        // is per sprite, and the 30 high cut of a. The return of a to its first rectangle adds
        // none.
        Sprite* a = Sprite::create(path, Rect(0, 0, 50, 20));
        Sprite* b = Sprite::create(path, Rect(0, 0, 50, 20));
        a->setTextureRect(Rect(0, 0, 40, 30));
        a->setTextureRect(Rect(0, 0, 50, 20));
        ASSERT_NE(b, nullptr);
    });
    EXPECT_EQ(more.size(), 3u);
}

TEST_F(SpriteHeadless, OutsideRectanglesAreCheckedWhenTheTextureChanges) {
    const std::string big = png("big.png", 64, 64);
    const std::string small = png("small.png", 16, 16);
    png("frames.png", 64, 32);
    // The list shares its base name with frames.png, which is how its texture is found. The frame
    // is 64 wide, far more than the 8x8 image of the second list.
    resource("frames.plist",
             frameList("<key>wide</key><dict><key>frame</key><string>{{0,0},{64,8}}</string></dict>"));
    resource("tiny.png", encodePng(solidPixels(8, 8, {255, 255, 255, 255}), 8, 8));
    resource("tiny.plist",
             frameList("<key>dot</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Both lists must load, or the frame names looked up below would not exist.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(resourceDir() + "frames.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(resourceDir() + "tiny.plist"));
    TextureCache* textures = TextureCache::getInstance();

    // setTexture keeps the rectangle: a smaller image leaves it outside.
    EXPECT_EQ(outsideNotices([&] {
                  // 32x32 fits in the 64x64 image, so creation is silent. The one notice comes
                  // from the switch to the 16x16 image.
                  Sprite* s = Sprite::create(big, Rect(0, 0, 32, 32));
                  s->setTexture(textures->addImage(small));
              }).size(),
              1u);
    // A frame of another sheet brings its own rectangle: nothing to report on the way.
    EXPECT_EQ(outsideNotices([&] {
                  // The first switch is the critical one. If the texture changed before the
                  // rectangle and were checked in between, the 64x8 cut of "wide" would be
                  // measured against the 8x8 image and reported. Texture and rectangle must
                  // therefore be treated as one change.
                  Sprite* s = Sprite::createWithSpriteFrameName("wide");
                  s->setDisplayFrame(cache->spriteFrameByName("dot"));
                  s->setDisplayFrame(cache->spriteFrameByName("wide"));
              }).size(),
              0u);
}

TEST_F(SpriteHeadless, ColourFollowsPremultiplication) {
    const std::string alpha = png("a.png", 2, 2);
    // JPEG has no alpha channel, so this texture is not premultiplied, unlike the PNG above.
    const std::string opaque = resource("o.jpg", encodeJpeg(solidPixels(2, 2, {9, 9, 9, 255}), 2, 2));
    Sprite* a = Sprite::create(alpha);
    Sprite* o = Sprite::create(opaque);
    ASSERT_TRUE(a && o);
    for (Sprite* s : {a, o}) {
        s->setColor(Color3B(200, 100, 50));
        s->setOpacity(128);
    }
    EXPECT_TRUE(a->isOpacityModifyRGB());
    EXPECT_EQ(a->getBlendFunc().src, 1u);  // ONE
    // With premultiplied alpha the vertex colour is scaled by the opacity: 200*128/255 is 100,
    // 100*128/255 is 50 and 50*128/255 is 25, fractions dropped. Blending with ONE relies on this,
    // as it does not multiply by alpha again.
    EXPECT_EQ(a->getQuad().bl.colors, Color4B(100, 50, 25, 128));
    EXPECT_FALSE(o->isOpacityModifyRGB());
    EXPECT_EQ(o->getBlendFunc().src, 0x0302u);  // SRC_ALPHA
    // Here the colour stays unscaled, because SRC_ALPHA applies the opacity during blending.
    // Scaling it as well would darken the sprite twice.
    EXPECT_EQ(o->getQuad().tr.colors, Color4B(200, 100, 50, 128));
}

TEST_F(SpriteHeadless, FrameListsFillTheSharedCache) {
    // Must carry the same base name as the list below, which names no texture itself.
    png("sheet.png", 64, 32);
    const std::string plist = resource(
        "sheet.plist",
        frameList(
            "<key>plain</key><dict><key>frame</key><string>{{0,0},{16,8}}</string></dict>"
            "<key>trimmed</key><dict><key>frame</key><string>{{16,0},{10,6}}</string>"
            "<key>offset</key><string>{2,-1}</string><key>sourceSize</key><string>{20,10}</string></dict>"
            "<key>turned</key><dict><key>frame</key><string>{{32,0},{16,8}}</string>"
            "<key>rotated</key><true/></dict>"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plist));
    EXPECT_EQ(cache->size(), 3u);
    EXPECT_EQ(cache->spriteFrameByName("nope"), nullptr);
    // An unknown name gives null from the cache and from the sprite factory alike, so callers can
    // test either result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope"), nullptr);

    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize(), Size(20, 10));  // the original size
    // Centred in the original, moved by the offset (y up).
    EXPECT_FLOAT_EQ(trimmed->getQuad().bl.vertices.x, 5 + 2);
    // The 10x6 cut sits in a 20x10 original, so the margins are (20-10)/2=5 and (10-6)/2=2. The
    // offset (2,-1) moves the bottom left corner to (7,1), and the right edge is then 7+10=17.
    EXPECT_FLOAT_EQ(trimmed->getQuad().bl.vertices.y, 2 - 1);
    EXPECT_FLOAT_EQ(trimmed->getQuad().tr.vertices.x, 15 + 2);

    Sprite* turned = Sprite::createWithSpriteFrameName("turned");
    ASSERT_NE(turned, nullptr);
    // The bounds are those of the upright frame, 16x8, even though the sheet stores it as 8x16.
    EXPECT_EQ(turned->getContentSize(), Size(16, 8));
    // Stored turned clockwise in an 8 x 16 area at (32, 0): the frame's top left is the area's
    // top right, its bottom left the area's top left.
    const V3F_C4B_T2F_Quad& q = turned->getQuad();
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 40.0f / 64);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 32.0f / 64);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 0);
    // The frame's bottom right is the area's bottom left, 16 rows down in a sheet 32 high.
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 16.0f / 32);

    // An empty frame shows nothing and keeps the bounds.
    turned->setDisplayFrame(nullptr);
    EXPECT_EQ(turned->getTextureRect().size, Size(0, 0));
    EXPECT_EQ(turned->getContentSize(), Size(16, 8));
    turned->setDisplayFrame(cache->spriteFrameByName("plain"));
    EXPECT_TRUE(turned->isFrameDisplayed(cache->spriteFrameByName("plain")));
    // The sprite showed a turned frame before, so the rotation has to be replaced along with the
    // rectangle. A flag left over would draw "plain" sideways.
    EXPECT_FALSE(turned->isTextureRectRotated());

    // A sprite from the frame's texture and rectangle uses the rectangle only.
    SpriteFrame* f = cache->spriteFrameByName("trimmed");
    // The rectangle holds only the trimmed 10x6 cut. Original size and offset belong to the frame
    // and are lost on this route, hence 10x6 here and 20x10 above.
    Sprite* byRect = Sprite::createWithTexture(f->getTexture(), f->getRect());
    EXPECT_EQ(byRect->getContentSize(), Size(10, 6));

    // A second load changes nothing, even when the file changed meanwhile.
    resource("sheet.plist",
             frameList("<key>plain</key><dict><key>frame</key><string>{{1,1},{2,2}}</string></dict>"));
    // A list that is already loaded counts as success, so screens may ask for it repeatedly. The
    // rectangle checked next is still the first one, not {{1,1},{2,2}}.
    EXPECT_TRUE(cache->addSpriteFramesWithFile(plist));
    EXPECT_EQ(cache->spriteFrameByName("plain")->getRect(), Rect(0, 0, 16, 8));
}

TEST_F(SpriteHeadless, BadFrameListsLeaveTheCacheAlone) {
    png("good.png", 8, 8);
    // Readable XML, but "frames" is an array where a dictionary of names is needed.
    const std::string bad =
        resource("bad.plist", std::string("<plist><dict><key>frames</key><array/></dict></plist>"));
    // The list itself is well formed and fails only because there is no lonely.png beside it.
    const std::string noTexture = resource(
        "lonely.plist", frameList("<key>x</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(bad));
    EXPECT_FALSE(cache->addSpriteFramesWithFile(noTexture));
    EXPECT_FALSE(cache->addSpriteFramesWithFile(resourceDir() + "absent.plist"));
    // The list without a texture does hold a valid frame "x". A count of zero shows that a failing
    // load adds nothing, not even the frames it could read.
    EXPECT_EQ(cache->size(), 0u);
}

TEST_F(SpriteHeadless, BatchNodesTakeOnlySpritesOfTheirTexture) {
    const std::string a = png("a.png", 4, 4);
    // Same size and same pixels as the first image, so only the identity of the texture can tell
    // their sprites apart.
    const std::string b = png("b.png", 4, 4);
    SpriteBatchNode* batch = SpriteBatchNode::create(a);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(SpriteBatchNode::create(resourceDir() + "none.png"), nullptr);
    // Accepted because textures are shared per path: this sprite and the batch hold the same
    // texture object.
    batch->addChild(Sprite::create(a));
    batch->addChild(Sprite::create(b));  // other texture
    batch->addChild(Node::create());     // not a sprite
    batch->addChild(Sprite::create(a), 3, 7);
    // Four nodes were offered. The two unsuitable ones are turned away without ending up as
    // children, and the last one keeps its tag 7.
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_NE(batch->getChildByTag(7), nullptr);
}

TEST_F(SpriteHeadless, NineSliceKeepsAnEarlierSize) {
    const std::string path = png("box.png", 30, 30);
    // The second rectangle marks the stretchable centre: 10 to 20 on both axes, which leaves
    // borders of 10 on each side.
    Scale9Sprite* box = Scale9Sprite::create(path, Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(30, 30));
    EXPECT_EQ(box->getAnchorPoint(), Point(0.5f, 0.5f));
    box->setContentSize(Size(200, 80));
    // The new cut is 20x20, yet the 200x80 set before must survive. Otherwise changing the image
    // of a laid-out box would shrink it.
    EXPECT_TRUE(box->initWithFile(path, Rect(0, 0, 20, 20), Rect(5, 5, 10, 10)));
    EXPECT_EQ(box->getContentSize(), Size(200, 80));
    // A failed init returns false and leaves the box as it was, so the rectangle below is still
    // the one of the last successful call.
    EXPECT_FALSE(box->initWithFile(resourceDir() + "gone.png", Rect(), Rect()));
    EXPECT_EQ(box->getTextureRect(), Rect(0, 0, 20, 20));
    EXPECT_EQ(Scale9Sprite::create(resourceDir() + "gone.png", Rect(), Rect()), nullptr);
}

TEST_F(SpriteHeadless, LabelsMeasureWithoutGL) {
    Label* l = Label::create("Score", "Arial", 24);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getAnchorPoint(), Point(0.5f, 0.5f));
    // A copy, not a reference, since the label's own size changes with the next setString.
    const Size one = l->getContentSize();
    EXPECT_GT(one.width, 40);
    EXPECT_GT(one.height, 24);
    l->setString("Score\nScore");
    // Two equal lines are as wide as one and exactly twice as high, so no extra gap is added
    // between lines.
    EXPECT_EQ(l->getContentSize(), Size(one.width, one.height * 2));
    EXPECT_EQ(l->getLineCount(), 2u);
    l->setDimensions(Size(300, 0));
    EXPECT_EQ(l->getContentSize().width, 300);
    // The length is passed explicitly and covers all 11 bytes. FF and FE never occur in UTF-8, and
    // C3 opens a two-byte character that the end of the string cuts off, so measuring has to cope
    // with malformed text.
    l->setString(std::string("\xFF\xFE broken \xC3", 11));
    EXPECT_GT(l->getContentSize().width, 0);
    Label* empty = Label::create("", "", 20);
    // Without text and without dimensions there is nothing to measure, not even the height of a
    // line. With dimensions, as in the next label, the box decides the size and the text does not.
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    Label* boxed = Label::create("x", "", 20, Size(100, 50), TextHAlignment::Center, TextVAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(100, 50));
}

TEST_F(SpriteHeadless, FontResourceNamesSelectTheirFile) {
    // A monospaced face under a resource name: "i" and "W" advance alike, unlike in DejaVu Sans.
    FILE* f = std::fopen("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "rb");
    // The skip returns from the test here, before the null file could be read.
    if (!f) GTEST_SKIP() << "DejaVu Sans Mono not installed";
    std::vector<uint8_t> bytes;
    // An int, because fgetc returns EOF outside the range of a byte. A char could not tell a 0xFF
    // byte in the font from the end of the file.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    const std::string path = resource("fonts/mono.ttf", bytes);
    Label* mono = Label::create("iiii", path, 20);
    Label* monoW = Label::create("WWWW", path, 20);
    // Neither this missing file nor the empty name below selects a font, so both labels fall back
    // to a proportional face, where "i" is narrower than "W". No error is expected for either.
    Label* sans = Label::create("iiii", "fonts/absent.ttf", 20);
    Label* sansW = Label::create("WWWW", "", 20);
    EXPECT_EQ(mono->getContentSize().width, monoW->getContentSize().width);
    EXPECT_LT(sans->getContentSize().width, sansW->getContentSize().width);
}

TEST_F(SpriteHeadless, ProgressBarVisiblePart) {
    Sprite* bar = Sprite::create();
    // No image is needed: the rectangle alone gives the sprite its size, which the timer then
    // takes over.
    bar->setTextureRect(Rect(0, 0, 200, 20));
    ProgressTimer* p = ProgressTimer::create(bar);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getContentSize(), Size(200, 20));
    struct Case {
        Point midpoint, rate;
        float percentage;
        // On each axis the visible share is 1 - rate + rate * percentage / 100, and the origin is
        // the midpoint times the hidden remainder. For midpoint 1, rate 1 and 25 percent: width
        // 200*0.25=50, origin 1*(200-50)=150. An axis with rate 0 stays fully visible.
        Rect expected;
    } cases[] = {
        {{0, 0}, {1, 0}, 25, {0, 0, 50, 20}},       // fills from the left
        {{1, 0}, {1, 0}, 25, {150, 0, 50, 20}},     // shrinks towards the right side
        {{0.5f, 0}, {1, 0}, 50, {50, 0, 100, 20}},  // centred
        {{0, 0}, {1, 0}, 150, {0, 0, 200, 20}},     // clamped to 100
        {{0, 0}, {1, 0}, -5, {0, 0, 0, 20}},
        {{0, 0}, {0.5f, 0}, 0, {0, 0, 100, 20}},  // half the rate: starts half full
        {{0, 1}, {0, 1}, 50, {0, 10, 200, 10}},   // vertical, towards the top
    };
    // One timer runs through all cases, so midpoint, rate and percentage are set anew each time;
    // nothing may carry over from the case before.
    for (const Case& c : cases) {
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percentage);
        const Rect r = p->visibleRect();
        EXPECT_FLOAT_EQ(r.origin.x, c.expected.origin.x) << c.percentage;
        EXPECT_FLOAT_EQ(r.origin.y, c.expected.origin.y) << c.percentage;
        EXPECT_FLOAT_EQ(r.size.width, c.expected.size.width) << c.percentage;
        EXPECT_FLOAT_EQ(r.size.height, c.expected.size.height) << c.percentage;
    }
    p->setColor(Color3B(1, 2, 3));
    // The timer passes its colour on to the sprite it was created with.
    EXPECT_EQ(bar->getColor(), Color3B(1, 2, 3));
}

TEST_F(SpriteHeadless, DirectorResetEmptiesTheEngineCaches) {
    Texture2D* texture = TextureCache::getInstance()->addImage(png("a.png", 4, 4));
    ASSERT_NE(texture, nullptr);
    // This reference keeps the texture alive through the reset, so its count can still be read
    // afterwards. A count of 1 then shows that frame and caches let go of theirs.
    texture->retain();
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 2, 2)),
                                                    "f");
    GLProgram* program = ShaderCache::getInstance().programForKey(ShaderCache::kPositionColor);
    ASSERT_NE(program, nullptr);
    // Besides keeping the count readable, this holds the program's memory, so the program created
    // after the reset cannot land at the same address and pass for the old one.
    program->retain();
    UserDefault::getInstance()->setIntegerForKey("kept", 7);

    director()->reset();
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
    EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("f"), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1u);  // only this test's reference is left
    EXPECT_EQ(program->getReferenceCount(), 1u);
    EXPECT_NE(ShaderCache::getInstance().programForKey(ShaderCache::kPositionColor), program);
    // The store is forgotten and read again from its file on next use.
    ASSERT_EQ(std::remove((writableDir() + "UserDefault.xml").c_str()), 0);
    // With the file removed, a store read afresh knows no "kept" and gives 0. A 7 would mean the
    // old values had survived in memory.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("kept"), 0);
    // Balances the two retain calls above; these are the last references.
    texture->release();
    program->release();
}
