/*
 * Holds one record type for each kind of SWF filter, a filter that combines them under an id, and
 * the list that owns the filters. The members follow the order in which the stream operators read
 * them, and the BitValue widths are the field sizes in the file. Types that own heap records
 * cannot be copied.
 */
#pragma once

#include <cstdint>

#include "SwfPrimitiveRecords.h"
#include "SwfStream.h"
#include "foundation/Containers.h"

// The filter list of a placement: read to keep the tags in step, never applied.

class SwfDropShadowFilter {
 public:
  SwfColor color;
  FixedPoint4 blur_x, blur_y, angle, distance;
  FixedPoint2 strength;
  // The three flags and the pass count share one byte: 3 + 5 = 8 bits.
  BitValue<bool, 1> inner_shadow, knockout, composite_source;
  BitValue<unsigned char, 5> passes;
};

class SwfBlurFilter {
 public:
  FixedPoint4 blur_x, blur_y;
  BitValue<unsigned char, 5> passes;
  // Completes the byte after the pass count, 5 + 3 = 8, and is read for that reason.
  BitValue<unsigned char, 3> reserved;
};

// Has the fields of a drop shadow except angle and distance, as a glow has no direction.
class SwfGlowFilter {
 public:
  SwfColor color;
  FixedPoint4 blur_x, blur_y;
  FixedPoint2 strength;
  BitValue<bool, 1> inner_glow, knockout, composite_source;
  BitValue<unsigned char, 5> passes;
};

class SwfBevelFilter {
 public:
  SwfColor shadow_color;
  SwfColor highlight_color;
  FixedPoint4 blur_x, blur_y, angle, distance;
  FixedPoint2 strength;
  // The fourth flag leaves 4 bits for the passes, so they reach 15 here and 31 in the filters with
  // three flags.
  BitValue<bool, 1> inner_shadow, knockout, composite_source, on_top;
  BitValue<unsigned char, 4> passes;
};

// Also the layout of the gradient bevel filter.
class SwfGradientGlowFilter {
 public:
  SwfGradientGlowFilter() {}
  ~SwfGradientGlowFilter();
  // The destructor deletes the colours, so a copy would delete them a second time.
  SwfGradientGlowFilter(const SwfGradientGlowFilter&) = delete;
  SwfGradientGlowFilter& operator=(const SwfGradientGlowFilter&) = delete;

  uint8_t num_colors = 0;
  bc::vector<SwfColor*> colors;
  // Runs parallel to colors, one ratio for each colour.
  bc::vector<unsigned char> ratios;
  FixedPoint4 blur_x, blur_y, angle, distance;
  FixedPoint2 strength;
  BitValue<bool, 1> inner_shadow, knockout, composite_source, on_top;
  BitValue<unsigned char, 4> passes;
};

// Adds no fields; being a type of its own gives it its own reader and its own place in SwfFilter.
class SwfGradientBevelFilter : public SwfGradientGlowFilter {};

class SwfConvolutionFilter {
 public:
  uint8_t matrix_x = 0, matrix_y = 0;
  float divisor = 0.0f, bias = 0.0f;
  // Holds matrix_x * matrix_y values when the read completes.
  bc::vector<float> matrix;
  SwfColor default_color;
  // Here the unused bits come before the flags: 6 + 1 + 1 = 8.
  BitValue<unsigned char, 6> reserved;
  BitValue<bool, 1> clamp, preserve_alpha;
};

class SwfColorMatrixFilter {
 public:
  // Four output channels with five terms each, 4 * 5 = 20.
  float matrix[20] = {};
};

// One filter: its id and a record of each kind, of which only the one the id
// names is read.
class SwfFilter {
 public:
  // Ids 0 to 7 select a record; with a higher id all of them keep their construction values.
  uint8_t filter_id = 0;
  SwfDropShadowFilter drop_shadow;
  SwfBlurFilter blur;
  SwfGlowFilter glow;
  SwfBevelFilter bevel;
  SwfGradientGlowFilter gradient_glow;
  SwfConvolutionFilter convolution;
  SwfColorMatrixFilter color_matrix;
  SwfGradientBevelFilter gradient_bevel;
};

class SwfFilterList {
 public:
  SwfFilterList() {}
  ~SwfFilterList();
  SwfFilterList(const SwfFilterList&) = delete;
  SwfFilterList& operator=(const SwfFilterList&) = delete;

  // The count as stored in the file; use the size of filters to walk the list.
  uint8_t number_of_filters = 0;
  bc::vector<SwfFilter*> filters;
};

SwfStream& operator>>(SwfStream& stream, SwfDropShadowFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfBlurFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfGlowFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfBevelFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfGradientGlowFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfConvolutionFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfColorMatrixFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfGradientBevelFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfFilter& f);
SwfStream& operator>>(SwfStream& stream, SwfFilterList& list);
