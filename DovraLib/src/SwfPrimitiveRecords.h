#pragma once

#include <cstdint>
#include <vector>

#include "SwfStream.h"
#include "SwfTagType.h"

// RECT, in twips.
class SwfRect {
 public:
  BitValue<int, 32> x_min;
  BitValue<int, 32> x_max;
  BitValue<int, 32> y_min;
  BitValue<int, 32> y_max;
};

// MATRIX; the parts absent from the file stay 0 or false.
class SwfMatrix {
 public:
  BitValue<bool, 8> has_scale;
  BitValue<bool, 8> has_rotate;
  FixedPointBits scale_x;
  FixedPointBits scale_y;
  FixedPointBits rotate_skew0;
  FixedPointBits rotate_skew1;
  BitValue<int, 32> translate_x;
  BitValue<int, 32> translate_y;
};

// RGB or RGBA colour; opaque black at construction.
class SwfColor {
 public:
  uint8_t alpha = 255;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  // Reads RGB for DefineShape and DefineShape2 (alpha 255), RGBA for
  // DefineShape3; reads nothing for any other code.
  static void Load(SwfStream& stream, SwfTagType::T code, SwfColor& color);
};

// CXFORMWITHALPHA; a multiply term of 256 is 1.0.
class SwfColorTransformWithAlpha {
 public:
  BitValue<bool, 1> has_add_terms;
  BitValue<bool, 1> has_mult_terms;
  BitValue<short, 16> red_mult_term;
  BitValue<short, 16> green_mult_term;
  BitValue<short, 16> blue_mult_term;
  BitValue<short, 16> alpha_mult_term;
  BitValue<short, 16> red_add_term;
  BitValue<short, 16> green_add_term;
  BitValue<short, 16> blue_add_term;
  BitValue<short, 16> alpha_add_term;
};

// STRING: the bytes up to and including the terminating 0.
class SwfString {
 public:
  std::vector<char> data;
  const char* c_str() const { return data.empty() ? "" : data.data(); }
};

SwfStream& operator>>(SwfStream& stream, SwfRect& rect);
SwfStream& operator>>(SwfStream& stream, SwfMatrix& matrix);
SwfStream& operator>>(SwfStream& stream, SwfColorTransformWithAlpha& cx);
SwfStream& operator>>(SwfStream& stream, SwfString& str);
