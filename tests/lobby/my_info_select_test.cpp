// The list picker over the my-info screen: its rows by type, a row tap handing its text back, the
// row's dead right-hand part, touches outside the box swallowed, and a drag begun on a row.

#include <fstream>
#include <sstream>

#include "LobbyHarness.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/text/Label.h"
#include "lobby/MyInfoLayer.h"
#include "lobby/MyInfoSelectLayer.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"

namespace zolt::test {
namespace {

// Counts the touches that reach it from beneath the picker.
class TouchProbe : public engine::Layer {
public:
    static TouchProbe* create() { return engine::createDefault<TouchProbe>(); }
    void onEnter() override {
        Layer::onEnter();
        // Registered on entering and removed on leaving, so the dispatcher is not left with a
        // probe that has gone off the scene.
        director()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    void onExit() override {
        director()->getTouchDispatcher()->removeDelegate(this);
        Layer::onExit();
    }
    bool touchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return true;
    }
    int began = 0;

private:
    static engine::Director* director() { return engine::Director::getInstance(); }
};

// The probe goes into the scene before the my-info layer, so it lies beneath that layer and the
// picker opened from it. Tests get the picker from open(), look it up again with picker() and aim
// at its rows through inRow().
class MyInfoSelectTest : public LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it has to be asked for
        // here before the scene is built.
        if (IsSkipped()) return;
        SetPlayer(1000, 0, 0, 5, kStartTime);
        scene_ = startScene();
        probe_ = TouchProbe::create();
        scene_->addChild(probe_);
        layer_ = MyInfoLayer::create();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
        step();
    }
    // Taps the select box of the type (0 region, 1 birth year) as a player would.
    MyInfoSelectLayer* open(int type) {
        engine::Label* label = type == 0 ? layer_->region_label() : layer_->birth_year_label();
        const engine::Rect box = worldRect(label->getParent());
        tapAndStep({box.getMidX(), box.getMidY()});
        return picker();
    }
    MyInfoSelectLayer* picker() {
        std::vector<MyInfoSelectLayer*> found = findAll<MyInfoSelectLayer>(scene_);
        // No picker and two pickers both give null, so a pointer back means exactly one is in the
        // scene.
        return found.size() == 1 ? found[0] : nullptr;
    }
    static ListViewItem* row(MyInfoSelectLayer* p, size_t k) { return p->list()->get_item_vector().at(k); }
    // A point of row k, `x` from its left edge, at half its height.
    static engine::Point inRow(MyInfoSelectLayer* p, size_t k, float x) {
        // Measured at the time of the call, so the point follows the row if the list has moved.
        const engine::Rect r = worldRect(row(p, k));
        return {r.getMinX() + x, r.getMidY()};
    }

    engine::Scene* scene_ = nullptr;
    TouchProbe* probe_ = nullptr;
    MyInfoLayer* layer_ = nullptr;
};

std::vector<std::string> RegionFile(const std::string& root) {
    std::ifstream in(root + "/text/region.txt");
    std::vector<std::string> lines;
    // A file that cannot be opened yields no lines and no error; the count of 35 checked by the
    // caller catches that.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST_F(MyInfoSelectTest, TheRowsOfEachTypeInOrder) {
    const std::vector<std::string> regions = RegionFile(generatedResourceDir());
    ASSERT_EQ(regions.size(), 35u);
    std::vector<std::string> years;
    // Counting down from 2010 to 1941 makes 70 rows, and row k holds 2010 - k.
    for (int y = 2010; y >= 1941; --y) years.push_back(std::to_string(y));
    const struct {
        int type;
        std::vector<std::string> rows;
    } cases[] = {{bi::kMyInfoSelectRegionType, regions},
                 {bi::kMyInfoSelectYearType, years},
                 {bi::kMyInfoGender, {}},
                 {7, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        MyInfoSelectLayer* p = MyInfoSelectLayer::create();
        ASSERT_NE(p, nullptr);
        p->SetType(static_cast<bi::MyInfoSelectType>(c.type));
        EXPECT_EQ(std::vector<std::string>(p->items().begin(), p->items().end()), c.rows);
        // Has to stop on a mismatch, since row() indexes by k below. Steps of 17 look at rows 0,
        // 17 and 34 of the 35 regions, first and last included, and at rows 0 to 68 of the 70
        // years.
        ASSERT_EQ(p->list()->get_item_vector().size(), c.rows.size());
        // Each row shows its text on both the normal and the pressed look.
        for (size_t k = 0; k < c.rows.size(); k += 17)
            EXPECT_EQ(findByText(row(p, k), c.rows[k]).size(), 2u) << k;
    }
}

TEST_F(MyInfoSelectTest, ARowTapHandsItsTextBackAndCloses) {
    MyInfoSelectLayer* p = open(bi::kMyInfoSelectYearType);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(layer_->main_box()->isVisible());
    // The right-hand 208 px of a row are no button.
    tapAndStep(inRow(p, 2, 400));
    ASSERT_EQ(picker(), p);
    // Row 2 is 2010 - 2 = 2008. The label gets it as text, the user info as a number.
    tapAndStep(inRow(p, 2, 100));
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(layer_->main_box()->isVisible());
    EXPECT_EQ(layer_->birth_year_label()->getString(), "2008");
    EXPECT_EQ(UserInfo::instance()->user_info()->birth_year(), 2008);

    p = open(bi::kMyInfoSelectRegionType);
    ASSERT_NE(p, nullptr);
    // Copied before the tap, because the tap closes the picker and p must not be read after that.
    const std::string second = p->items().at(1);
    tapAndStep(inRow(p, 1, 10));
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(layer_->region_label()->getString(), second);
    EXPECT_EQ(UserInfo::instance()->user_info()->region(), second);
}

TEST_F(MyInfoSelectTest, CancelClosesWithoutAValue) {
    MyInfoSelectLayer* p = MyInfoSelectLayer::create();
    ASSERT_NE(p, nullptr);
    p->SetType(bi::kMyInfoGender);
    // The picker is put up by hand here, without open(), so the layer is hidden by hand too.
    // Otherwise the visible box after the cancel would prove nothing.
    layer_->SetLayerVisible(false);
    layer_->addChild(p);
    step();
    const std::string before = layer_->region_label()->getString();
    ASSERT_TRUE(tapImage("common/menu_btn.png"));
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(layer_->main_box()->isVisible());
    EXPECT_EQ(layer_->region_label()->getString(), before);
    EXPECT_FALSE(UserInfo::instance()->user_info()->has_region());
}

// The box spans (11, 80) to (629, 880); touches count as inside 40 further right and up.
TEST_F(MyInfoSelectTest, TouchesOutsideTheBoxReachNothingBelow) {
    MyInfoSelectLayer* p = open(bi::kMyInfoSelectRegionType);
    ASSERT_NE(p, nullptr);
    // With the extra 40 the inside ends at y 920, not 880. So (320, 925) is swallowed by 5 px,
    // while (320, 900) passes although it lies above the drawn box. The points at x 5 and y 60 are
    // just past the left and lower edges, which have no such margin.
    const struct {
        engine::Point at;
        bool reachesBelow;
    } cases[] = {{{320, 940}, false}, {{320, 925}, false}, {{5, 480}, false},
                 {{320, 60}, false},  {{320, 900}, true},  {{320, 860}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // The probe's count runs on through the cases, and the tap in open() may have added to it,
        // so the difference is compared.
        const int before = probe_->began;
        tapAndStep(c.at);
        EXPECT_EQ(probe_->began - before, c.reachesBelow ? 1 : 0);
        EXPECT_EQ(picker(), p);
    }
}

TEST_F(MyInfoSelectTest, ADragBegunOnARowScrollsTheList) {
    MyInfoSelectLayer* p = open(bi::kMyInfoSelectYearType);
    ASSERT_NE(p, nullptr);
    const float top = p->list()->base_node()->getPositionY();
    // x 100 is on the live part of the row, where a plain tap would have picked 2010 - 3 = 2007.
    const engine::Point from = inRow(p, 3, 100);
    input().drag(from, {from.x, from.y + 200}, 8);
    step();
    // The finger moves 200 up and the list has to follow by more than 150, which leaves room for a
    // drag that does not carry over in full.
    EXPECT_GT(p->list()->base_node()->getPositionY(), top + 150);
    // A drag picks nothing.
    EXPECT_EQ(picker(), p);
    EXPECT_FALSE(UserInfo::instance()->user_info()->has_birth_year());
}

}  // namespace
}  // namespace zolt::test
