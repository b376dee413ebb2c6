/*
 * Reads a morph shape definition, in which every style carries a start and an end value. The tag
 * parser takes the bounds, then the fill and line styles, then the two edge lists, in file order.
 * Both style arrays share one template that handles the count and the allocation. Each array or
 * gradient owns the records it creates.
 */
#include "SwfMorphShape.h"

#include <type_traits>

#include "foundation/Ownership.h"

SwfMorphGradient::~SwfMorphGradient() { ClearContainer(records); }
SwfMorphFillStyleArray::~SwfMorphFillStyleArray() { ClearContainer(fill_styles); }
SwfMorphLineStyleArray::~SwfMorphLineStyleArray() { ClearContainer(line_styles); }

SwfStream& operator>>(SwfStream& stream, SwfMorphGradRecord& r) {
  return stream >> r.start_ratio >> r.start_color >> r.end_ratio >> r.end_color;
}

SwfStream& operator>>(SwfStream& stream, SwfMorphGradient& g) {
  stream >> g.num_gradients;
  // The overrun check keeps a truncated file from filling the list with empty records up to the
  // stated count.
  for (unsigned int i = 0; i < g.num_gradients && !stream.IsOverrun(); ++i) {
    SwfMorphGradRecord* record = new SwfMorphGradRecord();
    stream.TakeRecordBytes(sizeof *record);
    stream >> *record;
    g.records.push_back(record);
  }
  return stream;
}

SwfStream& operator>>(SwfStream& stream, SwfMorphFillStyle& s) {
  // The type decides what follows, and an unlisted type reads nothing more. Types 0x10 and 0x12
  // are the linear and radial gradients: they need two matrices but a single gradient, since its
  // records hold both ends.
  stream >> s.fill_type;
  if (s.fill_type == 0x00) {
    stream >> s.start_color >> s.end_color;
  } else if (s.fill_type == 0x10 || s.fill_type == 0x12) {
    stream >> s.start_gradient_matrix >> s.end_gradient_matrix >> s.gradient;
  } else if (SwfFillStyle::IsBitmap(s.fill_type)) {
    stream >> s.bitmap_id >> s.start_bitmap_matrix >> s.end_bitmap_matrix;
  }
  return stream;
}

namespace {

// A style array: an 8-bit count, widened by a 16-bit count when it is 0xFF, then the styles.
template <typename Array, typename Styles>
SwfStream& ReadStyleArray(SwfStream& stream, Array& a, Styles& styles) {
  using Style = std::remove_pointer_t<typename Styles::value_type>;
  stream >> a.count;
  unsigned int count = a.count;
  // A first count of 0xFF is only a marker: 0xFF followed by 300 gives 300 styles, while 0xFE
  // gives 254 with no second count.
  if (a.count == 0xFF) {
    stream >> a.extended_count;
    count = a.extended_count;
  }
  for (unsigned int i = 0; i < count && !stream.IsOverrun(); ++i) {
    // The element type comes from the vector, so one loop creates fill styles and line styles
    // alike.
    Style* style = new Style();
    stream.TakeRecordBytes(sizeof *style);
    stream >> *style;
    styles.push_back(style);
  }
  return stream;
}

}  // namespace

SwfStream& operator>>(SwfStream& stream, SwfMorphFillStyleArray& a) {
  return ReadStyleArray(stream, a, a.fill_styles);
}

SwfStream& operator>>(SwfStream& stream, SwfMorphLineStyle& s) {
  // Values are paired by kind, both widths before both colours, unlike the gradient record, which
  // finishes its start before its end.
  return stream >> s.start_width >> s.end_width >> s.start_color >> s.end_color;
}

SwfStream& operator>>(SwfStream& stream, SwfMorphLineStyleArray& a) {
  return ReadStyleArray(stream, a, a.line_styles);
}

SwfTag* SwfTagParser_DefineMorphShape::Parse(SwfStream& stream, unsigned int) {
  SwfTag_DefineMorphShape* tag = new SwfTag_DefineMorphShape();
  stream.TakeRecordBytes(sizeof *tag);
  stream >> tag->character_id >> tag->start_bounds >> tag->end_bounds >> tag->offset;
  stream >> tag->morph_fill_styles >> tag->morph_line_styles;
  tag->start_edges.Load(stream, SwfTagType::DefineMorphShape);
  // The end edges are read from where the start edges stop; the stored offset is not used to find
  // them.
  tag->end_edges.Load(stream, SwfTagType::DefineMorphShape);
  return tag;
}
