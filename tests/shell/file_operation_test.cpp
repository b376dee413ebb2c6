/*
 * Checks reading, opening and deleting files through FileOperation, with a flag that chooses
 * between packaged resources and the writable directory. The fixture writes small files in both
 * places and wraps readFile, so that content, size and closing zero byte are checked together on
 * each successful read.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/FileUtils.h"
#include "shell/FileOperation.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

class FileOperationTest : public GameHarness {
protected:
    void writeWritable(const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen((writableDir() + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The size starts at 99, so a 0 after a failed read proves that readFile wrote it. A null
    // result becomes "<null>", which keeps a missing file apart from an empty one.
    std::string read(const char* name, bool writable, unsigned long* sizeOut = nullptr) {
        unsigned long size = 99;
        std::unique_ptr<char[]> data(FileOperation::readFile(name, &size, writable));
        if (sizeOut) *sizeOut = size;
        if (!data) return "<null>";
        EXPECT_EQ(data[size], '\0') << "one zero byte after the content";
        return std::string(data.get(), size);
    }
};

TEST_F(FileOperationTest, ReadsResourceOrWritableFileWithUncountedTerminator) {
    // The length 9 is given because the text holds a zero byte; without it the string would end
    // after "res".
    writeResource("text/a.txt", std::string("res\0ource", 9));
    writeWritable("a.txt", "writable");
    // Same name as the writable file but other content, so the result shows which place the flag
    // chose.
    writeResource("a.txt", "packaged");
    unsigned long size = 0;
    EXPECT_EQ(read("text/a.txt", false, &size), std::string("res\0ource", 9));
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(read("a.txt", false), "packaged");
    EXPECT_EQ(read("a.txt", true), "writable");
    writeWritable("empty.dat", "");
    // An empty file still gives a buffer, holding just the terminator.
    EXPECT_EQ(read("empty.dat", true, &size), "");
    EXPECT_EQ(size, 0u);
}

// Runs with the notice on and off, because readFile must put back the caller's setting and not a
// fixed value. The captured log shows that the failed reads stay silent in both cases.
TEST_F(FileOperationTest, MissingFileGivesNullAndRestoresTheNotice) {
    unsigned long size = 0;
    for (bool notify : {true, false}) {
        engine::FileUtils::getInstance()->setPopupNotify(notify);
        testing::internal::CaptureStderr();
        EXPECT_EQ(read("missing.txt", false, &size), "<null>");
        EXPECT_EQ(read("missing.txt", true, &size), "<null>");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(log.find("Get data from file"), std::string::npos) << log;
        EXPECT_EQ(engine::FileUtils::getInstance()->isPopupNotify(), notify);
    }
    EXPECT_EQ(FileOperation::readFile(nullptr, &size, false), nullptr);
}

TEST_F(FileOperationTest, OpenAndDeleteWorkInTheWritableDirectory) {
    std::FILE* f = FileOperation::openFile("log.dat", "wb", true);
    ASSERT_NE(f, nullptr);
    std::fputs("line", f);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(writableDir() + "log.dat"));
    EXPECT_EQ(read("log.dat", true), "line");
    // The file goes from the writable directory although the flag is false here.
    FileOperation::deleteFile("log.dat", false);
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "log.dat"));
    // A directory that does not exist gives null.
    EXPECT_EQ(FileOperation::openFile("no/such/dir.dat", "rb", true), nullptr);
}

}  // namespace
}  // namespace zolt::test
