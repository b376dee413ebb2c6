/*
 * Carries each request from send() through a worker thread and back to its callback on the main
 * thread. send() copies what the transfer needs, so the worker handles the request only as a
 * pointer; the one reference taken there travels along the queue, the job and the Delivery and is
 * given back on the main thread. mutex_ guards the queue and the exit flag, while alive_ can
 * outlive the client and tells tasks still waiting that it is gone. Shutdown lets the current
 * transfer run for a bounded time before cancelling it.
 */
#include "engine/services/HttpClient.h"

#include <chrono>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {

HttpClient* g_client = nullptr;

// Holds the client's reference to a request inside a main-thread task: delivered or not, the
// reference is given back on the main thread when the task goes.
struct Delivery {
    HttpRequest* request = nullptr;
    HttpResult result;
    std::shared_ptr<std::atomic<bool>> alive;
    std::atomic<size_t>* pending = nullptr;

    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() {
        if (request != nullptr) request->release();
    }
};

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (g_client == nullptr) {
        g_client = new HttpClient();
        // Reset (tests, shutdown) stops the worker before the director's queues go away.
        Director::getInstance()->addResetHook([] { HttpClient::destroyInstance(); });
    }
    return g_client;
}

void HttpClient::destroyInstance() {
    delete g_client;
    g_client = nullptr;
}

HttpClient::HttpClient() : alive_(std::make_shared<std::atomic<bool>>(true)) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    post_ = [scheduler](std::function<void()> task) {
        scheduler->performFunctionInMainThread(std::move(task));
    };
}

HttpClient::~HttpClient() {
    // Comes first, so a delivery task that runs later returns before it touches pending_, which
    // dies with the client.
    alive_->store(false);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!workerDone_.wait_for(lock, std::chrono::milliseconds(shutdownWaitMs_),
                                      [this] { return workerExited_; })) {
                // With a 5000 ms wait, a transfer needing 2 s ends by itself; one needing 20 s is
                // told to give up at 5 s, and join() then waits for perform() to return.
                cancel_ = true;
            }
        }
        worker_.join();
    }
    // The worker has been joined, so the queue can be read without the lock; it may include the
    // job that was in progress.
    for (auto& entry : queue_) entry.first->release();
    queue_.clear();
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    // The worker uses transport_ without a lock, so it must not be swapped once the thread exists.
    if (worker_.joinable()) {
        log("HttpClient: the transport cannot change after the first request");
        return;
    }
    transport_ = std::move(transport);
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) return;
    request->retain();
    // A snapshot: later changes to the request's data or the time-outs do not reach a transfer
    // already queued.
    HttpTransfer transfer;
    transfer.url = request->getUrl();
    transfer.post = request->getRequestType() == HttpRequest::Type::POST;
    transfer.body.assign(request->getRequestData(),
                         request->getRequestData() + request->getRequestDataSize());
    transfer.headers = request->getHeaders();
    transfer.connectTimeoutMs = connectTimeoutMs_;
    transfer.totalTimeoutMs = totalTimeoutMs_;
    transfer.caFile = caFile_;
    ++pending_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(request, std::move(transfer));
    }
    if (!worker_.joinable()) {
        if (!transport_) transport_ = makeCurlTransport();
        worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        std::pair<HttpRequest*, HttpTransfer> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping wins over a non-empty queue; what is left there is released by the
            // destructor.
            if (stopping_) break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResult result = transport_->perform(job.second, cancel_);
        if (stopping_) {
            if (cancel_) {
                log("HttpClient: %s aborted at shutdown", job.second.url.c_str());
            } else {
                log("HttpClient: %s %s at shutdown; the answer is dropped", job.second.url.c_str(),
                    result.completed ? "completed" : "failed");
            }
            // Dropped: the reference goes back on the main thread, which is joining us.
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_front(std::move(job));
            break;
        }
        deliver(job.first, std::move(result));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workerExited_ = true;
    }
    workerDone_.notify_all();
}

void HttpClient::deliver(HttpRequest* request, HttpResult result) {
    // std::function needs a copyable target and Delivery cannot be copied, hence the shared
    // pointer.
    auto delivery = std::make_shared<Delivery>();
    delivery->request = request;
    delivery->result = std::move(result);
    delivery->alive = alive_;
    delivery->pending = &pending_;
    // Only the task holds the delivery, so its last reference goes on the main thread.
    post_([delivery = std::move(delivery)] {
        if (!delivery->alive->load()) return;  // the client is gone: dropped, never delivered
        HttpRequest* request = delivery->request;
        HttpResult& r = delivery->result;
        --*delivery->pending;
        auto* response = new HttpResponse(request);
        // A 204 counts as success and a 302 does not, but a callback that is set runs for both,
        // and for failed transfers.
        response->setSucceed(r.completed && r.status >= 200 && r.status <= 299);
        response->setResponseCode(r.status);
        response->getResponseData()->swap(r.body);
        response->getResponseHeader()->swap(r.headers);
        response->setErrorBuffer(r.completed ? "" : r.error);
        if (!r.completed) {
            log("HttpClient: %s failed: %s", request->getUrl(), r.error.c_str());
        } else if (!response->isSucceed()) {
            log("HttpClient: %s answered with status %ld", request->getUrl(), r.status);
        }
        Ref* target = request->getTarget();
        HttpResponseSelector selector = request->getSelector();
        if (target != nullptr && selector != nullptr) {
            (target->*selector)(g_client, response);
        }
        // The target was kept alive through the callback and is let go here, even if the callback
        // retained the response.
        request->clearResponseCallback();
        response->release();
    });
}

}  // namespace engine
