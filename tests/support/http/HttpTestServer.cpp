/*
 * Answers GET and POST requests on a loopback port from replies queued per path, and keeps a copy
 * of each request for the test to inspect. Both constructors end in start(), which binds the port
 * and hands the accept loop to a thread of its own. Handlers run off the test's thread, so the
 * reply queues, the recorded requests and the stop flag share one mutex, and a condition variable
 * signals new requests and shutdown.
 */
#include "support/http/HttpTestServer.h"

#include <httplib.h>

#include <chrono>

namespace zolt::test {

HttpTestServer::HttpTestServer() : server_(std::make_unique<httplib::Server>()) {
    start();
}

HttpTestServer::HttpTestServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true) {
    start();
}

HttpTestServer::~HttpTestServer() {
    {
        // Set under the lock and before stop(), so a handler sitting in a reply delay wakes at
        // once instead of holding up the join for the rest of it.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void HttpTestServer::start() {
    // An unusable certificate or key ends here with port_ still 0, which isRunning() reports as
    // false.
    if (!server_->is_valid()) return;
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(
                RecordedRequest{req.method, req.path, req.body, req.get_header_value("Content-Type")});
        }
        // The request is recorded before its reply is chosen or delayed, so waitForRequests() can
        // return while the client is still waiting.
        changed_.notify_all();
        HttpReply r = next(req.path);
        if (r.delayMs > 0) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait_for(lock, std::chrono::milliseconds(r.delayMs), [this] { return stopping_; });
        }
        res.status = r.status;
        if (r.cutBody) {
            auto body = std::make_shared<std::string>(r.body);
            res.set_content_provider(body->size(), r.contentType,
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         // With a 10-byte body, the first call sends 5 bytes; the
                                         // next comes with offset 5 and fails, which drops the
                                         // connection short of the announced length.
                                         if (offset > 0) return false;  // close after the first half
                                         sink.write(body->data(), body->size() / 2);
                                         return true;
                                     });
        } else {
            res.set_content(r.body, r.contentType);
        }
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Wait (bounded) until the server accepts.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string HttpTestServer::url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::reply(const std::string& path, HttpReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path].push_back(std::move(reply));
}

void HttpTestServer::replaceReply(const std::string& path, HttpReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path].clear();
    replies_[path].push_back(std::move(reply));
}

HttpReply HttpTestServer::next(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = replies_.find(path);
    if (it == replies_.end() || it->second.empty()) return HttpReply{404, "no reply scripted"};
    HttpReply r = it->second.front();
    // The last reply stays queued: with A and B scripted, three requests get A, B, B.
    if (it->second.size() > 1) it->second.pop_front();
    return r;
}

std::vector<RecordedRequest> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Returns false on timeout; requests that arrived before the call count too.
bool HttpTestServer::waitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

}  // namespace zolt::test
