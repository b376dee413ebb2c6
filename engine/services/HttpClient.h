#pragma once
// The HTTP client: one worker thread runs the transfers one at a time, in sending order; each
// answer is delivered exactly once, failures too, on the main thread through the frame's
// main-thread tasks.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/HttpTransport.h"

namespace engine {

class HttpClient {
public:
    // How long destroyInstance lets the transfer in progress run on before aborting it.
    static constexpr long kShutdownWaitMs = 5000;

    static HttpClient* getInstance();
    // Stops the worker: the transfer in progress may finish (a log upload at shutdown), for at
    // most the shutdown wait, then it is aborted. Requests not started, and answers not yet
    // delivered, are released undelivered. Director::reset and shutdown call it.
    static void destroyInstance();

    // Retains the request; the creator may release its own reference right after.
    void send(HttpRequest* request);

    // Time-outs for connecting and for the whole transfer (30 s and 60 s unless set). A value
    // that is not positive is ignored: libcurl would take 0 as "no limit".
    void setTimeoutForConnect(int seconds) { setTimeoutsMs(seconds * 1000L, totalTimeoutMs_); }
    int getTimeoutForConnect() const { return static_cast<int>(connectTimeoutMs_ / 1000); }
    void setTimeoutForRead(int seconds) { setTimeoutsMs(connectTimeoutMs_, seconds * 1000L); }
    int getTimeoutForRead() const { return static_cast<int>(totalTimeoutMs_ / 1000); }

    // ---- Test seams.
    // Replaces libcurl; only before the first send.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    void setTimeoutsMs(long connectMs, long totalMs) {
        if (connectMs > 0) connectTimeoutMs_ = connectMs;
        if (totalMs > 0) totalTimeoutMs_ = totalMs;
    }
    // Shortens (or lengthens) the shutdown wait; 0 aborts at once.
    void setShutdownWaitMs(long ms) { shutdownWaitMs_ = ms < 0 ? 0 : ms; }
    // Extra trust anchors for HTTPS (a test's own certificate authority).
    void setCaFile(std::string path) { caFile_ = std::move(path); }
    // Requests sent and not yet delivered.
    size_t pendingCount() const { return pending_.load(); }

private:
    HttpClient();
    ~HttpClient();
    void workerLoop();
    void deliver(HttpRequest* request, HttpResult result);

    std::unique_ptr<HttpTransport> transport_;
    std::function<void(std::function<void()>)> post_;
    std::shared_ptr<std::atomic<bool>> alive_;
    long connectTimeoutMs_ = 30000;
    long totalTimeoutMs_ = 60000;
    std::string caFile_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<HttpRequest*, HttpTransfer>> queue_;
    long shutdownWaitMs_ = kShutdownWaitMs;
    std::condition_variable workerDone_;
    bool workerExited_ = false;
    std::atomic<bool> stopping_{false};  // no further transfer starts
    std::atomic<bool> cancel_{false};    // the transfer in progress gives up
    std::atomic<size_t> pending_{0};
    std::thread worker_;
};

}  // namespace engine
