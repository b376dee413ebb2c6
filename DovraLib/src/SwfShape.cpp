/*
 * Turns the body of a shape tag into heap records owned by the shape. Fill styles come first, then
 * line styles, then two 4-bit index widths and the bit-packed edge and style-change records that
 * use them. The parsers share the stream's cursor, so the order of calls is the order of the data,
 * and their loops stop once the stream reports an overrun. The tag code is passed down because it
 * goes to the colour reader and decides whether style changes may carry new arrays.
 */
#include "SwfShape.h"

#include "foundation/Ownership.h"

// The casts hold because SwfFillStyleParser picks the class to allocate with these same tests, so
// a new kind must be added in both places and the type must not change after construction.
void DeleteFillStyle(SwfFillStyle* style) {
  if (style == nullptr) return;
  if (SwfFillStyle::IsSolid(style->type))
    delete static_cast<SwfFillStyle_Solid*>(style);
  else if (SwfFillStyle::IsGradient(style->type))
    delete static_cast<SwfFillStyle_Gradient*>(style);
  else if (SwfFillStyle::IsBitmap(style->type))
    delete static_cast<SwfFillStyle_Bitmap*>(style);
  else
    delete style;
}

void ClearFillStyles(bc::vector<SwfFillStyle*>& styles) {
  for (SwfFillStyle* s : styles) DeleteFillStyle(s);
  styles.clear();
}

SwfShapeRecord_StyleChange::~SwfShapeRecord_StyleChange() {
  ClearFillStyles(new_fill_styles);
  ClearContainer(new_line_styles);
}

SwfShapeWithStyle::~SwfShapeWithStyle() {
  ClearFillStyles(fill_styles);
  ClearContainer(line_styles);
  ClearContainer(shape_records);
}

SwfShape::~SwfShape() { ClearContainer(shape_records); }

void SwfGradient::Load(SwfStream& stream, bool focal, SwfGradient& gradient) {
  stream >> gradient.flags;
  // The low 4 bits are the record count, so flags of 0x42 give 2 records and there can be at most
  // 15.
  unsigned int count = gradient.flags & 0x0F;
  for (unsigned int i = 0; i < count && !stream.IsOverrun(); ++i) {
    SwfGradientRecord record;
    stream.TakeRecordBytes(sizeof record);
    stream >> record.ratio;
    SwfColor::Load(stream, SwfTagType::DefineShape, record.color);
    gradient.records.push_back(record);
  }
  if (focal) stream >> gradient.focal_point;
}

// Bytes FF 2C 01 give 0x012C, or 300. Past the end the count reads as 0, so the caller's loop does
// not run.
unsigned int SwfArrayParser::ParseEntryCount(SwfStream& stream) {
  unsigned char count;
  stream >> count;
  if (count != 0xFF) return count;
  unsigned short extended;
  stream >> extended;
  return extended;
}

void SwfFillStyleParser::Parse(SwfStream& stream, SwfTagType::T code, bc::vector<SwfFillStyle*>& styles) {
  unsigned int count = SwfArrayParser::ParseEntryCount(stream);
  // Every entry takes at least its type byte: stop once the body has run out.
  for (unsigned int i = 0; i < count && !stream.IsOverrun(); ++i) {
    unsigned char type;
    stream >> type;
    if (SwfFillStyle::IsSolid(type)) {
      SwfFillStyle_Solid* solid = new SwfFillStyle_Solid(type);
      // The budget may stop the stream here, yet the entry is still pushed so that the vector owns
      // it; the loop then ends.
      stream.TakeRecordBytes(sizeof *solid);
      SwfColor::Load(stream, code, solid->color);
      styles.push_back(solid);
    } else if (SwfFillStyle::IsGradient(type)) {
      SwfFillStyle_Gradient* gradient = new SwfFillStyle_Gradient(type);
      stream.TakeRecordBytes(sizeof *gradient);
      stream >> gradient->gradient_matrix;
      // Type 0x13 alone has a focal point after its records; reading one for 0x10 or 0x12 would
      // shift the entries that follow.
      SwfGradient::Load(stream, type == 0x13, gradient->gradient);
      styles.push_back(gradient);
    } else if (SwfFillStyle::IsBitmap(type)) {
      SwfFillStyle_Bitmap* bitmap = new SwfFillStyle_Bitmap(type);
      stream.TakeRecordBytes(sizeof *bitmap);
      stream >> bitmap->bitmap_id >> bitmap->bitmap_matrix;
      styles.push_back(bitmap);
    } else {
      // Unknown type: keep the index of the entries that follow.
      stream.TakeRecordBytes(sizeof(SwfFillStyle*));
      styles.push_back(nullptr);
    }
  }
}

void SwfLineStyleParser::Parse(SwfStream& stream, SwfTagType::T code, bc::vector<SwfLineStyle*>& styles) {
  unsigned int count = SwfArrayParser::ParseEntryCount(stream);
  if (code == SwfTagType::DefineShape4) return;  // counted, nothing read
  for (unsigned int i = 0; i < count && !stream.IsOverrun(); ++i) {
    SwfLineStyle* style = new SwfLineStyle();
    stream.TakeRecordBytes(sizeof *style);
    stream >> style->width;
    SwfColor::Load(stream, code, style->color);
    styles.push_back(style);
  }
}

void SwfShapeRecordsParser::Parse(SwfStream& stream, SwfTagType::T code, unsigned short fill_bits,
                                  unsigned short line_bits, bc::vector<SwfShapeRecord*>& records) {
  // Every record takes at least 6 bits, and bits read past the body are 0,
  // which is the end record: the loop always ends.
  for (;;) {
    BitValue<bool, 1> type_flag;
    BitValue<unsigned char, 5> v;
    stream >> type_flag >> v;
    unsigned int flags = v;
    // Flags of 0 end the list only without the edge bit; with it they mean a curved edge with
    // 2-bit fields.
    if (!type_flag && flags == 0) {
      stream.ClearReadBitData();
      return;
    }
    if (stream.IsOverrun()) return;
    if (!type_flag) {
      SwfShapeRecord_StyleChange* change = new SwfShapeRecord_StyleChange();
      stream.TakeRecordBytes(sizeof *change);
      change->state_new_styles = (flags & 0x10) != 0;
      change->state_line_style = (flags & 0x08) != 0;
      change->state_fill_style1 = (flags & 0x04) != 0;
      change->state_fill_style0 = (flags & 0x02) != 0;
      change->state_move_to = (flags & 0x01) != 0;
      if (change->state_move_to) {
        BitValue<unsigned char, 5> move_bits;
        stream >> move_bits;
        stream >> change->move_delta_x(move_bits) >> change->move_delta_y(move_bits);
      }
      // The indices follow in the reverse of the flag order: fill 0, fill 1, line. They use the
      // widths in force before any new ones that this record brings.
      if (change->state_fill_style0) stream >> change->fill_style0(fill_bits);
      if (change->state_fill_style1) stream >> change->fill_style1(fill_bits);
      if (change->state_line_style) stream >> change->line_style(line_bits);
      // With DefineShape the flag is recorded, but no arrays or widths are read.
      if (change->state_new_styles && code > SwfTagType::DefineShape) {
        SwfFillStyleParser::Parse(stream, code, change->new_fill_styles);
        SwfLineStyleParser::Parse(stream, code, change->new_line_styles);
        stream >> change->new_num_fill_bits >> change->new_num_line_bits;
        // Records after this one read their indices with the new widths.
        fill_bits = change->new_num_fill_bits;
        line_bits = change->new_num_line_bits;
      }
      records.push_back(change);
    } else {
      // Flags of 0x1B mean a straight edge with 11 + 2 = 13 bits per delta; the range is 2 to 17.
      int num_bits = static_cast<int>(flags & 0x0F) + 2;
      if ((flags & 0x10) != 0) {
        SwfShapeRecord_StraightEdge* edge = new SwfShapeRecord_StraightEdge();
        stream.TakeRecordBytes(sizeof *edge);
        stream >> edge->general_line;
        if (!edge->general_line) stream >> edge->vertical_line;
        // A horizontal or vertical line stores one delta; the other stays 0.
        if (edge->general_line || !edge->vertical_line) stream >> edge->delta_x(num_bits);
        if (edge->general_line || edge->vertical_line) stream >> edge->delta_y(num_bits);
        records.push_back(edge);
      } else {
        SwfShapeRecord_CurvedEdge* edge = new SwfShapeRecord_CurvedEdge();
        stream.TakeRecordBytes(sizeof *edge);
        stream >> edge->control_delta_x(num_bits) >> edge->control_delta_y(num_bits) >>
            edge->anchor_delta_x(num_bits) >> edge->anchor_delta_y(num_bits);
        records.push_back(edge);
      }
    }
  }
}

void SwfShapeWithStyle::Load(SwfStream& stream, SwfTagType::T code) {
  SwfFillStyleParser::Parse(stream, code, fill_styles);
  SwfLineStyleParser::Parse(stream, code, line_styles);
  BitValue<unsigned char, 4> fill_bits, line_bits;
  stream >> fill_bits >> line_bits;
  SwfShapeRecordsParser::Parse(stream, code, fill_bits, line_bits, shape_records);
}

void SwfShape::Load(SwfStream& stream, SwfTagType::T code) {
  // The widths are bit fields and would continue in a partly read byte, so bits left by an earlier
  // field must be dropped first.
  stream.ClearReadBitData();
  stream >> num_fill_bits >> num_line_bits;
  SwfShapeRecordsParser::Parse(stream, code, num_fill_bits, num_line_bits, shape_records);
}

// The cast is unchecked, and the reference points into the tag, so it must not outlive it.
SwfRect const& GetShapeRect(SwfTag_Character const* tag) {
  return static_cast<SwfTag_DefineShape const*>(tag)->bounds;
}

namespace {

// Both shape tags end up with the DefineShape code, which is the one GetShapeRect expects; the
// code argument only steers the parsing. A tag comes back even when the stream overran, filled as
// far as the reading got.
SwfTag* ParseDefineShape(SwfStream& stream, SwfTagType::T code) {
  SwfTag_DefineShape* tag = new SwfTag_DefineShape();
  stream.TakeRecordBytes(sizeof *tag);
  stream >> tag->character_id >> tag->bounds;
  tag->shape.Load(stream, code);
  return tag;
}

}  // namespace

SwfTag* SwfTagParser_DefineShape::Parse(SwfStream& stream, unsigned int) {
  return ParseDefineShape(stream, SwfTagType::DefineShape);
}

SwfTag* SwfTagParser_DefineShape2::Parse(SwfStream& stream, unsigned int) {
  return ParseDefineShape(stream, SwfTagType::DefineShape2);
}
