#pragma once

// Bodies of the definition and control tags, written from the file format.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/SwfWriter.h"

namespace zolt::assets::swf {

// Tag codes, for readability of the tests.
enum TagCode : uint16_t {
  kEnd = 0,
  kShowFrame = 1,
  kDefineShape = 2,
  kDefineBits = 6,
  kJpegTables = 8,
  kSetBackgroundColor = 9,
  kDefineBitsLossless = 20,
  kDefineShape2 = 22,
  kPlaceObject2 = 26,
  kRemoveObject2 = 28,
  kDefineBitsJpeg3 = 35,
  kDefineBitsLossless2 = 36,
  kDefineSprite = 39,
  kFrameLabel = 43,
  kDefineMorphShape = 46,
  kFileAttributes = 69,
  kPlaceObject3 = 70,
};

// ---- shapes -------------------------------------------------------------

struct GradientDesc {
  uint8_t spread = 0, interpolation = 0;
  std::vector<std::pair<uint8_t, Rgba>> records;  // ratio, colour (RGB is written)
  uint8_t focal_fraction = 0;                     // FIXED8, type 0x13 only
  int8_t focal_integer = 0;
};

struct FillStyle {
  uint8_t type = 0x00;
  Rgba color;           // solid
  Matrix matrix;        // gradient or bitmap matrix
  GradientDesc gradient;
  uint16_t bitmap_id = 0;
};

struct LineStyle {
  uint16_t width = 20;
  Rgba color;
};

// Fill-style array under a tag code (RGB colours for 2 and 22, RGBA above);
// extended writes the count as 0xFF and 16 bits.
void WriteFillStyles(BitWriter& w, uint16_t code, const std::vector<FillStyle>& styles, bool extended = false);
void WriteLineStyles(BitWriter& w, uint16_t code, const std::vector<LineStyle>& styles, bool extended = false);

struct StyleChange {
  bool move_to = false;
  int32_t move_x = 0, move_y = 0;
  int move_bits = -1;
  int fill_style0 = -1, fill_style1 = -1, line_style = -1;  // -1: flag clear
  bool new_styles = false;
  std::vector<FillStyle> new_fills;  // written only when the code is above 2
  std::vector<LineStyle> new_lines;
  int new_fill_bits = 0, new_line_bits = 0;
};

// Writes shape records and tracks the fill and line index widths.
class ShapeRecordWriter {
 public:
  ShapeRecordWriter(BitWriter& w, uint16_t code, int fill_bits, int line_bits)
      : w_(w), code_(code), fill_bits_(fill_bits), line_bits_(line_bits) {}
  void Change(const StyleChange& c);
  // Horizontal when dy is 0, vertical when dx is 0, general otherwise
  // (force_general writes a general line whatever the deltas).
  void Straight(int32_t dx, int32_t dy, bool force_general = false);
  void Curved(int32_t cx, int32_t cy, int32_t ax, int32_t ay);
  void End();  // the end record, then byte alignment

 private:
  BitWriter& w_;
  uint16_t code_;
  int fill_bits_, line_bits_;
};

// Body of a DefineShape (code 2) or DefineShape2 (22): id, bounds, styles,
// NumFillBits/NumLineBits and the records that records_writer writes.
struct ShapeDesc {
  uint16_t id = 1;
  Rect bounds{0, 2000, 0, 1000, -1};
  std::vector<FillStyle> fills;
  std::vector<LineStyle> lines;
  int fill_bits = 1, line_bits = 0;
};
template <typename F>
Bytes DefineShapeBody(uint16_t code, const ShapeDesc& s, F records_writer) {
  BitWriter w;
  w.U16(s.id);
  WriteRect(w, s.bounds);
  WriteFillStyles(w, code, s.fills);
  WriteLineStyles(w, code, s.lines);
  w.UBits(static_cast<uint32_t>(s.fill_bits), 4).UBits(static_cast<uint32_t>(s.line_bits), 4);
  ShapeRecordWriter r(w, code, s.fill_bits, s.line_bits);
  records_writer(r);
  return w.bytes();
}

// A shape of one bitmap rectangle w x h twips: one clipped bitmap fill,
// a style change with move-to and fill style 0 = 1, four straight edges, end.
Bytes BitmapRectShapeBody(uint16_t code, uint16_t id, uint16_t bitmap_id, int32_t w, int32_t h);

// ---- bitmaps ------------------------------------------------------------

// A baseline JPEG of w x h pixels with a deterministic picture.
Bytes MakeJpeg(int width, int height, uint32_t seed = 1);
Bytes DefineBitsBody(uint16_t id, const Bytes& jpeg);
// alpha: the already compressed alpha plane (may be empty).
Bytes DefineBitsJpeg3Body(uint16_t id, const Bytes& jpeg, const Bytes& alpha);
Bytes DefineBitsJpeg3BodyWithOffset(uint16_t id, uint32_t alpha_offset, const Bytes& rest);
// compressed_pixels: the zlib stream as stored.
Bytes DefineBitsLosslessBody(uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                             const Bytes& compressed_pixels);
// w x h pixels of 4 bytes; byte i of the whole array is (i * 7 + seed) & 0xFF.
Bytes SamplePixels(int width, int height, uint8_t seed = 0);

// ---- display list -------------------------------------------------------

struct FilterDesc {
  uint8_t id = 1;
  Rgba color{0x11, 0x22, 0x33, 0x44};
  Rgba color2{0x55, 0x66, 0x77, 0x88};
  int16_t blur_x = 4, blur_y = 5, angle = 0, distance = 2;  // FIXED integer parts
  int8_t strength = 1;                                      // FIXED8 integer part
  bool flag0 = true, flag1 = false, flag2 = true, flag3 = false;
  uint8_t passes = 1;
  std::vector<Rgba> colors;       // gradient glow and bevel
  std::vector<uint8_t> ratios;
  uint8_t matrix_x = 3, matrix_y = 3;  // convolution
  float divisor = 9.0f, bias = 0.5f;
  std::vector<float> matrix;  // convolution: matrix_x * matrix_y values (0.25 each when empty)
  float color_matrix[20] = {};
};
void WriteFilter(BitWriter& w, const FilterDesc& f);
void WriteFilterList(BitWriter& w, const std::vector<FilterDesc>& filters);

struct PlaceObject {
  bool v3 = false;
  bool has_clip_actions = false, move = false;
  uint16_t depth = 1;
  int character_id = -1;  // -1: absent
  bool has_matrix = false;
  Matrix matrix;
  bool has_cxform = false;
  Cxform cxform;
  int ratio = -1;
  std::string name;  // empty: absent
  bool has_name = false;
  int clip_depth = -1;
  // PlaceObject3
  uint8_t reserved = 0;
  bool has_image = false, has_class_name = false;
  std::string class_name;
  bool has_filters = false;
  std::vector<FilterDesc> filters;
  int blend_mode = -1, bitmap_cache = -1;
  Bytes clip_actions;  // written after everything else when has_clip_actions
};
Bytes PlaceObjectBody(const PlaceObject& p);
Bytes RemoveObject2Body(uint16_t depth);
Bytes SetBackgroundColorBody(const Rgba& c);
Bytes DefineSpriteBody(uint16_t id, uint16_t frames, const Bytes& nested_tags);

// ---- morph shapes -------------------------------------------------------

struct MorphFill {
  uint8_t type = 0x00;
  Rgba start_color, end_color;
  Matrix start_matrix, end_matrix;
  std::vector<std::pair<std::pair<uint8_t, Rgba>, std::pair<uint8_t, Rgba>>> gradient;  // start, end
  uint16_t bitmap_id = 0;
};
struct MorphLine {
  uint16_t start_width = 20, end_width = 40;
  Rgba start_color, end_color;
};
// SHAPE of a w x h rectangle: NumFillBits 1, NumLineBits 1, style change with
// move-to, fill style 0 = 1 and line style 1, four edges, end.
Bytes RectangleEdges(int32_t w, int32_t h);
Bytes DefineMorphShapeBody(uint16_t id, const Rect& start, const Rect& end, const std::vector<MorphFill>& fills,
                           const std::vector<MorphLine>& lines, const Bytes& start_edges, const Bytes& end_edges,
                           bool extended_counts = false);

}  // namespace zolt::assets::swf
