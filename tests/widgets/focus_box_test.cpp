/*
 * Checks how a BlackBox blocks touches and keeps its focus areas, and how a ranking source hands
 * out its cells, all without reading pixels. For touches, a Witness lies below the box as a second
 * handler, and its counter tells whether a tap got past. The counter is set back to 0 before a tap
 * is judged. The other two tests question their objects directly and need no running scene.
 */
#include <gtest/gtest.h>

#include "assets/ImageWriter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/render/Sprite.h"
#include "support/game/GameHarness.h"
#include "widgets/BlackBox.h"
#include "widgets/RankingInfo.h"
#include "widgets/RankingListDataSource.h"

using namespace zolt::test;

using namespace zolt::assets;

namespace {

class FocusBoxTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        auto png = encodePng(solidPixels(8, 8, {255, 255, 255, 255}), 8, 8);
        writeResource("blank.png", std::string(png.begin(), png.end()));
        writeResource("btn_close.png", std::string(png.begin(), png.end()));
    }
};

// A targeted handler below the box that counts the touches it is offered.
class Witness : public engine::Layer {
public:
    // The mode is set before touches are enabled, so the layer registers as a one-by-one handler
    // from the start. The caller gets an autoreleased layer and has to add it to a scene to keep
    // it.
    static Witness* create() {
        auto* w = new Witness();
        w->init();
        w->autorelease();
        w->setTouchMode(engine::Layer::TouchMode::OneByOne);
        w->setTouchEnabled(true);
        return w;
    }
    bool touchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(FocusBoxTest, SwallowsTouchesExactlyWhileBlocking) {
    engine::Scene* scene = startScene();
    Witness* below = Witness::create();
    scene->addChild(below);
    BlackBox* box = BlackBox::create();
    scene->addChild(box);
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    auto handlers = touches->targetedHandlers();
    ASSERT_FALSE(handlers.empty());
    // The box comes first although it was added last, so priority decides and not the order of
    // adding. The cast is needed because the delegate part of the box may have another address
    // than the box.
    EXPECT_EQ(handlers[0].delegate, static_cast<engine::TouchDelegate*>(box));
    // One above the smallest 32-bit int. Lower numbers are asked first, which puts the box ahead
    // of handlers with ordinary priorities.
    EXPECT_EQ(handlers[0].priority, -2147483647);
    EXPECT_TRUE(handlers[0].swallows);

    struct Case {
        bool block;
        // The last case lets touches through again after a block, to show that the block can be
        // lifted.
        int reachesBelow;
    } cases[] = {{false, 1}, {true, 0}, {false, 1}};
    for (const Case& c : cases) {
        box->setTouchBlock(c.block);
        below->began = 0;
        tapAndStep(engine::Point(320, 480));
        EXPECT_EQ(below->began, c.reachesBelow) << c.block;
    }

    // Off the scene graph it is no handler at all.
    box->setTouchBlock(true);
    // Blocking is still on, so a tap that reaches the witness proves that the box is no longer
    // registered. The extra reference keeps the box valid for the question after its removal.
    box->retain();
    box->removeFromParent();
    EXPECT_FALSE(touches->isRegistered(box));
    box->release();
    below->began = 0;
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(below->began, 1);
}

TEST_F(FocusBoxTest, BoxCoversTheScreenAndKeepsItsFocusList) {
    BlackBox* box = BlackBox::create();
    EXPECT_EQ(box->getContentSize(), engine::Size(640, 960));
    EXPECT_EQ(box->getPosition(), engine::Point(320, 480));
    EXPECT_EQ(box->getAnchorPoint(), engine::Point(0.5f, 0.5f));
    ASSERT_EQ(box->getChildrenCount(), 1u);
    auto* cover = dynamic_cast<engine::Sprite*>(box->getChildren()[0]);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getTextureRect(), engine::Rect(0, 0, 600, 800));
    EXPECT_EQ(cover->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(cover->getOpacity(), 170);
    EXPECT_EQ(BlackBox::create(100, 50)->getContentSize(), engine::Size(100, 50));

    const engine::Rect a(1, 2, 3, 4), b(5, 6, 7, 8), c(9, 9, 9, 9);
    box->SetFocusArea(a);
    box->AppendFocusArea(b);
    bc::list<engine::Rect> both;
    both.push_back(a);
    both.push_back(b);
    EXPECT_EQ(box->focusAreas(), both);
    // Setting one area replaces the whole list, where appending added to it: two entries become
    // one.
    box->SetFocusArea(c);
    ASSERT_EQ(box->focusAreas().size(), 1u);
    EXPECT_EQ(box->focusAreas().front(), c);
    bc::list<engine::Rect> several;
    // b goes in before a, so the comparison also shows that the given order is kept.
    several.push_back(b);
    several.push_back(a);
    box->SetFocusAreas(several);
    EXPECT_EQ(box->focusAreas(), several);
    box->Clear();
    EXPECT_TRUE(box->focusAreas().empty());
}

TEST_F(FocusBoxTest, RankingSourceServesItsCellsInOrder) {
    RankingListDataSource source;
    EXPECT_EQ(source.numberOfCellsInTableView(nullptr), 0u);
    // An index at or past the end gives null, here with no cells at all and below with index 2 of
    // two.
    EXPECT_EQ(source.tableCellAtIndex(nullptr, 0), nullptr);
    RankingInfo first, second;
    ASSERT_TRUE(first.Init());
    ASSERT_TRUE(second.Init());
    source.AddRankingInfo(&first);
    source.AddRankingInfo(&second);
    // The size is the table's fixed cell size and does not follow the cells, which measure 100 x
    // 300 themselves.
    EXPECT_EQ(source.cellSizeForTable(nullptr), engine::Size(50, 50));
    EXPECT_EQ(source.numberOfCellsInTableView(nullptr), 2u);
    EXPECT_EQ(source.tableCellAtIndex(nullptr, 0), &first);
    EXPECT_EQ(source.tableCellAtIndex(nullptr, 1), &second);
    EXPECT_EQ(source.tableCellAtIndex(nullptr, 2), nullptr);

    EXPECT_EQ(first.getContentSize(), engine::Size(100, 300));
    ASSERT_NE(first.closeImage(), nullptr);
    EXPECT_EQ(first.closeImage()->getParent(), &first);
    EXPECT_EQ(first.closeImage()->getPosition(), engine::Point(30, 10));
    // Compares just the last 13 characters, the length of the file name, as the path may begin
    // with the test's resource folder.
    EXPECT_EQ(first.closeImage()->getTexturePath().substr(first.closeImage()->getTexturePath().size() - 13),
              "btn_close.png");
}

}  // namespace
