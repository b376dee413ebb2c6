/*
 * Drives the client log against a scripted HTTP transport and compares the files it leaves with
 * the bodies it hands over. Tests write records, or prepare files and a list by hand, and then
 * trigger an upload. File effects are checked straight after the call, but a body must be waited
 * for, because the HTTP worker runs on its own thread. The wall clock moves only when a test sets
 * it, which makes file names and timestamps exact.
 */
#include "shell/Logger.h"

#include <memory>
#include <string>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/ScriptedHttpTransport.h"
#include "shell/LoggerNode.h"
#include "logger_fixture.h"

namespace zolt::test {
namespace {

class LoggerTest : public LoggerHarness {
protected:
    void SetUp() override {
        LoggerHarness::SetUp();
        // The fixture and the transport share the script, so a test can read what was sent without
        // a server.
        script = std::make_shared<engine::HttpScript>();
        engine::HttpClient::getInstance()->setTransport(engine::makeScriptedTransport(script));
    }
    // Bounded: the HTTP worker hands the transfer to the script on its own thread.
    bool waitForTransfers(size_t n) {
        for (int i = 0; i < 2000 && script->transferCount() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // More transfers than asked for also count as success; a test that must rule them out
        // compares the count itself.
        return script->transferCount() >= n;
    }
    std::string body(size_t i) const {
        // Works on one copy, so the index check and the read see the same transfers even if the
        // worker adds another meanwhile.
        const auto transfers = script->transfers();
        return i < transfers.size() ? std::string(transfers[i].body.begin(), transfers[i].body.end())
                                    : "<none>";
    }

    std::shared_ptr<engine::HttpScript> script;
};

TEST_F(LoggerTest, TheFirstRecordOfAFreshInstallCreatesTheFileAndItsListing) {
    WriteLog("[Tutorial] state:1,step:0", LOG_INFO);
    // Readable while the file is still open.
    EXPECT_EQ(readWritable(kFirstName),
              header() + createdLine() + "[1369128607] LOG_INFO [Tutorial] state:1,step:0\n");
    EXPECT_EQ(readWritable(Logger::kFileListName), std::string(kFirstName) + "\n");

    // Five seconds later the records carry 1369128612 but still go to the file named for the first
    // second, with no second header and no second list entry.
    setWallTime(kLogTime + 5);
    WriteLog("w", LOG_WARN);
    WriteLog("e", LOG_ERROR);
    EXPECT_EQ(readWritable(kFirstName), header() + createdLine() +
                                            "[1369128607] LOG_INFO [Tutorial] state:1,step:0\n"
                                            "[1369128612] LOG_WARN w\n[1369128612] LOG_ERROR e\n");
    EXPECT_EQ(readWritable(Logger::kFileListName), std::string(kFirstName) + "\n");
}

TEST_F(LoggerTest, FileNamesCarryTwoDigitFieldsOfTheLocalTime) {
    const struct {
        int year, month, day, hour, minute, second;
        const char* name;
    } cases[] = {
        {2013, 5, 21, 9, 30, 7, ".log.130521.093007.dat"},
        {2014, 1, 5, 3, 4, 5, ".log.140105.030405.dat"},
        {2099, 12, 31, 23, 59, 59, ".log.991231.235959.dat"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0: 5 January 2014 is stored as 114, 0, 5
        // and must give "140105".
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(Logger::LogFileName(t), c.name);
        EXPECT_TRUE(Logger::IsLogFileName(c.name)) << c.name;
    }
    // The whole name has to match: a prefix, a suffix, a directory, a letter among the digits or a
    // missing digit rejects it. The list's own name is rejected too, so an entry naming it is not
    // taken for a log file.
    for (const char* name :
         {"", "../x", ".log.filelist.dat", ".log.130521.093007.dat.bak", "x.log.130521.093007.dat",
          ".log.13052a.093007.dat", ".log.130521.09300.dat", "/tmp/.log.130521.093007.dat"})
        EXPECT_FALSE(Logger::IsLogFileName(name)) << name;
}

TEST_F(LoggerTest, ATextThatDoesNotFitTheLineBufferIsLeftOutButTheLineIsWritten) {
    // "[1369128607] LOG_INFO " is 22 bytes; with the LF and the terminator 488 bytes of text fit.
    const std::string fits(488, 'a');
    // 22 + 488 + 2 makes 512 bytes. With one more byte the text is dropped whole rather than cut,
    // leaving the prefix and the LF.
    const std::string tooLong(489, 'b');
    WriteLog(fits, LOG_INFO);
    WriteLog(tooLong, LOG_INFO);
    EXPECT_EQ(readWritable(kFirstName),
              header() + createdLine() + "[1369128607] LOG_INFO " + fits + "\n[1369128607] LOG_INFO \n");
}

TEST_F(LoggerTest, AnUnwritableDirectoryDropsTheLineAndALaterOneIsWritten) {
    // A plain file at this path makes opening anything beneath it fail.
    const std::string blocked = writableDir() + "blocked";
    writeWritable("blocked", "a file where the directory should be");
    const std::string dir = writableDir();
    engine::FileUtils::getInstance()->setWritablePath(blocked);
    WriteLog("dropped", LOG_INFO);
    // No file could be opened or listed, so this upload must post nothing; the transfer count at
    // the end of the test checks that.
    Logger::instance()->SendAllLogToServer();

    engine::FileUtils::getInstance()->setWritablePath(dir);
    // The new second shows in the file name and in the created line, which proves that the file
    // was opened on this write and that the failed attempt left no state behind.
    setWallTime(kLogTime + 1);
    WriteLog("kept", LOG_INFO);
    EXPECT_EQ(readWritable(".log.130521.093008.dat"),
              header() + createdLine(kLogTime + 1) + "[1369128608] LOG_INFO kept\n");
    EXPECT_EQ(readWritable(Logger::kFileListName), ".log.130521.093008.dat\n");
    step(2);
    EXPECT_EQ(script->transferCount(), 0u);
}

// The clock stands still here, so the replacement file would get the uploaded file's name again.
// It moves on to the next free second, or the "after" line would land in a file that is being
// deleted.
TEST_F(LoggerTest, AnUploadInTheSecondTheFileWasMadeKeepsTheNewFileApart) {
    WriteLog("before", LOG_INFO);
    Logger::instance()->SendAllLogToServer();
    WriteLog("after", LOG_INFO);
    const std::string second = ".log.130521.093008.dat";
    EXPECT_EQ(readWritable(Logger::kFileListName), second + "\n");
    EXPECT_EQ(readWritable(kFirstName), "<missing>");
    // Only the name moves on to 09:30:08; the created line keeps the real time, 1369128607.
    EXPECT_EQ(readWritable(second), header() + createdLine() + "[1369128607] LOG_INFO after\n");
    ASSERT_TRUE(waitForTransfers(1));
    EXPECT_NE(body(0).find("before"), std::string::npos) << body(0);
    EXPECT_EQ(body(0).find("after"), std::string::npos) << body(0);
}

TEST_F(LoggerTest, EachFileAddsAtMost1024BytesOfLinesToTheDump) {
    // With its LF, a takes 601 bytes. Adding b would make 1201, over 1024, so just its LF goes in,
    // for 602; c and its LF end at 903.
    const std::string a(600, 'a'), b(600, 'b'), c(300, 'c');
    writeWritable(kFirstName, header() + a + "\n" + b + "\n" + c + "\n");
    writeWritable(Logger::kFileListName, std::string(kFirstName) + "\n");
    Logger::instance()->SendAllLogToServer();
    ASSERT_TRUE(waitForTransfers(1));
    // The second line does not fit; its LF and the shorter third line still do.
    EXPECT_EQ(body(0), "version=16907732&imei=35%26%3D%25%2B%209&dump=" + a + "%0A%0A" + c + "%0A&");
}

// No record has been written, so the logger has no current file to replace, and the list is not
// rewritten.
TEST_F(LoggerTest, AnUploadWithNoFileOpenDeletesTheListedFilesButKeepsTheList) {
    const std::string other = ".log.130520.235959.dat";
    writeWritable(kFirstName, header() + "one\n");
    writeWritable(other, header() + "two\n");
    // The empty entry between the two names adds nothing to the dump, yet it remains in the list
    // afterwards.
    const std::string list = std::string(kFirstName) + "\n\n" + other + "\n";
    writeWritable(Logger::kFileListName, list);
    Logger::instance()->SendAllLogToServer();
    ASSERT_TRUE(waitForTransfers(1));
    EXPECT_EQ(body(0), "version=16907732&imei=35%26%3D%25%2B%209&dump=one%0Atwo%0A&");
    EXPECT_EQ(readWritable(kFirstName), "<missing>");
    EXPECT_EQ(readWritable(other), "<missing>");
    EXPECT_EQ(readWritable(Logger::kFileListName), list);

    // The stale names still post, with an empty dump.
    Logger::instance()->SendAllLogToServer();
    ASSERT_TRUE(waitForTransfers(2));
    EXPECT_EQ(body(1), "version=16907732&imei=35%26%3D%25%2B%209&dump=&");
}

TEST_F(LoggerTest, TheLoggerNodeFirstUploads300SecondsAfterItsSceneStarts) {
    engine::Scene* scene = startScene();
    scene->addChild(LoggerNode::create());
    // Opens a log file, so the timed upload has something to send.
    WriteLog("game end", LOG_INFO);
    // 299 frames of one second stay just short of the interval; the unchanged list then shows that
    // no upload has happened.
    step(299, 1.0f);
    EXPECT_EQ(readWritable(Logger::kFileListName), std::string(kFirstName) + "\n");
    // Frame time does not move the wall clock. Setting it by hand gives the replacement file the
    // name for 09:35:07.
    setWallTime(kLogTime + 300);
    step(1, 1.0f);
    ASSERT_TRUE(waitForTransfers(1));
    EXPECT_NE(body(0).find("game%20end"), std::string::npos) << body(0);
    EXPECT_EQ(readWritable(kFirstName), "<missing>");
    EXPECT_EQ(readWritable(Logger::kFileListName), ".log.130521.093507.dat\n");
}

}  // namespace
}  // namespace zolt::test
