#pragma once
// The items chosen for one game, as a bit mask: bit (1 << item) for each chosen item. Items of
// 32 and above can be neither stored nor found.

#include <cstdint>

#include "play/GameItemType.h"

class GameOption {
public:
    // 1 << item for items below 32, else 0.
    static uint32_t ConvertItemToBit(GameItemType item);

    // Both answer true.
    bool AddItem(GameItemType item);
    bool RemoveItem(GameItemType item);
    bool IsItemEnabled(GameItemType item) const;

    bool IsFocusEnabled() const { return IsItemEnabled(kGameItemFocus); }
    bool IsTimerEnabled() const { return IsItemEnabled(kGameItemTimer); }
    bool IsPaintEnabled() const { return IsItemEnabled(kGameItemPaint); }
    bool IsBoomEnabled() const { return IsItemEnabled(kGameItemBoom); }
    bool IsFeverEnabled() const { return IsItemEnabled(kGameItemFever); }
    bool IsHyperEndingEnabled() const { return IsItemEnabled(kGameItemHyper); }
    bool IsShieldEnabled() const { return IsItemEnabled(kGameItemShield); }
    bool IsPandaEnabled() const { return IsItemEnabled(kGameItemPanda); }

    uint32_t GetOption() const { return option_; }
    void SetItem(uint32_t option) { option_ = option; }
    void Reset() { option_ = 0; }
    // Whether any item is chosen.
    bool IsEnabled() const { return option_ != 0; }

private:
    uint32_t option_ = 0;
};
