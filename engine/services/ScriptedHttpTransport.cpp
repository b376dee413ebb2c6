/*
 * Answers HTTP transfers from a queue of prepared replies instead of a network. The transport
 * passes each perform call to the shared script, whose answer method records the transfer, waits
 * for the gate to open, waits out the front reply's delay and then takes that reply. One mutex
 * guards the queue, the record, the gate and the cancel count; the waits release it, so push and
 * setOpen can run meanwhile.
 */
#include "engine/services/ScriptedHttpTransport.h"

#include <chrono>

namespace engine {
namespace {

class ScriptedTransport : public HttpTransport {
public:
    explicit ScriptedTransport(std::shared_ptr<HttpScript> script) : script_(std::move(script)) {}
    HttpResult perform(const HttpTransfer& transfer, const std::atomic<bool>& cancel) override {
        return script_->answer(transfer, cancel);
    }

private:
    std::shared_ptr<HttpScript> script_;
};

}  // namespace

void HttpScript::push(Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.push_back(std::move(reply));
}

void HttpScript::setOpen(bool open) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = open;
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    changed_.notify_all();
}

std::vector<HttpTransfer> HttpScript::transfers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return transfers_;
}

size_t HttpScript::transferCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return transfers_.size();
}

size_t HttpScript::cancelledCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

HttpResult HttpScript::answer(const HttpTransfer& transfer, const std::atomic<bool>& cancel) {
    std::unique_lock<std::mutex> lock(mutex_);
    transfers_.push_back(transfer);
    // Waits in short steps so that a stopping client is noticed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // When the deadline passes with the gate still closed, the transfer goes on and is answered
    // normally.
    while (!open_ && !cancel.load() && std::chrono::steady_clock::now() < deadline) {
        changed_.wait_for(lock, std::chrono::milliseconds(5));
    }
    HttpResult result;
    if (!replies_.empty() && replies_.front().delayMs > 0) {
        const auto answerAt =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(replies_.front().delayMs);
        while (!cancel.load() && std::chrono::steady_clock::now() < answerAt) {
            changed_.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    // Checked before the queue, so a cancelled transfer counts as cancelled even when no reply is
    // left.
    if (cancel.load()) {
        ++cancelled_;
        result.error = "cancelled";
        return result;
    }
    if (replies_.empty()) {
        result.error = "no scripted reply";
        return result;
    }
    Reply reply = std::move(replies_.front());
    replies_.pop_front();
    result.completed = reply.completed;
    result.status = reply.status;
    result.body.assign(reply.body.begin(), reply.body.end());
    // A completed reply drops its error text; a failed one without text gets a default, so a
    // failure never has an empty error.
    result.error = reply.completed ? "" : (reply.error.empty() ? "scripted failure" : reply.error);
    return result;
}

std::unique_ptr<HttpTransport> makeScriptedTransport(std::shared_ptr<HttpScript> script) {
    return std::make_unique<ScriptedTransport>(std::move(script));
}

}  // namespace engine
