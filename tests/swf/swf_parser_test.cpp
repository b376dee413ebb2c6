/*
 * Tests the step from raw movie bytes to a header and an ordered list of tag records, for plain
 * and zlib-compressed files. Files are built in memory, in part damaged on purpose, then parsed
 * from a buffer or from disk, and mostly compared by the codes of the tags that were kept. Both
 * forms must give the same result when intact. They differ when broken: a plain file keeps the
 * records before the break, while a compressed one that fails to inflate gives no data.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "SwfParser.h"
#include "support/swf/SwfCorpus.h"
#include "assets/SwfTagWriter.h"
#include "assets/SwfWriter.h"

using swftest::Bytes;
using swftest::Concat;
using swftest::Tag;

namespace {

// Takes the bytes by value because Parse wants a pointer it may write through. The copy is gone on
// return, so nothing the tests read later may still lie in it. The caller owns the parsed data.
std::unique_ptr<SwfData> ParseBytes(Bytes bytes) {
  return std::unique_ptr<SwfData>(SwfParser::Parse(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

std::vector<int> Codes(const SwfData& d) {
  std::vector<int> codes;
  for (SwfTag* t : d.tags) codes.push_back(t->code);
  return codes;
}

// Two frames with skipped tags between them.
Bytes SampleTags() {
  // Tags 69, 12 and 8 leave no record, so the codes are just {1, 1}. A body of 70 bytes exceeds
  // the 62 that a short tag header can express, so the long form is exercised too.
  return Concat({Tag(69, {0x08, 0, 0, 0}), swftest::ShowFrameTag(), Tag(12, Bytes(70, 0x40), true),
                 Tag(8, Bytes(30, 0xFF)), swftest::ShowFrameTag(), swftest::EndTag()});
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/swf_parser_test_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    // Removes the directory with whatever a test left in it, so files need no tracking. A failed
    // removal is ignored.
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
  }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace

TEST(SwfParserTest, PlainFileHeaderAndTagsFromCallersBuffer) {
  swftest::Header h;
  h.version = 8;
  h.frame = {400, 12810, 0, 19200, -1};
  h.rate_integer = 30;
  h.rate_fraction = 0;
  h.frame_count = 2;
  Bytes file = swftest::PlainFile(h, SampleTags());
  const Bytes before = file;
  auto data = ParseBytes(file);
  ASSERT_NE(nullptr, data);
  EXPECT_FALSE(data->header.compressed);
  EXPECT_EQ(8, data->header.version);
  EXPECT_EQ(file.size(), data->header.file_length);
  EXPECT_EQ(640, data->header.width);  // Xmax / 20, truncated; Xmin plays no part
  EXPECT_EQ(960, data->header.height);
  EXPECT_EQ(30, data->header.frame_rate.integer);
  EXPECT_EQ(0, data->header.frame_rate.fraction);
  EXPECT_EQ(2, data->header.frame_count);
  EXPECT_EQ((std::vector<int>{1, 1}), Codes(*data));
  // Parsing stops at the tag list: images, control tags and the prepared flag are still in their
  // initial state at this point.
  EXPECT_TRUE(data->images.empty());
  EXPECT_TRUE(data->control_tags.empty());
  EXPECT_FALSE(data->prepared);
  EXPECT_EQ(before, file);
}

TEST(SwfParserTest, HeaderBytesMatchTheFormat) {
  swftest::Header h;
  Bytes body = swftest::HeaderBody(h);
  // Frame rate 30.0 is stored fraction first: 0x00 0x1E.
  ASSERT_GE(body.size(), 4u);
  // The header body ends with two bytes of frame rate and two of frame count, so the rate starts
  // four bytes from the end.
  EXPECT_EQ(0x00, body[body.size() - 4]);
  EXPECT_EQ(0x1E, body[body.size() - 3]);
  Bytes file = swftest::PlainFile(h, swftest::EndTag());
  EXPECT_EQ((Bytes{'F', 'W', 'S', 10}), Bytes(file.begin(), file.begin() + 4));
  // The length is stored lowest byte first and covers the whole file, including the eight bytes
  // that hold it.
  EXPECT_EQ(file.size(), static_cast<size_t>(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24));
}

// Twips are divided by 20 and cut, not rounded: 19219 gives 960, not 961. A negative edge becomes
// 0, and 1310700 / 20 = 65535 is the largest value 16 bits can hold.
TEST(SwfParserTest, WidthAndHeightFromFrameRect) {
  struct Case {
    swftest::Rect frame;
    int width, height;
  } cases[] = {
      {{0, 12800, 0, 19200, -1}, 640, 960},
      {{0, 12810, 0, 19219, -1}, 640, 960},
      {{400, 12800, -100, 19200, -1}, 640, 960},
      {{0, -400, 0, 19, -1}, 0, 0},      // negative and below one pixel
      {{0, 1310700, 0, 20, -1}, 65535, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    swftest::Header h;
    h.frame = c.frame;
    auto data = ParseBytes(swftest::PlainFile(h, swftest::EndTag()));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(c.width, data->header.width);
    EXPECT_EQ(c.height, data->header.height);
  }
}

TEST(SwfParserTest, CompressedFileGivesTheSameRecords) {
  swftest::Header h;
  auto plain = ParseBytes(swftest::PlainFile(h, SampleTags()));
  Bytes cws = swftest::CompressedFile(h, SampleTags());
  ASSERT_EQ('C', cws[0]);
  auto compressed = ParseBytes(cws);
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, compressed);
  EXPECT_TRUE(compressed->header.compressed);
  // The length field counts the uncompressed size in both forms, so it matches although the
  // compressed file itself has a different size.
  EXPECT_EQ(plain->header.file_length, compressed->header.file_length);
  EXPECT_EQ(plain->header.width, compressed->header.width);
  EXPECT_EQ(plain->header.frame_count, compressed->header.frame_count);
  EXPECT_EQ(Codes(*plain), Codes(*compressed));
}

TEST(SwfParserTest, BrokenFilesGiveNoDataOrTheRecordsBeforeTheBreak) {
  swftest::Header h;
  const Bytes plain = swftest::PlainFile(h, SampleTags());
  const Bytes cws = swftest::CompressedFile(h, SampleTags());
  // Eight bytes of signature, version and length, then the rest of the header. Cutting exactly
  // here leaves a valid movie without tags.
  const size_t header_size = 8 + swftest::HeaderBody(h).size();
  // An empty codes list has two meanings, so gives_data tells a file with no records from one that
  // gives no data at all. The length field decides nothing for a plain file, where 3 is harmless,
  // but for a compressed one it must fit: 7 is less than the eight leading bytes, and 40 is too
  // small for what inflates.
  struct Case {
    const char* what;
    Bytes file;
    bool gives_data;
    std::vector<int> codes;
  } cases[] = {
      {"empty buffer", {}, false, {}},
      {"shorter than 8 bytes", Bytes{'F', 'W', 'S', 10, 20, 0, 0}, false, {}},
      {"plain, ends inside the header", swftest::Truncated(plain, 10), false, {}},
      {"plain, header only", swftest::Truncated(plain, header_size), true, {}},
      {"plain, cut inside the skipped tags", swftest::Truncated(plain, header_size + 40), true, {1}},
      {"plain, no End tag", swftest::Truncated(plain, plain.size() - 2), true, {1, 1}},
      {"plain, wrong file length", swftest::WithFileLength(plain, 3), true, {1, 1}},
      {"compressed, 8 bytes only", swftest::Truncated(cws, 8), false, {}},
      {"compressed, stream cut short", swftest::Truncated(cws, cws.size() - 6), false, {}},
      {"compressed, file length below 8", swftest::WithFileLength(cws, 7), false, {}},
      {"compressed, file length smaller than the data", swftest::WithFileLength(cws, 40), false, {}},
      {"compressed, huge file length", swftest::WithFileLength(cws, 0xFFFFFFFFu), false, {}},
      {"compressed, corrupt zlib header", swftest::WithCorruptZlib(cws, swftest::ZlibDamage::kHeader), false, {}},
      {"compressed, corrupt zlib body", swftest::WithCorruptZlib(cws, swftest::ZlibDamage::kBody), false, {}},
      {"compressed, bad checksum", swftest::WithCorruptZlib(cws, swftest::ZlibDamage::kChecksum), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = ParseBytes(c.file);
    // Ends the whole test at the first mismatch, and the trace names the row. Codes are compared
    // only when there is data to read.
    ASSERT_EQ(c.gives_data, data != nullptr);
    if (data) {
      EXPECT_EQ(c.codes, Codes(*data));
    }
  }
}

TEST(SwfParserTest, CompressedFileLongerThanItsStreamReadsZerosAfterIt) {
  // The header announces 100 bytes more than the stream inflates to and there
  // is no End tag: the bytes after the stream read as zeros, i.e. an End tag.
  swftest::Header h;
  const Bytes tags = Concat({swftest::ShowFrameTag(), swftest::ShowFrameTag()});
  Bytes cws = swftest::CompressedFile(h, tags);
  // Reads the true length back from the header, so that the new value is exactly 100 too large.
  // Too large is accepted here, while too small was refused in the table above.
  uint32_t real = static_cast<uint32_t>(cws[4] | cws[5] << 8 | cws[6] << 16 | cws[7] << 24);
  auto data = ParseBytes(swftest::WithFileLength(cws, real + 100));
  ASSERT_NE(nullptr, data);
  EXPECT_EQ((std::vector<int>{1, 1}), Codes(*data));
}

TEST(SwfParserTest, ParseByPath) {
  TempDir dir;
  swftest::Header h;
  ASSERT_TRUE(swftest::WriteFile(dir.File("a.swf"), swftest::CompressedFile(h, SampleTags())));
  ASSERT_TRUE(swftest::WriteFile(dir.File("empty.swf"), {}));
  // Parse hands over ownership of its result, which the unique_ptr takes. The failing calls below
  // return null and leave nothing to free.
  std::unique_ptr<SwfData> data(SwfParser::Parse(dir.File("a.swf").c_str()));
  ASSERT_NE(nullptr, data);
  EXPECT_EQ((std::vector<int>{1, 1}), Codes(*data));
  EXPECT_EQ(nullptr, SwfParser::Parse(dir.File("missing.swf").c_str()));
  EXPECT_EQ(nullptr, SwfParser::Parse(dir.File("empty.swf").c_str()));
  // An empty name leaves the directory path with a trailing slash, so this is a path that exists
  // but cannot be read as a file.
  EXPECT_EQ(nullptr, SwfParser::Parse(dir.File("").c_str()));  // a directory

  // 123 is an arbitrary mark: finding it unchanged proves that a failed read does not touch the
  // size, so callers must test the pointer first.
  unsigned int size = 123;
  EXPECT_EQ(nullptr, ReadWholeFile(dir.File("empty.swf").c_str(), size));
  EXPECT_EQ(123u, size);
}

TEST(SwfParserTest, FileWithEveryTagFamilyParsesAlikePlainAndCompressed) {
  std::vector<swftest::CorpusFile> files = swftest::CorpusFiles();
  // Relies on the order of the corpus: entry 0 is the plain file and entry 1 the compressed form
  // of the same movie.
  auto plain = ParseBytes(files[0].bytes);
  auto compressed = ParseBytes(files[1].bytes);
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, compressed);
  // FileAttributes, FrameLabel and JPEGTables make no record; Lossless2 and Shape2 carry 20 and 2.
  const std::vector<int> expected = {9, 20, 35, 2, 2, 39, 46, 26, 70, 26, 26, 1, 26, 26, 1};
  EXPECT_EQ(expected, Codes(*plain));
  EXPECT_EQ(expected, Codes(*compressed));
}

// Six tags go in and four come out in file order: background colour, shape, placement and show
// frame. The leading tag 69 and the End tag leave no record.
TEST(SwfParserTest, TimelineOfFourRecords) {
  swftest::PlaceObject p;
  p.character_id = 1;
  p.has_matrix = true;
  Bytes tags = Concat({Tag(69, {0, 0, 0, 0}), Tag(9, swftest::SetBackgroundColorBody({1, 2, 3, 255})),
                       Tag(2, swftest::BitmapRectShapeBody(2, 1, 2, 100, 100)), Tag(26, swftest::PlaceObjectBody(p)),
                       swftest::ShowFrameTag(), swftest::EndTag()});
  auto data = ParseBytes(swftest::PlainFile(swftest::Header(), tags));
  ASSERT_NE(nullptr, data);
  EXPECT_EQ((std::vector<int>{9, 2, 26, 1}), Codes(*data));
}
