/*
 * Builds bitmap tags with the shared writers, runs them through the tag parser and checks the
 * records that come out. Most tests go through ParseOneTag, which puts a ShowFrame behind the tag,
 * so a parser that stops short of the tag's end or runs past it shows up as a lost marker. OneTag
 * holds the parsed data next to the record pointer taken from it, so it stays in scope while the
 * fields are read. A body that contradicts itself must give no record, while bad pixel data in a
 * well-formed body still gives one, padded with zeros.
 */
#include <gtest/gtest.h>

#include "SwfBitmapTags.h"
#include "SwfTestUtil.h"

using namespace swftest;

TEST(SwfBitmapTest, DefineBitsKeepsTheJpegBytesAsStored) {
  Bytes jpeg = MakeJpeg(16, 8);
  // A short tag header can state at most 62 bytes, so a JPEG of this size has to be read behind
  // the long form.
  ASSERT_GT(jpeg.size(), 100u);
  OneTag r = ParseOneTag(kDefineBits, DefineBitsBody(4, jpeg));
  ASSERT_TRUE(r.marker_found);
  ASSERT_NE(nullptr, r.tag);
  auto* bits = As<SwfTag_DefineBits>(r.tag);
  EXPECT_EQ(4, bits->character_id);
  ASSERT_EQ(jpeg.size(), bits->jpeg_data_count);
  EXPECT_EQ(jpeg, Bytes(bits->jpeg_data, bits->jpeg_data + bits->jpeg_data_count));

  OneTag hundred = ParseOneTag(kDefineBits, DefineBitsBody(4, Bytes(100, 0xD8)));  // body of 102 bytes
  ASSERT_NE(nullptr, hundred.tag);
  // The 2 id bytes are not part of the count: 102 - 2 = 100.
  EXPECT_EQ(100u, As<SwfTag_DefineBits>(hundred.tag)->jpeg_data_count);
}

// The alpha size is not stored in the tag. It is what remains of the body after the 2-byte id, the
// 4-byte offset and the JPEG bytes: in the last block 1506 - 6 - 1000 = 500.
TEST(SwfBitmapTest, Jpeg3WithAndWithoutAlpha) {
  {
    OneTag r = ParseOneTag(kDefineBitsJpeg3, DefineBitsJpeg3Body(2, Bytes(1000, 0x11), {}));  // 1006 bytes
    ASSERT_NE(nullptr, r.tag);
    auto* j = As<SwfTag_DefineBitsJpeg3>(r.tag);
    EXPECT_EQ(1000u, j->jpeg_data_count);
    EXPECT_EQ(0u, j->alpha_data_count);
    // With nothing left after the JPEG the pointer is null as well as the count zero, so code that
    // uses the alpha has to check before reading it.
    EXPECT_EQ(nullptr, j->alpha_data);
  }
  {
    Bytes jpeg = MakeJpeg(8, 8, 3);
    Bytes alpha = Zlib(Bytes(64, 0x80));
    OneTag r = ParseOneTag(kDefineBitsJpeg3, DefineBitsJpeg3Body(2, jpeg, alpha));
    ASSERT_TRUE(r.marker_found);
    ASSERT_NE(nullptr, r.tag);
    auto* j = As<SwfTag_DefineBitsJpeg3>(r.tag);
    EXPECT_EQ(SwfTagType::DefineBitsJPEG3, j->code);
    EXPECT_EQ(jpeg, Bytes(j->jpeg_data, j->jpeg_data + j->jpeg_data_count));
    EXPECT_EQ(alpha, Bytes(j->alpha_data, j->alpha_data + j->alpha_data_count));  // kept compressed
  }
  {
    OneTag r = ParseOneTag(kDefineBitsJpeg3, DefineBitsJpeg3Body(2, Bytes(1000, 0x11), Bytes(500, 0x22)));
    ASSERT_NE(nullptr, r.tag);
    EXPECT_EQ(500u, As<SwfTag_DefineBitsJpeg3>(r.tag)->alpha_data_count);
  }
}

TEST(SwfBitmapTest, LosslessPixelsInflatedInFileOrder) {
  // Four pixels in alpha, red, green, blue order. The third has alpha 0 but colour 7, 8, 9, so a
  // parser that premultiplied or cleared transparent pixels would fail the comparison.
  const Bytes pixels = {0xFF, 1, 2, 3, 0x80, 4, 5, 6, 0x00, 7, 8, 9, 0xFF, 10, 11, 12};
  for (uint16_t code : {kDefineBitsLossless, kDefineBitsLossless2}) {
    SCOPED_TRACE(code);
    OneTag r = ParseOneTag(code, DefineBitsLosslessBody(8, 5, 2, 2, Zlib(pixels)));
    ASSERT_TRUE(r.marker_found);
    ASSERT_NE(nullptr, r.tag);
    auto* l = As<SwfTag_DefineBitsLossless>(r.tag);
    EXPECT_EQ(SwfTagType::DefineBitsLossless, l->code);  // code 20 for both tags
    EXPECT_EQ(8, l->character_id);
    EXPECT_EQ(5, l->format);
    EXPECT_EQ(2, l->width);
    EXPECT_EQ(2, l->height);
    EXPECT_EQ(pixels, Bytes(l->pixels, l->pixels + 16));
  }
  // Not square: width is read before height.
  const Bytes wide = SamplePixels(3, 1, 4);
  // 3 x 1 and 1 x 3 need the same number of bytes, so swapped fields would pass the pixel check;
  // only the width and height checks catch them.
  OneTag r = ParseOneTag(kDefineBitsLossless, DefineBitsLosslessBody(9, 5, 3, 1, Zlib(wide)));
  ASSERT_NE(nullptr, r.tag);
  auto* l = As<SwfTag_DefineBitsLossless>(r.tag);
  EXPECT_EQ(3, l->width);
  EXPECT_EQ(1, l->height);
  EXPECT_EQ(wide, Bytes(l->pixels, l->pixels + wide.size()));
}

TEST(SwfBitmapTest, LosslessShortOrFailedInflationLeavesZeros) {
  const Bytes pixels = SamplePixels(4, 4, 9);
  struct Case {
    const char* what;
    Bytes compressed;
    // Length of the prefix that must match the source pixels. The rest must be zero: of 4 x 4 x 4
    // = 64 bytes, the 20-byte case leaves 44 zeros.
    size_t good_bytes;
  } cases[] = {
      {"fewer pixels than announced", Zlib(Bytes(pixels.begin(), pixels.begin() + 20)), 20},
      {"not zlib data", Bytes(30, 0x42), 0},
      {"no data at all", {}, 0},
      {"more pixels than announced", Zlib(Concat({pixels, pixels})), pixels.size()},  // filled, then stopped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneTag r = ParseOneTag(kDefineBitsLossless2, DefineBitsLosslessBody(1, 5, 4, 4, c.compressed));
    ASSERT_TRUE(r.marker_found);
    ASSERT_NE(nullptr, r.tag);
    auto* l = As<SwfTag_DefineBitsLossless>(r.tag);
    // The announced width and height set the buffer size, not the compressed data, so the full 64
    // bytes can be read even when nothing was inflated.
    Bytes got(l->pixels, l->pixels + pixels.size());
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + c.good_bytes), Bytes(got.begin(), got.begin() + c.good_bytes));
    EXPECT_EQ(Bytes(pixels.size() - c.good_bytes, 0), Bytes(got.begin() + c.good_bytes, got.end()));
  }
}

TEST(SwfBitmapTest, InconsistentBitmapBodiesGiveNoRecord) {
  // The short bodies miss their fixed fields by one byte, such as 5 of 6 for JPEG3 and 6 of 7 for
  // lossless. Offset 11 is one past the 10 bytes that follow it. Offset 0xFFFFFFFF plus the 6
  // header bytes wraps to 5 in 32 bits, so a check that adds before comparing would let it
  // through.
  struct Case {
    const char* what;
    uint16_t code;
    Bytes body;
  } cases[] = {
      {"DefineBits shorter than its id", kDefineBits, {0x01}},
      {"JPEG3 shorter than id and offset", kDefineBitsJpeg3, {0x01, 0x00, 0x00, 0x00, 0x00}},
      {"JPEG3 offset past the body", kDefineBitsJpeg3, DefineBitsJpeg3BodyWithOffset(2, 11, Bytes(10, 0))},
      {"JPEG3 offset wrapping below zero", kDefineBitsJpeg3, DefineBitsJpeg3BodyWithOffset(2, 0xFFFFFFFFu, Bytes(4, 0))},
      {"lossless shorter than its fields", kDefineBitsLossless, {1, 0, 5, 2, 0, 2}},
      {"lossless width 0", kDefineBitsLossless, DefineBitsLosslessBody(1, 5, 0, 4, Zlib({}))},
      {"lossless height 0", kDefineBitsLossless2, DefineBitsLosslessBody(1, 5, 4, 0, Zlib({}))},
      {"lossless wider than a texture", kDefineBitsLossless, DefineBitsLosslessBody(1, 5, 65535, 1, Zlib({}))},
      {"lossless higher than a texture", kDefineBitsLossless2, DefineBitsLosslessBody(1, 5, 16, 4097, Zlib({}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneTag r = ParseOneTag(c.code, c.body);
    // Dropping the record must not end the parse: the next tag is found from the length in the tag
    // header.
    EXPECT_TRUE(r.marker_found);
    EXPECT_EQ(nullptr, r.tag);
  }
}

TEST(SwfBitmapTest, BitmapCutByTheEndOfTheFileGivesNoRecord) {
  Bytes tags = Concat({ShowFrameTag(), Tag(kDefineBits, DefineBitsBody(1, MakeJpeg(8, 8)))});
  auto data = ParseTagBytes(Truncated(tags, tags.size() - 10));
  // Only the leading ShowFrame (code 1) is left; the tags read before the cut are kept.
  EXPECT_EQ((std::vector<int>{1}), CodesOf(data->tags));
}

TEST(SwfBitmapTest, JpegTablesMakesNoRecordAndTheNextTagIsRead) {
  OneTag r = ParseOneTag(kJpegTables, Bytes(200, 0x00));
  EXPECT_TRUE(r.marker_found);
  EXPECT_EQ(nullptr, r.tag);
  // A null tag only says that there were not exactly two records, so the count is checked too: the
  // marker alone.
  EXPECT_EQ(1u, r.data->tags.size());
}

TEST(SwfBitmapTest, PixelBudgetOfAFileIsBounded) {
  // 20 bitmaps of 2048 x 2048 (16 MiB each): the ones past the file's budget give no record.
  Bytes body = DefineBitsLosslessBody(1, 5, 2048, 2048, Zlib({}));
  Bytes tags;
  for (int i = 0; i < 20; ++i) tags = Concat({tags, Tag(kDefineBitsLossless, body)});
  auto data = ParseTagBytes(tags);
  // The zlib stream is empty, so the budget has to be charged by announced size and not by the
  // bytes in the file. The division gives how many 16 MiB bitmaps fit; it must come out below 20
  // for the test to see a refusal.
  EXPECT_EQ(SwfStream::kBitmapByteBudget / (2048u * 2048u * 4u), data->tags.size());
}
