/*
 * Checks how resource names become paths, how whole files are read, how failed reads are reported,
 * and where message boxes go. Files are written into the harness's resource directory and read
 * back, while standard error is captured to inspect the log. The last test feeds captured lines to
 * failureNoticeIn, tying the text the engine writes to the prefixes that are recognised.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/base/FailureNotices.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MessageBox.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

class FileUtilsTest : public zolt::test::EngineHarness {
protected:
    FileUtils* fu() { return FileUtils::getInstance(); }
};

TEST_F(FileUtilsTest, RelativeNamesJoinTheResourceRoot) {
    EXPECT_EQ(fu()->fullPathForFilename("ani/a.swf"), resourceDir() + "ani/a.swf");
    EXPECT_EQ(fu()->fullPathForFilename("/abs/x.png"), "/abs/x.png");
    writeResource("dir/x.bin", "x");
    EXPECT_TRUE(fu()->isFileExist("dir/x.bin"));
    EXPECT_TRUE(fu()->isFileExist(resourceDir() + "dir/x.bin"));
    // writeResource has just created this directory, but a directory does not count as a file.
    EXPECT_FALSE(fu()->isFileExist("dir"));
    EXPECT_FALSE(fu()->isFileExist("nope"));
}

TEST_F(FileUtilsTest, GetFileDataReadsTheWholeFileWithoutTerminator) {
    // The length is given because the text holds a zero byte: a, \0, b, \r, \n and c make 6.
    // Without it the string would stop after "a", and a read that changes line ends would go
    // unnoticed.
    const std::string bytes("a\0b\r\nc", 6);
    writeResource("data.bin", bytes);
    // Starts at a wrong value so that the test sees the size being written.
    unsigned long size = 99;
    unsigned char* data = fu()->getFileData(fu()->fullPathForFilename("data.bin"), "rb", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), bytes);
    // The caller owns the buffer and frees it with delete[]; an empty file also yields a buffer,
    // so null means failure and not emptiness.
    delete[] data;
    writeResource("empty.bin", "");
    data = fu()->getFileData(fu()->fullPathForFilename("empty.bin"), "rb", &size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;
}

TEST_F(FileUtilsTest, AFailedReadIsLoggedWhilePopupNotifyIsOnAndNeverShowsABox) {
    struct Case {
        bool notify;
        const char* path;
        bool logged;
    };
    const Case cases[] = {{true, "missing.bin", true}, {false, "missing.bin", false}, {true, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notify);
        fu()->setPopupNotify(c.notify);
        // A failed read must set the size back to 0, hence the start at 5.
        unsigned long size = 5;
        // An empty name is passed on as it is, since joining it to the root would test the
        // directory instead. Its message then reads "Get data from file() failed".
        std::string path = *c.path ? fu()->fullPathForFilename(c.path) : "";
        testing::internal::CaptureStderr();
        EXPECT_EQ(fu()->getFileData(path, "rb", &size), nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(err.find("Get data from file(" + path + ") failed") != std::string::npos, c.logged) << err;
    }
    EXPECT_TRUE(takeMessageBoxes().empty());
    // A directory is not a readable file either.
    fu()->setPopupNotify(false);
    unsigned long size = 0;
    EXPECT_EQ(fu()->getFileData(resourceDir(), "rb", &size), nullptr);
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndExists) {
    // Given without a final slash; the path comes back with one, and the directory is there by
    // then.
    fu()->setWritablePath(writableDir() + "deep/er");
    std::string w = fu()->getWritablePath();
    EXPECT_EQ(w, writableDir() + "deep/er/");
    struct stat st;
    EXPECT_EQ(stat(w.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(FileUtilsTest, MessageBoxReturnsAtOnceThroughTheHandlerOrToStandardError) {
    MessageBox("body", "Title");
    auto boxes = takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(std::string("body"), std::string("Title")));
    // With no handler the box becomes one line on standard error, with the title before the body,
    // the reverse of the argument order.
    setMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    MessageBox("body", "Title");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title: body\n");
}

// A run's driver recognises the missing-file notice and the assertion box by their prefixes, as
// the engine writes them; other lines, and the same words inside a line, are not failures.
TEST_F(FileUtilsTest, FailureNoticesAreRecognisedByTheirPrefixes) {
    // Sends both boxes to standard error, so that they end up as lines in the same capture as the
    // missing-file notice.
    setMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    // A null size pointer is accepted. The notice appears because popup notify is on when a test
    // starts.
    EXPECT_EQ(fu()->getFileData(fu()->fullPathForFilename("gone.png"), "rb", nullptr), nullptr);
    MessageBox("a.cpp function:void f() line:3", kAssertBoxTitle);
    MessageBox("body", "Title");
    std::istringstream err(testing::internal::GetCapturedStderr());
    std::vector<const char*> found;
    for (std::string line; std::getline(err, line);) found.push_back(failureNoticeIn(line));
    // Elements are compared as pointers, not as text, so failureNoticeIn has to return the very
    // constant. The box titled "Title" yields null.
    EXPECT_EQ(found, (std::vector<const char*>{kMissingFileNotice, kAssertBoxNotice, nullptr}));

    // Near misses: an empty line, a similar opening word, a notice in mid-line, and a rectangle
    // notice without its "Sprite: " start.
    for (const char* line : {"", "Assert errors: x", "note: Get data from file(x) failed",
                             "texture rectangle outside its image: x"})
        EXPECT_EQ(failureNoticeIn(line), nullptr) << line;
    EXPECT_EQ(
        failureNoticeIn("Sprite: texture rectangle outside its image: a.png is 1x1, cut at (0, 0, 2, 2)"),
        kOutsideRectNotice);
}
