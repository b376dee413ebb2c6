/*
 * Holds the shop offers in one table, gold rows first and money rows kOfferCount further down; the
 * getters turn a row within one list into a table row.
 */
#include "shell/DataManager.h"

#include <memory>

#include "protocol_zolt/info.pb.h"

DataManager* DataManager::instance() {
    static DataManager manager;
    return &manager;
}

void DataManager::SetPriceInfo(bi::PriceInfoList* list) {
    // Owning the list from the first line frees it on every return path; a null list leaves the
    // table unchanged.
    std::unique_ptr<bi::PriceInfoList> owned(list);
    if (!owned) return;
    for (int i = 0; i < owned->gold_list_size() && i < kOfferCount; ++i) {
        price_info_[i][0] = owned->gold_list(i).amount();
        price_info_[i][1] = owned->gold_list(i).price();
    }
    for (int i = 0; i < owned->money_list_size() && i < kOfferCount; ++i) {
        price_info_[kOfferCount + i][0] = owned->money_list(i).amount();
        price_info_[kOfferCount + i][1] = owned->money_list(i).price();
    }
}

int32_t DataManager::Get(int row, int column) const {
    if (row < 0 || row >= kRowCount || column < 0 || column >= kColumnCount) return 0;
    return price_info_[row][column];
}

int32_t DataManager::GetGoldInfo(int8_t row, int8_t column) const {
    // Get alone would accept row 5 and answer with the first money offer.
    if (row < 0 || row >= kOfferCount) return 0;
    return Get(row, column);
}

int32_t DataManager::GetMoneyInfo(int8_t row, int8_t column) const {
    // Checked before the offset is added: row -1 would otherwise become 4, the last gold offer,
    // and pass Get's own check.
    if (row < 0 || row >= kOfferCount) return 0;
    return Get(kOfferCount + row, column);
}
