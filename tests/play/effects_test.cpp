// Pop effects on the manual clock: the special clear's steps, the paint spread's area, delays
// and delayed pop, the boom blast, the stars, and the choices of the last pops and the hyper
// ending.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "play/GameEffect.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "play/SpecialZoltEffect.h"
#include "shell/RandomWrapper.h"
#include "support/game/BoardFixture.h"
#include "support/game/NodeLookup.h"

namespace zolt::test {
namespace {

const std::vector<std::string> kLone = {
    "1234123", "3412341", "1234123", "3412341", "1234123", "3412341", "1234123",
};

class EffectsTest : public BoardFixture {
protected:
    GameLogic* logic() { return GameLogic::instance(); }
    int emptyCells() {
        int n = 0;
        for (int x = 0; x < kBoardSide; ++x)
            for (int y = 0; y < kBoardSide; ++y) n += board()->GetJewelNode(x, y) == nullptr;
        return n;
    }
    template <typename T>
    int countChildren() {
        int n = 0;
        for (engine::Node* child : board()->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    // Pop requests heard so far.
    std::vector<GameLogic::PopRecord> pops;
    void listen() {
        logic()->SetPopObserver([this](const GameLogic::PopRecord& r) { pops.push_back(r); });
    }
    void TearDown() override {
        logic()->SetPopObserver(nullptr);
        BoardFixture::TearDown();
    }
};

TEST_F(EffectsTest, TheSpecialClearEmptiesAtOnceRefillsAt100msRemovesAt200msAndGoesAt700ms) {
    std::vector<std::string> rows = kLone;
    rows[6 - 3][3] = '5';
    rows[6 - 3][0] = '8';  // an item jewel in the row stays
    paint(rows);
    JewelNode* special = board()->GetJewelNode(3, 3);
    special->retain();  // to see it leave the board
    const size_t children = board()->getChildren().size();
    logic()->ZoltProcess(special);
    // 0 s: 11 normal jewels and the special leave the grid but stay on the board.
    EXPECT_EQ(emptyCells(), 12);
    EXPECT_EQ(board()->GetJewelNode(0, 3)->type(), JEWEL_BOOM);
    EXPECT_EQ(countChildren<SpecialZoltEffect>(), 1);
    EXPECT_EQ(findByImage(board(), "game/lightning_start.png").size(), 1u);
    EXPECT_GE(board()->getChildren().size(), children + 12);
    step(6);  // 0.094 s
    EXPECT_EQ(emptyCells(), 12);
    step(1);  // 0.109 s: the refill
    EXPECT_EQ(emptyCells(), 0);
    EXPECT_EQ(special->getParent(), board());
    step(6);  // 0.203 s: the cleared jewels and the shade go
    EXPECT_EQ(special->getParent(), nullptr);
    EXPECT_EQ(countChildren<SpecialZoltEffect>(), 1);
    step(32);  // 0.703 s: the flash and the effect go
    EXPECT_EQ(countChildren<SpecialZoltEffect>(), 0);
    EXPECT_TRUE(findByImage(board(), "game/lightning_start.png").empty());
    special->release();
}

TEST_F(EffectsTest, ASpecialClearGoneBeforeItsFinishReleasesWhatItHolds) {
    std::vector<std::string> rows = kLone;
    rows[6 - 2][2] = '5';
    paint(rows);
    JewelNode* special = board()->GetJewelNode(2, 2);
    special->retain();
    step();  // the autorelease pool lets go of the new jewels
    logic()->ZoltProcess(special);
    const unsigned held = special->getReferenceCount();
    for (engine::Node* child : board()->getChildren())
        if (dynamic_cast<SpecialZoltEffect*>(child)) {
            child->stopAllActions();
            child->removeFromParentAndCleanup(true);
            break;
        }
    step();  // the autorelease pool lets go of the effect
    EXPECT_EQ(special->getReferenceCount(), held - 1);
    special->release();
}

TEST_F(EffectsTest, ThePaintSpreadsOverItsAreaAndPopsItsGroupOnceItHasShown) {
    const struct {
        int x, y;
        int painted;    // normal cells of the area, the paint jewel included
        float lastPop;  // seconds after the spread
    } cases[] = {
        {6, 6, 9, 0.135f},  // (2 + 2) x 0.02 + 0.005 + 0.05
        {0, 0, 16, 0.175f},
        {3, 3, 16, 0.135f},
        {6, 0, 12, 0.135f + 0.02f},
    };
    listen();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        std::vector<std::string> rows = kLone;
        rows[6 - c.y][c.x] = '7';
        paint(rows);
        pops.clear();
        JewelNode* paintJewel = board()->GetJewelNode(c.x, c.y);
        logic()->ZoltProcess(paintJewel);
        const JewelType colour = paintJewel->type();
        ASSERT_TRUE(IsNormalJewelType(colour));
        int painted = 0;
        for (int x = std::max(0, c.x - 2); x < std::max(0, c.x - 2) + 4; ++x)
            for (int y = std::max(0, c.y - 2); y < std::max(0, c.y - 2) + 4; ++y)
                painted += board()->GetJewelNode(x, y) && board()->GetJewelNode(x, y)->type() == colour;
        EXPECT_EQ(painted, c.painted);
        const int value = logic()->jewel_value(c.x, c.y);
        EXPECT_GE(value, c.painted);  // neighbours of the colour join
        ASSERT_EQ(pops.size(), 1u);
        const int before = static_cast<int>(std::floor(c.lastPop * 64));
        step(before);
        EXPECT_EQ(pops.size(), 1u);
        step(2);
        ASSERT_EQ(pops.size(), 2u);
        EXPECT_EQ(pops[1].type, colour);
        EXPECT_EQ(pops[1].value, value);
        step(20);
    }
}

TEST_F(EffectsTest, ThePaintsDelayedPopDoesNothingOnceItsJewelLeftTheCell) {
    listen();
    std::vector<std::string> rows = kLone;
    rows[6 - 0][0] = '7';
    paint(rows);
    JewelNode* paintJewel = board()->GetJewelNode(0, 0);
    logic()->ZoltProcess(paintJewel);
    // A special clear through the corner takes it out of the grid meanwhile.
    board()->DeleteJewelNode(0, 0);
    board()->SetJewelNode(0, 0, board()->CreateNewJewelNode(0, 0, JEWEL_RED));
    step(20);
    EXPECT_EQ(pops.size(), 1u);
}

TEST_F(EffectsTest, TheBoomTakesTheNormalJewelsOfItsThirteenOffsets) {
    std::vector<std::string> rows = kLone;
    rows[6 - 3][3] = '8';
    rows[6 - 3][5] = '8';  // a boom in the blast stays
    rows[6 - 4][3] = '5';  // and so does a special
    paint(rows);
    RandomWrapper::instance()->Seed(3);
    const int deleted = 13 - 2;  // 12 normal cells around, less the two kept, plus the boom itself
    JewelNode* boom = board()->GetJewelNode(3, 3);
    JewelNode* kept = board()->GetJewelNode(5, 3);
    std::vector<JewelNode*> before;
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y) before.push_back(board()->GetJewelNode(x, y));
    logic()->ZoltProcess(boom);
    int gone = 0;
    for (JewelNode* jewel : before) gone += jewel->getParent() == nullptr;
    EXPECT_EQ(gone, deleted);
    EXPECT_EQ(kept->getParent(), board());
    EXPECT_EQ(kept->type(), JEWEL_BOOM);
    EXPECT_EQ(logic()->score(true), 15000u);
}

TEST_F(EffectsTest, StarsBurstOutThenHomeInOnTheGaugeIconAndGo) {
    // Counts: 1 to 3 outside fever, 1 or 2 in fever; a draw k picks the direction k.
    const struct {
        bool fever;
        int countDraw;
        size_t stars;
    } counts[] = {{false, 0, 1}, {false, 2, 3}, {true, 1, 2}, {true, 2, 1}};
    for (const auto& c : counts) {
        GameLogicProbe::Reset();
        GameLogicProbe::SetFever(c.fever);
        logic()->SetJewelTableLayer(board());
        std::vector<int> draws{c.countDraw};
        for (size_t i = 0; i < c.stars; ++i) draws.push_back(static_cast<int>(i));
        RandomWrapper::instance()->Script(draws);
        logic()->AddBlockParticle(270, 180, JEWEL_RED);
        ASSERT_EQ(logic()->stars().size(), c.stars);
        EXPECT_EQ(logic()->stars()[0].vx, 33);  // 100 / 3
        EXPECT_EQ(logic()->stars()[0].vy, 0);
        if (c.stars > 1) {
            EXPECT_EQ(logic()->stars()[1].vx, 31);  // 95 / 3
            EXPECT_EQ(logic()->stars()[1].vy, 10);
        }
    }
    // Flight: a star ends at (61, 668) and goes the frame after.
    GameLogicProbe::Reset();
    logic()->SetJewelTableLayer(board());
    RandomWrapper::instance()->Script({0, 5});
    logic()->AddBlockParticle(450, 90, JEWEL_BLUE);
    engine::Node* sprite = logic()->stars()[0].sprite;
    sprite->retain();
    bool snapped = false;
    for (int i = 0; i < 200 && !logic()->stars().empty(); ++i) {
        logic()->UpdateStarParticle(1.0f / 64);
        if (!logic()->stars().empty() && logic()->stars()[0].x == 61) {
            snapped = true;
            EXPECT_EQ(logic()->stars()[0].y, 668);
        }
    }
    EXPECT_TRUE(snapped);
    EXPECT_TRUE(logic()->stars().empty());
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_GE(sprite->getScale(), 0.3f);
    EXPECT_LT(sprite->getScale(), 1.0f);
    sprite->release();
}

TEST_F(EffectsTest, TheLastPopsAndTheHyperEndingChooseInScanOrder) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool hyper;
        int x, y;  // the cell popped; -1: none
    } cases[] = {
        {"special before a later boom",
         {"1234123", "3412341", "1234123", "3412341", "1238123", "3412341", "1534123"},
         false,
         1,
         0},
        {"panda coin only",
         {"1234123", "3412341", "1234123", "3416341", "1234123", "3412341", "1234123"},
         false,
         3,
         3},
        {"nothing left", kLone, false, -1, -1},
        {"hyper: the first non-normal",
         {"1234123", "3412341", "1234123", "3412341", "1234173", "3412341", "1234123"},
         true,
         5,
         2},
        {"hyper: the largest group",
         {"1234123", "3412341", "1234123", "3412341", "1234123", "3412341", "0004123"},
         true,
         0,
         0},
    };
    listen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameLogicProbe::SetState(c.hyper ? GAME_STATE_HYPER_ENDING : GAME_STATE_LAST_ZOLT);
        paint(c.rows);
        pops.clear();
        bool popped = true;
        if (c.hyper)
            GameEffect::HyperEndingAction(board());
        else
            popped = GameEffect::LastZoltAction(board());
        EXPECT_EQ(popped, c.x >= 0);
        if (c.x < 0) {
            EXPECT_TRUE(pops.empty());
            continue;
        }
        ASSERT_EQ(pops.size(), 1u);
        EXPECT_EQ(pops[0].x, c.x);
        EXPECT_EQ(pops[0].y, c.y);
        step(50);
    }
}

TEST_F(EffectsTest, TheFingerGoesUnderTheLowestRightmostJewelOfTheHint) {
    std::vector<std::string> rows = kLone;
    rows[6 - 0] = "1100023";  // a group along the bottom row: its rightmost jewel is (4, 0)
    rows[6 - 1][2] = '0';
    paint(rows);
    const std::vector<JewelNode*> hint = logic()->GetHintJewelNodeList();
    ASSERT_EQ(hint.size(), 4u);
    JewelNode* finger = GameEffect::FingerJewel(hint);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->x(), 4);
    EXPECT_EQ(finger->y(), 0);
    EXPECT_EQ(GameEffect::FingerJewel({}), nullptr);
}

}  // namespace
}  // namespace zolt::test
