/*
 * Looks up picture names in two tables indexed by jewel type, one plain and one for fever; the
 * range check lets callers pass any number and still get a file name.
 */
#include "play/JewelRes.h"

#include "play/JewelType.h"

namespace {

// The entries stand in the order of the JewelType values. A new type needs its entry at the same
// index in both tables, since an entry left out at the end would be a null pointer.
const char* const kJewelRes[JEWEL_TYPE_COUNT] = {
    "game/jewel_red.png",
    "game/jewel_yellow.png",
    "game/jewel_green.png",
    "game/jewel_blue.png",
    "game/jewel_purple.png",
    "game/jewel_special.png",
    "blank.png",
    "blank.png",
    "blank.png",
};

const char* const kFeverJewelRes[JEWEL_TYPE_COUNT] = {
    "game/jewel_red_fever.png",
    "game/jewel_yellow_fever.png",
    "game/jewel_green_fever.png",
    "game/jewel_blue_fever.png",
    "game/jewel_purple_fever.png",
    "game/jewel_special.png",
    "blank.png",
    "blank.png",
    "blank.png",
};

}  // namespace

const char* GetJewelResName(int type) {
    return type >= 0 && type < JEWEL_TYPE_COUNT ? kJewelRes[type] : "blank.png";
}

const char* GetFeverJewelResName(int type) {
    return type >= 0 && type < JEWEL_TYPE_COUNT ? kFeverJewelRes[type] : "blank.png";
}
