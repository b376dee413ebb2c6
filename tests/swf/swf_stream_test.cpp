/*
 * Checks how SwfStream turns raw bytes into bit fields, little-endian numbers and the records
 * built from them: rectangles, matrices, colours, colour transforms and strings. Each test puts
 * bytes in a buffer, by hand or through BitWriter, wraps it with StreamOf and compares what the
 * extraction operators deliver. Bit fields are taken from the top bit of a byte downwards, and a
 * byte-sized read starts at the next whole byte. Reading past the end yields zeros and sets an
 * overrun flag that stays set, so many tests check the read position and that flag as well as the
 * values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SwfPrimitiveRecords.h"
#include "SwfStream.h"
#include "assets/SwfWriter.h"

namespace swf = zolt::assets::swf;

using swf::BitWriter;
using swf::Bytes;

namespace {

// Hands over a bare pointer and a length, so callers keep the buffer in a variable that lives at
// least as long as the stream.
SwfStream StreamOf(const Bytes& b) { return SwfStream(b.data(), static_cast<unsigned int>(b.size())); }

}  // namespace

TEST(SwfStreamTest, BitFieldThenByteDropsUnreadBits) {
  // 0xB4 is 1 01101 00: the flag takes the 1, the five-bit field takes 01101 = 13, and the last
  // two bits are dropped when the byte read moves on to 0x07.
  const Bytes bytes = {0xB4, 0x07};
  SwfStream s = StreamOf(bytes);
  BitValue<bool, 1> flag;
  BitValue<unsigned char, 5> five;
  unsigned char byte = 0;
  s >> flag >> five >> byte;
  EXPECT_TRUE(flag);
  EXPECT_EQ(13, five);
  EXPECT_EQ(0x07, byte);
  EXPECT_TRUE(s.IsEob());
  EXPECT_FALSE(s.IsOverrun());
}

TEST(SwfStreamTest, BitFieldTable) {
  struct Case {
    Bytes bytes;
    int width;
    bool is_signed;
    int64_t expected;
  } cases[] = {
      {{0xF8}, 5, true, -1},                             // 11111
      {{0x80}, 5, true, -16},                            // 10000
      {{0x78}, 5, true, 15},                             // 01111
      {{0xF8}, 5, false, 31},                            // unsigned: no sign extension
      {{0xAB, 0xC0}, 13, true, -2696},                   // 1010101111000: spans two bytes
      {{0x55, 0xE0}, 13, true, 0x0ABC},                  // 0101010111100
      {{0xFF, 0xFF}, 16, false, 0xFFFF},
      {{0x80, 0x00}, 16, true, -32768},
      {{0x00}, 0, true, 0},                              // width 0 reads nothing
      {{0x00}, 0, false, 0},
      {{0x7F, 0xFF, 0xFF, 0xFE}, 31, true, 0x3FFFFFFF},
      {{0x80, 0x00, 0x00, 0x00}, 31, true, -0x40000000},
  };
  // In the 13-bit row 0xAB 0xC0 the field is 0x1578 = 5496. Its top bit is set, so the signed
  // value is 5496 - 8192 = -2696.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " expected " << c.expected);
    SwfStream s = StreamOf(c.bytes);
    // Sign extension has to start from the width given at run time, not from the size of the
    // destination: 11111 read as five bits is -1 in an int and in a short alike.
    if (c.is_signed) {
      BitValue<int, 32> v;
      s >> v(c.width);
      EXPECT_EQ(c.expected, static_cast<int>(v));
      // A short holds 16 bits, so the 31-bit rows are tried with int alone.
      if (c.width <= 16) {
        SwfStream s2 = StreamOf(c.bytes);
        BitValue<short, 16> sv;
        s2 >> sv(c.width);
        EXPECT_EQ(c.expected, static_cast<short>(sv));
      }
    } else {
      BitValue<unsigned short, 16> v;
      s >> v(c.width);
      EXPECT_EQ(c.expected, static_cast<unsigned short>(v));
    }
    // A byte counts as used once one of its bits is read, so the index equals the width rounded up
    // to whole bytes: 13 bits give 2, and width 0 leaves it at 0.
    EXPECT_EQ(static_cast<unsigned int>(SwfStream::CalcUsingByte(c.width)), s.GetCurrentIndex());
    EXPECT_FALSE(s.IsOverrun());
  }
}

TEST(SwfStreamTest, ThirteenBitFieldPutsFirstFiveBitsInUpperByte) {
  // 10101 then 01100011: the upper byte of the value holds the first five bits.
  BitWriter w;
  // The three zero bits fill up the second byte, so the buffer is 0xAB 0x18 and the field ends in
  // the middle of a byte.
  w.UBits(0x1563, 13).UBits(0, 3);
  Bytes bytes = w.bytes();
  SwfStream s = StreamOf(bytes);
  BitValue<unsigned short, 16> v;
  s >> v(13);
  EXPECT_EQ(0x15, static_cast<unsigned short>(v) >> 8);
  EXPECT_EQ(0x1563, static_cast<unsigned short>(v));
}

TEST(SwfStreamTest, ByteFieldsAreLittleEndian) {
  BitWriter w;
  // A fixed-point number is its signed integer part plus an unsigned fraction: 30 + 0x80/256 =
  // 30.5, and -2 + 0x4000/65536 = -1.75. The fraction adds upwards for negative numbers too, so
  // -1.75 is stored with integer -2, not -1.
  w.U16(0xBEEF).U32(0xDEADBEEF).F32(1.5f).Fixed8(30, 0x80).Fixed(-2, 0x4000).U8(0xFE).Fixed8(-2, 0x40);
  Bytes bytes = w.bytes();
  SwfStream s = StreamOf(bytes);
  unsigned short u16;
  unsigned int u32;
  float f;
  FixedPoint2 f8;
  FixedPoint4 f16;
  signed char sc;
  s >> u16 >> u32 >> f >> f8 >> f16 >> sc;
  EXPECT_EQ(0xBEEF, u16);
  EXPECT_EQ(0xDEADBEEFu, u32);
  EXPECT_EQ(1.5f, f);
  EXPECT_EQ(30, f8.integer);
  EXPECT_EQ(0x80, f8.fraction);
  EXPECT_FLOAT_EQ(30.5f, f8.ToFloat());
  EXPECT_EQ(-2, f16.integer);
  EXPECT_FLOAT_EQ(-1.75f, f16.ToFloat());
  EXPECT_EQ(-2, sc);
  FixedPoint2 negative;
  s >> negative;  // the integer byte is signed, the fraction is not
  EXPECT_EQ(-2, negative.integer);
  EXPECT_FLOAT_EQ(-1.75f, negative.ToFloat());
  EXPECT_TRUE(s.IsEob());
}

TEST(SwfStreamTest, ReadsPastTheEndGiveZerosAndStickyOverrun) {
  const Bytes bytes = {0x34, 0x12, 0xFF};
  SwfStream s = StreamOf(bytes);
  unsigned short a;
  unsigned int b;
  s >> a;
  EXPECT_EQ(0x1234, a);
  EXPECT_FALSE(s.IsOverrun());
  s >> b;  // one byte left: 0xFF, then zeros
  // The one real byte lands in the lowest position because the number is little-endian; the three
  // missing bytes become the high zeros.
  EXPECT_EQ(0xFFu, b);
  EXPECT_TRUE(s.IsOverrun());
  // The index stops at the size of the data instead of advancing by the four bytes asked for.
  EXPECT_EQ(3u, s.GetCurrentIndex());

  // Starting from a non-zero value shows that a failed read stores zero rather than leaving the
  // variable untouched.
  unsigned char c = 0x55;
  s >> c;
  EXPECT_EQ(0, c);
  BitValue<int, 32> v;
  s >> v(20);
  EXPECT_EQ(0, v);
  unsigned char dest[4] = {1, 2, 3, 4};
  EXPECT_FALSE(s.ReadData(dest, 4));
  // The OR is zero only if all four bytes were overwritten with zero.
  EXPECT_EQ(0, dest[0] | dest[1] | dest[2] | dest[3]);
  EXPECT_TRUE(s.IsOverrun());
}

TEST(SwfStreamTest, ReadDataCopiesWhatRemainsAndZeroFillsTheRest) {
  const Bytes bytes = {1, 2, 3};
  SwfStream s = StreamOf(bytes);
  unsigned char dest[5];
  // The 0xAA fill tells a zeroed tail apart from one that was never written.
  std::memset(dest, 0xAA, sizeof dest);
  EXPECT_FALSE(s.ReadData(dest, 5));
  EXPECT_EQ((Bytes{1, 2, 3, 0, 0}), Bytes(dest, dest + 5));
}

TEST(SwfStreamTest, SkipSaturatesAtTheEndWithoutWrapping) {
  const Bytes bytes(10, 0);
  SwfStream s = StreamOf(bytes);
  s.UpdateSize(4);
  EXPECT_EQ(4u, s.GetCurrentIndex());
  // Added in 32 bits, 4 + 0xFFFFFFFF would wrap to 3 and move the stream backwards; the skip has
  // to stop at 10.
  s.UpdateSize(0xFFFFFFFFu);
  EXPECT_EQ(10u, s.GetCurrentIndex());
  EXPECT_TRUE(s.IsEob());
  EXPECT_FALSE(s.IsOverrun());  // skipping is not reading
}

TEST(SwfRecordsTest, RectWithZeroBitsAndTwoRectsInARow) {
  BitWriter w;
  swf::WriteRect(w, {0, 0, 0, 0, 0});
  // The last member is the field width, and -1 lets the writer choose it. Here 19200 needs 15 bits
  // plus a sign, so each side takes 16 bits. The 0 in the first rectangle gives sides of no width,
  // leaving just the five-bit count.
  swf::WriteRect(w, {-20, 12800, 5, 19200, -1});
  Bytes bytes = w.bytes();
  ASSERT_EQ(0x00, bytes[0]);
  SwfStream s = StreamOf(bytes);
  SwfRect a, b;
  s >> a;
  EXPECT_EQ(1u, s.GetCurrentIndex());  // five bits, then the next RECT starts at a byte boundary
  s >> b;
  EXPECT_EQ(0, a.x_min | a.x_max | a.y_min | a.y_max);
  EXPECT_EQ(-20, b.x_min);
  EXPECT_EQ(12800, b.x_max);
  EXPECT_EQ(5, b.y_min);
  EXPECT_EQ(19200, b.y_max);
  EXPECT_TRUE(s.IsEob());
}

TEST(SwfRecordsTest, MatrixZeroByteIsIdentityWithoutTranslation) {
  // Two clear flags and a five-bit translation width of 0 use seven bits, and the eighth is
  // padding. The 0x99 behind it would show up in the result if the reader took too much.
  const Bytes bytes = {0x00, 0x99};
  SwfStream s = StreamOf(bytes);
  SwfMatrix m;
  s >> m;
  EXPECT_FALSE(m.has_scale);
  EXPECT_FALSE(m.has_rotate);
  EXPECT_EQ(0, m.translate_x);
  EXPECT_EQ(0, m.translate_y);
  unsigned char next;
  s >> next;
  EXPECT_EQ(0x99, next);  // the MATRIX took exactly one byte
}

TEST(SwfRecordsTest, MatrixWithEveryPart) {
  swf::Matrix in;
  in.has_scale = true;
  // These factors are exact in 16.16 fixed point (1.5 is 0x18000), so the comparison after the
  // round trip loses nothing to rounding.
  in.scale_x = swf::ToFixed16(1.5);
  in.scale_y = swf::ToFixed16(-0.25);
  in.has_rotate = true;
  in.rotate_skew0 = swf::ToFixed16(0.5);
  in.rotate_skew1 = swf::ToFixed16(-0.5);
  in.translate_x = -400;
  in.translate_y = 1234;
  BitWriter w;
  swf::WriteMatrix(w, in);
  // A marker byte after the record: it reads back as 0x5A only if the matrix reader consumed
  // exactly the bits that were written.
  w.U8(0x5A);
  Bytes bytes = w.bytes();
  SwfStream s = StreamOf(bytes);
  SwfMatrix m;
  unsigned char after;
  s >> m >> after;
  EXPECT_TRUE(m.has_scale);
  EXPECT_FLOAT_EQ(1.5f, m.scale_x.ToFloat());
  EXPECT_FLOAT_EQ(-0.25f, m.scale_y.ToFloat());
  EXPECT_TRUE(m.has_rotate);
  EXPECT_FLOAT_EQ(0.5f, m.rotate_skew0.ToFloat());
  EXPECT_FLOAT_EQ(-0.5f, m.rotate_skew1.ToFloat());
  EXPECT_EQ(-400, m.translate_x);
  EXPECT_EQ(1234, m.translate_y);
  EXPECT_EQ(0x5A, after);
}

TEST(SwfRecordsTest, ColourByTagCode) {
  const Bytes bytes = {0x10, 0x20, 0x30, 0x40};
  struct Case {
    SwfTagType::T code;
    uint8_t a, r, g, b;
    unsigned int consumed;
  } cases[] = {
      {SwfTagType::DefineShape, 255, 0x10, 0x20, 0x30, 3},
      {SwfTagType::DefineShape2, 255, 0x10, 0x20, 0x30, 3},
      {SwfTagType::DefineShape3, 0x40, 0x10, 0x20, 0x30, 4},
      {SwfTagType::PlaceObject2, 255, 0, 0, 0, 0},  // code 26: nothing read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SwfStream s = StreamOf(bytes);
    SwfColor color;
    // The tag code selects the layout: three bytes with alpha set to 255 for the first two shape
    // tags, four bytes for DefineShape3. A code without a colour layout leaves opaque black and
    // does not move the stream.
    SwfColor::Load(s, c.code, color);
    EXPECT_EQ(c.a, color.alpha);
    EXPECT_EQ(c.r, color.red);
    EXPECT_EQ(c.g, color.green);
    EXPECT_EQ(c.b, color.blue);
    EXPECT_EQ(c.consumed, s.GetCurrentIndex());
  }
  SwfStream s = StreamOf(bytes);
  SwfColor rgba;
  s >> rgba;  // the four-byte reader: RGBA in file order
  EXPECT_EQ(0x40, rgba.alpha);
  EXPECT_EQ(0x30, rgba.blue);
}

TEST(SwfRecordsTest, ColorTransformGroups) {
  struct Case {
    bool add, mult;
  } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "add " << c.add << " mult " << c.mult);
    swf::Cxform in;
    in.has_add = c.add;
    in.has_mult = c.mult;
    // Multipliers are 8.8 fixed point, so 256 means 1.0 and 128 means 0.5. The value 256 also
    // needs ten signed bits, one more than 255.
    const int16_t mult[4] = {256, 128, -256, 255};
    const int16_t add[4] = {-255, 0, 100, 255};
    std::memcpy(in.mult, mult, sizeof mult);
    std::memcpy(in.add, add, sizeof add);
    BitWriter w;
    swf::WriteCxformWithAlpha(w, in);
    w.U8(0xC3);
    Bytes bytes = w.bytes();
    SwfStream s = StreamOf(bytes);
    SwfColorTransformWithAlpha cx;
    unsigned char after;
    s >> cx >> after;
    EXPECT_EQ(c.add, static_cast<bool>(cx.has_add_terms));
    EXPECT_EQ(c.mult, static_cast<bool>(cx.has_mult_terms));
    const short got_mult[4] = {cx.red_mult_term, cx.green_mult_term, cx.blue_mult_term, cx.alpha_mult_term};
    const short got_add[4] = {cx.red_add_term, cx.green_add_term, cx.blue_add_term, cx.alpha_add_term};
    for (int i = 0; i < 4; ++i) {
      // An absent group reads as zeros, for multipliers too, where zero is not the neutral 256.
      // Code that applies the transform must therefore look at has_mult_terms first.
      EXPECT_EQ(c.mult ? mult[i] : 0, got_mult[i]);
      EXPECT_EQ(c.add ? add[i] : 0, got_add[i]);
    }
    EXPECT_EQ(0xC3, after);
  }
}

TEST(SwfRecordsTest, StringKeepsTerminatorAndStopsAtDataEnd) {
  const Bytes bytes = {'a', 'b', 0x00, 'c'};
  SwfStream s = StreamOf(bytes);
  SwfString str;
  s >> str;
  // The terminator is part of data, so its size is the text length plus one.
  EXPECT_EQ((std::vector<char>{'a', 'b', '\0'}), str.data);
  EXPECT_EQ(3u, s.GetCurrentIndex());

  SwfString cut;  // no terminator before the end: ends with the zero of the overrun
  s >> cut;
  EXPECT_EQ((std::vector<char>{'c', '\0'}), cut.data);
  EXPECT_TRUE(s.IsOverrun());
}
