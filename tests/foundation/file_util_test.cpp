/*
 * Exercises the file helpers on real files, then the assertion report and the replaceable clock.
 * The file tests work in a temporary directory, built before each test and removed after it. The
 * time test installs its own clock and converter, which stay in force until they are replaced, so
 * it puts the defaults back as it goes.
 */
#include "foundation/FileUtil.h"
#include "foundation/RuntimeAssert.h"
#include "foundation/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters with the name it picked, so this must be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/zolt_fileutil_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the test goes on.
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string, so existence has to be checked
        // separately.
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(FileUtilTest, SizeIsMeasuredWithoutMovingThePosition)
{
    Write("data", "0123456789");
    std::FILE* f = scl::OpenFile(Path("data").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char half[5];
    ASSERT_TRUE(scl::FileRead(f, half, 5));
    EXPECT_EQ(GetFileSize(f), 10);
    // Finding the size must leave the position at 5, or the next read would not yield "56789".
    EXPECT_EQ(std::ftell(f), 5);
    unsigned char rest[5];
    ASSERT_TRUE(scl::FileRead(f, rest, 5));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rest), 5), "56789");
    EXPECT_EQ(scl::CloseFile(f), 0);

    Write("empty", "");
    f = scl::OpenFile(Path("empty").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GetFileSize(f), 0);
    scl::CloseFile(f);
    // -1 sets a missing file apart from an empty one, whose size is 0.
    EXPECT_EQ(GetFileSize(nullptr), -1);
}

TEST_F(FileUtilTest, FileReadNeedsTheWholeBlock)
{
    Write("six", "abcdef");
    std::FILE* f = scl::OpenFile(Path("six").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char buf[10] = {};
    // A request for zero bytes counts as a failed read.
    EXPECT_FALSE(scl::FileRead(f, buf, 0));
    EXPECT_FALSE(scl::FileRead(f, buf, 10));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 6), "abcdef");  // what was read stays
    scl::CloseFile(f);
    EXPECT_EQ(scl::OpenFile(Path("missing").c_str(), "rb"), nullptr);
}

TEST_F(FileUtilTest, MakeDirectoryCreatesOneLevel)
{
    EXPECT_EQ(MakeDirectory(Path("a").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(Path("a")));
    EXPECT_NE(MakeDirectory(Path("a").c_str()), 0);  // exists: fails without harm
    EXPECT_TRUE(fs::is_directory(Path("a")));
    EXPECT_NE(MakeDirectory(Path("x/y").c_str()), 0);  // missing parent
    EXPECT_FALSE(fs::exists(Path("x")));
    EXPECT_EQ(fs::status(Path("a")).permissions() & fs::perms::others_write, fs::perms::none);
}

TEST_F(FileUtilTest, TransferFileReplacesAnExistingTarget)
{
    Write("from", "new");
    Write("to", "old contents");
    EXPECT_TRUE(TransferFile(Path("from").c_str(), Path("to").c_str()));
    EXPECT_FALSE(fs::exists(Path("from")));
    EXPECT_EQ(Read("to"), "new");

    Write("stay", "here");
    // The target's directory does not exist, so the move fails, and the source must survive it.
    EXPECT_FALSE(TransferFile(Path("stay").c_str(), Path("nodir/target").c_str()));
    EXPECT_EQ(Read("stay"), "here");
}

TEST(RuntimeAssertDeathTest, WritesTheReportToStandardErrorAndAborts)
{
    // The statement runs in a child process, since it aborts. The expected text is a regular
    // expression, hence the escaped parentheses and dots.
    EXPECT_DEATH(RuntimeAssert("TraceLog", 33, "Fn()", "fp_ != NULL", "Failed creaing log file : %s.", "log/x"),
                 "\n\nTraceLog : 33Assertion 'fp_ != NULL' failed at Fn\\(\\)\nFailed creaing log file : "
                 "log/x\\.\n\n");
}

TEST(RuntimeAssert, ReportAloneLetsTheProcessGoOn)
{
    ::testing::internal::CaptureStderr();
    WriteAssertionReport("File", 7, "F", "x", "%s %d", "%n%s", 3);  // outside text is never a format
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The arguments are formatted once: "%n%s" replaces %s as plain text and 3 replaces %d.
    EXPECT_EQ(err, "\n\nFile : 7Assertion 'x' failed at F\n%n%s 3\n\n");
}

std::time_t FixedClock() { return 1783157405; }  // 2026-07-04 09:30:05 UTC

TEST(TimeUtil, LocalTimeFollowsTheInstalledClock)
{
    scl::SetWallClock(&FixedClock);
    // gmtime_r keeps the expected fields independent of the machine's time zone.
    scl::SetLocalTimeConverter([](std::time_t t, std::tm& out) { gmtime_r(&t, &out); });
    std::tm tm{};
    scl::GetLocalTime(tm);
    EXPECT_EQ(scl::GetTime(), 1783157405);
    // Years count from 1900 and months from 0, so 2026 is 126 and July is 6. The day of the year
    // also starts at 0: 181 days up to June plus 4, less 1, is 184.
    EXPECT_EQ(tm.tm_year, 126);
    EXPECT_EQ(tm.tm_mon, 6);
    EXPECT_EQ(tm.tm_mday, 4);
    EXPECT_EQ(tm.tm_hour, 9);
    EXPECT_EQ(tm.tm_min, 30);
    EXPECT_EQ(tm.tm_sec, 5);
    EXPECT_EQ(tm.tm_wday, 6);  // a Saturday
    EXPECT_EQ(tm.tm_yday, 184);

    // Without a converter the system's local time of the installed clock is used.
    scl::SetLocalTimeConverter(nullptr);
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ before the next conversion.
    tzset();
    std::tm local{};
    scl::GetLocalTime(local);
    EXPECT_EQ(local.tm_hour, 9);

    // Null brings back the system clock, which the two readings around the call then bracket.
    scl::SetWallClock(nullptr);
    const std::time_t before = std::time(nullptr);
    const std::time_t now = scl::GetTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
