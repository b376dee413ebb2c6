#pragma once
// The client log: a few game events as text lines in local files of the writable directory,
// shipped to the log server as one dump every 300 s (LoggerNode) and on request. Main thread
// only.
//
// A log file ".log.YYMMDD.hhmmss.dat" starts with two header lines (client version, IMEI), then
// one line per record: "[" time "] " level " " text LF. The names of all log files are kept, one
// a line, in ".log.filelist.dat".

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "foundation/Containers.h"

enum LogLevel { LOG_INFO = 0, LOG_WARN = 1, LOG_ERROR = 2 };

// One record, made for one call.
struct LogData {
    LogLevel level = LOG_INFO;
    std::string text;
    std::time_t time = 0;
};

class Logger {
public:
    static Logger* instance();
    virtual ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Writes one record line to the current log file, opening a new one first when none is open.
    // A file that cannot be written drops the line.
    void AppendLog(std::string text, LogLevel level);
    // Starts a new log file, posts the lines of every listed file as one dump to the log-dump
    // endpoint and deletes those files. Nothing happens when no file is listed.
    void SendAllLogToServer();
    // Posts one record to the log endpoint.
    void AppendLogToServer(LogData* data);

    // The name of a log file made at local time `t`.
    static std::string LogFileName(const std::tm& t);
    // True for names of the form ".log." + 6 digits + "." + 6 digits + ".dat".
    static bool IsLogFileName(const std::string& name);

    // Test seam: closes the open file and forgets it and the IMEI, as a fresh logger would be.
    static void Reset();

    static const char* const kFileListName;

private:
    Logger();
    const std::string& imei();
    void OpenLogFile();
    void LeaveLogFileList(const std::string& name);
    std::string GenerateFileName();
    void AppendLogToFile(LogData* data);
    void CloseLogFile();
    void GetSavedLogfileList(bc::list<std::string>& names);
    char* MakeSavedLogDump(bc::list<std::string>& names, int& size);
    void Post(const std::string& url, const char* body, size_t length);

    FILE* file_ = nullptr;
    std::string fileName_;
    std::string imei_;
    bool imeiRead_ = false;
};

// The game's logging call: hands a copy of the text and the level to the logger.
static inline void WriteLog(std::string text, LogLevel level) {
    Logger::instance()->AppendLog(std::move(text), level);
}
