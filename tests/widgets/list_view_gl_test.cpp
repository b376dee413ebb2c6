// Drawing of the list view: a row crossing the list's edge is clipped to the list, and what is
// drawn after it is not. The frame is not 640x960, so the scissor box goes through show-all.

#include "DovraLib/src/CreateDovraObject.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "support/render/GLHarness.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"

namespace zolt::test {
namespace {

engine::Sprite* Solid(float w, float h, const engine::Color3B& colour) {
    engine::Sprite* s = engine::Sprite::create();
    s->setTextureRect(engine::Rect(0, 0, w, h));
    s->setColor(colour);
    s->setAnchorPoint(engine::Point(0, 0));
    return s;
}

class ListViewGL : public GLHarness {
protected:
    void SetUp() override {
        frameWidth_ = 320;
        frameHeight_ = 480;
        GLHarness::SetUp();
    }
};

TEST_F(ListViewGL, ARowAcrossTheEdgeIsClippedAndLaterSpritesAreNot) {
    engine::Scene* scene = startScene();
    engine::Node* holder = engine::Node::create();
    holder->setPosition(engine::Point(100, 100));
    scene->addChild(holder);
    ListView* list = CreateDovraObject<ListView>(engine::Size(200, 200));
    list->setPosition(engine::Point(20, 20));  // the list covers (120, 120) to (320, 320)
    holder->addChild(list);
    // The first row crosses the bottom edge (300 high in a list of 200), the second lies wholly
    // below it.
    ListViewItem* across = CreateDovraObject<ListViewItem>(engine::Size(200, 300));
    across->addChild(Solid(200, 300, engine::Color3B(255, 0, 0)));
    list->addChild(across);
    ListViewItem* below = CreateDovraObject<ListViewItem>(engine::Size(200, 100));
    below->addChild(Solid(200, 100, engine::Color3B(0, 255, 0)));
    list->addChild(below);
    engine::Sprite* later = Solid(100, 100, engine::Color3B(0, 0, 255));
    later->setPosition(engine::Point(400, 500));
    scene->addChild(later);
    step();

    EXPECT_TRUE(across->at_boundary());
    EXPECT_FALSE(below->isVisible());
    EXPECT_TRUE(near(designPixel(220, 200), {255, 0, 0, 255}));  // inside the list
    EXPECT_TRUE(near(designPixel(220, 110), {0, 0, 0, 255}));    // the row below the list's edge
    EXPECT_TRUE(near(designPixel(220, 30), {0, 0, 0, 255}));     // the hidden row
    EXPECT_TRUE(near(designPixel(450, 550), {0, 0, 255, 255}));  // drawn after: not clipped
    EXPECT_FALSE(view()->isScissorEnabled());

    // Scrolled up by 100: the row now crosses the top edge, clipped there.
    list->base_node()->setPositionY(list->TopPosition() + 100);
    list->ProcessAllItems();
    step();
    EXPECT_TRUE(across->at_boundary());
    EXPECT_TRUE(near(designPixel(220, 125), {255, 0, 0, 255}));
    EXPECT_TRUE(near(designPixel(220, 330), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace zolt::test
