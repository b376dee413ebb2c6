#pragma once

#include <atomic>

#include "foundation/Containers.h"
#include "foundation/Lock.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"
#include "network/MobileSenderSettings.h"
#include "network/PacketHeader.h"

class MobileNetworkRequest;

// The game's sender thread: takes queued requests one at a time and, for each, connects to the
// server, writes the whole request packet, reads exactly one reply packet and closes the
// connection, then reports the outcome through the success or failure callback, both run on this
// thread. Requests are not owned: the sender never touches one after its callback has returned.
class MobileSender : public CSingleton<MobileSender>, public CThread
{
public:
    typedef void (*Callback)(MobileNetworkRequest*);

    // The largest reply packet, header included.
    enum
    {
        kMaxReplySize = 131072,
    };

    MobileSender();
    ~MobileSender() override;

    // Stores the header parser (not owned) and the two callbacks; returns 1. A later call replaces
    // them, also while the thread runs.
    int Init(PacketHeaderParser* parser, Callback onSuccess, Callback onFailure);

    // Timing of the exchanges; the defaults are the production values. Takes effect from the next
    // exchange.
    void SetSettings(const MobileSenderSettings& settings);
    MobileSenderSettings GetSettings() const;

    // Appends the request to the list. Any thread.
    void SendAndRecv(MobileNetworkRequest* request);
    // Puts the request at the front of the list, so that it is the next one taken. Any thread;
    // the pipeline's re-send calls it from a failure callback.
    void SendAndRecvFirst(MobileNetworkRequest* request);
    // Removes and returns the front request, or null.
    MobileNetworkRequest* PopRequest();

    // The whole exchange with its connection attempts: up to 4 attempts 1 s apart, one failure
    // count for both kinds: a failed socket creation ends it once the count passes 3, a failed
    // connect or send once it passes 2. A failed receive is not retried.
    bool ProcessSendAndRecv(MobileNetworkRequest* request);
    // Connect, then, only if that succeeded, send.
    bool ProcessSend(MobileNetworkRequest* request, int socket);
    // Receives one whole reply packet into a block of exactly its size; status 5 on failure.
    bool ProcessRecv(MobileNetworkRequest* request, int socket);

    // Where a reply stands after `total` bytes have arrived in `buffer`.
    enum ReplyState
    {
        REPLY_INCOMPLETE,  // more bytes are needed
        REPLY_COMPLETE,    // exactly one packet of `size` bytes
        REPLY_INVALID,     // the announced size is out of range, or more bytes came than announced
    };
    static ReplyState CheckReply(const PacketHeaderParser* parser, const unsigned char* buffer,
                                 u32 total, u32& size);

    void WorkLoop() override;

private:
    bc::list<MobileNetworkRequest*> requests_;
    CLock list_lock_;
    std::atomic<PacketHeaderParser*> parser_;
    std::atomic<Callback> on_success_;
    std::atomic<Callback> on_failure_;

    mutable CLock settings_lock_;
    MobileSenderSettings settings_;
};
