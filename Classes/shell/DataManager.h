#pragma once
// The shop's price lists from the login reply: five gold offers (rows 0..4) and five juksoon
// offers (rows 5..9); column 0 is the amount bought, column 1 the price. All 0 until the first
// login reply.

#include <cstdint>

namespace bi {
class PriceInfoList;
}

class DataManager {
public:
    enum { kOfferCount = 5, kRowCount = 10, kColumnCount = 2 };

    static DataManager* instance();

    // Takes ownership of the list and deletes it. The first five entries of each list fill
    // their rows in order; later entries are ignored; rows without an entry keep their values.
    void SetPriceInfo(bi::PriceInfoList* list);
    // Row 0..4, column 0 (amount) or 1 (price); 0 outside those.
    int32_t GetGoldInfo(int8_t row, int8_t column) const;
    int32_t GetMoneyInfo(int8_t row, int8_t column) const;

private:
    DataManager() = default;
    int32_t Get(int row, int column) const;

    int32_t price_info_[kRowCount][kColumnCount] = {};
};
