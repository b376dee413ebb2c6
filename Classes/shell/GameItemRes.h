#pragma once
// Icon file names of the shop items, by bi::GameItemType. Item 0 has no icon; a value outside
// 1..8 (it may come from the server or the store) names none either.

#include "protocol_zolt/info.pb.h"

namespace {

const char* const kGameItemShopIcons[] = {
    nullptr,
    "shop/item_hint.png",
    "shop/item_timer.png",
    "shop/item_paint.png",
    "shop/item_boom.png",
    "shop/item_fever.png",
    "shop/item_hyper.png",
    "shop/item_shield.png",
    "shop/jewel_panda.png",
};
// Frame names in the gasha result sheet; item 8's files are "item_pand".
const char* const kGameItemGashaIcons[][2] = {
    {nullptr, nullptr},
    {"item_hint_mini.png", "item_hint_mini_gray.png"},
    {"item_timer_mini.png", "item_timer_mini_gray.png"},
    {"item_paint_mini.png", "item_paint_mini_gray.png"},
    {"item_boom_mini.png", "item_boom_mini_gray.png"},
    {"item_fever_mini.png", "item_fever_mini_gray.png"},
    {"item_hyper_mini.png", "item_hyper_mini_gray.png"},
    {"item_shield_mini.png", "item_shield_mini_gray.png"},
    {"item_pand_mini.png", "item_pand_mini_gray.png"},
};

inline bool IsGameItemWithIcon(int type) {
    return type >= bi::kGameItemFocus && type <= bi::kGameItemPanda;
}

// The shop icon of the item; null outside 1..8.
inline const char* GetGameItemResName(bi::GameItemType type) {
    int index = static_cast<int>(type);
    return IsGameItemWithIcon(index) ? kGameItemShopIcons[index] : nullptr;
}

// The small gasha icon, the grey one when grey is set; null outside 1..8.
inline const char* GetGameItemResNameForGasha(bi::GameItemType type, bool grey) {
    int index = static_cast<int>(type);
    return IsGameItemWithIcon(index) ? kGameItemGashaIcons[index][grey ? 1 : 0] : nullptr;
}

}  // namespace
