#pragma once
// The foundation library's trace log: LOG(id) << ... << Done builds one line in a pooled buffer,
// the line is queued to the flusher thread, and the flusher appends every queued line, with a time
// prefix, to the text file of its log once per second.

#include <atomic>
#include <cstdio>
#include <string>

#include "foundation/CharBufferStream.h"
#include "foundation/ConcurrentQueue.h"
#include "foundation/Containers.h"
#include "foundation/GeneralPool.h"
#include "foundation/Lock.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"

// One line's text (NUL-terminated, at most BUFFER_SIZE - 1 characters); pieces that do not fit
// are left out whole.
class CLogBuffer {
public:
    enum { BUFFER_SIZE = 8192 };

    DECLARE_POOLED_NEW_DELETE(CLogBuffer)

    CLogBuffer();
    CLogBuffer(const CLogBuffer&) = delete;
    CLogBuffer& operator=(const CLogBuffer&) = delete;

    CLogBuffer& operator<<(const char* s);
    CLogBuffer& operator<<(const std::string& s);
    CLogBuffer& operator<<(int v);
    CLogBuffer& operator<<(unsigned int v);
    CLogBuffer& operator<<(unsigned short v);
    CLogBuffer& operator<<(long long v);
    CLogBuffer& operator<<(unsigned long long v);
    CLogBuffer& operator<<(long v) { return *this << static_cast<long long>(v); }
    CLogBuffer& operator<<(unsigned long v) { return *this << static_cast<unsigned long long>(v); }

    char* GetBuffer() { return text_; }
    unsigned GetLogLength() const { return stream_.GetLength(); }

private:
    char text_[BUFFER_SIZE];
    CCharBufferStream stream_;
};

// Where a finished line goes. WriteLog takes ownership of the buffer.
class CLogTargetInterface {
public:
    virtual void WriteLog(CLogBuffer* buffer) = 0;

protected:
    ~CLogTargetInterface() = default;
};

// One line in the making, as LOG returns it. It is never copied: the line is handed to its
// target, or dropped when there is none, exactly once.
class CLogInterface {
public:
    CLogInterface(CLogBuffer* buffer, CLogTargetInterface* target);
    ~CLogInterface();
    CLogInterface(const CLogInterface&) = delete;
    CLogInterface& operator=(const CLogInterface&) = delete;

    template <typename T>
    CLogInterface& operator<<(const T& v)
    {
        if (buffer_ != nullptr && !written_)
            *buffer_ << v;
        return *this;
    }
    CLogInterface& operator<<(void (*manipulator)(CLogInterface&))
    {
        manipulator(*this);
        return *this;
    }

    // Hands the line to the target once; later calls do nothing.
    void Write();

private:
    CLogBuffer* buffer_;
    CLogTargetInterface* target_;
    bool written_;
};

// Ends the line now.
void Done(CLogInterface& line);

// Starts a line for the log of `id`; it is dropped when no log has the id.
CLogInterface LOG(int id);

// One log file, closed between writes.
class CTraceLog : public CLogTargetInterface {
public:
    // Files of this size or more are moved to the old directory by HandleLogReachLimitSize.
    static const long LIMIT_SIZE = 64L * 1024 * 1024;

    // Makes the directory, moves a file left at the path to the old directory under a dated
    // name, and creates an empty file. When the file cannot be created an assertion report is
    // written to standard error and IsCreated() is false.
    CTraceLog(const char* fileName, const char* directory);
    // Queues the line to the flusher.
    void WriteLog(CLogBuffer* buffer) override;
    // Writes the lines still queued for this log, leaves the flusher's list and flushes.
    virtual ~CTraceLog();

    CTraceLog(const CTraceLog&) = delete;
    CTraceLog& operator=(const CTraceLog&) = delete;

    bool IsCreated() const { return created_; }
    const std::string& GetFileName() const { return fileName_; }
    const std::string& GetPath() const { return path_; }
    const std::string& GetOldDirectory() const { return oldDirectory_; }

    // Opens the path in mode "a+"; true when open.
    bool OpenFile();
    void CloseFile();
    // Appends n bytes when the file is open.
    void Write(const char* data, unsigned n);
    // Opens, flushes and closes the file (nothing when it cannot be opened).
    void Flush();
    // Moves the file to the old directory once it has reached LIMIT_SIZE.
    void HandleLogReachLimitSize();
    // old directory "/" file name "_" YYMMDD "_" hhmmss ".log", from the current local time.
    void MakeOldLogFileName(CCharBufferStream& stream) const;

private:
    void MoveToOldDirectory();

    std::string fileName_;
    std::string path_;
    std::string oldDirectory_;
    std::FILE* file_;
    bool created_;
};

// One queued line.
struct TraceLogData {
    DECLARE_POOLED_NEW_DELETE(TraceLogData)

    TraceLogData(CTraceLog* l, CLogBuffer* b) : log(l), buffer(b) {}
    CTraceLog* log;
    CLogBuffer* buffer;
};

// The flusher thread: writers queue lines into one vector while a pass writes the other.
class CLogFlusher : public CThread, public CSingleton<CLogFlusher> {
public:
    // Room for the time prefix of any year ("[YYMMDD hhmmss]" and a tab, 16 characters while the
    // year is 2010 to 2099).
    enum { TIME_STRING_CAPACITY = 32 };
    // Attempts to open a log's file for one line before the line is dropped.
    enum { OPEN_ATTEMPTS = 3, OPEN_RETRY_PAUSE_MS = 10 };
    enum { LINE_CAPACITY = CLogBuffer::BUFFER_SIZE + TIME_STRING_CAPACITY };

    CLogFlusher();
    virtual ~CLogFlusher();
    // While running: a pass, then a pause of one second.
    void WorkLoop() override;
    // Writes the queued lines.
    virtual void Cleanup() { Flush(); }

    void RequestWriteLogBuffer(CTraceLog* log, CLogBuffer* buffer);
    void RegisterTraceLog(CTraceLog* log);
    // Writes the lines queued for `log` and removes it from the list; after it returns no pass
    // touches the log.
    void UnregisterTraceLog(CTraceLog* log);

    // One pass: every queued line is written with the time of this pass.
    void Flush() { WriteAllLogBuffer(); }
    void WriteAllLogBuffer();
    // For every registered log: Flush, then HandleLogReachLimitSize.
    void FlushAllTraceLog();
    // Takes the filled vector and turns the writers to the other one.
    bc::vector<TraceLogData*>* GetCurrentFlushLogDataVector();

    // "[" YY MM DD " " hh mm ss "]" and a tab, from the current local time, bounded by capacity.
    static void GenerateTimeString(char* buffer, unsigned capacity);

    std::size_t GetRegisteredCount() const;

private:
    // Writes and releases the entries; the pass lock is held.
    void WriteEntries(bc::vector<TraceLogData*>& entries);

    CSwapableObject<bc::vector<TraceLogData*>, 2> queued_;
    CLock queueLock_;
    bc::vector<CTraceLog*> logs_;
    CLock listLock_;
    // Held for a whole pass, so that a log can leave while no pass is writing.
    CLock passLock_;
    char line_[LINE_CAPACITY];
};

// The registry of trace logs by id.
class CLogManager : public CSingleton<CLogManager> {
public:
    CLogManager();
    // Deletes the logs still registered, as Cleanup does.
    virtual ~CLogManager();
    // Deletes every log and empties the map; call once the flusher is stopped.
    virtual void Cleanup();

    // False when the id already has a log or its file could not be created.
    bool CreateTraceLog(int id, const char* fileName, const char* directory);
    // The same with the file name baseName "_" n ".log".
    bool CreateTraceLog(int id, const char* baseName, const char* directory, unsigned short n);

    CTraceLog* GetTraceLog(int id) const;
    // The override target when one is set, else the log of the id (or null).
    CLogTargetInterface* GetLogTarget(int id) const;

    // With null starts the flusher thread; with a target installs it as the target of every id.
    bool Start(CLogTargetInterface* target);
    // Without an override target stops the flusher thread.
    void Quit();

private:
    // Logs may be created (the statistics log) while other threads write lines, so the map is
    // read and changed under its lock.
    bc::unordered_map<int, CTraceLog*> logs_;
    CLock logsLock_;
    std::atomic<CLogTargetInterface*> override_;
};
