// The board model: group values, the jewels' chance test and caps, rich groups and the board
// check, each with the draws it makes, in order.

#include <string>
#include <vector>

#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "shell/RandomWrapper.h"
#include "support/game/BoardFixture.h"

namespace zolt::test {
namespace {

// Lone jewels: no two side neighbours share a colour, so every value is 1.
const std::vector<std::string> kLone = {
    "1234123", "3412341", "1234123", "3412341", "1234123", "3412341", "1234123",
};

class BoardModelTest : public BoardFixture {
protected:
    GameLogic* logic() { return GameLogic::instance(); }

    // Runs f with exactly these draws scripted; one more scripted value must be left over, so
    // a missing or an extra draw fails.
    template <typename F>
    void withDraws(const std::vector<int>& draws, F f) {
        std::vector<int> script = draws;
        script.push_back(0);
        RandomWrapper::instance()->Script(script);
        f();
        EXPECT_EQ(RandomWrapper::instance()->ScriptedLeft(), 1u)
            << "draws made: " << draws.size() + 1 - RandomWrapper::instance()->ScriptedLeft();
        RandomWrapper::instance()->Seed(1);
    }

    int count(JewelType type) {
        int n = 0;
        for (const std::string& row : rows())
            for (char c : row) n += c == '0' + type;
        return n;
    }
};

TEST_F(BoardModelTest, ValuationWritesGroupSizesAndCountsGroupsOfThree) {
    const struct {
        std::vector<std::string> board;
        std::vector<std::vector<int>> values;  // top row first
        unsigned groups;
    } cases[] = {
        {std::vector<std::string>(7, "0000000"), std::vector<std::vector<int>>(7, std::vector<int>(7, 49)),
         1},
        {kLone, std::vector<std::vector<int>>(7, std::vector<int>(7, 1)), 0},
        {{"00.1122", "0551122", "3334444", "2222222", "1.1.1.1", "8787878", "0000000"},
         {{3, 3, 0, 4, 4, 4, 4},
          {3, 1, 1, 4, 4, 4, 4},
          {3, 3, 3, 4, 4, 4, 4},
          {7, 7, 7, 7, 7, 7, 7},
          {1, 0, 1, 0, 1, 0, 1},
          {1, 1, 1, 1, 1, 1, 1},
          {7, 7, 7, 7, 7, 7, 7}},
         7},
        // Two groups of one colour count apart; an L-shape is one group.
        {{"0011111", "0122222", "0033333", "4444444", "3300000", "3222222", "3111111"},
         {{5, 5, 5, 5, 5, 5, 5},
          {5, 1, 5, 5, 5, 5, 5},
          {5, 5, 5, 5, 5, 5, 5},
          {7, 7, 7, 7, 7, 7, 7},
          {4, 4, 5, 5, 5, 5, 5},
          {4, 6, 6, 6, 6, 6, 6},
          {4, 6, 6, 6, 6, 6, 6}},
         9},
    };
    int n = 0;
    for (const auto& c : cases) {
        paint(c.board);
        EXPECT_EQ(logic()->ValuateTable(), c.groups) << "case " << n;
        for (int row = 0; row < 7; ++row)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(logic()->jewel_value(x, 6 - row), c.values[row][x])
                    << "case " << n << " cell " << x << "," << 6 - row;
        ++n;
    }
    EXPECT_EQ(logic()->jewel_value(7, 0), 0);
    EXPECT_EQ(logic()->jewel_value(-1, 3), 0);
}

TEST_F(BoardModelTest, ChanceTestCountsTriesAndPasses) {
    const struct {
        JewelType type;
        unsigned chance;
        int tried, generated;
        int drawn;  // -1: no chance draw
        bool placed;
        int triedAfter, generatedAfter;
    } cases[] = {
        // A game's first tests: thresholds 8 for paint and 6 for boom.
        {JEWEL_PAINT, 7, 0, 0, 8, true, 1, 1},
        {JEWEL_PAINT, 7, 0, 0, 9, false, 1, 0},
        {JEWEL_BOOM, 5, 0, 0, 6, true, 1, 1},
        {JEWEL_BOOM, 5, 0, 0, 7, false, 1, 0},
        // Long without a pass, the threshold grows: 7 + 77 / 17 = 11.
        {JEWEL_PAINT, 7, 9, 0, 11, true, 10, 1},
        {JEWEL_PAINT, 7, 9, 0, 12, false, 10, 0},
        // Rate 5 below chance 7: 7 + 47 / 27 = 8.
        {JEWEL_PAINT, 7, 19, 1, 8, true, 20, 2},
        // A rate at the chance fails without a draw.
        {JEWEL_BOOM, 5, 19, 1, -1, false, 20, 1},
        {JEWEL_BOOM, 5, 10, 3, -1, false, 11, 3},
        // Chance 100 passes without a draw and leaves the counters.
        {JEWEL_SPECIAL, 100, 4, 2, -1, true, 4, 2},
    };
    for (const auto& c : cases) {
        paint(kLone);
        GameLogicProbe::Tried(c.type) = c.tried;
        GameLogicProbe::Generated(c.type) = c.generated;
        GameLogicProbe::SetBoomCount(0);
        GameLogicProbe::SetPaintCount(0);
        std::vector<int> draws;
        if (c.drawn >= 0) draws.push_back(c.drawn);
        if (c.placed) draws.insert(draws.end(), {2, 5});
        bool placed = false;
        withDraws(draws, [&] { placed = logic()->MakeSpecialJewel(c.type, c.chance, false); });
        EXPECT_EQ(placed, c.placed) << c.type << " " << c.tried;
        EXPECT_EQ(GameLogicProbe::Tried(c.type), c.triedAfter) << c.type << " " << c.tried;
        EXPECT_EQ(GameLogicProbe::Generated(c.type), c.generatedAfter) << c.type << " " << c.tried;
        EXPECT_EQ(board()->GetJewelNode(2, 5)->type(), c.placed ? c.type : kLone[1][2] - '0');
    }
}

TEST_F(BoardModelTest, BoomAndPaintCapsAndOnePaintAtATime) {
    paint(kLone);
    int booms = 0;
    for (int i = 0; i < 7; ++i) booms += logic()->MakeSpecialJewel(JEWEL_BOOM, 100, false);
    EXPECT_EQ(booms, 5);
    EXPECT_EQ(count(JEWEL_BOOM), 5);
    EXPECT_EQ(GameLogicProbe::BoomCount(), 7);

    int paints = 0;
    for (int i = 0; i < 7; ++i) paints += logic()->MakeSpecialJewel(JEWEL_PAINT, 100, false);
    EXPECT_EQ(paints, 6);  // the seventh is refused
    EXPECT_EQ(count(JEWEL_PAINT), 6);

    // One at a time: a paint jewel on the board stops the next before its chance test.
    GameLogicProbe::Reset();
    logic()->SetJewelTableLayer(board());
    paint(kLone);
    withDraws({8, 0, 0}, [&] { EXPECT_TRUE(logic()->MakeSpecialJewel(JEWEL_PAINT, 7, true)); });
    EXPECT_TRUE(logic()->is_on_board(JEWEL_PAINT));
    withDraws({}, [&] { EXPECT_FALSE(logic()->MakeSpecialJewel(JEWEL_PAINT, 7, true)); });
    EXPECT_EQ(GameLogicProbe::Tried(JEWEL_PAINT), 1);
    EXPECT_EQ(count(JEWEL_PAINT), 1);
}

TEST_F(BoardModelTest, RichGroupSizeFromTheWeightedDraw) {
    const struct {
        int drawn;  // Rand(1000); a = drawn + 1
        int size;
    } cases[] = {{0, 4}, {379, 4}, {380, 5}, {639, 5}, {640, 6}, {995, 14}, {999, 14}};
    for (const auto& c : cases) {
        paint(kLone);
        // Red, the size, the seed at the centre.
        withDraws({0, c.drawn, 3, 3}, [&] { logic()->MakeRichJewels(); });
        EXPECT_EQ(count(JEWEL_RED), c.size) << c.drawn;
    }
}

TEST_F(BoardModelTest, CornerSeedEmptiesTheFifteenCellQueue) {
    // Two special jewels among the fifteen queued cells are skipped, so a size of 14 paints 13.
    paint({"1234123", "3412341", "1234123", "3412341", "1254123", "3412341", "1235123"});
    withDraws({0, 999, 0, 0}, [&] { logic()->MakeRichJewels(); });
    EXPECT_EQ(rows(), (std::vector<std::string>{"1234123", "3412341", "1234123", "0002341", "0050123",
                                                "0000341", "0005123"}));
    const int queue[15][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2},
                              {2, 2}, {3, 0}, {3, 1}, {3, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(GameLogicProbe::RichQueue(i).x, queue[i][0]) << i;
        EXPECT_EQ(GameLogicProbe::RichQueue(i).y, queue[i][1]) << i;
    }
}

TEST_F(BoardModelTest, RichGroupSkipsSeedsOfLargerGroupsAndCellsBeyondThree) {
    // The seed lies in a group of 4: nothing is painted.
    const std::vector<std::string> before = {"1234123", "3412341", "1234123", "3412341",
                                             "1234123", "0012341", "0034123"};
    paint(before);
    withDraws({2, 999, 0, 0}, [&] { logic()->MakeRichJewels(); });
    EXPECT_EQ(rows(), before);
    // A seed beside it paints around the group, never into it.
    withDraws({2, 999, 2, 2}, [&] { logic()->MakeRichJewels(); });
    EXPECT_EQ(count(JEWEL_RED), 4);
    EXPECT_EQ(board()->GetJewelNode(2, 2)->type(), JEWEL_GREEN);
}

TEST_F(BoardModelTest, RandomNormalCellTriesTwentyPairsThenDrawsOneMore) {
    paint(std::vector<std::string>(7, "5555555"));
    std::vector<int> draws(42, 3);
    withDraws(draws, [&] { EXPECT_EQ(logic()->GetRandomNormalJewelNode(), nullptr); });
    // Found on the third try: six draws.
    paint({"5555555", "5555555", "5555555", "5551555", "5555555", "5555555", "5555555"});
    withDraws({0, 0, 6, 6, 3, 3}, [&] {
        JewelNode* found = logic()->GetRandomNormalJewelNode();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->x(), 3);
        EXPECT_EQ(found->y(), 3);
    });
    // A rich group with no cell to grow from stops after its colour and size.
    paint(std::vector<std::string>(7, "......."));
    std::vector<int> rich = {0, 0};
    rich.insert(rich.end(), draws.begin(), draws.end());
    withDraws(rich, [&] { logic()->MakeRichJewels(); });
}

TEST_F(BoardModelTest, CheckTableByState) {
    GameOption items;
    items.AddItem(kGameItemBoom);
    items.AddItem(kGameItemPaint);
    logic()->SetGameOption(items);

    // Last pops: a valuation only.
    GameLogicProbe::SetState(GAME_STATE_LAST_ZOLT);
    GameLogicProbe::SetPendingSpecials(1);
    paint(kLone);
    GameLogicProbe::SetValue(0, 0, 9);
    withDraws({}, [&] { logic()->CheckTable(); });
    EXPECT_EQ(logic()->jewel_value(0, 0), 1);
    EXPECT_EQ(GameLogicProbe::PendingSpecials(), 1);
    EXPECT_EQ(rows(), kLone);

    // Hyper ending: three rich attempts on a board without groups, then nothing more.
    GameLogicProbe::SetState(GAME_STATE_HYPER_ENDING);
    withDraws({0, 0, 0, 0, 0, 0, 6, 6, 0, 0, 0, 6}, [&] { logic()->CheckTable(); });
    EXPECT_EQ(rows(), (std::vector<std::string>{"0034100", "0012300", "1234123", "3412341", "1234123",
                                                "0012341", "0034123"}));
    EXPECT_EQ(logic()->jewel_value(0, 0), 4);
    EXPECT_EQ(GameLogicProbe::PendingSpecials(), 1);

    // Running, three groups: no rich group; the earned specials, then boom and paint by chance.
    GameLogicProbe::SetState(GAME_STATE_RUNNING);
    GameLogicProbe::SetPendingSpecials(2);
    paint({"0004123", "3412341", "1234123", "0002341", "1234123", "3412341", "0004123"});
    // Special at (0, 0) and (4, 4); boom passes (6 <= 6) at (5, 5); paint fails (9 > 8).
    withDraws({0, 0, 4, 4, 6, 5, 5, 9}, [&] { logic()->CheckTable(); });
    EXPECT_EQ(rows(), (std::vector<std::string>{"0004123", "3412381", "1234523", "0002341", "1234123",
                                                "3412341", "5004123"}));
    EXPECT_EQ(GameLogicProbe::PendingSpecials(), 0);
    EXPECT_EQ(GameLogicProbe::Tried(JEWEL_BOOM), 1);
    EXPECT_EQ(GameLogicProbe::Generated(JEWEL_BOOM), 1);
    EXPECT_EQ(GameLogicProbe::Tried(JEWEL_PAINT), 1);
    EXPECT_EQ(GameLogicProbe::Generated(JEWEL_PAINT), 0);
    // Not valuated again: the special keeps its group's value, and so do its former mates.
    EXPECT_EQ(logic()->jewel_value(0, 0), 3);
    EXPECT_EQ(logic()->jewel_value(1, 0), 3);
}

}  // namespace
}  // namespace zolt::test
