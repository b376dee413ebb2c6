/*
 * Carries log lines from any thread to text files. A line collects its text in its own buffer and
 * hands it to a target found by id; a trace log passes it on to the flusher's queue, and a flusher
 * pass swaps the queue's two vectors and writes the filled one. The buffer's ownership moves along
 * that path and ends in WriteEntries, which deletes it. The flusher takes its pass lock before the
 * queue or list lock and never holds those two together. Stopping the thread does not drain the
 * queue: destroying a log or the flusher writes what is left.
 */
#include "foundation/TraceLog.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include <unistd.h>

#include "foundation/FileUtil.h"
#include "foundation/Ownership.h"
#include "foundation/RuntimeAssert.h"
#include "foundation/TimeUtil.h"

namespace {

typedef CSingleton<CGlobalGeneralPool<CLogBuffer, 64, 32> > LogBufferPool;
typedef CSingleton<CGlobalGeneralPool<TraceLogData, 64, 32> > LogDataPool;

// YY MM DD <separator> hh mm ss, YY being the year minus 2000 without padding.
void PutDateTime(CCharBufferStream& s, const std::tm& t, const char* separator)
{
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 10 print as 24 and 11. The year is
    // widened first so that adding 1900 cannot overflow an int.
    s << (static_cast<long long>(t.tm_year) + 1900 - 2000) << SetWidth(2) << (t.tm_mon + 1) << SetWidth(2) << t.tm_mday << separator
      << SetWidth(2) << t.tm_hour << SetWidth(2) << t.tm_min << SetWidth(2) << t.tm_sec;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CLogBuffer

CLogBuffer::CLogBuffer() : stream_(text_, BUFFER_SIZE, true) { text_[0] = '\0'; }

CLogBuffer& CLogBuffer::operator<<(const char* s)
{
    stream_ << s;
    return *this;
}

CLogBuffer& CLogBuffer::operator<<(const std::string& s)
{
    // Passed on as a C string, so anything after an embedded NUL is left out.
    stream_ << s.c_str();
    return *this;
}

CLogBuffer& CLogBuffer::operator<<(int v)
{
    stream_ << v;
    return *this;
}

CLogBuffer& CLogBuffer::operator<<(unsigned int v)
{
    stream_ << v;
    return *this;
}

CLogBuffer& CLogBuffer::operator<<(unsigned short v)
{
    stream_ << v;
    return *this;
}

CLogBuffer& CLogBuffer::operator<<(long long v)
{
    stream_ << v;
    return *this;
}

CLogBuffer& CLogBuffer::operator<<(unsigned long long v)
{
    stream_ << v;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// CLogInterface

CLogInterface::CLogInterface(CLogBuffer* buffer, CLogTargetInterface* target)
    : buffer_(buffer), target_(target), written_(false)
{
}

// A line that was not ended with Done is handed over here, at the end of the full expression for a
// temporary from LOG.
CLogInterface::~CLogInterface()
{
    if (written_)
        return;
    if (target_ != nullptr)
        Write();
    else
        delete buffer_;  // no log for the id: the line is dropped
}

void CLogInterface::Write()
{
    if (target_ == nullptr || written_)
        return;
    // From here the buffer belongs to the target; the flag and the null pointer make later pieces
    // and a second Write do nothing.
    written_ = true;
    target_->WriteLog(buffer_);
    buffer_ = nullptr;
}

void Done(CLogInterface& line) { line.Write(); }

CLogInterface LOG(int id)
{
    // The line is built directly in the caller's object, which C++17 guarantees, so the deleted
    // copy constructor is not needed and only one destructor hands the line over. The target is
    // looked up now, not at Done, so it must outlive the line.
    return CLogInterface(new CLogBuffer, CLogManager::Get()->GetLogTarget(id));
}

// ---------------------------------------------------------------------------------------------
// CTraceLog

CTraceLog::CTraceLog(const char* fileName, const char* directory)
    : fileName_(fileName != nullptr ? fileName : ""),
      path_(std::string(directory != nullptr ? directory : ".") + "/" + fileName_),
      oldDirectory_(std::string(directory != nullptr ? directory : ".") + "/old"),
      file_(nullptr),
      created_(false)
{
    MakeDirectory(directory != nullptr ? directory : ".");
    // Must precede OpenFile: its append mode would otherwise continue the file of an earlier run.
    if (::access(path_.c_str(), F_OK) == 0)
        MoveToOldDirectory();
    // Opening and closing at once creates the file and shows that the path can be opened.
    if (OpenFile()) {
        CloseFile();
        created_ = true;
    } else {
        WriteAssertionReport("TraceLog", 33, "CTraceLog::CTraceLog(const Char*, const Char*)", "fp_ != NULL",
                             "Failed creaing log file : %s.", path_.c_str());
    }
}

CTraceLog::~CTraceLog()
{
    // Comes first because it writes the remaining lines through this object's OpenFile and Write.
    // For a log whose creation failed it finds nothing queued or listed.
    CLogFlusher::Get()->UnregisterTraceLog(this);
    if (created_)
        Flush();
}

void CTraceLog::WriteLog(CLogBuffer* buffer) { CLogFlusher::Get()->RequestWriteLogBuffer(this, buffer); }

bool CTraceLog::OpenFile()
{
    if (file_ == nullptr)
        file_ = scl::OpenFile(path_.c_str(), "a+");
    return file_ != nullptr;
}

void CTraceLog::CloseFile()
{
    if (file_ != nullptr) {
        scl::CloseFile(file_);
        file_ = nullptr;
    }
}

void CTraceLog::Write(const char* data, unsigned n)
{
    if (file_ == nullptr || data == nullptr || n == 0)
        return;
    std::fwrite(data, 1, n, file_);
}

void CTraceLog::Flush()
{
    if (!OpenFile())
        return;
    std::fflush(file_);
    CloseFile();
}

void CTraceLog::HandleLogReachLimitSize()
{
    if (!OpenFile())
        return;
    // Measured while open, then closed before the move; the limit is 67,108,864 bytes.
    const long size = GetFileSize(file_);
    CloseFile();
    if (size >= LIMIT_SIZE)
        MoveToOldDirectory();
}

// For file name "game.log", local day 24/11/25 and time 13:14:15, the name ends in
// "/game.log_241125_131415.log".
void CTraceLog::MakeOldLogFileName(CCharBufferStream& stream) const
{
    std::tm now{};
    scl::GetLocalTime(now);
    stream << oldDirectory_.c_str() << "/" << fileName_.c_str() << "_";
    PutDateTime(stream, now, "_");
    stream << ".log";
}

void CTraceLog::MoveToOldDirectory()
{
    // Sized for the whole name, so that no piece of it is left out whatever the directory.
    std::vector<char> name(oldDirectory_.size() + fileName_.size() + 128, '\0');
    CCharBufferStream stream(name.data(), static_cast<unsigned>(name.size()), true);
    MakeOldLogFileName(stream);
    MakeDirectory(oldDirectory_.c_str());
    TransferFile(path_.c_str(), stream.GetBuffer());
}

// ---------------------------------------------------------------------------------------------
// CLogFlusher

CLogFlusher::CLogFlusher()
{
    // The pools are built first so that they outlive the flusher at exit.
    LogBufferPool::Get();
    LogDataPool::Get();
    line_[0] = '\0';
}

CLogFlusher::~CLogFlusher()
{
    // The thread is joined before the last pass, which writes what was queued since its final one,
    // and before the members it uses are destroyed.
    Terminate();
    WriteAllLogBuffer();
}

void CLogFlusher::WorkLoop()
{
    // Twenty sleeps of 50 ms make up the one-second pause, so a stop waits for about one sleep or
    // for the pass under way.
    while (IsRunning()) {
        Flush();
        // Short sleeps so that Terminate does not wait a whole second.
        for (int i = 0; i < 20 && IsRunning(); ++i)
            Sleep(50);
    }
}

void CLogFlusher::RequestWriteLogBuffer(CTraceLog* log, CLogBuffer* buffer)
{
    // Allocated before the lock is taken, to keep the writers' critical section down to the push.
    // The entry holds the buffer until WriteEntries deletes both.
    TraceLogData* data = new TraceLogData(log, buffer);
    CScopedLock guard(queueLock_);
    queued_.Get()->push_back(data);
}

void CLogFlusher::RegisterTraceLog(CTraceLog* log)
{
    CScopedLock guard(listLock_);
    logs_.push_back(log);
}

void CLogFlusher::UnregisterTraceLog(CTraceLog* log)
{
    CScopedLock pass(passLock_);
    // No pass runs, so only the vector the writers fill can hold lines.
    bc::vector<TraceLogData*> mine;
    {
        CScopedLock guard(queueLock_);
        bc::vector<TraceLogData*>& queue = *queued_.Get();
        // The stable partition keeps push order on both sides: with A1 B1 A2 queued and A leaving,
        // B1 stays and A1 A2 are written in that order. The queue lock is released before the
        // writing, so other threads can go on queueing during file access.
        auto keep = std::stable_partition(queue.begin(), queue.end(),
                                          [log](TraceLogData* d) { return d == nullptr || d->log != log; });
        mine.assign(keep, queue.end());
        queue.erase(keep, queue.end());
    }
    WriteEntries(mine);
    CScopedLock guard(listLock_);
    logs_.erase(std::remove(logs_.begin(), logs_.end(), log), logs_.end());
}

bc::vector<TraceLogData*>* CLogFlusher::GetCurrentFlushLogDataVector()
{
    // The caller needs the pass lock until it has emptied the returned vector, because the next
    // swap gives that vector back to the writers.
    CScopedLock guard(queueLock_);
    bc::vector<TraceLogData*>* taken = queued_.Get();
    queued_.Swap();
    return taken;
}

void CLogFlusher::WriteAllLogBuffer()
{
    CScopedLock pass(passLock_);
    bc::vector<TraceLogData*>* entries = GetCurrentFlushLogDataVector();
    WriteEntries(*entries);
}

void CLogFlusher::WriteEntries(bc::vector<TraceLogData*>& entries)
{
    if (entries.empty())
        return;
    // One time for the whole pass: the time of writing.
    char prefix[TIME_STRING_CAPACITY];
    GenerateTimeString(prefix, sizeof prefix);
    for (TraceLogData* data : entries) {
        if (data == nullptr)
            continue;
        CTraceLog* log = data->log;
        bool open = false;
        // Pauses come only between attempts, so a file that cannot be opened costs two pauses, 20
        // ms, for each of its lines.
        for (int attempt = 0; attempt < OPEN_ATTEMPTS && !open; ++attempt) {
            open = log->OpenFile();
            if (!open && attempt + 1 < OPEN_ATTEMPTS)
                Sleep(OPEN_RETRY_PAUSE_MS);
        }
        if (open) {
            line_[0] = '\0';
            // line_ is shared by all passes and guarded by the pass lock. Its 8224 bytes hold the
            // longest line whole: 16 of prefix, 8191 of text, the newline and the NUL make 8209.
            CCharBufferStream line(line_, sizeof line_, true);
            line << prefix << data->buffer->GetBuffer() << "\n";
            log->Write(line.GetBuffer(), line.GetLength());
            log->CloseFile();
        }
        // Written or, after the attempts, dropped.
        delete data->buffer;
        delete data;
    }
    // Leaves the vector empty for the writers' next turn with it.
    entries.clear();
}

void CLogFlusher::FlushAllTraceLog()
{
    // Logs have no lock of their own; the pass lock keeps a pass from using their file handles
    // meanwhile.
    CScopedLock pass(passLock_);
    CScopedLock guard(listLock_);
    for (CTraceLog* log : logs_) {
        log->Flush();
        log->HandleLogReachLimitSize();
    }
}

std::size_t CLogFlusher::GetRegisteredCount() const
{
    CScopedLock guard(listLock_);
    return logs_.size();
}

void CLogFlusher::GenerateTimeString(char* buffer, unsigned capacity)
{
    if (buffer == nullptr || capacity == 0)
        return;
    buffer[0] = '\0';
    std::tm now{};
    scl::GetLocalTime(now);
    CCharBufferStream s(buffer, capacity, true);
    s << "[";
    PutDateTime(s, now, " ");
    s << "]" << "\t";
}

// ---------------------------------------------------------------------------------------------
// CLogManager

CLogManager::CLogManager() : override_(nullptr)
{
    // Built first, so that it is destroyed after the manager.
    CLogFlusher::Get();
}

// Logs still registered at exit are deleted too (their queued lines are written first), so that
// none is left unreachable; the flusher outlives the manager.
CLogManager::~CLogManager() { Cleanup(); }

void CLogManager::Cleanup()
{
    bc::unordered_map<int, CTraceLog*> logs;
    {
        CScopedLock guard(logsLock_);
        // Swapped out so that the logs are deleted without the map's lock: lookups then find no
        // log instead of waiting for file writes.
        logs.swap(logs_);
    }
    // Each log's destructor writes its queued lines and leaves the flusher's list.
    ClearAssociateContainer(logs);
}

bool CLogManager::CreateTraceLog(int id, const char* fileName, const char* directory)
{
    // Held throughout, so that a second creation of the id waits and is refused; lines of other
    // ids look their logs up meanwhile from any thread.
    CScopedLock guard(logsLock_);
    if (logs_.find(id) != logs_.end())
        return false;
    CTraceLog* log = new CTraceLog(fileName, directory);
    if (!log->IsCreated()) {
        // The id was not entered in the map, so creation can be tried again.
        delete log;
        return false;
    }
    logs_[id] = log;
    // Queueing does not depend on this list, which serves FlushAllTraceLog.
    CLogFlusher::Get()->RegisterTraceLog(log);
    return true;
}

bool CLogManager::CreateTraceLog(int id, const char* baseName, const char* directory, unsigned short n)
{
    const std::string base = baseName != nullptr ? baseName : "";
    // At least the usual 64 bytes, more for a longer base name, so the name is never cut.
    std::vector<char> name(std::max<std::size_t>(64, base.size() + 16), '\0');
    CCharBufferStream stream(name.data(), static_cast<unsigned>(name.size()), true);
    // Base "stat" and n 3 give "stat_3.log". The suffix takes at most 10 characters plus the NUL,
    // within the 16 spare bytes.
    stream << base.c_str() << "_" << n << ".log";
    return CreateTraceLog(id, stream.GetBuffer(), directory);
}

CTraceLog* CLogManager::GetTraceLog(int id) const
{
    CScopedLock guard(logsLock_);
    auto it = logs_.find(id);
    return it != logs_.end() ? it->second : nullptr;
}

CLogTargetInterface* CLogManager::GetLogTarget(int id) const
{
    // An override wins for every id, even one without a log, and skips the map's lock.
    CLogTargetInterface* target = override_.load(std::memory_order_acquire);
    if (target != nullptr)
        return target;
    return GetTraceLog(id);
}

bool CLogManager::Start(CLogTargetInterface* target)
{
    if (target != nullptr) {
        // The flusher thread is not started in this case, which is why Quit leaves it alone when
        // an override is set.
        override_.store(target, std::memory_order_release);
        return true;
    }
    return CLogFlusher::Get()->StartThread();
}

void CLogManager::Quit()
{
    if (override_.load(std::memory_order_acquire) == nullptr)
        CLogFlusher::Get()->Terminate();
}
