/*
 * Maps a number type to its digit sheet name and glyph padding through one constant table indexed
 * by the enum value. Both lookups check the range first, so a stray value gets the name of type 0
 * but a padding of 0, not type 0's 4.
 */
#include "widgets/NumberType.h"

namespace {
struct NumberFont {
    const char* name;
    int32_t padding;
};

// Rows follow the enum order, so a new type needs its row at the same index. A forgotten last row
// would still compile, with a null name.
const NumberFont kNumberFonts[NUMBER_TYPE_COUNT] = {
    {"yellow_56", 4},      {"white_brown_80", 3},    {"gold_77", 2},           {"white_22", 0},
    {"white_brown_42", 2}, {"gold_37", 2},           {"white_35", 2},          {"brown_white_61", 2},
    {"brown_alpha_40", 2}, {"white_24", 2},          {"yellow_brown_58_2", 2}, {"pink_53", 0},
    {"pink_34", 2},        {"white_29", 2},          {"gold_73", 2},           {"gold_77", 2},
    {"white_22", 2},       {"white_35_a", 2},        {"yellow_56", 2},         {"gold_19", 2},
    {"gold_37", 2},        {"yellow_brown_52", 2},   {"yellow_orange_49", -6}, {"white_37", 2},
    {"orange_27", 0},      {"yellow_orange_49", -6}, {"gold_34", 2},           {"orange_53", 1},
    {"white_21", 1},
};

bool inTable(NumberType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) < NUMBER_TYPE_COUNT;
}
}  // namespace

const char* GetNumberFileName(NumberType type) {
    return kNumberFonts[inTable(type) ? type : NUMBER_TYPE_0].name;
}

int32_t GetNumberPaddingSize(NumberType type) {
    return inTable(type) ? kNumberFonts[type].padding : 0;
}
