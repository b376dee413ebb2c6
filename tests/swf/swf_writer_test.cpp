/*
 * Compares what BitWriter and the record writers produce with literal bytes, then checks the
 * bit-width helpers and the functions that damage a finished file. Bits fill each byte from the
 * top, and a byte-sized write first pads the open byte with zeros.
 */
#include <gtest/gtest.h>

#include "assets/SwfWriter.h"

namespace swf = zolt::assets::swf;

// The writer must produce the format's own byte examples, so that reader tests
// built on it do not check the reader against itself.

using swf::BitWriter;
using swf::Bytes;

TEST(SwfWriterTest, ProducesTheFormatsByteExamples) {
  {
    BitWriter w;
    w.Bit(true).UBits(13, 5).U8(0x07);
    EXPECT_EQ((Bytes{0xB4, 0x07}), w.bytes());
  }
  {
    BitWriter w;
    // Without Align the three five-bit fields would run together. With it each one sits at the top
    // of its own byte: 11111, 10000 and 01111 become 0xF8, 0x80 and 0x78.
    w.SBits(-1, 5).Align().SBits(-16, 5).Align().SBits(15, 5);
    EXPECT_EQ((Bytes{0xF8, 0x80, 0x78}), w.bytes());
  }
  {
    BitWriter w;
    swf::WriteMatrix(w, swf::Matrix());
    swf::WriteRect(w, swf::Rect());
    EXPECT_EQ((Bytes{0x00, 0x00}), w.bytes());
  }
  {
    BitWriter w;
    w.String("ab").Fixed8(30, 0);
    EXPECT_EQ((Bytes{'a', 'b', 0x00, 0x00, 0x1E}), w.bytes());
  }
  {
    BitWriter w;
    // The RGB form leaves out the fourth value, 0x40.
    swf::WriteRgb(w, {0x10, 0x20, 0x30, 0x40});
    swf::WriteRgba(w, {0x10, 0x20, 0x30, 0x40});
    EXPECT_EQ((Bytes{0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0x40}), w.bytes());
  }
}

TEST(SwfWriterTest, RectAndFieldWidths) {
  // Nbits 16 for 0, 12800, 0, 19200: 5 + 4 x 16 bits = 69 bits, 9 bytes.
  BitWriter w;
  swf::WriteRect(w, {0, 12800, 0, 19200, -1});
  Bytes b = w.bytes();
  ASSERT_EQ(9u, b.size());
  EXPECT_EQ(16, b[0] >> 3);
  EXPECT_EQ(1, swf::SBitsFor(0));
  // Five signed bits cover -16 to 15, so 16 needs a sixth.
  EXPECT_EQ(5, swf::SBitsFor(-16));
  EXPECT_EQ(6, swf::SBitsFor(16));
  EXPECT_EQ(32, swf::SBitsFor(INT32_MIN));
  EXPECT_EQ(0, swf::UBitsFor(0));
  EXPECT_EQ(32, swf::UBitsFor(0xFFFFFFFFu));
}

TEST(SwfWriterTest, BreakersChangeOnlyWhatTheyName) {
  swf::Header h;
  Bytes file = swf::CompressedFile(h, swf::EndTag());
  Bytes relabeled = swf::WithFileLength(file, 0x01020304);
  EXPECT_EQ((Bytes{0x04, 0x03, 0x02, 0x01}), Bytes(relabeled.begin() + 4, relabeled.begin() + 8));
  EXPECT_EQ(Bytes(file.begin() + 8, file.end()), Bytes(relabeled.begin() + 8, relabeled.end()));
  EXPECT_EQ(5u, swf::Truncated(file, 5).size());
  EXPECT_EQ(file, swf::Truncated(file, 1000));
  for (auto damage : {swf::ZlibDamage::kHeader, swf::ZlibDamage::kBody, swf::ZlibDamage::kChecksum}) {
    Bytes broken = swf::WithCorruptZlib(file, damage);
    EXPECT_EQ(file.size(), broken.size());
    EXPECT_NE(file, broken);
    // The first eight bytes, signature, version and length, are never compressed, so damage to the
    // zlib data must leave them as they were.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), Bytes(broken.begin(), broken.begin() + 8));
  }
}
