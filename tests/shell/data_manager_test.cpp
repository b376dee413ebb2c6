/*
 * Checks the price table kept by DataManager and the fixed sample records of RankInfo and
 * MessageInfo. The price test sends several lists to one shared DataManager and reads the table
 * back by row and column, so each step depends on what the earlier ones left behind.
 */
#include <gtest/gtest.h>

#include "protocol_zolt/info.pb.h"
#include "shell/DataManager.h"
#include "shell/MessageInfo.h"
#include "shell/RankInfo.h"

namespace {

// Makes every value tell its place: gold row i gets amount base + i and price base + 100 + i, and
// money adds 10 to both. All offers share one type, so the row can come only from the position in
// the list.
bi::PriceInfoList* prices(int gold, int money, int base) {
    auto* list = new bi::PriceInfoList();
    for (int i = 0; i < gold; ++i) {
        bi::PriceInfo* p = list->add_gold_list();
        p->set_type(99);
        p->set_amount(base + i);
        p->set_price(base + 100 + i);
    }
    for (int i = 0; i < money; ++i) {
        bi::PriceInfo* p = list->add_money_list();
        p->set_type(99);
        p->set_amount(base + 10 + i);
        p->set_price(base + 110 + i);
    }
    return list;
}

TEST(DataManagerTest, PriceListsFillTheirRowsUpToFive) {
    DataManager* data = DataManager::instance();
    data->SetPriceInfo(prices(5, 5, 1000));
    // Must leave the table as it was; the loop below still expects the first prices.
    data->SetPriceInfo(nullptr);  // a login reply without prices
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(data->GetGoldInfo(row, 0), 1000 + row);
        EXPECT_EQ(data->GetGoldInfo(row, 1), 1100 + row);
        EXPECT_EQ(data->GetMoneyInfo(row, 0), 1010 + row);
        EXPECT_EQ(data->GetMoneyInfo(row, 1), 1110 + row);
    }
    // Three gold offers fill rows 0..2; seven money offers fill rows 0..4 only.
    data->SetPriceInfo(prices(3, 0, 2000));
    data->SetPriceInfo(prices(0, 7, 3000));
    EXPECT_EQ(data->GetGoldInfo(2, 0), 2002);
    // The list from 2000 had three gold offers, so rows 3 and 4 keep 1003 and 1104 from the first
    // call.
    EXPECT_EQ(data->GetGoldInfo(3, 0), 1003);
    EXPECT_EQ(data->GetGoldInfo(4, 1), 1104);
    EXPECT_EQ(data->GetMoneyInfo(4, 0), 3014);
    EXPECT_EQ(data->GetMoneyInfo(0, 1), 3110);
    // Outside the table.
    EXPECT_EQ(data->GetGoldInfo(5, 0), 0) << "not the first money row";
    EXPECT_EQ(data->GetGoldInfo(-1, 0), 0);
    EXPECT_EQ(data->GetMoneyInfo(5, 0), 0);
    // Column 0 is the amount and 1 the price; 2 is past the end and gives 0.
    EXPECT_EQ(data->GetGoldInfo(0, 2), 0);
}

TEST(SampleRecordsTest, FriendsAndMessages) {
    RankInfo rank;
    ASSERT_EQ(rank.getFriendNum(), 4u);
    // The ids skip 100002004, so they are listed in full, while the photo numbers follow the
    // position from 1 to 4. The size check above keeps the index inside these arrays.
    const int ids[] = {100002001, 100002002, 100002003, 100002005};
    const int scores[] = {658293, 615512, 595512, 492111};
    int i = 0;
    for (const FriendInfo& f : rank.friends()) {
        EXPECT_EQ(f.id, ids[i]);
        EXPECT_EQ(f.score, scores[i]);
        EXPECT_EQ(f.photo, "photo/" + std::to_string(i + 1) + ".png");
        EXPECT_FALSE(f.name.empty());
        ++i;
    }
    MessageInfo messages;
    ASSERT_EQ(messages.messages().size(), 4u);
    const int types[] = {1, 1, 2, 1};
    i = 0;
    for (const Message& m : messages.messages()) {
        EXPECT_EQ(m.sender_id, 100002001 + i);
        EXPECT_EQ(m.type, types[i]);
        EXPECT_EQ(m.text,
                  m.type == 1 ? "This is my heart to you. Cheer up!" : "Follow me. I passed you! Yeah!");
        EXPECT_EQ(m.photo, "photo/" + std::to_string(i + 1) + ".png");
        ++i;
    }
}

}  // namespace
