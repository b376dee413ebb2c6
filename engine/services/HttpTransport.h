#pragma once
// What the HTTP client's worker hands to a transport and gets back. The real transport is
// libcurl; tests may install a scripted one.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpTransfer {
    std::string url;
    bool post = false;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutMs = 30000;
    long totalTimeoutMs = 60000;
    std::string caFile;  // extra trust anchors (tests); "" uses the system's
};

struct HttpResult {
    bool completed = false;  // the whole answer arrived
    long status = -1;        // HTTP status, -1 without one
    std::vector<char> body;  // what arrived, also on failure
    std::vector<char> headers;
    std::string error;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Runs on the client's worker thread. `cancel` becomes true when the client, being
    // destroyed, stops waiting for the transfer; a transport should give up soon after.
    virtual HttpResult perform(const HttpTransfer& transfer, const std::atomic<bool>& cancel) = 0;
};

// libcurl: peer and host name verification on, redirects not followed, http and https only.
std::unique_ptr<HttpTransport> makeCurlTransport();

}  // namespace engine
