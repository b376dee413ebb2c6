/*
 * Reads a placement's filters from the stream. The list reader takes a count and creates that many
 * filters, the filter reader takes an id and picks the matching record, and that record's reader
 * takes its fields. The fields must be read in exactly this order and width, since whatever
 * follows the list in the tag starts where the last filter stops.
 */
#include "SwfFilters.h"

#include "foundation/Ownership.h"

SwfGradientGlowFilter::~SwfGradientGlowFilter() { ClearContainer(colors); }

// Each filter was allocated by the list reader and belongs to the list.
SwfFilterList::~SwfFilterList() { ClearContainer(filters); }

SwfStream& operator>>(SwfStream& stream, SwfDropShadowFilter& f) {
  stream >> f.color >> f.blur_x >> f.blur_y >> f.angle >> f.distance >> f.strength;
  // From here on the fields are bits, which together fill one byte.
  return stream >> f.inner_shadow >> f.knockout >> f.composite_source >> f.passes;
}

SwfStream& operator>>(SwfStream& stream, SwfBlurFilter& f) {
  stream >> f.blur_x >> f.blur_y;
  return stream >> f.passes >> f.reserved;
}

SwfStream& operator>>(SwfStream& stream, SwfGlowFilter& f) {
  stream >> f.color >> f.blur_x >> f.blur_y >> f.strength;
  return stream >> f.inner_glow >> f.knockout >> f.composite_source >> f.passes;
}

SwfStream& operator>>(SwfStream& stream, SwfBevelFilter& f) {
  stream >> f.shadow_color >> f.highlight_color >> f.blur_x >> f.blur_y >> f.angle >> f.distance >> f.strength;
  return stream >> f.inner_shadow >> f.knockout >> f.composite_source >> f.on_top >> f.passes;
}

SwfStream& operator>>(SwfStream& stream, SwfGradientGlowFilter& f) {
  stream >> f.num_colors;
  // All colours come first and all ratios after them, so two loops are needed: with 3 colours,
  // three colours are read and then three ratios, and ratios[i] belongs to colors[i].
  for (unsigned int i = 0; i < f.num_colors; ++i) {
    SwfColor* color = new SwfColor();
    stream.TakeRecordBytes(sizeof *color);
    stream >> *color;
    f.colors.push_back(color);
  }
  for (unsigned int i = 0; i < f.num_colors; ++i) {
    unsigned char ratio;
    stream >> ratio;
    f.ratios.push_back(ratio);
  }
  stream >> f.blur_x >> f.blur_y >> f.angle >> f.distance >> f.strength;
  return stream >> f.inner_shadow >> f.knockout >> f.composite_source >> f.on_top >> f.passes;
}

SwfStream& operator>>(SwfStream& stream, SwfGradientBevelFilter& f) {
  // The cast selects the base class reader; without it this operator would call itself without
  // end.
  return stream >> static_cast<SwfGradientGlowFilter&>(f);
}

SwfStream& operator>>(SwfStream& stream, SwfConvolutionFilter& f) {
  stream >> f.matrix_x >> f.matrix_y >> f.divisor >> f.bias;
  const unsigned int count = static_cast<unsigned int>(f.matrix_x) * f.matrix_y;
  // The two 8-bit sides allow up to 255 * 255 = 65025 values, so the loop stops once the stream
  // has overrun. A 3 by 3 matrix reads 9.
  for (unsigned int i = 0; i < count && !stream.IsOverrun(); ++i) {
    float v;
    stream >> v;
    f.matrix.push_back(v);
  }
  stream >> f.default_color;
  return stream >> f.reserved >> f.clamp >> f.preserve_alpha;
}

SwfStream& operator>>(SwfStream& stream, SwfColorMatrixFilter& f) {
  // The file gives no count here: the 20 values of the array are a fixed part of the filter.
  for (float& v : f.matrix) stream >> v;
  return stream;
}

SwfStream& operator>>(SwfStream& stream, SwfFilter& f) {
  stream >> f.filter_id;
  switch (f.filter_id) {
    case 0: return stream >> f.drop_shadow;
    case 1: return stream >> f.blur;
    case 2: return stream >> f.glow;
    case 3: return stream >> f.bevel;
    case 4: return stream >> f.gradient_glow;
    case 5: return stream >> f.convolution;
    case 6: return stream >> f.color_matrix;
    case 7: return stream >> f.gradient_bevel;
    default: return stream;  // unknown id: nothing more
  }
}

SwfStream& operator>>(SwfStream& stream, SwfFilterList& list) {
  stream >> list.number_of_filters;
  // An overrun ends the loop early, so filters can hold fewer entries than number_of_filters, and
  // the last one may be only partly read.
  for (unsigned int i = 0; i < list.number_of_filters && !stream.IsOverrun(); ++i) {
    SwfFilter* filter = new SwfFilter();
    stream.TakeRecordBytes(sizeof *filter);
    stream >> *filter;
    list.filters.push_back(filter);
  }
  return stream;
}
