/*
 * Describes a morph shape as paired start and end values: bounds, fill and line styles, gradients
 * and edges. The tag object holds its two style arrays by value, while each array holds pointers
 * to separately allocated styles, and a gradient does the same with its records. The stream
 * operators mirror this nesting, one per record type, and SwfTagParser_DefineMorphShape is the
 * entry point that returns the finished tag.
 */
#pragma once

#include <cstdint>

#include "SwfPrimitiveRecords.h"
#include "SwfShape.h"
#include "SwfTag.h"
#include "SwfTagParser.h"
#include "foundation/Containers.h"

// DefineMorphShape: read to keep the tags in step, never placed.

class SwfMorphGradRecord {
 public:
  uint8_t start_ratio = 0;
  SwfColor start_color;
  uint8_t end_ratio = 0;
  SwfColor end_color;
};

// Copying is disabled because the records are held through raw pointers; a member-wise copy would
// leave two gradients pointing at the same records.
class SwfMorphGradient {
 public:
  SwfMorphGradient() {}
  ~SwfMorphGradient();
  SwfMorphGradient(const SwfMorphGradient&) = delete;
  SwfMorphGradient& operator=(const SwfMorphGradient&) = delete;

  uint8_t num_gradients = 0;
  bc::vector<SwfMorphGradRecord*> records;
};

// The gradient member cannot be copied, so neither can this type; the array below therefore holds
// pointers to styles.
class SwfMorphFillStyle {
 public:
  uint8_t fill_type = 0;
  SwfColor start_color;
  SwfColor end_color;
  SwfMatrix start_gradient_matrix;
  SwfMatrix end_gradient_matrix;
  SwfMorphGradient gradient;
  uint16_t bitmap_id = 0;
  SwfMatrix start_bitmap_matrix;
  SwfMatrix end_bitmap_matrix;
};

class SwfMorphFillStyleArray {
 public:
  SwfMorphFillStyleArray() {}
  ~SwfMorphFillStyleArray();
  SwfMorphFillStyleArray(const SwfMorphFillStyleArray&) = delete;
  SwfMorphFillStyleArray& operator=(const SwfMorphFillStyleArray&) = delete;

  // One byte reaches only 255, so 0xFF serves as a marker and the real number moves to the 16-bit
  // field.
  uint8_t count = 0;
  uint16_t extended_count = 0;  // present when count is 0xFF
  bc::vector<SwfMorphFillStyle*> fill_styles;
};

class SwfMorphLineStyle {
 public:
  // Widths are in twips, 20 to the pixel: 30 means 1.5 pixels.
  uint16_t start_width = 0;
  uint16_t end_width = 0;
  SwfColor start_color;
  SwfColor end_color;
};

class SwfMorphLineStyleArray {
 public:
  SwfMorphLineStyleArray() {}
  ~SwfMorphLineStyleArray();
  SwfMorphLineStyleArray(const SwfMorphLineStyleArray&) = delete;
  SwfMorphLineStyleArray& operator=(const SwfMorphLineStyleArray&) = delete;

  uint8_t count = 0;
  uint16_t extended_count = 0;  // present when count is 0xFF
  bc::vector<SwfMorphLineStyle*> line_styles;
};

class SwfTag_DefineMorphShape : public SwfTag {
 public:
  SwfTag_DefineMorphShape() : SwfTag(SwfTagType::DefineMorphShape) {}

  uint16_t character_id = 0;
  SwfRect start_bounds;
  SwfRect end_bounds;
  uint32_t offset = 0;  // as stored; not used for reading
  SwfMorphFillStyleArray morph_fill_styles;
  SwfMorphLineStyleArray morph_line_styles;
  SwfShape start_edges;
  SwfShape end_edges;
};

SwfStream& operator>>(SwfStream& stream, SwfMorphGradRecord& r);
SwfStream& operator>>(SwfStream& stream, SwfMorphGradient& g);
SwfStream& operator>>(SwfStream& stream, SwfMorphFillStyle& s);
SwfStream& operator>>(SwfStream& stream, SwfMorphFillStyleArray& a);
SwfStream& operator>>(SwfStream& stream, SwfMorphLineStyle& s);
SwfStream& operator>>(SwfStream& stream, SwfMorphLineStyleArray& a);

class SwfTagParser_DefineMorphShape : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineMorphShape() : SwfTagParser_Interface(SwfTagType::DefineMorphShape) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};
