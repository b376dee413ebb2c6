/*
 * Drives the trace log from the LOG line to the text in the file, with a fake clock and UTC so
 * that prefixes and file names are exact. A line fills a pooled buffer, is queued when it ends,
 * and reaches the file when the flusher makes a pass; the tests mostly call Flush themselves
 * instead of starting its thread. The log manager, the flusher and the pools are process-wide, so
 * the fixture empties them after each test, and tests that would leave lasting changes run in a
 * child process.
 */
#include "foundation/TraceLog.h"
#include "foundation/TimeUtil.h"
#include "foundation/ZLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::time_t g_now = 1783157405;  // 2026-07-04 09:30:05 UTC
std::time_t FakeClock() { return g_now; }
// UTC keeps the expected dates the same whatever time zone the machine is set to.
void UtcLocalTime(std::time_t t, std::tm& out) { gmtime_r(&t, &out); }

// The singleton is looked up by type, so other template arguments would name a different pool, and
// the free counts below would not be those of the logging code.
typedef CGlobalGeneralPool<CLogBuffer, 64, 32> BufferPool;
typedef CGlobalGeneralPool<TraceLogData, 64, 32> DataPool;

class TraceLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests move the clock forward, so it is set back before each one.
        g_now = 1783157405;
        scl::SetWallClock(&FakeClock);
        scl::SetLocalTimeConverter(&UtcLocalTime);
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zolt_tracelog_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        dir_ = (root_ / "log").string();
    }
    void TearDown() override
    {
        // The order matters: the thread stops before the flush by hand, the logs are deleted while
        // their directory still exists, and the fake clock stays in place until no more lines can
        // be written.
        CLogFlusher::Get()->Terminate();
        CLogFlusher::Get()->Flush();
        CLogManager::Get()->Cleanup();
        scl::SetWallClock(nullptr);
        scl::SetLocalTimeConverter(nullptr);
        fs::remove_all(root_);
    }

    static std::string Read(const fs::path& p)
    {
        // A file that cannot be opened also reads as an empty string, so comparing with "" does
        // not prove that the file exists.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string LogText(const std::string& name) const { return Read(fs::path(dir_) / name); }
    std::vector<std::string> OldFiles() const
    {
        std::vector<std::string> names;
        // directory_iterator throws on a missing directory, and old need not exist until a file
        // has been moved there. The order of the names is unspecified.
        if (fs::exists(fs::path(dir_) / "old"))
            for (const auto& e : fs::directory_iterator(fs::path(dir_) / "old"))
                names.push_back(e.path().filename().string());
        return names;
    }

    fs::path root_;
    std::string dir_;
};

TEST_F(TraceLogTest, LinesOfOnePassKeepTheirOrderAndShareThePassTime)
{
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(105, "network_debug", dir_.c_str()));
    EXPECT_EQ(LogText("network_debug"), "");
    // Done ends the line explicitly; the signed, unsigned and short values must all come out as
    // plain decimal numbers.
    LOG(105) << "first " << 5 << " " << -7 << " " << 8u << " " << static_cast<unsigned short>(9) << Done;
    g_now += 3;  // logging time does not count: the pass's time does
    LOG(105) << std::string("second");  // handed over when the line goes out of scope
    EXPECT_EQ(LogText("network_debug"), "");  // writers never touch the file
    CLogFlusher::Get()->Flush();
    EXPECT_EQ(LogText("network_debug"),
              "[260704 093008]\tfirst 5 -7 8 9\n"
              "[260704 093008]\tsecond\n");

    // 09:30:08 becomes 09:31:08, and the new line is added after the two already in the file.
    g_now += 60;
    LOG(105) << "third" << Done;
    CLogFlusher::Get()->Flush();
    EXPECT_EQ(LogText("network_debug"),
              "[260704 093008]\tfirst 5 -7 8 9\n"
              "[260704 093008]\tsecond\n"
              "[260704 093108]\tthird\n");
}

TEST_F(TraceLogTest, LineForAnIdWithoutLogIsDroppedAndItsBufferReturned)
{
    BufferPool* pool = CSingleton<BufferPool>::Get();
    // One slot is taken and given back before counting, so that growth of the pool on a first use
    // cannot change the count later. Its address also serves to check that the dropped lines gave
    // their slot back.
    void* probe = pool->Alloc();
    pool->Free(probe);
    const std::size_t freeBefore = pool->GetFreeCount();
    LOG(106) << "x" << Done;
    {
        CLogInterface line = LOG(106);
        line << "never written";
    }
    EXPECT_EQ(pool->GetFreeCount(), freeBefore);
    EXPECT_EQ(pool->Alloc(), probe);  // the same slot is handed out again
    pool->Free(probe);
    EXPECT_FALSE(fs::exists(dir_));

    // The zlib wrapper's failure line goes the same way when log 106 does not exist.
    CZLib z;
    unsigned char src[100] = {};
    // Two bytes cannot hold a zlib stream, whose header alone takes two, so Compress is sure to
    // fail.
    unsigned char dst[2];
    std::uint32_t out = 1;
    EXPECT_FALSE(z.Compress(src, sizeof src, dst, sizeof dst, out));
    EXPECT_EQ(pool->GetFreeCount(), freeBefore);
}

TEST_F(TraceLogTest, CompressFailureIsLoggedToLog106WhenItExists)
{
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(106, "zlib", dir_.c_str()));
    CZLib z;
    unsigned char src[100] = {};
    unsigned char dst[2];
    std::uint32_t out = 1;
    EXPECT_FALSE(z.Compress(src, sizeof src, dst, sizeof dst, out));
    CLogFlusher::Get()->Flush();
    // -5 is zlib's Z_BUF_ERROR: the output buffer was too small.
    EXPECT_EQ(LogText("zlib"), "[260704 093005]\tCompress failed : -5\n");
}

TEST_F(TraceLogTest, PiecesBeyondTheBufferAreLeftOutAndTheLineStillEnds)
{
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(105, "long", dir_.c_str()));
    // The sizes are chosen around the limit of 8191 characters: 5000 + 4000 is too long, while
    // 5000 + 3191 fills it exactly.
    const std::string a(5000, 'a'), b(4000, 'b'), c(3191, 'c');
    // A piece that does not fit is dropped whole, not cut, and later pieces are still tried: after
    // a, the 3 characters of "|" and 12 fit, so the text is 5003 long.
    LOG(105) << a << b << "|" << 12 << Done;  // b does not fit after a
    LOG(105) << std::string(9000, 'z') << "end" << Done;
    LOG(105) << a << c << "x" << Done;  // exactly 8191 characters, then nothing more fits
    CLogFlusher::Get()->Flush();
    const std::string prefix = "[260704 093005]\t";
    EXPECT_EQ(LogText("long"), prefix + a + "|12\n" + prefix + "end\n" + prefix + a + c + "\n");
}

TEST_F(TraceLogTest, FileLeftFromAnEarlierRunMovesToOldUnderADatedName)
{
    fs::create_directories(dir_);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the log is created.
    std::ofstream(fs::path(dir_) / "network_debug") << "earlier run\n";
    g_now = 1767229205;  // 2026-01-01 01:00:05
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(105, "network_debug", dir_.c_str()));
    EXPECT_EQ(LogText("network_debug"), "");
    // The date in the new name is the fake clock's time at the move, not the time the file was
    // written.
    ASSERT_EQ(OldFiles(), std::vector<std::string>{"network_debug_260101_010005.log"});
    EXPECT_EQ(Read(fs::path(dir_) / "old" / "network_debug_260101_010005.log"), "earlier run\n");
}

TEST_F(TraceLogTest, CreationRulesForIdsAndNames)
{
    CLogManager* m = CLogManager::Get();
    // A number given with the name adds "_3.log"; without one, the file gets the bare name, as in
    // the other tests.
    ASSERT_TRUE(m->CreateTraceLog(104, "Netwok_Statistics", dir_.c_str(), 3));
    EXPECT_TRUE(fs::exists(fs::path(dir_) / "Netwok_Statistics_3.log"));
    EXPECT_EQ(m->GetTraceLog(104)->GetFileName(), "Netwok_Statistics_3.log");
    // Id 104 is taken, so the call fails and must not leave a file behind.
    EXPECT_FALSE(m->CreateTraceLog(104, "other", dir_.c_str()));
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "other"));
    EXPECT_EQ(m->GetLogTarget(104), m->GetTraceLog(104));
    EXPECT_EQ(m->GetLogTarget(7), nullptr);

    // A long base name is kept whole.
    const std::string base(100, 'n');
    ASSERT_TRUE(m->CreateTraceLog(9, base.c_str(), dir_.c_str(), 65535));
    EXPECT_TRUE(fs::exists(fs::path(dir_) / (base + "_65535.log")));
}

TEST_F(TraceLogTest, UncreatableFileIsReportedAndTheProcessGoesOn)
{
    fs::create_directories(root_);
    std::ofstream(root_ / "plainfile") << "x";  // a file where the directory should be
    const std::string dir = (root_ / "plainfile").string();
    ::testing::internal::CaptureStderr();
    // A failed creation must leave nothing registered, neither under the id nor with the flusher,
    // so that the later LOG(105) is simply dropped.
    EXPECT_FALSE(CLogManager::Get()->CreateTraceLog(105, "network_debug", dir.c_str()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "\n\nTraceLog : 33Assertion 'fp_ != NULL' failed at CTraceLog::CTraceLog(const Char*, const "
                   "Char*)\nFailed creaing log file : " +
                       dir + "/network_debug.\n\n");
    EXPECT_EQ(CLogManager::Get()->GetTraceLog(105), nullptr);
    EXPECT_EQ(CLogFlusher::Get()->GetRegisteredCount(), 0u);
    LOG(105) << "dropped" << Done;
}

TEST_F(TraceLogTest, RotationMovesFilesOfTheLimitSizeOnly)
{
    CLogManager* m = CLogManager::Get();
    ASSERT_TRUE(m->CreateTraceLog(1, "at_limit", dir_.c_str()));
    ASSERT_TRUE(m->CreateTraceLog(2, "below", dir_.c_str()));
    // resize_file sets the length without writing the content, which makes the exact boundary
    // cheap to test: LIMIT_SIZE is moved, one byte less stays.
    fs::resize_file(fs::path(dir_) / "at_limit", CTraceLog::LIMIT_SIZE);
    fs::resize_file(fs::path(dir_) / "below", CTraceLog::LIMIT_SIZE - 1);
    // The moved file's name must carry 09:30:06, which shows that it uses the time of the rotation
    // and not that of the creation.
    g_now += 1;
    CLogFlusher::Get()->FlushAllTraceLog();
    EXPECT_EQ(OldFiles(), std::vector<std::string>{"at_limit_260704_093006.log"});
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "at_limit"));
    EXPECT_EQ(fs::file_size(fs::path(dir_) / "below"), static_cast<std::uintmax_t>(CTraceLog::LIMIT_SIZE - 1));

    // The next line starts a new file.
    LOG(1) << "fresh" << Done;
    CLogFlusher::Get()->Flush();
    EXPECT_EQ(LogText("at_limit"), "[260704 093006]\tfresh\n");
}

TEST_F(TraceLogTest, LineWhoseFileCannotBeOpenedIsDroppedAfterBoundedAttempts)
{
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(105, "blocked", dir_.c_str()));
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(104, "fine", dir_.c_str()));
    fs::remove(fs::path(dir_) / "blocked");
    // The log object stays registered while its path has become a directory, so the failure comes
    // when the line is written and not at creation.
    fs::create_directory(fs::path(dir_) / "blocked");  // cannot be opened as a file
    BufferPool* buffers = CSingleton<BufferPool>::Get();
    DataPool* data = CSingleton<DataPool>::Get();
    const std::size_t freeBuffers = buffers->GetFreeCount();
    const std::size_t freeData = data->GetFreeCount();
    // The line that fails is queued first, to show that it does not hold up the one behind it.
    // Both pools must be back at their earlier counts, so the lost line gives up its buffer and
    // its queue record too.
    LOG(105) << "lost" << Done;
    LOG(104) << "kept" << Done;
    CLogFlusher::Get()->Flush();
    EXPECT_EQ(LogText("fine"), "[260704 093005]\tkept\n");
    EXPECT_EQ(buffers->GetFreeCount(), freeBuffers);
    EXPECT_EQ(data->GetFreeCount(), freeData);
}

TEST_F(TraceLogTest, DeletingLogsWritesTheirQueuedLinesFirst)
{
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(105, "a", dir_.c_str()));
    ASSERT_TRUE(CLogManager::Get()->CreateTraceLog(104, "b", dir_.c_str()));
    LOG(105) << "to a" << Done;
    LOG(104) << "to b" << Done;
    // Queued lines refer to their log, so they have to be written before it is deleted; a later
    // pass must find nothing more to write.
    CLogManager::Get()->Cleanup();  // before any pass
    EXPECT_EQ(CLogFlusher::Get()->GetRegisteredCount(), 0u);
    EXPECT_EQ(CLogManager::Get()->GetTraceLog(105), nullptr);
    EXPECT_EQ(LogText("a"), "[260704 093005]\tto a\n");
    EXPECT_EQ(LogText("b"), "[260704 093005]\tto b\n");
    CLogFlusher::Get()->Flush();  // nothing left that names a deleted log
    EXPECT_EQ(LogText("a"), "[260704 093005]\tto a\n");
}

[[noreturn]] void LogAndExit(const std::string& dir)
{
    CLogManager::Get()->CreateTraceLog(105, "at_exit", dir.c_str());
    LOG(105) << "queued before exit" << Done;
    // std::exit destroys static objects, unlike _exit or abort, and the queued line depends on
    // that to reach the file.
    std::exit(0);  // runs the singletons' destructors
}

TEST_F(TraceLogTest, LinesQueuedAtExitAreWrittenByTheDestructors)
{
    // The log is created in the child process; the parent shares only the directory, and reads the
    // file after the child has ended.
    EXPECT_EXIT(LogAndExit(dir_), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(LogText("at_exit"), "[260704 093005]\tqueued before exit\n");
}

TEST(TraceLogTime, PrefixFitsItsBufferForEveryYear)
{
    struct Case {
        std::time_t t;
        const char* expected;
    };
    // The year is printed as its distance from 2000 with no padding: 2005 gives 5, 1970 gives -30,
    // 2100 gives 100 and 9999 gives 7999. The prefix length therefore varies, which is what
    // strains the buffer.
    const Case cases[] = {
        {1783157405, "[260704 093005]\t"},   // 2026-07-04 09:30:05
        {1262304000, "[100101 000000]\t"},   // 2010-01-01
        {4102444799, "[991231 235959]\t"},   // 2099-12-31 23:59:59
        {1104537600, "[50101 000000]\t"},    // 2005: the year is not padded
        {0, "[-300101 000000]\t"},           // 1970
        {4102444800, "[1000101 000000]\t"},  // 2100
        {253402300799, "[79991231 235959]\t"},
    };
    scl::SetLocalTimeConverter(&UtcLocalTime);
    for (const Case& c : cases) {
        g_now = c.t;
        scl::SetWallClock(&FakeClock);
        // The 8 extra bytes are a guard: filled with '#', they show a write past the capacity
        // passed in.
        char area[CLogFlusher::TIME_STRING_CAPACITY + 8];
        std::memset(area, '#', sizeof area);
        CLogFlusher::GenerateTimeString(area, CLogFlusher::TIME_STRING_CAPACITY);
        EXPECT_STREQ(area, c.expected);
        for (std::size_t i = CLogFlusher::TIME_STRING_CAPACITY; i < sizeof area; ++i)
            EXPECT_EQ(area[i], '#');
    }
    // Extreme broken-down years stay inside a small buffer too.
    scl::SetLocalTimeConverter([](std::time_t, std::tm& out) {
        out = std::tm{};
        out.tm_year = -2147483647;
        out.tm_mon = 11;
        out.tm_mday = 31;
    });
    char small[20];
    std::memset(small, '#', sizeof small);
    // The array has 20 bytes but the call is told 17, so small[17] is the first byte it must not
    // touch. A year of ten digits would make the whole prefix longer than that.
    CLogFlusher::GenerateTimeString(small, 17);
    EXPECT_LT(std::strlen(small), 17u);
    EXPECT_EQ(small[17], '#');
    // This test has no fixture, so it must remove the process-wide clock hooks itself.
    scl::SetWallClock(nullptr);
    scl::SetLocalTimeConverter(nullptr);
}

class RecordingTarget : public CLogTargetInterface {
public:
    void WriteLog(CLogBuffer* buffer) override
    {
        // The text is copied into a string first, because the target owns the buffer and deletes
        // it here.
        lines.push_back(buffer->GetBuffer());
        delete buffer;
    }
    std::vector<std::string> lines;
};

// Failed expectations in the child would not reach the parent, so the checks are gathered in ok
// and passed on as the exit code. The override receives its line at once, without a flush and
// without a time prefix. Terminate returning 0 confirms that the flusher's thread was still there
// to be joined after Quit.
TEST(TraceLogOverrideDeathTest, OverrideTargetTakesEveryIdAndQuitLeavesTheFlusher)
{
    // The override stays for the rest of the process, so this runs in a child process.
    EXPECT_EXIT(
        {
            RecordingTarget target;
            CLogManager* m = CLogManager::Get();
            bool ok = m->Start(&target) && m->GetLogTarget(1) == &target && m->GetLogTarget(106) == &target;
            LOG(77) << "any id " << 1 << Done;
            ok = ok && target.lines == std::vector<std::string>{"any id 1"};
            ok = ok && CLogFlusher::Get()->StartThread();
            m->Quit();
            ok = ok && CLogFlusher::Get()->IsRunning();
            ok = ok && CLogFlusher::Get()->Terminate() == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
