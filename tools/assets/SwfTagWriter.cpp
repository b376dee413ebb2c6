/*
 * Serialises the bodies of SWF tags, without tag headers, by pushing fields through a BitWriter in
 * the order the format reads them. Shape bodies write their style arrays and index widths first,
 * then pass a ShapeRecordWriter to the code that emits the edges; it keeps those widths so that
 * later style indices match. Presence flags always precede the optional values they announce, and
 * the two orders often differ, so a flag and its value must be changed together. The bitmap,
 * filter, display list and morph builders are independent of each other's state.
 */
#include "assets/SwfTagWriter.h"

#include "assets/ImageWriter.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace zolt::assets::swf {

namespace {

// Counts up to 254 take one byte. 255 must use the long form, because 0xFF is the marker for a
// 16-bit count: it becomes 0xFF, then 255 in 16 bits. extended forces the long form for small
// counts too.
void WriteCount(BitWriter& w, size_t count, bool extended) {
  if (extended || count >= 0xFF)
    w.U8(0xFF).U16(static_cast<uint16_t>(count));
  else
    w.U8(static_cast<uint8_t>(count));
}

// Compares tag codes as numbers: 2 and 22 get three colour bytes, while a higher code such as 46
// gets four.
void WriteColorFor(BitWriter& w, uint16_t code, const Rgba& c) {
  if (code <= kDefineShape2)
    WriteRgb(w, c);
  else
    WriteRgba(w, c);
}

}  // namespace

void WriteFillStyles(BitWriter& w, uint16_t code, const std::vector<FillStyle>& styles, bool extended) {
  WriteCount(w, styles.size(), extended);
  for (const FillStyle& f : styles) {
    w.U8(f.type);
    if (f.type == 0x00) {
      WriteColorFor(w, code, f.color);
    } else if (f.type == 0x10 || f.type == 0x12 || f.type == 0x13) {
      WriteMatrix(w, f.matrix);
      const GradientDesc& g = f.gradient;
      // 2 + 2 + 4 bits fill one byte, so the record count can be at most 15.
      w.UBits(g.spread, 2).UBits(g.interpolation, 2).UBits(static_cast<uint32_t>(g.records.size()), 4);
      for (const auto& r : g.records) {
        w.U8(r.first);
        WriteColorFor(w, code, r.second);
      }
      if (f.type == 0x13) w.Fixed8(g.focal_integer, g.focal_fraction);
    } else if (f.type >= 0x40 && f.type <= 0x43) {
      w.U16(f.bitmap_id);
      WriteMatrix(w, f.matrix);
    }
    // Any other type: the type byte alone.
  }
}

void WriteLineStyles(BitWriter& w, uint16_t code, const std::vector<LineStyle>& styles, bool extended) {
  WriteCount(w, styles.size(), extended);
  for (const LineStyle& l : styles) {
    w.U16(l.width);
    WriteColorFor(w, code, l.color);
  }
}

// Writes one style-change record. The flags go out as new styles, line, fill 1, fill 0, move, but
// the values follow in the order move, fill 0, fill 1, line. An index of 0 is written and selects
// no style; only a negative one leaves the field out.
void ShapeRecordWriter::Change(const StyleChange& c) {
  const bool new_styles = c.new_styles;
  w_.UBits(0, 1);
  w_.Bit(new_styles).Bit(c.line_style >= 0).Bit(c.fill_style1 >= 0).Bit(c.fill_style0 >= 0).Bit(c.move_to);
  if (c.move_to) {
    // A move_bits of 0 or more overrides the computed width, which must fit the 5-bit field, so 31
    // at most.
    int n = c.move_bits >= 0 ? c.move_bits : SBitsFor({c.move_x, c.move_y});
    w_.UBits(static_cast<uint32_t>(n), 5).SBits(c.move_x, n).SBits(c.move_y, n);
  }
  if (c.fill_style0 >= 0) w_.UBits(static_cast<uint32_t>(c.fill_style0), fill_bits_);
  if (c.fill_style1 >= 0) w_.UBits(static_cast<uint32_t>(c.fill_style1), fill_bits_);
  if (c.line_style >= 0) w_.UBits(static_cast<uint32_t>(c.line_style), line_bits_);
  // The indices above still use the old widths; the new ones apply from the next record on. Under
  // code 2 the flag bit is written but no arrays follow, and the widths stay as they were.
  if (new_styles && code_ > kDefineShape) {
    WriteFillStyles(w_, code_, c.new_fills);
    WriteLineStyles(w_, code_, c.new_lines);
    w_.UBits(static_cast<uint32_t>(c.new_fill_bits), 4).UBits(static_cast<uint32_t>(c.new_line_bits), 4);
    fill_bits_ = c.new_fill_bits;
    line_bits_ = c.new_line_bits;
  }
}

void ShapeRecordWriter::Straight(int32_t dx, int32_t dy, bool force_general) {
  // The 4-bit field stores n - 2, so n runs from 2 to 17: a width of 8 is stored as 6.
  int n = std::max(2, SBitsFor({dx, dy}));
  w_.UBits(1, 1).UBits(1, 1).UBits(static_cast<uint32_t>(n - 2), 4);
  const bool general = force_general || (dx != 0 && dy != 0);
  w_.Bit(general);
  if (general) {
    w_.SBits(dx, n).SBits(dy, n);
  } else {
    // An axis-aligned edge stores one delta. When both are 0 it becomes a vertical line of length
    // 0.
    const bool vertical = dx == 0;
    w_.Bit(vertical);
    w_.SBits(vertical ? dy : dx, n);
  }
}

// The second bit is 0 here and 1 in Straight, which tells the two edge kinds apart. All four
// deltas share the width of the largest.
void ShapeRecordWriter::Curved(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
  int n = std::max(2, SBitsFor({cx, cy, ax, ay}));
  w_.UBits(1, 1).UBits(0, 1).UBits(static_cast<uint32_t>(n - 2), 4);
  w_.SBits(cx, n).SBits(cy, n).SBits(ax, n).SBits(ay, n);
}

// Six zero bits are a style change with no flag set, so calling Change with a default StyleChange
// would write the same bits and end the shape early.
void ShapeRecordWriter::End() { w_.UBits(0, 6).Align(); }

Bytes BitmapRectShapeBody(uint16_t code, uint16_t id, uint16_t bitmap_id, int32_t w, int32_t h) {
  ShapeDesc s;
  s.id = id;
  s.bounds = {0, w, 0, h, -1};
  FillStyle fill;
  fill.type = 0x41;
  fill.bitmap_id = bitmap_id;
  fill.matrix.has_scale = true;
  // 20 in 16.16 fixed point: one bitmap pixel covers 20 twips, so a 10-pixel-wide bitmap needs w =
  // 200 to show once in full.
  fill.matrix.scale_x = 20 << 16;
  fill.matrix.scale_y = 20 << 16;
  s.fills = {fill};
  // One bit is enough for fill index 1, and with no line styles the line index needs none.
  s.fill_bits = 1;
  s.line_bits = 0;
  return DefineShapeBody(code, s, [&](ShapeRecordWriter& r) {
    StyleChange c;
    c.move_to = true;
    c.fill_style0 = 1;
    r.Change(c);
    r.Straight(w, 0);
    r.Straight(0, h);
    r.Straight(-w, 0);
    r.Straight(0, -h);
    r.End();
  });
}

// Red rises from 0 to 255 across and green does so downwards; at width 5 the reds are 0, 63, 127,
// 191, 255. A single column or row divides by 1 and stays 0. Blue is seed * 37 modulo 256, so seed
// 7 gives 3.
Bytes MakeJpeg(int width, int height, uint32_t seed) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      p[2] = static_cast<uint8_t>(seed * 37);
      p[3] = 255;
    }
  }
  return encodeJpeg(rgba, width, height, 90);
}

Bytes DefineBitsBody(uint16_t id, const Bytes& jpeg) {
  BitWriter w;
  w.U16(id).Raw(jpeg);
  return w.bytes();
}

Bytes DefineBitsJpeg3Body(uint16_t id, const Bytes& jpeg, const Bytes& alpha) {
  // The offset counts from the end of its own field, so the JPEG's size points at the first alpha
  // byte. The other function takes the offset separately and can write one that doesn't match the
  // data.
  return DefineBitsJpeg3BodyWithOffset(id, static_cast<uint32_t>(jpeg.size()), Concat({jpeg, alpha}));
}

Bytes DefineBitsJpeg3BodyWithOffset(uint16_t id, uint32_t alpha_offset, const Bytes& rest) {
  BitWriter w;
  w.U16(id).U32(alpha_offset).Raw(rest);
  return w.bytes();
}

Bytes DefineBitsLosslessBody(uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                             const Bytes& compressed_pixels) {
  BitWriter w;
  w.U16(id).U8(format).U16(width).U16(height).Raw(compressed_pixels);
  return w.bytes();
}

// As 7 is odd, the pattern repeats only after 256 bytes, or 64 pixels.
Bytes SamplePixels(int width, int height, uint8_t seed) {
  Bytes p(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + seed);
  return p;
}

// One FilterDesc serves every filter kind; the id decides which fields are written, and an unknown
// id leaves just its byte. Flags and passes share a byte, so passes has 5 bits (up to 31) beside
// three flags but 4 bits (up to 15) beside four.
void WriteFilter(BitWriter& w, const FilterDesc& f) {
  w.U8(f.id);
  auto fixed = [&](int16_t v) { w.Fixed(v, 0); };
  auto gradient_colors = [&]() {
    // The one count comes from colors, so ratios must have as many entries. All colours come
    // before the first ratio.
    w.U8(static_cast<uint8_t>(f.colors.size()));
    for (const Rgba& c : f.colors) WriteRgba(w, c);
    for (uint8_t r : f.ratios) w.U8(r);
  };
  switch (f.id) {
    case 0:  // drop shadow
      WriteRgba(w, f.color);
      fixed(f.blur_x), fixed(f.blur_y), fixed(f.angle), fixed(f.distance);
      w.Fixed8(f.strength, 0).Bit(f.flag0).Bit(f.flag1).Bit(f.flag2).UBits(f.passes, 5);
      break;
    case 1:  // blur
      fixed(f.blur_x), fixed(f.blur_y);
      w.UBits(f.passes, 5).UBits(0, 3);
      break;
    case 2:  // glow
      WriteRgba(w, f.color);
      fixed(f.blur_x), fixed(f.blur_y);
      w.Fixed8(f.strength, 0).Bit(f.flag0).Bit(f.flag1).Bit(f.flag2).UBits(f.passes, 5);
      break;
    case 3:  // bevel
      WriteRgba(w, f.color);
      WriteRgba(w, f.color2);
      fixed(f.blur_x), fixed(f.blur_y), fixed(f.angle), fixed(f.distance);
      w.Fixed8(f.strength, 0).Bit(f.flag0).Bit(f.flag1).Bit(f.flag2).Bit(f.flag3).UBits(f.passes, 4);
      break;
    case 4:  // gradient glow
    case 7:  // gradient bevel
      gradient_colors();
      fixed(f.blur_x), fixed(f.blur_y), fixed(f.angle), fixed(f.distance);
      w.Fixed8(f.strength, 0).Bit(f.flag0).Bit(f.flag1).Bit(f.flag2).Bit(f.flag3).UBits(f.passes, 4);
      break;
    case 5: {  // convolution
      w.U8(f.matrix_x).U8(f.matrix_y).F32(f.divisor).F32(f.bias);
      const size_t n = static_cast<size_t>(f.matrix_x) * f.matrix_y;
      // Exactly matrix_x * matrix_y values are written. A 3 x 3 filter given {1, 2} writes 1, 2
      // and seven times 0.25; surplus values are ignored.
      for (size_t i = 0; i < n; ++i) w.F32(i < f.matrix.size() ? f.matrix[i] : 0.25f);
      WriteRgba(w, f.color);
      w.UBits(0, 6).Bit(f.flag0).Bit(f.flag1);
      break;
    }
    case 6:  // colour matrix
      for (float v : f.color_matrix) w.F32(v);
      break;
    default:
      break;
  }
}

void WriteFilterList(BitWriter& w, const std::vector<FilterDesc>& filters) {
  w.U8(static_cast<uint8_t>(filters.size()));
  for (const FilterDesc& f : filters) WriteFilter(w, f);
}

// Writes the flag bits, then the depth, then each optional field whose flag is set. For the
// integer fields 0 counts as present, so ratio 0 is written and -1 is not. has_name with an empty
// name writes an empty string. The fields for PlaceObject3 are ignored unless v3 is set.
Bytes PlaceObjectBody(const PlaceObject& p) {
  BitWriter w;
  const bool has_name = p.has_name || !p.name.empty();
  w.Bit(p.has_clip_actions).Bit(p.clip_depth >= 0).Bit(has_name).Bit(p.ratio >= 0).Bit(p.has_cxform);
  w.Bit(p.has_matrix).Bit(p.character_id >= 0).Bit(p.move);
  if (p.v3) {
    w.UBits(p.reserved, 3).Bit(p.has_image).Bit(p.has_class_name).Bit(p.bitmap_cache >= 0);
    w.Bit(p.blend_mode >= 0).Bit(p.has_filters);
  }
  w.U16(p.depth);
  // An image placed with a character id also carries the class name, even when has_class_name is
  // clear.
  if (p.v3 && (p.has_class_name || (p.has_image && p.character_id >= 0))) w.String(p.class_name);
  if (p.character_id >= 0) w.U16(static_cast<uint16_t>(p.character_id));
  if (p.has_matrix) WriteMatrix(w, p.matrix);
  if (p.has_cxform) WriteCxformWithAlpha(w, p.cxform);
  if (p.ratio >= 0) w.U16(static_cast<uint16_t>(p.ratio));
  if (has_name) w.String(p.name);
  if (p.clip_depth >= 0) w.U16(static_cast<uint16_t>(p.clip_depth));
  if (p.v3) {
    if (p.has_filters) WriteFilterList(w, p.filters);
    if (p.blend_mode >= 0) w.U8(static_cast<uint8_t>(p.blend_mode));
    if (p.bitmap_cache >= 0) w.U8(static_cast<uint8_t>(p.bitmap_cache));
  }
  if (p.has_clip_actions) w.Raw(p.clip_actions);
  return w.bytes();
}

Bytes RemoveObject2Body(uint16_t depth) {
  BitWriter w;
  w.U16(depth);
  return w.bytes();
}

Bytes SetBackgroundColorBody(const Rgba& c) {
  BitWriter w;
  WriteRgb(w, c);
  return w.bytes();
}

// nested_tags is copied as it is, so it must already hold complete tags with their headers and the
// closing end tag.
Bytes DefineSpriteBody(uint16_t id, uint16_t frames, const Bytes& nested_tags) {
  BitWriter w;
  w.U16(id).U16(frames).Raw(nested_tags);
  return w.bytes();
}

Bytes RectangleEdges(int32_t w, int32_t h) {
  BitWriter b;
  b.UBits(1, 4).UBits(1, 4);
  // The widths repeat the two 4-bit fields just written and must agree with them. The tag code
  // matters only for records with new styles, and there are none here.
  ShapeRecordWriter r(b, kDefineMorphShape, 1, 1);
  StyleChange c;
  c.move_to = true;
  c.fill_style0 = 1;
  c.line_style = 1;
  r.Change(c);
  r.Straight(w, 0);
  r.Straight(0, h);
  r.Straight(-w, 0);
  r.Straight(0, -h);
  r.End();
  return b.bytes();
}

Bytes DefineMorphShapeBody(uint16_t id, const Rect& start, const Rect& end, const std::vector<MorphFill>& fills,
                           const std::vector<MorphLine>& lines, const Bytes& start_edges, const Bytes& end_edges,
                           bool extended_counts) {
  // The styles go into their own writer because the offset ahead of them depends on their size.
  BitWriter styles;
  WriteCount(styles, fills.size(), extended_counts);
  for (const MorphFill& f : fills) {
    styles.U8(f.type);
    if (f.type == 0x00) {
      WriteRgba(styles, f.start_color);
      WriteRgba(styles, f.end_color);
    } else if (f.type == 0x10 || f.type == 0x12) {
      WriteMatrix(styles, f.start_matrix);
      WriteMatrix(styles, f.end_matrix);
      // Unlike in a plain shape, the gradient count takes a whole byte, and each record holds a
      // start ratio and colour followed by the end pair.
      styles.U8(static_cast<uint8_t>(f.gradient.size()));
      for (const auto& g : f.gradient) {
        styles.U8(g.first.first);
        WriteRgba(styles, g.first.second);
        styles.U8(g.second.first);
        WriteRgba(styles, g.second.second);
      }
    } else if (f.type >= 0x40 && f.type <= 0x43) {
      styles.U16(f.bitmap_id);
      WriteMatrix(styles, f.start_matrix);
      WriteMatrix(styles, f.end_matrix);
    }
  }
  WriteCount(styles, lines.size(), extended_counts);
  for (const MorphLine& l : lines) {
    styles.U16(l.start_width).U16(l.end_width);
    WriteRgba(styles, l.start_color);
    WriteRgba(styles, l.end_color);
  }
  const Bytes& style_bytes = styles.bytes();

  BitWriter w;
  w.U16(id);
  WriteRect(w, start);
  WriteRect(w, end);
  // The distance from the end of this field to the end edges: 30 style bytes and 12 bytes of start
  // edges give 42.
  w.U32(static_cast<uint32_t>(style_bytes.size() + start_edges.size()));
  w.Raw(style_bytes).Raw(start_edges).Raw(end_edges);
  return w.bytes();
}

}  // namespace zolt::assets::swf
