/*
 * Reads the basic SWF records from the stream in file order. The bit-packed ones clear the pending
 * bit state first, then read a small width field that sizes the values after it. Strings and
 * colours are read byte by byte.
 */
#include "SwfPrimitiveRecords.h"

SwfStream& operator>>(SwfStream& stream, SwfRect& rect) {
  stream.ClearReadBitData();
  BitValue<unsigned char, 5> nbits;
  stream >> nbits;
  // All four edges share one width: with nbits 15 the record takes 5 + 4 * 15 = 65 bits, so 9
  // bytes once padded.
  stream >> rect.x_min(nbits) >> rect.x_max(nbits) >> rect.y_min(nbits) >> rect.y_max(nbits);
  return stream;
}

SwfStream& operator>>(SwfStream& stream, SwfMatrix& matrix) {
  stream.ClearReadBitData();
  stream >> matrix.has_scale;
  if (matrix.has_scale) {
    BitValue<unsigned char, 5> nbits;
    stream >> nbits;
    stream >> matrix.scale_x(nbits) >> matrix.scale_y(nbits);
  }
  stream >> matrix.has_rotate;
  if (matrix.has_rotate) {
    BitValue<unsigned char, 5> nbits;
    stream >> nbits;
    stream >> matrix.rotate_skew0(nbits) >> matrix.rotate_skew1(nbits);
  }
  // Translation has no presence flag, so its width is read even when both optional groups are
  // absent.
  BitValue<unsigned char, 5> nbits;
  stream >> nbits;
  stream >> matrix.translate_x(nbits) >> matrix.translate_y(nbits);
  return stream;
}

SwfStream& operator>>(SwfStream& stream, SwfColorTransformWithAlpha& cx) {
  stream.ClearReadBitData();
  stream >> cx.has_add_terms >> cx.has_mult_terms;
  BitValue<unsigned char, 4> nbits;
  stream >> nbits;
  // The multiply terms come first in the data although the add flag is read first; both groups use
  // the same width.
  if (cx.has_mult_terms) {
    stream >> cx.red_mult_term(nbits) >> cx.green_mult_term(nbits) >> cx.blue_mult_term(nbits) >>
        cx.alpha_mult_term(nbits);
  }
  if (cx.has_add_terms) {
    stream >> cx.red_add_term(nbits) >> cx.green_add_term(nbits) >> cx.blue_add_term(nbits) >>
        cx.alpha_add_term(nbits);
  }
  return stream;
}

SwfStream& operator>>(SwfStream& stream, SwfString& str) {
  // A read past the end of the data gives 0, so the loop always ends.
  for (;;) {
    unsigned char c;
    stream >> c;
    // Bytes are appended without clearing, so str should be empty on entry. Storing the 0 as well
    // lets c_str() return the data directly.
    str.data.push_back(static_cast<char>(c));
    if (c == 0) break;
  }
  return stream;
}

void SwfColor::Load(SwfStream& stream, SwfTagType::T code, SwfColor& color) {
  switch (code) {
    case SwfTagType::DefineShape:
    case SwfTagType::DefineShape2:
      stream >> color.red >> color.green >> color.blue;
      color.alpha = 255;
      break;
    case SwfTagType::DefineShape3:
      stream >> color.red >> color.green >> color.blue >> color.alpha;
      break;
    default:
      break;
  }
}
