#include "net/SendZoltPacket.h"

#include <string>

#include "shell/Logger.h"

namespace zolt_net {
namespace {

// Carries the failure of a send that was never queued through the completion queue, so it
// reaches the error path on the main thread's next drain, like a failed request.
class UnsentFailure : public engine::Ref {
public:
    void Run(void*) { CSingleton<MobileNetwork>::Get()->ErrorCallback(nullptr); }
};

}  // namespace

void LogReplyCommandMismatch(unsigned expected, unsigned received) {
    WriteLog("reply command " + std::to_string(received) + " where " + std::to_string(expected) +
                 " was expected",
             LOG_WARN);
}

void FailUnsent() {
    auto* failure = new UnsentFailure();
    PacketReceiverNode::instance()->PostCallback(
        failure, static_cast<PacketReceiverNode::PostedCallback>(&UnsentFailure::Run), nullptr);
    failure->release();  // the entry holds the only reference now
}

}  // namespace zolt_net
