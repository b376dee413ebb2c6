/*
 * Checks the cache that maps a file path to its parsed movie data, and a processor that plays from
 * it. Each test writes small movies into its own temporary directory, loads them through the one
 * shared SwfLibrary and compares the returned pointers. Since that library lives on between tests,
 * the unique directory names keep their entries apart.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "SwfLibrary.h"
#include "SwfPlaybackUtil.h"

using namespace swftest;

namespace {

// A directory of test files, removed with its files at the end.
class TempDir {
 public:
  TempDir() {
    // mkdtemp fills in the name in place, so this must be a writable array. If it fails, path_
    // stays empty and the destructor skips the rmdir.
    char tmpl[] = "/tmp/swf_library_test_XXXXXX";
    char* made = mkdtemp(tmpl);
    if (made != nullptr) path_ = made;
  }
  ~TempDir() {
    for (const auto& f : files_) unlink(f.c_str());
    if (!path_.empty()) rmdir(path_.c_str());
  }
  std::string Write(const char* name, const Bytes& bytes) {
    std::string file = path_ + "/" + name;
    EXPECT_TRUE(WriteFile(file, bytes));
    files_.push_back(file);
    return file;
  }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Five tags go in but four are kept, because the End tag makes no record.
Bytes Movie() { return PlainFile(Header(), Concat({LosslessTag(1), BitmapShapeTag(2, 1), PlaceTag(1, 2), ShowFrameTag(), EndTag()})); }

}  // namespace

TEST(SwfLibraryTest, LoadsEachPathOnceIgnoringCase) {
  TempDir dir;
  std::string path = dir.Write("heart.swf", Movie());
  SwfLibrary* library = CSingleton<SwfLibrary>::Get();
  SwfData* first = library->Load(path.c_str());
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(4u, first->tags.size());  // bitmap, shape, place, show frame

  // The file is gone: the cached data answers, for any spelling of the path.
  ASSERT_EQ(0, unlink(path.c_str()));
  EXPECT_EQ(first, library->Load(path.c_str()));
  EXPECT_EQ(first, library->Load(dir.File("HEART.swf").c_str()));
}

TEST(SwfLibraryTest, KeyOutlivesTheCallersBufferAndFailuresAreNotStored) {
  TempDir dir;
  std::string path = dir.File("later.swf");
  SwfLibrary* library = CSingleton<SwfLibrary>::Get();
  EXPECT_EQ(nullptr, library->Load(path.c_str()));

  dir.Write("later.swf", Movie());
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  SwfData* data = library->Load(buffer.data());
  ASSERT_NE(nullptr, data);  // the failed load left no entry behind
  // Wipes the text but keeps the closing zero, so a key that merely pointed here would no longer
  // match.
  std::memset(buffer.data(), 'x', buffer.size() - 1);
  EXPECT_EQ(data, library->Load(path.c_str()));
  EXPECT_EQ(nullptr, library->Load(nullptr));
}

TEST(SwfLibraryTest, ProcessorByFileNamePlaysTheCachedData) {
  TempDir dir;
  std::string path = dir.Write("play.swf", Movie());
  RecordingProcessor p(path.c_str(), false);
  EXPECT_STREQ(path.c_str(), p.name());
  ASSERT_TRUE(p.Init());
  EXPECT_EQ(CSingleton<SwfLibrary>::Get()->Load(path.c_str()), p.data());
  p.Update(1);
  // Reads as depth 1 holding shape 2, which holds the image of bitmap 1 at depth 0.
  EXPECT_EQ("1:S#2 {0:I img1}", p.Dump());

  RecordingProcessor missing(dir.File("missing.swf").c_str(), false);
  EXPECT_FALSE(missing.Init());
}
