/*
 * Adding ORs the item's bit into the mask and removing clears it, so repeating either changes
 * nothing, and the zero bit of an out-of-range item leaves the mask alone.
 */
#include "play/GameOption.h"

uint32_t GameOption::ConvertItemToBit(GameItemType item) {
    const unsigned i = static_cast<unsigned>(item);
    return i < 32 ? (1u << i) : 0u;
}

bool GameOption::AddItem(GameItemType item) {
    option_ |= ConvertItemToBit(item);
    return true;
}

bool GameOption::RemoveItem(GameItemType item) {
    option_ &= ~ConvertItemToBit(item);
    return true;
}

bool GameOption::IsItemEnabled(GameItemType item) const {
    const uint32_t bit = ConvertItemToBit(item);
    return bit != 0 && (option_ & bit) != 0;
}
