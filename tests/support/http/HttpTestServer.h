#pragma once
// An HTTP or HTTPS server on 127.0.0.1 (a free port) that records every request and answers
// scripted replies per path: status, body, a delay, or a body cut off mid-way.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace zolt::test {

struct HttpReply {
    int status = 200;
    std::string body;
    int delayMs = 0;       // wait before answering (ended early when the server stops)
    bool cutBody = false;  // announce the whole length, send half of the body, close
    std::string contentType = "text/plain";
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
};

class HttpTestServer {
public:
    // Plain HTTP.
    HttpTestServer();
    // HTTPS with a PEM certificate and key.
    HttpTestServer(const std::string& certFile, const std::string& keyFile);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool isRunning() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>" (https for the HTTPS server).
    std::string url(const std::string& path) const;

    // Replies for `path` are used in order; the last one repeats. Unscripted paths get 404.
    void reply(const std::string& path, HttpReply reply);
    // Drops the replies still queued for `path`, then queues this one.
    void replaceReply(const std::string& path, HttpReply reply);

    std::vector<RecordedRequest> requests() const;
    // Polls (bounded) until `count` requests have arrived.
    bool waitForRequests(size_t count, int timeoutMs = 10000) const;

private:
    void start();
    HttpReply next(const std::string& path);

    std::unique_ptr<httplib::Server> server_;
    bool https_ = false;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, std::deque<HttpReply>> replies_;
    std::vector<RecordedRequest> requests_;
};

// Writes a self-signed certificate whose subject alternative name is the IP address `ip`,
// and its private key, as PEM files. False on failure.
bool writeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile,
                                const std::string& ip = "127.0.0.1");

}  // namespace zolt::test
