/*
 * Checks the lookup from item type to icon paths by running one table of raw numbers through the
 * shop lookup and through both settings of the gasha lookup's flag. Types 1 to 8 have three paths,
 * while the neighbours -1, 0 and 9, and the distant 1000, have none.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/GameItemRes.h"

namespace {

// Constructing std::string from null is undefined, so a null path becomes visible text that can be
// compared and printed.
std::string text(const char* s) {
    return s ? s : "<null>";
}

TEST(GameItemResTest, IconsByItemAndNoneOutsideOneToEight) {
    struct Case {
        int type;
        const char* shop;
        const char* gasha;
        const char* grey;
    };
    const Case cases[] = {
        {-1, nullptr, nullptr, nullptr},
        {0, nullptr, nullptr, nullptr},
        {1, "shop/item_hint.png", "item_hint_mini.png", "item_hint_mini_gray.png"},
        {2, "shop/item_timer.png", "item_timer_mini.png", "item_timer_mini_gray.png"},
        {3, "shop/item_paint.png", "item_paint_mini.png", "item_paint_mini_gray.png"},
        {4, "shop/item_boom.png", "item_boom_mini.png", "item_boom_mini_gray.png"},
        {5, "shop/item_fever.png", "item_fever_mini.png", "item_fever_mini_gray.png"},
        {6, "shop/item_hyper.png", "item_hyper_mini.png", "item_hyper_mini_gray.png"},
        {7, "shop/item_shield.png", "item_shield_mini.png", "item_shield_mini_gray.png"},
        {8, "shop/jewel_panda.png", "item_pand_mini.png", "item_pand_mini_gray.png"},
        {9, nullptr, nullptr, nullptr},
        {1000, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The cast lets numbers without an icon reach the lookups, which must answer null for
        // them.
        auto type = static_cast<bi::GameItemType>(c.type);
        EXPECT_EQ(text(GetGameItemResName(type)), text(c.shop)) << c.type;
        EXPECT_EQ(text(GetGameItemResNameForGasha(type, false)), text(c.gasha)) << c.type;
        EXPECT_EQ(text(GetGameItemResNameForGasha(type, true)), text(c.grey)) << c.type;
    }
}

}  // namespace
