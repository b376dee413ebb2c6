// Actions and menu items over the drawing nodes (sprites, progress timers, labels), headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ImageWriter.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ProgressActions.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Scene.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

class SpriteItemsTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        scene_ = startScene();
    }
    // An opaque white texture, four bytes per pixel. The pool owns it, so something must hold it
    // before the next step.
    Texture2D* texture(int w, int h) {
        auto* t = new Texture2D();
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        EXPECT_TRUE(t->initWithData(px.data(), PixelFormat::RGBA8888, w, h, Size(w, h)));
        t->autorelease();
        return t;
    }
    Scene* scene_ = nullptr;
};

TEST_F(SpriteItemsTest, AnimateShowsFrameOfTimesFramesTimesLoopsModuloFrames) {
    Texture2D* tex = texture(30, 10);
    SpriteFrame* f0 = SpriteFrame::createWithTexture(tex, Rect(0, 0, 10, 10));
    SpriteFrame* f1 = SpriteFrame::createWithTexture(tex, Rect(10, 0, 10, 10));
    // Two frames and an empty one, 1/8 s each, twice: 0.75 s.
    Animation* anim = Animation::createWithSpriteFrames({f0, f1, nullptr}, 0.125f, 2);
    Sprite* sprite = Sprite::create();  // an empty sprite can run it
    scene_->addChild(sprite);
    Animate* animate = Animate::create(anim);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.75f);
    sprite->runAction(animate);
    // The animation has 2 * 3 slots of 8 steps. Step 24 falls in slot 3, and 3 modulo 3 is 0, so
    // f0 shows again; step 32 is slot 4, so f1. At the end slot 6 would wrap to f0, which the last
    // entries rule out.
    struct Expect {
        int frames;  // stepped so far, 1/64 s each
        SpriteFrame* shown;
    };
    // Frame 49 is the last step (t = 1): it ends on the last frame, not on the first again.
    const Expect timeline[] = {{1, f0},  {8, f1},       {16, nullptr}, {24, f0},
                               {32, f1}, {47, nullptr}, {48, nullptr}, {49, nullptr}};
    int stepped = 0;
    for (const Expect& e : timeline) {
        // The table counts from the start, so only the difference is stepped.
        step(e.frames - stepped);
        stepped = e.frames;
        SCOPED_TRACE(e.frames);
        if (e.shown)
            EXPECT_TRUE(sprite->isFrameDisplayed(e.shown));
        else
            EXPECT_EQ(sprite->getTextureRect().size, Size(0, 0));  // empty: draws nothing
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    // One loop of two frames ends on the second.
    SpriteFrame* g0 = SpriteFrame::createWithTexture(tex, Rect(0, 0, 10, 10));
    SpriteFrame* g1 = SpriteFrame::createWithTexture(tex, Rect(10, 0, 10, 10));
    Animate* once = Animate::create(Animation::createWithSpriteFrames({g0, g1}, 0.125f));
    once->retain();  // keeps the frames alive for the check after the action is done
    sprite->runAction(once);
    // Two frames of 1/8 s take 16 steps; the 17th is one to spare.
    step(17);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(g1));
    once->release();
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(SpriteItemsTest, ProgressToStartsFromTheCurrentPercentage) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture(10, 10)));
    ASSERT_NE(bar, nullptr);
    bar->setPercentage(40);
    scene_->addChild(bar);
    bar->runAction(ProgressTo::create(1, 80));
    step(32);
    // Halfway through the one second: 40 + (80 - 40) / 2 = 60.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
    // ProgressTo still has half a second to go, so both actions write the percentage, and the
    // value of the one started later has to win.
    bar->runAction(ProgressFromTo::create(0.5f, 100, 0));
    step(64);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    // Not a progress timer: left alone.
    Node* plain = Node::create();
    scene_->addChild(plain);
    // 0.1 s is 6.4 steps, so the ten below cover the whole run on a node without a percentage; the
    // test passes by getting through it.
    plain->runAction(ProgressTo::create(0.1f, 50));
    step(10);
}

TEST_F(SpriteItemsTest, ImageItemsFromFilesAndFontItems) {
    // The item loads its images by name when it is created, so the file must be in the resource
    // directory first.
    ASSERT_TRUE(zolt::assets::writeFile(
        resourceDir() + "btn.png",
        zolt::assets::encodePng(zolt::assets::solidPixels(40, 20, {1, 2, 3, 255}), 40, 20)));
    struct Target : Ref {
        int clicks = 0;
        void click(Ref*) { ++clicks; }
    } target;
    MenuItemImage* item =
        MenuItemImage::create("btn.png", "btn.png", &target, static_cast<MenuSelector>(&Target::click));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(item->getNormalImage()->getAnchorPoint(), Point(0, 0));
    // The null pointer ends the variable argument list.
    Menu* menu = Menu::create(item, nullptr);
    scene_->addChild(menu);
    // The 40 by 20 item is centred on (320, 480) and reaches 20 and 10 from it, so this tap lies
    // one unit inside its corner.
    tapAndStep(Point(320 + 19, 480 + 9));
    EXPECT_EQ(target.clicks, 1);

    MenuItemImage* empty = MenuItemImage::create();
    ASSERT_NE(empty, nullptr);
    empty->setContentSize(Size(30, 30));  // without images the size is the touch area
    // Position (0, 0) with the anchor in the middle: the box starts at minus half the size.
    EXPECT_EQ(empty->rect(), Rect(-15, -15, 30, 30));
    MenuItemImage* missing = MenuItemImage::create("missing.png", "missing.png");
    // Files that cannot be loaded still give an item, just without a normal image.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getNormalImage(), nullptr);

    MenuItemFont* font = MenuItemFont::create("Start");
    ASSERT_NE(font, nullptr);
    auto* label = dynamic_cast<Label*>(font->getLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontSize(), 32);
    EXPECT_EQ(font->getContentSize(), label->getContentSize());
    font->setOpacity(10);
    // The item passes its opacity on to the label that draws it.
    EXPECT_EQ(label->getOpacity(), 10);
}
