#pragma once
// A transport for tests: answers transfers from a script, in order, and records them. The
// script is shared, so a test keeps it after handing the transport to the client.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

class HttpScript {
public:
    struct Reply {
        long status = 200;  // -1: no HTTP answer at all
        std::string body;
        bool completed = true;  // false: the transfer failed (after what `body` holds arrived)
        std::string error;
        int delayMs = 0;  // the answer takes this long (a cancel ends the wait)
    };

    // Appends a reply; transfers beyond the script fail with "no scripted reply".
    void push(Reply reply);
    void push(long status, std::string body) { push(Reply{status, std::move(body), true, ""}); }
    // While closed, the worker waits before answering (up to 10 s), so tests can look at the
    // state with transfers in flight.
    void setOpen(bool open);

    std::vector<HttpTransfer> transfers() const;
    size_t transferCount() const;
    // Transfers that were cancelled before their answer; they fail with "cancelled" and leave
    // their reply in the script.
    size_t cancelledCount() const;

    HttpResult answer(const HttpTransfer& transfer, const std::atomic<bool>& cancel);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Reply> replies_;
    std::vector<HttpTransfer> transfers_;
    bool open_ = true;
    size_t cancelled_ = 0;
};

std::unique_ptr<HttpTransport> makeScriptedTransport(std::shared_ptr<HttpScript> script);

}  // namespace engine
