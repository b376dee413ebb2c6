/*
 * Runs request/reply exchanges one after another on a single thread. The work loop pops a request,
 * ProcessSendAndRecv opens a fresh socket for each attempt and closes it again, and the result
 * picks the callback. The list and the settings have a lock each and the parser and callbacks are
 * atomics, so other threads can queue or reconfigure during an exchange. No lock of this class is
 * held across network calls or callbacks, which lets a callback queue its request again.
 */
#include "network/MobileSender.h"

#include <cstring>

#include "foundation/Memory.h"
#include "network/MobileNetworkRequest.h"
#include "network/MobileSocket.h"
#include "network/NetworkCommonDirector.h"

namespace {

// Failure counts past which an exchange gives up.
const int kSocketFailureLimit = 3;
// The count has to exceed a limit, and both kinds of failure share it: two failed socket creations
// followed by one failed connect make 3, which is past 2 and ends the exchange.
const int kConnectFailureLimit = 2;

}  // namespace

MobileSender::MobileSender() : parser_(nullptr), on_success_(nullptr), on_failure_(nullptr) {}

MobileSender::~MobileSender()
{
    // Has to happen before the members are destroyed, since the running loop uses the list, the
    // locks and the settings.
    Terminate();
}

int MobileSender::Init(PacketHeaderParser* parser, Callback onSuccess, Callback onFailure)
{
    parser_.store(parser);
    on_success_.store(onSuccess);
    on_failure_.store(onFailure);
    return 1;
}

void MobileSender::SetSettings(const MobileSenderSettings& settings)
{
    CScopedLock guard(settings_lock_);
    settings_ = settings;
}

MobileSenderSettings MobileSender::GetSettings() const
{
    CScopedLock guard(settings_lock_);
    return settings_;
}

void MobileSender::SendAndRecv(MobileNetworkRequest* request)
{
    CScopedLock guard(list_lock_);
    requests_.push_back(request);
}

void MobileSender::SendAndRecvFirst(MobileNetworkRequest* request)
{
    CScopedLock guard(list_lock_);
    requests_.push_front(request);
}

MobileNetworkRequest* MobileSender::PopRequest()
{
    CScopedLock guard(list_lock_);
    if (requests_.empty())
        return nullptr;
    MobileNetworkRequest* request = requests_.front();
    requests_.pop_front();
    return request;
}

void MobileSender::WorkLoop()
{
    while (IsRunning())
    {
        MobileNetworkRequest* request = PopRequest();
        if (request != nullptr)
        {
            request->set_status(MOBILE_STATUS_IN_PROGRESS);
            const bool ok = ProcessSendAndRecv(request);
            // Loaded after the exchange, so a callback replaced by Init in the meantime is the one
            // that runs.
            Callback callback = ok ? on_success_.load() : on_failure_.load();
            if (callback != nullptr)
                callback(request);
        }
        Sleep(static_cast<int>(GetSettings().idle_sleep_ms));
    }
}

bool MobileSender::ProcessSendAndRecv(MobileNetworkRequest* request)
{
    // One copy keeps the socket time-out and the retry pause the same for every attempt of this
    // exchange.
    const MobileSenderSettings settings = GetSettings();
    int failures = 0;
    for (;;)
    {
        const int socket = MobileCreateSocket(request, settings.socket_timeout_ms);
        if (socket == -1)
        {
            if (++failures > kSocketFailureLimit)
                return false;
            Sleep(static_cast<int>(settings.retry_interval_ms));
            continue;
        }

        // Every connection sends the packet from its first byte.
        request->set_sent(0);
        if (!ProcessSend(request, socket))
        {
            // A socket is not reused after a failed connect or send; the next attempt creates a
            // new one.
            ClearSocket(socket);
            if (++failures > kConnectFailureLimit)
                return false;
            Sleep(static_cast<int>(settings.retry_interval_ms));
            continue;
        }

        // The whole packet has been written by now, so a further attempt could make the server
        // handle the same request twice.
        const bool ok = ProcessRecv(request, socket);
        ClearSocket(socket);
        return ok;
    }
}

bool MobileSender::ProcessSend(MobileNetworkRequest* request, int socket)
{
    if (!ConnectToServer(request, socket))
        return false;
    return SendToServer(request, socket, GetSettings().stall_sleep_ms);
}

// Leaves `size` untouched until a full header has arrived, as the parser would otherwise read
// bytes not yet received. With an 8-byte header announcing 20 bytes, totals of 7 and 12 are
// incomplete, 20 is complete and 21 is invalid.
MobileSender::ReplyState MobileSender::CheckReply(const PacketHeaderParser* parser,
                                                  const unsigned char* buffer, u32 total,
                                                  u32& size)
{
    const u32 headerSize = parser->GetPacketHeaderSize();
    if (total < headerSize)
        return REPLY_INCOMPLETE;
    size = parser->GetPacketSize(reinterpret_cast<const PacketHeader*>(buffer));
    // A size the buffer cannot hold, or one shorter than the header itself, can never complete.
    if (size < headerSize || size > kMaxReplySize)
        return REPLY_INVALID;
    if (total < size)
        return REPLY_INCOMPLETE;
    // More bytes than announced: the connection carries something else than one reply.
    return total == size ? REPLY_COMPLETE : REPLY_INVALID;
}

bool MobileSender::ProcessRecv(MobileNetworkRequest* request, int socket)
{
    const PacketHeaderParser* parser = parser_.load();
    if (parser == nullptr)
    {
        request->set_status(MOBILE_STATUS_RECV_FAILED);
        return false;
    }

    // Takes 128 KiB of the calling thread's stack, and raising kMaxReplySize raises that as well.
    unsigned char buffer[kMaxReplySize];
    u32 total = 0;
    u32 size = 0;
    for (;;)
    {
        // TCP may split a packet anywhere, so each read continues where the last one ended and is
        // limited to the room left.
        const int n = CNetworkCommonDirector::RawBlockRecv(socket, buffer + total,
                                                           kMaxReplySize - total);
        if (n < 1)
        {
            request->set_status(MOBILE_STATUS_RECV_FAILED);
            return false;
        }
        total += static_cast<u32>(n);
        const ReplyState state = CheckReply(parser, buffer, total, size);
        if (state == REPLY_COMPLETE)
            break;
        // Stopping at a full buffer keeps the next read from asking for zero bytes.
        if (state == REPLY_INVALID || total == kMaxReplySize)
        {
            request->set_status(MOBILE_STATUS_RECV_FAILED);
            return false;
        }
    }

    // The block is taken only now that the size is known to be in range.
    PacketHeader* reply = static_cast<PacketHeader*>(AllocMemory(size));
    if (reply == nullptr)
    {
        request->set_status(MOBILE_STATUS_RECV_FAILED);
        return false;
    }
    std::memcpy(reply, buffer, size);
    request->set_reply(reply);
    request->set_status(MOBILE_STATUS_OK);
    return true;
}
