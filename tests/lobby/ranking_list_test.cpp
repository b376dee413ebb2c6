// A ranking list: which entries, in which order, the marks of the first ranks, the send button
// or the countdown to the next send, and where the list starts.

#include <string>

#include "LobbyHarness.h"
#include "engine/render/Sprite.h"
#include "lobby/RankingListLayer.h"
#include "lobby/RankingListViewItem.h"
#include "widgets/ListView.h"
#include "widgets/NumberNode.h"
#include "widgets/TimeCounter.h"

namespace zolt::test {
namespace {

// Builds ranking lists straight from the player model, without a server, and checks order, row
// contents and scroll position. A test writes the ranking and any send times first and then calls
// build, which constructs the list from what it finds, so later changes to the model need a new
// list. The uids and row helpers read the same order from two sides, the entries and the row
// widgets, and row 0 is rank 1. The send wait rests on a stored time compared with the harness
// clock, which stands at kStartTime.
constexpr int64_t kMe = 1000;

class RankingListTest : public LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        // Five hearts, so the out-of-hearts script is not due and the lists may start at the
        // player's own row.
        SetPlayer(kMe, 0, 0, 5, 0);
    }
    // Type 1 builds the friends ranking and type 2 the weekly league. The rows are constructed
    // before the layer is shown, so the caller sees a finished list.
    RankingListLayer* build(int type) {
        RankingListLayer* list = RankingListLayer::create();
        list->ConstructRankingListView(type);
        return show(list);
    }
    std::vector<int64_t> uids(RankingListLayer* list) {
        std::vector<int64_t> out;
        for (const bi::RankingInfo* e : list->entries()) out.push_back(e->uid());
        return out;
    }
    // The index is rank minus one and is not checked, so it has to lie inside the list.
    RankingListViewItem* row(RankingListLayer* list, size_t i) {
        return dynamic_cast<RankingListViewItem*>(list->list_view()->get_item_vector()[i]);
    }
    // A negative number of seconds stores a time in the future.
    void sentAgo(int64_t uid, int64_t seconds) {
        engine::UserDefault::getInstance()->setInteger64ForKey("last_send_time_" + std::to_string(uid),
                                                               kStartTime - seconds);
    }
};

TEST_F(RankingListTest, TheWeeklyLeagueHidesZeroScoresFromFiveEntriesButNeverTheOwn) {
    struct Case {
        // Four entries stay complete: 30, 10, then the two zeros in the model's order, 2001 before
        // the player. With a fifth entry the zero of 2001 is dropped, but the player's own zero
        // stays. The own rank is 4 either way, first behind 2001 and then behind 2004.
        std::vector<RankRow> rows;
        std::vector<int64_t> shown;
    } cases[] = {
        {{{2001, 0}, {2002, 30}, {kMe, 0}, {2003, 10}}, {2002, 2003, 2001, kMe}},
        {{{2001, 0}, {2002, 30}, {kMe, 0}, {2003, 10}, {2004, 5}}, {2002, 2003, 2004, kMe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        SetWeeklyRanking(c.rows);
        RankingListLayer* list = build(2);
        EXPECT_EQ(uids(list), c.shown);
        EXPECT_EQ(list->own_rank(), 4);
    }
}

TEST_F(RankingListTest, RowsGoByScoreWithEqualScoresInTheModelsOrderAndTheirRankMarks) {
    std::vector<RankRow> rows = {{kMe, 900}, {2001, 500}, {2002, 700}, {2003, 500}, {2004, 100}};
    // A hundred equal scores show whether the sort is stable. With only a few equal entries an
    // unstable sort can come out right by chance; here 3000 must stay first and 3099 last.
    for (int i = 0; i < 100; ++i) rows.push_back({3000 + i, 50});
    SetFriendsRanking(rows, 5);
    RankingListLayer* list = build(1);
    ASSERT_NE(list->list_view(), nullptr);
    const std::vector<int64_t> order = uids(list);
    ASSERT_EQ(order.size(), 105u);
    EXPECT_EQ(std::vector<int64_t>(order.begin(), order.begin() + 5),
              (std::vector<int64_t>{kMe, 2002, 2001, 2003, 2004}));
    EXPECT_EQ(order[5], 3000);
    EXPECT_EQ(order[104], 3099);
    EXPECT_EQ(list->own_rank(), 1);

    // Rank 1 is gold even for the player's own row, which has no send button.
    RankingListViewItem* first = row(list, 0);
    EXPECT_EQ(findByImage(first, "ranking_scene/ui_list_gold.png").size(), 1u);
    EXPECT_TRUE(findByImage(first, "ranking_scene/ui_list_back_me.png").empty());
    EXPECT_EQ(first->send_button(), nullptr);
    EXPECT_EQ(first->countdown(), nullptr);
    const char* medals[] = {"ranking_scene/sign_gold.png", "ranking_scene/sign_silver.png",
                            "ranking_scene/sign_copper.png"};
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(findByImage(row(list, r), medals[r]).size(), 1u) << r;
    EXPECT_EQ(findByImage(row(list, 1), "ranking_scene/ui_list_back.png").size(), 1u);
    EXPECT_NE(row(list, 1)->send_button(), nullptr);
    EXPECT_EQ(row(list, 1)->send_button()->uid(), 2002);

    // Rank numbers from 4 on; from 100 at 0.7.
    struct Rank {
        size_t index;
        float scale;
    } ranks[] = {{3, 1.0f}, {98, 1.0f}, {99, 0.7f}, {104, 0.7f}};
    for (const Rank& r : ranks) {
        SCOPED_TRACE(r.index + 1);
        RankingListViewItem* item = row(list, r.index);
        EXPECT_TRUE(findByImage(item, "ranking_scene/sign_copper.png").empty());
        NumberNode* rank = nullptr;
        // A row can hold more than one number, so the rank is found by its value. The tested ranks
        // 4, 99, 100 and 105 differ from the scores of their rows, 500 and 50, so a score can't be
        // taken for the rank.
        for (NumberNode* n : findAll<NumberNode>(item))
            if (n->currentNumber() == r.index + 1) rank = n;
        ASSERT_NE(rank, nullptr);
        EXPECT_FLOAT_EQ(rank->getScale(), r.scale);
    }
}

TEST_F(RankingListTest, ASendWaitsFourHoursFromTheStoredTime) {
    struct Case {
        // The wait is 14400 s. After exactly 14400 the button is back; after 14399 one second is
        // left. 10800 leaves 3600, shown as 1:00:00, and a time 100 s ahead leaves 14500, shown as
        // 4:01:40.
        int64_t ago;  // -1: never sent
        bool button;
        int64_t shown_h, shown_m, shown_s;
    } cases[] = {
        {-1, true, 0, 0, 0},     {14400, true, 0, 0, 0},
        {14399, false, 0, 0, 1}, {10800, false, 1, 0, 0},  // 3600 s left: hours shown
        {-100, false, 4, 1, 40},                           // a time in the future: more than four hours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        // Clears the send time of the case before. It has to come before sentAgo, which would
        // otherwise be wiped again.
        engine::UserDefault::purge();
        if (c.ago != -1) sentAgo(2001, c.ago);
        SetFriendsRanking({{2001, 10}, {kMe, 5}}, 1);
        RankingListLayer* list = build(1);
        RankingListViewItem* item = row(list, 0);
        EXPECT_EQ(item->send_button() != nullptr, c.button);
        EXPECT_EQ(item->countdown() != nullptr, !c.button);
        EXPECT_EQ(findByImage(item, "ranking_scene/btn_send_dis.png").size(), c.button ? 0u : 1u);
        if (!c.button) {
            TimeCounter* t = item->countdown();
            // The hours are hidden when they are zero, so their number is only compared when they
            // show.
            EXPECT_EQ(t->hours()->isVisible(), c.shown_h != 0);
            if (c.shown_h) {
                EXPECT_EQ(t->hours()->currentNumber(), static_cast<unsigned>(c.shown_h));
            }
            EXPECT_EQ(t->minutes()->currentNumber(), static_cast<unsigned>(c.shown_m));
            EXPECT_EQ(t->seconds()->currentNumber(), static_cast<unsigned>(c.shown_s));
        }
    }
}

TEST_F(RankingListTest, TheCountdownsLayoutDependsOnHoursAndASecondOneReplacesTheFirst) {
    SetFriendsRanking({{2001, 10}, {2002, 8}, {kMe, 5}}, 2);
    RankingListLayer* list = build(1);
    struct Case {
        // One hour is the border between the layouts: from 3600 s there are hours, and the counter
        // is smaller and set further right to make room for them.
        int64_t seconds;
        engine::Point at;
        float scale;
    } cases[] = {{3600, {460, 15}, 0.55f}, {3599, {448, 13}, 0.65f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The second pass hits a row that already counts down. Counter and greyed image must be
        // replaced, not added, which the counts of one below would show.
        list->ChangeHeartButtonToTimer(2001, c.seconds);
        RankingListViewItem* item = row(list, 0);
        EXPECT_EQ(findAll<TimeCounter>(item).size(), 1u);
        EXPECT_EQ(findByImage(item, "ranking_scene/btn_send_dis.png").size(), 1u);
        ASSERT_NE(item->countdown(), nullptr);
        EXPECT_EQ(item->countdown()->getPosition().x, c.at.x);
        EXPECT_EQ(item->countdown()->getPosition().y, c.at.y);
        EXPECT_FLOAT_EQ(item->countdown()->getScale(), c.scale);
        EXPECT_EQ(item->send_button(), nullptr);
    }
    EXPECT_NE(row(list, 1)->send_button(), nullptr);  // other rows keep theirs

    // When it passes zero the button comes back, the greyed image and countdown go.
    list->ChangeHeartButtonToTimer(2001, 2);
    // 200 frames are a little over three seconds at 64 frames a second, enough for a countdown of
    // two seconds to run out and the row to change back.
    step(64 * 3 + 8);
    RankingListViewItem* item = row(list, 0);
    ASSERT_NE(item->send_button(), nullptr);
    EXPECT_EQ(item->send_button()->uid(), 2001);
    EXPECT_EQ(item->countdown(), nullptr);
    EXPECT_TRUE(findAll<TimeCounter>(item).empty());
    EXPECT_TRUE(findByImage(item, "ranking_scene/btn_send_dis.png").empty());
}

TEST_F(RankingListTest, TheListStartsAtTheOwnRow) {
    struct Case {
        // Ranks up to 2 stay at the top. From 3 on the offset is 50 + 94 × (rank - 3): rank 10
        // gives 50 + 658 = 708 and rank 27 gives 2306. Rank 28 would give 2400, but the last ranks
        // go straight to the end at 2518.
        int rank, count, offset;
    } cases[] = {{0, 30, 0},    {1, 30, 0},     {2, 30, 0},     {3, 30, 50},
                 {10, 30, 708}, {27, 30, 2306}, {28, 30, 2518}, {29, 30, 2518}};
    for (const Case& c : cases)
        EXPECT_EQ(RankingListLayer::StartOffset(c.rank, c.count), c.offset) << c.rank << "/" << c.count;

    // Own rank 10 of 30 slides there, unless the out-of-hearts script is due (then the top).
    std::vector<RankRow> rows;
    // The scores fall by one per row, so index 9 is rank 10.
    for (int i = 0; i < 30; ++i) rows.push_back({i == 9 ? kMe : 2000 + i, 1000 - i});
    for (bool due : {false, true}) {
        SCOPED_TRACE(due);
        SetFriendsRanking(rows, 29);
        // The script is due only with both no hearts and an unset flag, so the two are switched
        // together, and the tutorial reads the flag again before the list is built.
        SetPlayer(kMe, 0, 0, due ? 0 : 5, kStartTime);
        engine::UserDefault::getInstance()->setBoolForKey("tuto_energy_run_out", !due);
        Tutorial::instance()->loadTutorialState();
        RankingListLayer* list = build(1);
        step(64);
        ListView* view = list->list_view();
        EXPECT_FLOAT_EQ(view->base_node()->getPositionY(), view->TopPosition() + (due ? 0 : 708));
    }
}

TEST_F(RankingListTest, NamesOfAnyBytesAndLengthDraw) {
    // Not valid UTF-8: 0xff can't occur in it, and 0xc3 needs a continuation byte where the
    // bracket stands. The label must keep such bytes unchanged, since the search below compares
    // the whole string.
    const std::string broken = "\xff\xfe\xc3(\xe2\x28\xa1 name";
    const std::string long_name(2000, 'W');
    SetFriendsRanking({{2001, 10, broken}, {2002, 8, long_name}, {kMe, 5}}, 2);
    RankingListLayer* list = build(1);
    step(4);
    EXPECT_EQ(findByText(list, broken).size(), 1u);
    EXPECT_EQ(findByText(list, long_name).size(), 1u);
}

TEST_F(RankingListTest, AnEmptySourceBuildsNoListAndLeavingDropsTheEntries) {
    RankingListLayer* empty = build(1);
    EXPECT_EQ(empty->list_view(), nullptr);
    SetFriendsRanking({{2001, 10}, {kMe, 5}}, 1);
    RankingListLayer* list = build(1);
    // Keeps the layer alive past removeFromParent, so its entries can still be read; the release
    // at the end balances it. The entries are plain pointers, and a layer that has left the scene
    // must not hold on to them.
    list->retain();
    EXPECT_EQ(list->entries().size(), 2u);
    list->removeFromParent();
    EXPECT_TRUE(list->entries().empty());
    list->release();
}

}  // namespace
}  // namespace zolt::test
