/*
 * Writes shape data bit by bit, parses it and compares the resulting styles and records field by
 * field. Some tests call a single parser on a raw stream, others send a whole tag body through
 * ParseOneTag(), which also tells whether the marker after the tag was found. Most tests check
 * where reading stopped as well as what was read, since one field of the wrong width shifts
 * everything behind it. The direct parser tests receive raw pointers and free them at the end.
 */
#include <gtest/gtest.h>

#include "SwfShape.h"
#include "SwfTestUtil.h"

using namespace swftest;

namespace {

// Hands over just a pointer and a length, so the tests keep the buffer in a named local for as
// long as they read from the stream.
SwfStream StreamOf(const Bytes& b) { return SwfStream(b.data(), static_cast<unsigned int>(b.size())); }

// An unchecked cast: the caller has to know the kind from the position of the style in the array
// it wrote.
template <typename T>
T* FillAs(SwfFillStyle* f) {
  return static_cast<T*>(f);
}

}  // namespace

// One array with every kind of fill. The kinds differ in length, so a fill read too short or too
// long would spoil the ones behind it.
TEST(SwfShapeTest, FillStyleArrayKinds) {
  FillStyle solid;
  // The alpha of 0x40 is never written: both shape codes used here store plain RGB, and the parser
  // fills in 255.
  solid.color = {0x10, 0x20, 0x30, 0x40};
  FillStyle linear;
  linear.type = 0x10;
  linear.matrix.has_scale = true;
  linear.gradient.records = {{0, {1, 2, 3, 255}}, {255, {4, 5, 6, 255}}};
  FillStyle radial = linear;
  radial.type = 0x12;
  radial.gradient.records = {{7, {9, 8, 7, 255}}};
  FillStyle focal = linear;
  focal.type = 0x13;
  focal.gradient.focal_fraction = 0x80;
  FillStyle bitmap;
  bitmap.type = 0x41;
  bitmap.bitmap_id = 5;
  bitmap.matrix.translate_x = 40;
  for (uint16_t code : {kDefineShape, kDefineShape2}) {
    SCOPED_TRACE(code);
    BitWriter w;
    WriteFillStyles(w, code, {solid, linear, focal, bitmap, radial}, /*extended=*/true);
    // A sentinel behind the array. Reading it back as 0xAB proves that the last gradient was
    // consumed to its exact end.
    w.U8(0xAB);
    Bytes bytes = w.bytes();
    ASSERT_EQ(0xFF, bytes[0]);  // 0xFF 0x05 0x00: a 16-bit count, also under DefineShape
    SwfStream s = StreamOf(bytes);
    bc::vector<SwfFillStyle*> styles;
    SwfFillStyleParser::Parse(s, static_cast<SwfTagType::T>(code), styles);
    ASSERT_EQ(5u, styles.size());
    auto* sf = FillAs<SwfFillStyle_Solid>(styles[0]);
    EXPECT_EQ(0x00, sf->type);
    EXPECT_EQ(255, sf->color.alpha);  // RGB: alpha 255
    EXPECT_EQ(0x10, sf->color.red);
    EXPECT_EQ(0x30, sf->color.blue);
    auto* lg = FillAs<SwfFillStyle_Gradient>(styles[1]);
    EXPECT_TRUE(lg->gradient_matrix.has_scale);
    ASSERT_EQ(2u, lg->gradient.records.size());
    EXPECT_EQ(255, lg->gradient.records[1].ratio);
    EXPECT_EQ(6, lg->gradient.records[1].color.blue);
    auto* fg = FillAs<SwfFillStyle_Gradient>(styles[2]);
    EXPECT_EQ(0x13, fg->type);
    EXPECT_EQ(0x80, fg->gradient.focal_point.fraction);
    auto* bf = FillAs<SwfFillStyle_Bitmap>(styles[3]);
    EXPECT_EQ(0x41, bf->type);
    EXPECT_EQ(5, bf->bitmap_id);
    // Stays in twips; the parser doesn't convert to pixels.
    EXPECT_EQ(40, bf->bitmap_matrix.translate_x);
    auto* rg = FillAs<SwfFillStyle_Gradient>(styles[4]);
    EXPECT_EQ(0x12, rg->type);
    ASSERT_EQ(1u, rg->gradient.records.size());
    EXPECT_EQ(7, rg->gradient.records[0].ratio);
    EXPECT_EQ(8, rg->gradient.records[0].color.green);
    unsigned char after;
    s >> after;
    EXPECT_EQ(0xAB, after);
    ClearFillStyles(styles);
  }
}

TEST(SwfShapeTest, UnknownFillTypeKeepsIndicesWithNoneEntry) {
  FillStyle unknown;
  unknown.type = 0x20;
  FillStyle bitmap;
  bitmap.type = 0x40;
  bitmap.bitmap_id = 9;
  BitWriter w;
  WriteFillStyles(w, kDefineShape, {unknown, bitmap});
  Bytes bytes = w.bytes();
  SwfStream s = StreamOf(bytes);
  bc::vector<SwfFillStyle*> styles;
  SwfFillStyleParser::Parse(s, SwfTagType::DefineShape, styles);
  ASSERT_EQ(2u, styles.size());
  // The null entry takes up the place of the unknown fill. If it were dropped, the bitmap would
  // move from index 2 to index 1 and the shape records would select the wrong style.
  EXPECT_EQ(nullptr, styles[0]);
  EXPECT_EQ(9, FillAs<SwfFillStyle_Bitmap>(styles[1])->bitmap_id);
  ClearFillStyles(styles);
}

TEST(SwfShapeTest, LineStylesByCode) {
  BitWriter w;
  // A count byte and two entries of a 16-bit width and three colour bytes, 11 bytes in all. The
  // first parse below has to use up every one of them.
  WriteLineStyles(w, kDefineShape2, {{40, {1, 2, 3, 255}}, {60, {4, 5, 6, 255}}});
  Bytes bytes = w.bytes();
  {
    SwfStream s = StreamOf(bytes);
    bc::vector<SwfLineStyle*> styles;
    SwfLineStyleParser::Parse(s, SwfTagType::DefineShape2, styles);
    ASSERT_EQ(2u, styles.size());
    EXPECT_EQ(60, styles[1]->width);
    EXPECT_EQ(6, styles[1]->color.blue);
    EXPECT_EQ(255, styles[1]->color.alpha);
    EXPECT_TRUE(s.IsEob());
    for (auto* l : styles) delete l;
  }
  {
    SwfStream s = StreamOf(bytes);  // code 83: counted, nothing read or kept
    bc::vector<SwfLineStyle*> styles;
    SwfLineStyleParser::Parse(s, SwfTagType::DefineShape4, styles);
    EXPECT_TRUE(styles.empty());
    // Just the count byte has been read, so the entries are still ahead in the stream.
    EXPECT_EQ(1u, s.GetCurrentIndex());
  }
}

TEST(SwfShapeTest, BitmapRectangleShapeRoundTrip) {
  for (uint16_t code : {kDefineShape, kDefineShape2}) {
    SCOPED_TRACE(code);
    OneTag r = ParseOneTag(code, BitmapRectShapeBody(code, 3, 7, 1280, 640));
    ASSERT_TRUE(r.marker_found);
    ASSERT_NE(nullptr, r.tag);
    EXPECT_EQ(SwfTagType::DefineShape, r.tag->code);  // DefineShape2 records carry code 2 too
    auto* shape = As<SwfTag_DefineShape>(r.tag);
    EXPECT_EQ(3, shape->character_id);
    EXPECT_EQ(SwfTagType::DefineShape, GetTagType(shape));
    EXPECT_EQ(1280, GetShapeRect(shape).x_max);
    EXPECT_EQ(640, GetShapeRect(shape).y_max);
    ASSERT_EQ(1u, shape->shape.fill_styles.size());
    auto* fill = FillAs<SwfFillStyle_Bitmap>(shape->shape.fill_styles[0]);
    EXPECT_EQ(7, fill->bitmap_id);
    // 20 twips to a bitmap pixel, which draws the bitmap at its natural size.
    EXPECT_FLOAT_EQ(20.0f, fill->bitmap_matrix.scale_x.ToFloat());
    const auto& recs = shape->shape.shape_records;
    // One style change and four edges; the end record closes the list but isn't stored.
    ASSERT_EQ(5u, recs.size());
    ASSERT_EQ(SwfShapeRecordType::StyleChange, recs[0]->type);
    auto* change = static_cast<SwfShapeRecord_StyleChange*>(recs[0]);
    EXPECT_TRUE(change->state_move_to);
    EXPECT_TRUE(change->state_fill_style0);
    EXPECT_FALSE(change->state_fill_style1);
    EXPECT_EQ(1, change->fill_style0);
    // The outline runs right, down, left and up, and the steps add up to zero. Each edge is purely
    // horizontal or vertical, so it is stored with one delta and the parser has to set the other
    // to 0.
    const int dx[] = {1280, 0, -1280, 0}, dy[] = {0, 640, 0, -640};
    for (int i = 0; i < 4; ++i) {
      // The type is asserted before the downcast, as the record classes share only their base.
      ASSERT_EQ(SwfShapeRecordType::StraightEdge, recs[i + 1]->type);
      auto* e = static_cast<SwfShapeRecord_StraightEdge*>(recs[i + 1]);
      EXPECT_FALSE(e->general_line);
      EXPECT_EQ(dx[i] == 0, static_cast<bool>(e->vertical_line));
      EXPECT_EQ(dx[i], e->delta_x);
      EXPECT_EQ(dy[i], e->delta_y);
    }
  }
}

TEST(SwfShapeTest, EdgesAndEndRecordAlignment) {
  BitWriter w;
  ShapeRecordWriter r(w, kDefineShape, 1, 1);
  r.Straight(30, -40);  // general
  r.Straight(30, -40, true);
  r.Curved(-5, 6, 700, -8);
  r.End();
  w.U8(0x5C);
  Bytes bytes = w.bytes();
  SwfStream s = StreamOf(bytes);
  bc::vector<SwfShapeRecord*> recs;
  SwfShapeRecordsParser::Parse(s, SwfTagType::DefineShape, 1, 1, recs);
  ASSERT_EQ(3u, recs.size());
  auto* g = static_cast<SwfShapeRecord_StraightEdge*>(recs[0]);
  EXPECT_TRUE(g->general_line);
  EXPECT_EQ(30, g->delta_x);
  EXPECT_EQ(-40, g->delta_y);
  auto* c = static_cast<SwfShapeRecord_CurvedEdge*>(recs[2]);
  EXPECT_EQ(-5, c->control_delta_x);
  EXPECT_EQ(6, c->control_delta_y);
  EXPECT_EQ(700, c->anchor_delta_x);
  EXPECT_EQ(-8, c->anchor_delta_y);
  BitValue<unsigned char, 4> after;
  s >> after;  // the end record's leftover bits are dropped: a bit field starts at the next byte
  // Bit fields are read from the high end of a byte, so the first four bits of 0x5C are 5.
  EXPECT_EQ(0x5, after);
  for (auto* rec : recs) delete rec;
}

TEST(SwfShapeTest, NewStylesOnlyAfterDefineShapeAndTheyChangeIndexWidths) {
  // Under DefineShape2 the new NumFillBits (3) applies from the next record;
  // under DefineShape the flag is kept and nothing is read.
  for (uint16_t code : {kDefineShape, kDefineShape2}) {
    SCOPED_TRACE(code);
    ShapeDesc desc;
    FillStyle solid;
    desc.fills = {solid};
    desc.fill_bits = 1;
    desc.line_bits = 1;
    Bytes body = DefineShapeBody(code, desc, [&](ShapeRecordWriter& r) {
      StyleChange c;
      c.new_styles = true;
      // Still written with the old width of one bit, because the new widths start with the
      // following record.
      c.fill_style0 = 1;
      c.new_fills = {solid, solid, solid, solid, solid};
      c.new_fill_bits = 3;
      c.new_line_bits = 1;
      r.Change(c);
      StyleChange d;
      // Index 5 is 101 in binary and needs all three of the new bits. Under DefineShape the width
      // stays at one bit, so 1 is the highest index that can be written.
      d.fill_style1 = code == kDefineShape ? 1 : 5;
      r.Change(d);
      r.Straight(0, 100);
      r.End();
    });
    OneTag t = ParseOneTag(code, body);
    ASSERT_TRUE(t.marker_found);
    ASSERT_NE(nullptr, t.tag);
    const auto& recs = As<SwfTag_DefineShape>(t.tag)->shape.shape_records;
    ASSERT_EQ(3u, recs.size());
    auto* first = static_cast<SwfShapeRecord_StyleChange*>(recs[0]);
    EXPECT_TRUE(first->state_new_styles);
    EXPECT_EQ(code == kDefineShape ? 0u : 5u, first->new_fill_styles.size());
    EXPECT_EQ(code == kDefineShape ? 0 : 3, first->new_num_fill_bits);
    auto* second = static_cast<SwfShapeRecord_StyleChange*>(recs[1]);
    EXPECT_EQ(code == kDefineShape ? 1 : 5, second->fill_style1);
    // The edge comes after both style changes, so its delta is right only if each index was read
    // with the proper width.
    EXPECT_EQ(100, static_cast<SwfShapeRecord_StraightEdge*>(recs[2])->delta_y);
  }
}

TEST(SwfShapeTest, InconsistentShapeBodies) {
  // A shape whose records run past its body gives no record, and the tag after
  // it is read where the body ends; an unknown fill type leaves a none entry
  // and whatever its following bytes read as.
  Bytes full = BitmapRectShapeBody(kDefineShape, 3, 7, 1280, 640);
  // The end record takes 6 bits and its padding at most 7, so dropping 24 bits also cuts into the
  // last edge.
  Bytes cut(full.begin(), full.end() - 3);
  OneTag short_body = ParseOneTag(kDefineShape, cut);
  EXPECT_TRUE(short_body.marker_found);
  EXPECT_EQ(nullptr, short_body.tag);

  BitWriter huge;
  huge.U16(1);
  WriteRect(huge, {0, 20, 0, 20, -1});
  // The count is far larger than the data behind it, so parsing has to stop at the end of the body
  // rather than trust the count.
  huge.U8(0xFF).U16(0xFFFF).U8(0x00);  // 65535 solid fills announced, one byte of them present
  OneTag overcount = ParseOneTag(kDefineShape, huge.bytes());
  EXPECT_TRUE(overcount.marker_found);
  EXPECT_EQ(nullptr, overcount.tag);

  ShapeDesc desc;
  FillStyle unknown;
  unknown.type = 0x33;
  desc.fills = {unknown};
  OneTag odd = ParseOneTag(kDefineShape2, DefineShapeBody(kDefineShape2, desc, [](ShapeRecordWriter& r) { r.End(); }));
  EXPECT_TRUE(odd.marker_found);
  ASSERT_NE(nullptr, odd.tag);
  ASSERT_EQ(1u, As<SwfTag_DefineShape>(odd.tag)->shape.fill_styles.size());
  // Unlike the two bodies above, this one still yields a tag: an unknown fill type costs its own
  // entry and not the shape.
  EXPECT_EQ(nullptr, As<SwfTag_DefineShape>(odd.tag)->shape.fill_styles[0]);
}
