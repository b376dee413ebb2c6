/*
 * Checks the tag layer above SwfStream: header decoding, the lookup of a parser by tag code, the
 * parse loop that fills SwfData, and the character list. The loop reads a header, lets the parser
 * registered for that code build a record or skips the body, then continues where the header's
 * length says the body ends. It stops at an End tag, at the end of the data or when the stream
 * reports an overrun. SwfData receives just the tags that produced a record, so most tests compare
 * the list of codes left there.
 */
#include <gtest/gtest.h>

#include "SwfCharacterList.h"
#include "SwfData.h"
#include "SwfDisplayListTags.h"
#include "SwfTagParser.h"
#include "foundation/Singleton.h"
#include "assets/SwfTagWriter.h"
#include "assets/SwfWriter.h"

namespace swf = zolt::assets::swf;

using swf::Bytes;
using swf::Concat;
using swf::Tag;
using swf::TagHeader;

namespace {

// The parser table is one shared instance; the stream and the SwfData are new for each parse, so
// no result carries over between tests.
SwfTagParser* Registry() { return CSingleton<SwfTagParser>::Get(); }

SwfStream StreamOf(const Bytes& b) { return SwfStream(b.data(), static_cast<unsigned int>(b.size())); }

// Lists the kept records in file order. A skipped tag leaves no entry, which is how the tests see
// that it was passed over.
std::vector<int> Codes(const SwfData& d) {
  std::vector<int> codes;
  for (SwfTag* t : d.tags) codes.push_back(t->code);
  return codes;
}

}  // namespace

TEST(SwfTagHeaderTest, ShortAndLongForms) {
  struct Case {
    Bytes bytes;
    int code;
    unsigned int length;
    unsigned int header_size;
  } cases[] = {
      {{0x40, 0x00}, 1, 0, 2},
      {{0x3F, 0x03, 0x10, 0x00, 0x00, 0x00}, 12, 16, 6},
      {{0x3E, 0x00}, 0, 62, 2},  // the largest short length
      {{0xBF, 0x11, 0x05, 0x00, 0x00, 0x00}, 70, 5, 6},  // long form with a length below 63
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1023, 0xFFFFFFFFu, 6},
  };
  // The first two bytes form a little-endian number with the code in the upper ten bits and the
  // length in the lower six. 0x3F 0x03 is 0x033F: code 12 and length 63, which marks that a 32-bit
  // length follows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SwfStream s = StreamOf(c.bytes);
    SwfTagHeader h;
    ReadTagHeader(s, h);
    EXPECT_EQ(c.code, h.code);
    EXPECT_EQ(c.length, h.length);
    EXPECT_EQ(c.header_size, s.GetCurrentIndex());
  }
}

TEST(SwfTagHeaderTest, WriterProducesTheSameBytes) {
  EXPECT_EQ((Bytes{0x40, 0x00}), TagHeader(1, 0));
  EXPECT_EQ((Bytes{0x3F, 0x03, 0x10, 0x00, 0x00, 0x00}), TagHeader(12, 16, true));
  EXPECT_EQ((Bytes{0x3E, 0x00}), TagHeader(0, 62));
  // 63 is the marker itself, so a body of exactly 63 bytes already needs the long form.
  EXPECT_EQ((Bytes{0x3F, 0x00, 0x3F, 0x00, 0x00, 0x00}), TagHeader(0, 63));
  EXPECT_EQ((Bytes{0x00, 0x00}), swf::EndTag());
}

TEST(SwfTagParserTest, RegistryServesEndShowFrameAndJpegTables) {
  EXPECT_NE(nullptr, Registry()->GetTagParser(SwfTagType::End));
  EXPECT_NE(nullptr, Registry()->GetTagParser(SwfTagType::ShowFrame));
  // A registered parser does not promise a record: a JPEGTables tag has one, yet adds nothing to
  // SwfData.
  EXPECT_NE(nullptr, Registry()->GetTagParser(SwfTagType::JPEGTables));
  EXPECT_EQ(nullptr, Registry()->GetTagParser(SwfTagType::FileAttributes));
  EXPECT_EQ(nullptr, Registry()->GetTagParser(static_cast<SwfTagType::T>(12)));
}

TEST(SwfTagParserTest, SkipsUnknownAndRecordlessTagsByTheirLength) {
  const Bytes tags = Concat({
      Tag(69, {0x01, 0x00, 0x00, 0x00}),      // FileAttributes: skipped
      Tag(12, Bytes(16, 0x40), true),         // unknown, long form: body of ShowFrame-like bytes
      Tag(8, Bytes(200, 0x00)),               // JPEGTables: no record
      swf::ShowFrameTag(),
      Tag(43, {'l', 'a', 'b', 0}),            // FrameLabel: skipped
      swf::ShowFrameTag(),
      swf::EndTag(),
      swf::ShowFrameTag(),                // after End: never read
  });
  SwfStream s = StreamOf(tags);
  SwfData data;
  EXPECT_TRUE(Registry()->ParseTags(s, &data));
  // The two ShowFrame tags before End are kept, and End itself adds no record.
  EXPECT_EQ((std::vector<int>{1, 1}), Codes(data));
  EXPECT_EQ(tags.size() - 2, s.GetCurrentIndex());  // stopped right after the End tag
}

TEST(SwfTagParserTest, ParseReturnsRecordOrNone) {
  const Bytes tags = Concat({swf::ShowFrameTag(), Tag(77, {1, 2, 3})});
  SwfStream s = StreamOf(tags);
  SwfTag* first = Registry()->Parse(s);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(SwfTagType::ShowFrame, first->code);
  // Parse hands the record over to its caller, who has to delete it.
  delete first;
  // Null means that this tag gave no record, not that the data has ended. The three body bytes are
  // still consumed.
  EXPECT_EQ(nullptr, Registry()->Parse(s));
  EXPECT_TRUE(s.IsEob());
}

TEST(SwfTagParserTest, BodyEndIsWhereTheNextHeaderIsRead) {
  // A ShowFrame that announces a body of 3 bytes: the parser reads none of it,
  // and the next header is still read after those 3 bytes.
  const Bytes tags = Concat({swf::TagWithLength(1, 3, {0x00, 0x00, 0x00}), swf::ShowFrameTag(),
                             swf::EndTag()});
  SwfStream s = StreamOf(tags);
  SwfData data;
  Registry()->ParseTags(s, &data);
  // Had the loop gone on right after the first header, the zero bytes of the body would have read
  // as an End tag and the second ShowFrame would be lost.
  EXPECT_EQ((std::vector<int>{1, 1}), Codes(data));
}

TEST(SwfTagParserTest, DataWithoutEndIsReadToItsEnd) {
  const Bytes tags = Concat({swf::ShowFrameTag(), swf::ShowFrameTag()});
  SwfStream s = StreamOf(tags);
  SwfData data;
  Registry()->ParseTags(s, &data);
  EXPECT_EQ((std::vector<int>{1, 1}), Codes(data));
}

TEST(SwfTagParserTest, LyingLengthsAndCutHeadersStopSafely) {
  struct Case {
    const char* what;
    Bytes tags;
    std::vector<int> codes;
  } cases[] = {
      {"length beyond the data", Concat({swf::ShowFrameTag(), swf::TagWithLength(12, 0xFFFFFFF0u, {1, 2})}),
       {1}},
      {"record whose body runs past the data",
       Concat({swf::ShowFrameTag(), swf::TagWithLength(1, 100, {})}), {1, 1}},
      {"one stray byte after a tag", Concat({swf::ShowFrameTag(), Bytes{0x40}}), {1}},
      {"long header cut short", Concat({swf::ShowFrameTag(), Bytes{0x7F, 0x00, 0x05}}), {1}},
  };
  // Missing bytes read as zeros, so the stray 0x40 alone would decode as 0x0040, a valid
  // ShowFrame. The cut long header would decode as one too, with length 5. Expecting a single 1 in
  // both rows makes sure a header that ran past the end is discarded. The ShowFrame announcing 100
  // bytes is kept because its header is whole and its parser reads nothing from the body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwfStream s = StreamOf(c.tags);
    SwfData data;
    Registry()->ParseTags(s, &data);
    EXPECT_EQ(c.codes, Codes(data));
    EXPECT_LE(s.GetCurrentIndex(), c.tags.size());
  }
}

TEST(SwfCharacterListTest, FirstTagWinsAndClearEmpties) {
  SwfTag_Character a(SwfTagType::DefineShape), b(SwfTagType::DefineSprite), c(SwfTagType::DefineBits);
  a.character_id = 5;
  b.character_id = 5;
  c.character_id = 6;
  SwfCharacterList list;
  list.Insert(&a);
  // This tag has the same id as the first; the insert is ignored instead of replacing the entry.
  list.Insert(&b);
  list.Insert(&c);
  EXPECT_EQ(&a, list.Get(5));
  EXPECT_EQ(&c, list.Get(6));
  EXPECT_EQ(SwfTagType::DefineShape, GetTagType(list.Get(5)));
  EXPECT_EQ(nullptr, list.Get(7));
  // The tags live on the stack of this test, so the list may only forget its pointers, never
  // delete them.
  list.Clear();
  EXPECT_EQ(nullptr, list.Get(5));
}

TEST(SwfTagParserTest, RecordMemoryOfAFileIsBounded) {
  // A filter of an unknown id takes one byte of the file and a whole filter
  // record in memory: 1000 placements of 255 such filters would hold some
  // 100 MiB. The parse stops once the file's record budget is spent and keeps
  // the complete records read before.
  swf::PlaceObject p;
  p.v3 = true;
  p.character_id = 1;
  p.has_filters = true;
  swf::FilterDesc unknown;
  unknown.id = 8;
  // The filter count is stored in one byte, so 255 is the most that one placement can announce.
  p.filters.assign(255, unknown);
  const Bytes place = Tag(swf::kPlaceObject3, swf::PlaceObjectBody(p));
  const size_t placements = 1000;
  Bytes tags;
  for (size_t i = 0; i < placements; ++i) tags.insert(tags.end(), place.begin(), place.end());
  tags = Concat({tags, swf::ShowFrameTag(), swf::EndTag()});

  SwfStream s = StreamOf(tags);
  SwfData data;
  Registry()->ParseTags(s, &data);
  ASSERT_FALSE(data.tags.empty());
  EXPECT_LT(data.tags.size(), placements);  // the ShowFrame after them is not reached either
  size_t filters = 0;
  for (SwfTag* t : data.tags) {
    ASSERT_EQ(SwfTagType::PlaceObject3, t->code);
    const SwfFilterList& list = static_cast<SwfTag_PlaceObject*>(t)->filter_list;
    // A placement interrupted by the budget is dropped whole, so each one kept has its full filter
    // list.
    EXPECT_EQ(255u, list.filters.size());
    filters += list.filters.size();
  }
  EXPECT_LE(filters * sizeof(SwfFilter), SwfStream::kRecordByteBudget);
  // A spent budget is reported through the same flag as a read past the end, although bytes of the
  // file remain unread.
  EXPECT_TRUE(s.IsOverrun());

  // A second file on its own stream has its own budget.
  const Bytes small = Concat({place, swf::ShowFrameTag(), swf::EndTag()});
  SwfStream s2 = StreamOf(small);
  SwfData data2;
  Registry()->ParseTags(s2, &data2);
  EXPECT_EQ((std::vector<int>{70, 1}), Codes(data2));
}
