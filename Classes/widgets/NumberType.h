#pragma once
// The number fonts: each type names a digit sheet and the default space between its glyphs.

#include <cstdint>

enum NumberType {
    NUMBER_TYPE_0 = 0,
    NUMBER_TYPE_1,  // the score font: its count plays the score sound
    NUMBER_TYPE_2,
    NUMBER_TYPE_3,
    NUMBER_TYPE_4,
    NUMBER_TYPE_5,
    NUMBER_TYPE_6,
    NUMBER_TYPE_7,
    NUMBER_TYPE_8,
    NUMBER_TYPE_9,
    NUMBER_TYPE_10,
    NUMBER_TYPE_11,
    NUMBER_TYPE_12,
    NUMBER_TYPE_13,
    NUMBER_TYPE_14,
    NUMBER_TYPE_15,
    NUMBER_TYPE_16,
    NUMBER_TYPE_17,
    NUMBER_TYPE_18,
    NUMBER_TYPE_19,
    NUMBER_TYPE_20,
    NUMBER_TYPE_21,
    NUMBER_TYPE_22,
    NUMBER_TYPE_23,
    NUMBER_TYPE_24,
    NUMBER_TYPE_25,
    NUMBER_TYPE_26,
    NUMBER_TYPE_27,
    NUMBER_TYPE_28,
    NUMBER_TYPE_COUNT
};

// The font name ("yellow_56"): the sheet is "number_layer/<name>.png" with its frame list at
// "number_layer/<name>.plist", glyph g in the frame "<name>_<g>.png" (10 is the separator).
// A value outside the table gives the font of type 0.
const char* GetNumberFileName(NumberType type);
// Pixels added before every glyph; may be negative. 0 outside the table.
int32_t GetNumberPaddingSize(NumberType type);
