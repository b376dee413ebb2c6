/*
 * Records log lines in a local file and sends logs to the server. AppendLog opens a file on first
 * use, and each opened file is entered in a list file. SendAllLogToServer reads that list, moves
 * on to a new file if one is open, packs the listed files into one dump while deleting them, and
 * posts it. AppendLogToServer posts a single record without using the files. The singleton shares
 * the open file, its name and the cached IMEI among these methods.
 */
#include "shell/Logger.h"

#include <cstring>
#include <memory>

#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "foundation/CharBufferStream.h"
#include "foundation/TimeUtil.h"
#include "shell/Endpoints.h"
#include "shell/FileOperation.h"
#include "shell/FormEncoding.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/UserInfo.h"

// This name does not fit IsLogFileName's pattern, so a line naming the list itself would be
// skipped.
const char* const Logger::kFileListName = ".log.filelist.dat";

namespace {

constexpr unsigned kLineBuffer = 512;
constexpr unsigned kCreatedBuffer = 64;
constexpr int kDumpBytesPerFile = 1024;
constexpr unsigned kBodyExtra = 512;
// Names already taken move on by a second at a time, this many times at most.
constexpr int kNameTries = 100;

const char* const kLevelNames[] = {"LOG_INFO", "LOG_WARN", "LOG_ERROR"};

// The unsigned conversion turns a negative level into a large number, so one test sends every
// unknown level to LOG_INFO.
const char* levelName(LogLevel level) {
    const unsigned i = static_cast<unsigned>(level);
    return i < sizeof(kLevelNames) / sizeof(kLevelNames[0]) ? kLevelNames[i] : kLevelNames[0];
}

Logger* g_logger = nullptr;

// Keeps the last two decimal digits with a leading zero: 7 gives "07" and 123 gives "23".
void appendTwoDigits(std::string& out, int v) {
    out.push_back(static_cast<char>('0' + (v / 10) % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

bool fileExists(const std::string& name) {
    FILE* f = FileOperation::openFile(name.c_str(), "rb", true);
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// The non-empty runs between LF characters of a buffer.
template <class F>
void forEachLine(const char* data, unsigned long size, F f) {
    unsigned long start = 0;
    // The loop runs one step past the data so that a last line without LF is delivered too;
    // testing i == size first keeps data[size] from being read. For "a\n\nb" the calls are "a" and
    // "b".
    for (unsigned long i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (i > start) f(std::string(data + start, i - start));
            start = i + 1;
        }
    }
}

// Ends a line formatted into a stream given one byte less than its buffer: the LF always fits,
// so a text left out never joins the next line.
void endLine(CCharBufferStream& stream) {
    char* end = stream.GetWritePosition();
    end[0] = '\n';
    end[1] = '\0';
}

}  // namespace

Logger* Logger::instance() {
    static Logger logger;
    return &logger;
}

Logger::Logger() {
    g_logger = this;
    imei();
}

Logger::~Logger() {
    CloseLogFile();
    g_logger = nullptr;
}

// Works through g_logger and not instance(), so a reset before first use does not create the
// logger. The next AppendLog opens a new file and the next imei() asks the platform again.
void Logger::Reset() {
    if (g_logger == nullptr) return;
    g_logger->CloseLogFile();
    g_logger->fileName_.clear();
    g_logger->imei_.clear();
    g_logger->imeiRead_ = false;
}

const std::string& Logger::imei() {
    if (!imeiRead_) {
        // Marked as read before asking, so a failure is remembered as an empty IMEI and not
        // retried until Reset.
        imeiRead_ = true;
        if (!Platform::GetImei(imei_)) imei_.clear();
    }
    return imei_;
}

std::string Logger::LogFileName(const std::tm& t) {
    std::string name = ".log.";
    // std::tm counts years from 1900 and months from 0: tm_year 124 gives "24" and tm_mon 2 gives
    // "03".
    appendTwoDigits(name, t.tm_year + 1900 - 2000);
    appendTwoDigits(name, t.tm_mon + 1);
    appendTwoDigits(name, t.tm_mday);
    name.push_back('.');
    appendTwoDigits(name, t.tm_hour);
    appendTwoDigits(name, t.tm_min);
    appendTwoDigits(name, t.tm_sec);
    return name + ".dat";
}

// Every character must match the pattern, so a name that passes holds no path separator and stays
// inside the writable directory.
bool Logger::IsLogFileName(const std::string& name) {
    static const char kPattern[] = ".log.######.######.dat";  // '#': a digit
    if (name.size() != sizeof(kPattern) - 1) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (kPattern[i] == '#' ? (name[i] < '0' || name[i] > '9') : name[i] != kPattern[i]) return false;
    }
    return true;
}

std::string Logger::GenerateFileName() {
    std::tm t{};
    scl::GetLocalTime(t);
    // Two files made within one second would share a name: the second would truncate the first,
    // and an upload would then delete the file being written. Such a name moves on a second.
    std::string name = LogFileName(t);
    for (int i = 1; i < kNameTries && (name == fileName_ || fileExists(name)); ++i) {
        // Each try starts again from the original time, so the offset is i seconds and does not
        // add up over the tries.
        std::tm next = t;
        next.tm_sec += i;
        // timegm carries an overflow onwards, so second 60 becomes second 0 of the next minute.
        // Paired with gmtime_r it treats the local fields as UTC both ways, and no time zone shift
        // creeps in.
        const std::time_t normalised = timegm(&next);
        gmtime_r(&normalised, &next);
        name = LogFileName(next);
    }
    return name;
}

// On failure file_ stays null, the waiting record is dropped by AppendLogToFile, and the next
// AppendLog tries again.
void Logger::OpenLogFile() {
    fileName_ = GenerateFileName();
    file_ = FileOperation::openFile(fileName_.c_str(), "wb", true);
    if (file_ == nullptr) return;

    char header[kLineBuffer];
    CCharBufferStream headerStream(header, sizeof(header) - 1, true);
    // The header must stay exactly two non-empty lines, because MakeSavedLogDump skips the first
    // two of each file.
    headerStream << "ClientVersion : " << static_cast<unsigned>(Migration::instance()->GetGameVersion()) << "\n"
                 << "Imei : " << imei().c_str();
    endLine(headerStream);
    // endLine writes the LF straight into the buffer, where the stream does not count it; hence
    // the + 1.
    std::fwrite(header, 1, headerStream.GetLength() + 1, file_);

    char created[kCreatedBuffer];
    CCharBufferStream createdStream(created, sizeof(created), true);
    createdStream << "[Logger] Logfile Created " << static_cast<unsigned>(Migration::instance()->GetGameMajorVersion())
                  << "." << static_cast<unsigned>(Migration::instance()->GetGameMinorVersion()) << " ";
    LogData record;
    record.level = LOG_INFO;
    record.text = created;
    record.time = scl::GetTime();
    AppendLogToFile(&record);

    // Entered last, so a file that could not be opened never gets into the list.
    LeaveLogFileList(fileName_);
}

void Logger::LeaveLogFileList(const std::string& name) {
    FILE* list = FileOperation::openFile(kFileListName, "ab", true);
    if (list == nullptr) return;
    const std::string line = name + "\n";
    std::fwrite(line.data(), 1, line.size(), list);
    std::fclose(list);
}

void Logger::AppendLogToFile(LogData* data) {
    if (file_ == nullptr) return;
    char line[kLineBuffer];
    // The stream is told of one byte less than the buffer has, which is the room endLine relies
    // on.
    CCharBufferStream stream(line, sizeof(line) - 1, true);
    stream << "[" << static_cast<long long>(data->time) << "] " << levelName(data->level) << " "
           << data->text.c_str();
    endLine(stream);
    std::fwrite(line, 1, stream.GetLength() + 1, file_);
    // Lines written before the system ends the process must not be lost.
    std::fflush(file_);
}

void Logger::CloseLogFile() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
}

void Logger::AppendLog(std::string text, LogLevel level) {
    std::unique_ptr<LogData> data(new LogData);
    data->level = level;
    data->text = std::move(text);
    data->time = scl::GetTime();
    if (file_ == nullptr) OpenLogFile();
    AppendLogToFile(data.get());
}

void Logger::GetSavedLogfileList(bc::list<std::string>& names) {
    unsigned long size = 0;
    std::unique_ptr<char[]> data(FileOperation::readFile(kFileListName, &size, true));
    if (!data) return;
    // Only log file names are read and deleted; any other line is skipped.
    forEachLine(data.get(), size, [&](const std::string& line) {
        if (IsLogFileName(line)) names.push_back(line);
    });
}

// Returns a new[] buffer that the caller must delete[], with its capacity in size. The room is
// 1024 bytes per name but shared: three files give 3072 bytes, and a long file may use what a
// short one leaves.
char* Logger::MakeSavedLogDump(bc::list<std::string>& names, int& size) {
    size = static_cast<int>(names.size()) * kDumpBytesPerFile;
    // Zero-filled, so the caller can measure the text with strlen even if nothing was written.
    char* dump = new char[size]();
    CCharBufferStream stream(dump, static_cast<unsigned>(size), true);
    for (const std::string& name : names) {
        unsigned long length = 0;
        std::unique_ptr<char[]> data(FileOperation::readFile(name.c_str(), &length, true));
        if (data) {
            int lineNumber = 0;
            forEachLine(data.get(), length, [&](const std::string& line) {
                if (++lineNumber <= 2) return;  // the header
                stream << line.c_str();
                stream << "\n";
            });
        }
        // Deleted even when it could not be read.
        FileOperation::deleteFile(name.c_str(), true);
    }
    return dump;
}

void Logger::SendAllLogToServer() {
    bc::list<std::string> names;
    // The names are gathered before the list file is deleted below; with none there is nothing to
    // send and the open file is kept.
    GetSavedLogfileList(names);
    if (names.empty()) return;

    // The order matters. The list goes first, since OpenLogFile starts a new one with the new
    // file's name. The current file is closed before MakeSavedLogDump reads and deletes it with
    // the others.
    if (file_ != nullptr) {
        FileOperation::deleteFile(kFileListName, true);
        CloseLogFile();
        OpenLogFile();
    }

    int capacity = 0;
    std::unique_ptr<char[]> dump(MakeSavedLogDump(names, capacity));

    // Every value is percent-encoded, which at most triples it.
    const unsigned bodyCapacity = 3 * static_cast<unsigned>(capacity) + kBodyExtra;
    // For two files the capacity is 2048, so the body gets 3 * 2048 + 512 = 6656 bytes; the 512
    // hold the field names and the other values.
    std::unique_ptr<char[]> body(new char[bodyCapacity]());
    CCharBufferStream stream(body.get(), bodyCapacity, true);
    stream << "version=" << static_cast<unsigned>(Migration::instance()->GetGameVersion()) << "&"
           << "imei=" << PercentEncode(imei()).c_str() << "&"
           << "dump=" << PercentEncode(dump.get(), std::strlen(dump.get())).c_str() << "&";
    const long long uid = UserInfo::instance()->uid();
    // A uid of 0 leaves the field out.
    if (uid != 0) stream << "uid=" << static_cast<unsigned long long>(uid) << "&";

    Post(GetLoggerDumpURL(), body.get(), stream.GetLength());
}

// Reads the record without taking ownership. Both variable-length values are encoded first so that
// the body can be sized from their final lengths.
void Logger::AppendLogToServer(LogData* data) {
    if (data == nullptr) return;
    const std::string imeiValue = PercentEncode(imei());
    const std::string text = PercentEncode(data->text);
    const unsigned capacity = static_cast<unsigned>(imeiValue.size() + text.size()) + kBodyExtra;
    std::unique_ptr<char[]> body(new char[capacity]());
    CCharBufferStream stream(body.get(), capacity, true);
    stream << "imei=" << imeiValue.c_str() << "&log_level=" << levelName(data->level)
           << "&time=" << static_cast<long long>(data->time) << "&log_text=" << text.c_str() << "&";
    const long long uid = UserInfo::instance()->uid();
    if (uid != 0) stream << "uid=" << static_cast<unsigned long long>(uid) << "&";
    Post(GetLoggerURL(), body.get(), stream.GetLength());
}

// Sends a form body as a POST. No response callback is set, so the logger does not learn the
// outcome.
void Logger::Post(const std::string& url, const char* body, size_t length) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url.c_str());
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setRequestData(body, length);
    engine::HttpClient::getInstance()->send(request);
    // Gives up the reference this method has held since new.
    request->release();
}
