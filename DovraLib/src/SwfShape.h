#pragma once

#include <cstdint>

#include "SwfPrimitiveRecords.h"
#include "SwfStream.h"
#include "SwfTag.h"
#include "SwfTagParser.h"
#include "foundation/Containers.h"

// Fill style types as stored in the file.
typedef uint8_t SwfFillStyleType;

// Plain base of the fill styles; the type says which kind an entry is.
class SwfFillStyle {
 public:
  explicit SwfFillStyle(SwfFillStyleType type) : type(type) {}
  SwfFillStyleType type;

  static bool IsSolid(SwfFillStyleType t) { return t == 0x00; }
  static bool IsGradient(SwfFillStyleType t) { return t == 0x10 || t == 0x12 || t == 0x13; }
  static bool IsBitmap(SwfFillStyleType t) { return t >= 0x40 && t <= 0x43; }
};

// Deletes a fill style as its own kind (the base has no virtual destructor).
void DeleteFillStyle(SwfFillStyle* style);
void ClearFillStyles(bc::vector<SwfFillStyle*>& styles);

class SwfFillStyle_Solid : public SwfFillStyle {
 public:
  explicit SwfFillStyle_Solid(SwfFillStyleType type) : SwfFillStyle(type) {}
  SwfColor color;
};

struct SwfGradientRecord {
  uint8_t ratio = 0;
  SwfColor color;
};

// GRADIENT and FOCALGRADIENT.
class SwfGradient {
 public:
  // Spread mode (2 bits), interpolation mode (2 bits), record count (4 bits).
  uint8_t flags = 0;
  bc::vector<SwfGradientRecord> records;
  FixedPoint2 focal_point;  // FOCALGRADIENT only

  // Reads the gradient that follows a gradient fill's matrix; colours are RGB.
  static void Load(SwfStream& stream, bool focal, SwfGradient& gradient);
};

class SwfFillStyle_Gradient : public SwfFillStyle {
 public:
  explicit SwfFillStyle_Gradient(SwfFillStyleType type) : SwfFillStyle(type) {}
  SwfMatrix gradient_matrix;
  SwfGradient gradient;
};

class SwfFillStyle_Bitmap : public SwfFillStyle {
 public:
  explicit SwfFillStyle_Bitmap(SwfFillStyleType type) : SwfFillStyle(type) {}
  uint16_t bitmap_id = 0;
  SwfMatrix bitmap_matrix;  // bitmap pixels to twips
};

class SwfLineStyle {
 public:
  uint16_t width = 0;  // twips
  SwfColor color;
};

struct SwfShapeRecordType {
  enum T { End = 0, StyleChange = 1, StraightEdge = 2, CurvedEdge = 3 };
};

class SwfShapeRecord {
 public:
  explicit SwfShapeRecord(SwfShapeRecordType::T type) : type(type) {}
  virtual ~SwfShapeRecord() {}
  SwfShapeRecordType::T type;
};

class SwfEndShapeRecord : public SwfShapeRecord {
 public:
  SwfEndShapeRecord() : SwfShapeRecord(SwfShapeRecordType::End) {}
};

class SwfShapeRecord_StyleChange : public SwfShapeRecord {
 public:
  SwfShapeRecord_StyleChange() : SwfShapeRecord(SwfShapeRecordType::StyleChange) {}
  ~SwfShapeRecord_StyleChange() override;

  BitValue<bool, 8> state_new_styles;
  BitValue<bool, 8> state_line_style;
  BitValue<bool, 8> state_fill_style1;
  BitValue<bool, 8> state_fill_style0;
  BitValue<bool, 8> state_move_to;
  BitValue<int, 32> move_delta_x;
  BitValue<int, 32> move_delta_y;
  // 0 means none; n means entry n - 1 of a style array.
  BitValue<unsigned short, 16> fill_style0;
  BitValue<unsigned short, 16> fill_style1;
  BitValue<unsigned short, 16> line_style;
  bc::vector<SwfFillStyle*> new_fill_styles;
  bc::vector<SwfLineStyle*> new_line_styles;
  BitValue<unsigned char, 4> new_num_fill_bits;
  BitValue<unsigned char, 4> new_num_line_bits;
};

class SwfShapeRecord_StraightEdge : public SwfShapeRecord {
 public:
  SwfShapeRecord_StraightEdge() : SwfShapeRecord(SwfShapeRecordType::StraightEdge) {}
  BitValue<bool, 8> general_line;
  BitValue<bool, 8> vertical_line;
  BitValue<int, 32> delta_x;
  BitValue<int, 32> delta_y;
};

class SwfShapeRecord_CurvedEdge : public SwfShapeRecord {
 public:
  SwfShapeRecord_CurvedEdge() : SwfShapeRecord(SwfShapeRecordType::CurvedEdge) {}
  BitValue<int, 32> control_delta_x;
  BitValue<int, 32> control_delta_y;
  BitValue<int, 32> anchor_delta_x;
  BitValue<int, 32> anchor_delta_y;
};

// SHAPEWITHSTYLE; owns its styles and records.
class SwfShapeWithStyle {
 public:
  SwfShapeWithStyle() {}
  ~SwfShapeWithStyle();
  SwfShapeWithStyle(const SwfShapeWithStyle&) = delete;
  SwfShapeWithStyle& operator=(const SwfShapeWithStyle&) = delete;

  void Load(SwfStream& stream, SwfTagType::T code);

  bc::vector<SwfFillStyle*> fill_styles;  // an entry is none for an unknown fill type
  bc::vector<SwfLineStyle*> line_styles;
  bc::vector<SwfShapeRecord*> shape_records;
};

// SHAPE: a shape without styles (the morph shape's edges); owns its records.
class SwfShape {
 public:
  SwfShape() {}
  ~SwfShape();
  SwfShape(const SwfShape&) = delete;
  SwfShape& operator=(const SwfShape&) = delete;

  void Load(SwfStream& stream, SwfTagType::T code);

  BitValue<unsigned char, 4> num_fill_bits;
  BitValue<unsigned char, 4> num_line_bits;
  bc::vector<SwfShapeRecord*> shape_records;
};

class SwfArrayParser {
 public:
  // One byte; 0xFF means that a 16-bit count follows.
  static unsigned int ParseEntryCount(SwfStream& stream);
};

class SwfFillStyleParser {
 public:
  static void Parse(SwfStream& stream, SwfTagType::T code, bc::vector<SwfFillStyle*>& styles);
};

class SwfLineStyleParser {
 public:
  static void Parse(SwfStream& stream, SwfTagType::T code, bc::vector<SwfLineStyle*>& styles);
};

class SwfShapeRecordsParser {
 public:
  // Reads shape records up to the end record, which is not stored.
  static void Parse(SwfStream& stream, SwfTagType::T code, unsigned short fill_bits, unsigned short line_bits,
                    bc::vector<SwfShapeRecord*>& records);
};

// DefineShape and DefineShape2, both with code 2.
class SwfTag_DefineShape : public SwfTag_Character {
 public:
  SwfTag_DefineShape() : SwfTag_Character(SwfTagType::DefineShape) {}
  SwfRect bounds;
  SwfShapeWithStyle shape;
};

// The bounds of a shape record (the caller has checked the code is 2).
SwfRect const& GetShapeRect(SwfTag_Character const* tag);

class SwfTagParser_DefineShape : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineShape() : SwfTagParser_Interface(SwfTagType::DefineShape) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

class SwfTagParser_DefineShape2 : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineShape2() : SwfTagParser_Interface(SwfTagType::DefineShape2) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};
