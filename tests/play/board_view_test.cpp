// The board view: taps through the touch dispatcher, refills, group removal, the fever wave, the
// shake, and the board's registration with the game logic.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "shell/RandomWrapper.h"
#include "support/game/BoardFixture.h"
#include "support/game/NodeLookup.h"
#include "widgets/EaseBounceOutForJewel.h"

namespace zolt::test {
namespace {

const std::vector<std::string> kLone = {
    "1234123", "3412341", "1234123", "3412341", "1234123", "3412341", "1234123",
};

bool InFeverLook(JewelNode* jewel) {
    const std::string image = imageOf(jewel->image());
    return image.size() > 10 && image.compare(image.size() - 10, 10, "_fever.png") == 0;
}

class BoardViewTest : public BoardFixture {
protected:
    GameLogic* logic() { return GameLogic::instance(); }
};

TEST_F(BoardViewTest, TapsReachTheCellUnderTheFingerWhileTheGameRuns) {
    const float hx = JewelTableLayer::kHomeX;
    const float hy = JewelTableLayer::kHomeY;
    const struct {
        engine::Point point;
        int x, y;  // the cell that must pop; -1: none
        int state;
        bool emptyCell;
    } cases[] = {
        {{hx, hy}, 0, 0, GAME_STATE_RUNNING, false},
        {{hx + 629.5f, hy + 629.5f}, 6, 6, GAME_STATE_RUNNING, false},
        {{hx + 315, hy + 225}, 3, 2, GAME_STATE_RUNNING, false},
        {{hx + 89.5f, hy + 90}, 0, 1, GAME_STATE_RUNNING, false},
        {{hx + 630, hy + 300}, -1, -1, GAME_STATE_RUNNING, false},  // x = 630 is off the board
        {{hx + 300, hy + 630}, -1, -1, GAME_STATE_RUNNING, false},
        {{hx - 1, hy + 100}, -1, -1, GAME_STATE_RUNNING, false},
        {{hx + 100, hy - 1}, -1, -1, GAME_STATE_RUNNING, false},
        {{hx + 315, hy + 315}, -1, -1, GAME_STATE_RUNNING, true},  // an empty cell
        {{hx + 315, hy + 315}, 3, 3, GAME_STATE_PRE_RUNNING, false},
        {{hx + 315, hy + 315}, 3, 3, GAME_STATE_BONUS_TIME, false},
        {{hx + 315, hy + 315}, -1, -1, GAME_STATE_READY, false},
        {{hx + 315, hy + 315}, -1, -1, GAME_STATE_PAUSED, false},
        {{hx + 315, hy + 315}, -1, -1, GAME_STATE_TIME_UP, false},
    };
    for (const auto& c : cases) {
        // A special jewel marks the cell that must pop; any other cell would be a miss.
        std::vector<std::string> rows = kLone;
        const int mx = c.x >= 0 ? c.x : 3;
        const int my = c.y >= 0 ? c.y : 3;
        rows[6 - my][mx] = c.emptyCell ? '.' : '5';
        paint(rows);
        GameLogicProbe::SetState(c.state);
        GameLogicProbe::SetMissCount(0);
        GameLogicProbe::SetRawScore(0);
        tapAndStep(c.point);
        step(12);  // the special clear refills its row and column after 0.1 s
        const bool hit = c.x >= 0;
        EXPECT_EQ(logic()->score(true), hit ? 12000u : 0u)
            << c.point.x << "," << c.point.y << " state " << c.state;
        EXPECT_EQ(GameLogicProbe::MissCount(), 0) << c.point.x << "," << c.point.y;
        if (hit) {
            EXPECT_NE(board()->GetJewelNode(c.x, c.y)->type(), JEWEL_SPECIAL);
        }
    }
}

TEST_F(BoardViewTest, AShakenBoardStillMapsTapsAndOverlappingShakesEndAtHome) {
    RandomWrapper::instance()->Script({0, 99});  // to the right, then to the left
    logic()->ShakeJewelTable();
    step();
    const float first = board()->getPosition().x;
    EXPECT_GT(first, JewelTableLayer::kHomeX);  // on its way to x = 12
    EXPECT_LT(first, 12);
    // A second shake 16 ms into the first, while the board is off its home.
    logic()->ShakeJewelTable();
    step();
    const engine::Point at = board()->getPosition();
    ASSERT_NE(at.x, JewelTableLayer::kHomeX);
    std::vector<std::string> rows = kLone;
    rows[6 - 0][4] = '5';
    paint(rows);
    GameLogicProbe::SetRawScore(0);
    tapAndStep(at + engine::Point(4 * 90 + 45, 45));
    EXPECT_EQ(logic()->score(true), 12000u);
    EXPECT_EQ(GameLogicProbe::MissCount(), 0);
    step(8);
    EXPECT_EQ(board()->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(board()->getPosition().x, JewelTableLayer::kHomeX);
    EXPECT_FLOAT_EQ(board()->getPosition().y, JewelTableLayer::kHomeY);
}

TEST_F(BoardViewTest, RefilledColumnKeepsItsOrderAndNewJewelsFallFromAbove) {
    paint({"4123412", "3412341", "2341234", "1234123", "0123012", "4012340", "3401234"});
    JewelNode* third = board()->GetJewelNode(0, 2);
    JewelNode* top = board()->GetJewelNode(0, 6);
    board()->DeleteJewelNode(0, 0);
    board()->DeleteJewelNode(0, 1);
    board()->DeleteJewelNode(0, 4);
    RandomWrapper::instance()->Script({1, 2, 3});
    board()->FillEmptyJewelByDropping();
    // Column 0 bottom up was 3 4 0 1 2 3 4; with rows 0, 1 and 4 gone: 0 1 3 4, then new jewels.
    std::string column;
    for (int y = 0; y < 7; ++y) column += static_cast<char>('0' + board()->GetJewelNode(0, y)->type());
    EXPECT_EQ(column, "0134123");
    EXPECT_EQ(board()->GetJewelNode(0, 0), third);
    EXPECT_EQ(board()->GetJewelNode(0, 3), top);
    for (int y = 4; y < 7; ++y) {
        JewelNode* fresh = board()->GetJewelNode(0, y);
        EXPECT_EQ(fresh->getPosition().y, y * 90 + 600) << y;
        EXPECT_EQ(fresh->x(), 0);
        EXPECT_EQ(fresh->y(), y);
    }
    for (int x = 1; x < 7; ++x) EXPECT_EQ(board()->GetJewelNode(x, 0)->numberOfRunningActions(), 0u);
    // Eased: after 5 frames (5/64 s) the jewel stands where the falling-jewel curve puts it.
    step(5);
    EaseBounceOutForJewel* curve = EaseBounceOutForJewel::create(engine::DelayTime::create(1));
    EXPECT_NEAR(third->getPosition().y, 180 - 180 * curve->ease((5.0f / 64) / 0.15f), 0.01);
    // Started between frames, the bounce move of 0.15 s ends in the tenth frame of 1/64 s.
    step(4);
    EXPECT_EQ(third->numberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(third->numberOfRunningActions(), 0u);
    EXPECT_EQ(third->getPosition().y, 0);
    EXPECT_EQ(board()->GetJewelNode(0, 6)->getPosition().y, 540);

    // A plain drop takes 0.2 s.
    board()->DeleteJewelNode(3, 6);
    board()->DropJewel(3, 6, nullptr, false);
    JewelNode* dropped = board()->GetJewelNode(3, 6);
    EXPECT_EQ(dropped->getPosition().y, 540 + 600);
    step(5);
    EXPECT_NEAR(dropped->getPosition().y, 540 + 600 - 600 * (5.0f / 64) / 0.2f, 0.01);  // plain: linear
    step(7);
    EXPECT_EQ(dropped->numberOfRunningActions(), 1u);
    EXPECT_GT(dropped->getPosition().y, 540);
    step();
    EXPECT_EQ(dropped->numberOfRunningActions(), 0u);
    EXPECT_EQ(dropped->getPosition().y, 540);
}

TEST_F(BoardViewTest, GroupRemovalTakesSideNeighboursOnlyInFever) {
    const std::vector<std::string> before = {"1234123", "3412341", "1254723", "3400041",
                                             "1238123", "3412341", "1234123"};
    const struct {
        bool fever;
        std::vector<std::string> after;
    } cases[] = {
        {false, {"1234123", "3412341", "1254723", "34...41", "1238123", "3412341", "1234123"}},
        // Side neighbours of any colour go; special and item jewels and diagonal neighbours stay.
        {true, {"1234123", "3412341", "125.723", "3.....1", "12.8.23", "3412341", "1234123"}},
    };
    for (const auto& c : cases) {
        GameLogicProbe::SetFever(false);
        paint(before);
        GameLogicProbe::SetFever(c.fever);
        board()->DeleteZoltGroup(3, 3, JEWEL_RED);
        EXPECT_EQ(rows(), c.after) << c.fever;
    }
}

TEST_F(BoardViewTest, FeverWaveSweepsTheAntiDiagonalsAndReskinsAllAtTheEnd) {
    std::vector<std::string> rows = kLone;
    rows[6 - 3][3] = '7';
    rows[6 - 6][6] = '8';
    rows[6 - 6][0] = '5';
    paint(rows);
    GameLogicProbe::SetFever(true);
    board()->ChangeFeverState(true);

    std::vector<std::pair<int, int>> expected;
    for (int s = 0; s <= 12; ++s)
        for (int x = std::max(0, s - 6); x <= std::min(s, 6); ++x)
            if (board()->GetJewelNode(x, s - x)->IsNormalBlock()) expected.push_back({x, s - x});
    // Frames of 1/256 s, shorter than a wave step of 0.006 s: at most one cell turns per frame.
    const float dt = 1.0f / 256;
    std::vector<std::pair<int, int>> order;
    bool seen[7][7] = {};
    for (int frame = 1; frame <= 75; ++frame) {
        step(1, dt);
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y) {
                JewelNode* jewel = board()->GetJewelNode(x, y);
                if (!seen[x][y] && jewel->IsNormalBlock() && InFeverLook(jewel)) {
                    seen[x][y] = true;
                    order.push_back({x, y});
                }
            }
        if (frame == 20) board()->GetJewelNode(0, 0)->setFeverState(false);  // passed already
    }
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(InFeverLook(board()->GetJewelNode(0, 0)));
    step(1, dt);  // 76 / 256 s: past 0.294 s, the last step
    EXPECT_TRUE(InFeverLook(board()->GetJewelNode(0, 0)));
    for (auto [x, y] : {std::pair<int, int>{3, 3}, {6, 6}, {0, 6}}) {
        JewelNode* item = board()->GetJewelNode(x, y);
        ASSERT_EQ(item->getChildren().size(), 1u);
        EXPECT_NE(dynamic_cast<SwfAni*>(item->getChildren()[0]), nullptr) << x << "," << y;
    }
    // A jewel made during fever takes the fever look at once.
    JewelNode* fresh = board()->CreateNewJewelNode(2, 2, JEWEL_BLUE);
    EXPECT_EQ(imageOf(fresh->image()), "game/jewel_blue_fever.png");
}

TEST_F(BoardViewTest, PaintSpreadPopsTheFormerPaintJewelOnlyWhileItHoldsItsCell) {
    for (bool cleared : {false, true}) {
        GameLogicProbe::Reset();
        logic()->SetJewelTableLayer(board());
        JewelNode* paintJewel = paintOne(JEWEL_PAINT);
        RandomWrapper::instance()->Script({0});  // the new colour: red
        logic()->ZoltProcess(paintJewel);
        // The 4 x 4 area from (1, 1) turned red at once and was valuated.
        EXPECT_EQ(logic()->jewel_value(3, 3), 16);
        EXPECT_EQ(logic()->score(true), 25000u);
        if (cleared) paint(kLone);
        // The largest delay is 4 cells: 0.085 s, then 0.05 s more.
        step(8);
        EXPECT_EQ(logic()->score(true), 25000u) << cleared;
        step(2);
        // Combo 2 (the paint pop made it 1): 11250 x 0.4.
        EXPECT_EQ(logic()->score(true), cleared ? 25000u : 29500u) << cleared;
        EXPECT_EQ(GameLogicProbe::MissCount(), 0) << cleared;  // a jewel gone from its cell is no tap
    }
}

TEST_F(BoardViewTest, ViewsDestroyedWhileBoundLeaveTheLogic) {
    ASSERT_EQ(logic()->jewel_table_layer(), board());
    board()->removeFromParent();
    step();  // the frame's pool lets the last reference go
    EXPECT_EQ(logic()->jewel_table_layer(), nullptr);
    logic()->ShakeJewelTable();  // nothing to shake, no draw
    logic()->CheckTable();

    GameLayer* layer = GameLayer::create();
    scene()->addChild(layer);
    logic()->SetGameLayer(layer);
    layer->removeFromParent();
    step();
    EXPECT_EQ(logic()->game_layer(), nullptr);
}

// Without the generated resources: every picture and animation is missing.
class BoardWithoutResourcesTest : public BoardFixture {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        SetUpBoard(false);
    }
};

// The animation cache keeps every file it has parsed, so the missing file is looked for in a
// process of its own.
TEST_F(BoardWithoutResourcesTest, MissingAnimationShowsOneBoxAndAddsNoLook) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::vector<std::string> rows = kLone;
            rows[6 - 2][5] = '8';
            paint(rows);
            const auto boxes = takeMessageBoxes();
            JewelNode* boom = board()->GetJewelNode(5, 2);
            bool ok = boxes.size() == 1 && boxes[0].second == "Assert error" && boom->type() == JEWEL_BOOM &&
                      boom->getChildren().empty() && boom->image() == nullptr &&
                      board()->GetJewelNode(0, 0)->getChildren().empty();
            step(2);
            // The board still plays: the boom pops; its blast animations are missing too.
            tapAndStep(cellCentre(5, 2));
            ok = ok && GameLogic::instance()->score(true) == 15000u;
            for (const auto& box : takeMessageBoxes()) ok = ok && box.second == "Assert error";
            TearDown();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zolt::test
