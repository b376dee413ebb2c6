/*
 * Builds morph shape tag bodies byte by byte and checks what the parser reads from them. Each test
 * fills in fill and line descriptions, has them written as one body and passes it to ParseOneTag,
 * which returns the tag and whether the marker was found. The last test shows that the two results
 * are independent: a body can be rejected while the marker is still found.
 */
#include <gtest/gtest.h>

#include "SwfMorphShape.h"
#include "SwfTestUtil.h"

using namespace swftest;

TEST(SwfMorphShapeTest, SolidRectangleReadsExactlyItsBody) {
  MorphFill solid;
  solid.start_color = {10, 20, 30, 40};
  solid.end_color = {50, 60, 70, 80};
  MorphLine line;
  line.end_color = {1, 2, 3, 4};
  Bytes body = DefineMorphShapeBody(9, {0, 200, 0, 100, -1}, {0, 400, 0, 300, -1}, {solid}, {line},
                                    RectangleEdges(200, 100), RectangleEdges(400, 300));
  OneTag r = ParseOneTag(kDefineMorphShape, body);
  ASSERT_TRUE(r.marker_found);
  ASSERT_NE(nullptr, r.tag);
  auto* m = As<SwfTag_DefineMorphShape>(r.tag);
  EXPECT_EQ(SwfTagType::DefineMorphShape, m->code);
  EXPECT_EQ(9, m->character_id);
  EXPECT_EQ(400, m->end_bounds.x_max);
  ASSERT_EQ(1u, m->morph_fill_styles.fill_styles.size());
  EXPECT_EQ(80, m->morph_fill_styles.fill_styles[0]->end_color.alpha);
  ASSERT_EQ(1u, m->morph_line_styles.line_styles.size());
  // The widths are not set in this test, so 40 is the default that MorphLine brings along.
  EXPECT_EQ(40, m->morph_line_styles.line_styles[0]->end_width);
  EXPECT_EQ(4, m->morph_line_styles.line_styles[0]->end_color.alpha);
  EXPECT_EQ(5u, m->start_edges.shape_records.size());
  ASSERT_EQ(5u, m->end_edges.shape_records.size());
  // Record 2 is the edge running the full height of the end rectangle. The cast does not check the
  // record's kind, so it relies on the order RectangleEdges writes.
  EXPECT_EQ(300, static_cast<SwfShapeRecord_StraightEdge*>(m->end_edges.shape_records[2])->delta_y);
  // The offset points from its own end to the end edges.
  BitWriter head;
  // Rebuilds all that comes before the end of the offset field: the id, both bounds and the four
  // offset bytes. Only the size matters, so the offset is written as 0.
  head.U16(9);
  WriteRect(head, {0, 200, 0, 100, -1});
  WriteRect(head, {0, 400, 0, 300, -1});
  head.U32(0);
  EXPECT_EQ(body.size() - RectangleEdges(400, 300).size(), m->offset + head.size());
}

TEST(SwfMorphShapeTest, GradientBitmapAndUnknownFillsWithExtendedCounts) {
  MorphFill gradient;
  gradient.type = 0x12;
  gradient.start_matrix.has_rotate = true;
  // A 16.16 fixed-point number: 0x8000 / 65536 = 0.5, the value checked below.
  gradient.start_matrix.rotate_skew0 = 0x8000;
  gradient.gradient = {{{0, {1, 1, 1, 1}}, {10, {2, 2, 2, 2}}}, {{255, {3, 3, 3, 3}}, {250, {4, 4, 4, 4}}}};
  MorphFill bitmap;
  bitmap.type = 0x42;
  bitmap.bitmap_id = 77;
  bitmap.end_matrix.translate_x = -100;
  // Placed between known fills on purpose: the linear fill after it reads correctly only if the
  // reader leaves the unknown one at the right byte.
  MorphFill unknown;
  unknown.type = 0x20;
  MorphFill linear;
  linear.type = 0x10;
  linear.end_matrix.translate_y = 60;
  linear.gradient = {{{1, {5, 5, 5, 5}}, {2, {6, 6, 6, 6}}}};
  Bytes body = DefineMorphShapeBody(1, {}, {}, {gradient, bitmap, unknown, linear}, {}, RectangleEdges(20, 20),
                                    RectangleEdges(40, 40), /*extended_counts=*/true);
  OneTag r = ParseOneTag(kDefineMorphShape, body);
  ASSERT_TRUE(r.marker_found);
  ASSERT_NE(nullptr, r.tag);
  auto* m = As<SwfTag_DefineMorphShape>(r.tag);
  // A count byte of 0xFF says that the real count follows in 16 bits. The empty line list is
  // written the same way, with 0xFF and then 0.
  EXPECT_EQ(0xFF, m->morph_fill_styles.count);
  EXPECT_EQ(4, m->morph_fill_styles.extended_count);
  const auto& fills = m->morph_fill_styles.fill_styles;
  ASSERT_EQ(4u, fills.size());
  EXPECT_FLOAT_EQ(0.5f, fills[0]->start_gradient_matrix.rotate_skew0.ToFloat());
  ASSERT_EQ(2u, fills[0]->gradient.records.size());
  EXPECT_EQ(250, fills[0]->gradient.records[1]->end_ratio);
  EXPECT_EQ(4, fills[0]->gradient.records[1]->end_color.blue);
  EXPECT_EQ(77, fills[1]->bitmap_id);
  EXPECT_EQ(-100, fills[1]->end_bitmap_matrix.translate_x);
  EXPECT_EQ(0x20, fills[2]->fill_type);
  EXPECT_EQ(60, fills[3]->end_gradient_matrix.translate_y);
  ASSERT_EQ(1u, fills[3]->gradient.records.size());
  EXPECT_EQ(2, fills[3]->gradient.records[0]->end_ratio);
  EXPECT_EQ(0xFF, m->morph_line_styles.count);
  EXPECT_EQ(0, m->morph_line_styles.extended_count);
  EXPECT_EQ(5u, m->end_edges.shape_records.size());
}

TEST(SwfMorphShapeTest, CountsBeyondTheBodyGiveNoRecord) {
  BitWriter w;
  w.U16(1);
  WriteRect(w, {});
  WriteRect(w, {});
  // Announces 65535 fills with a single byte left to read, so the record must be dropped without
  // running past the body.
  w.U32(0).U8(0xFF).U16(0xFFFF).U8(0x00);
  OneTag r = ParseOneTag(kDefineMorphShape, w.bytes());
  EXPECT_TRUE(r.marker_found);
  EXPECT_EQ(nullptr, r.tag);
}
