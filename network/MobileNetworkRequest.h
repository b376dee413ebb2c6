#pragma once

#include "foundation/Types.h"
#include "network/PacketHeader.h"

class MobileClient;

// State and outcome of one exchange (MobileNetworkRequest::status()). After a failure the status
// is that of the last failed step; 1 is never used.
enum MobileRequestStatus
{
    MOBILE_STATUS_IN_PROGRESS = -1,    // taken from the list by the sender
    MOBILE_STATUS_OK = 0,              // idle, or the whole reply has been stored
    MOBILE_STATUS_CONNECT_FAILED = 2,  // the host did not resolve or no address accepted
    MOBILE_STATUS_SOCKET_FAILED = 3,   // no socket could be created
    MOBILE_STATUS_SEND_FAILED = 4,     // a write failed with a real error
    MOBILE_STATUS_RECV_FAILED = 5,     // receive error, time-out, peer closed, bad or oversize reply
    MOBILE_STATUS_SEND_STALLED = 6,    // 100 writes of one send wrote nothing
};

// Base of one request/reply exchange with the game server. Owns its request packet and, once
// received, its reply packet; both are blocks from AllocMemory, freed with FreeMemory.
class MobileNetworkRequest
{
public:
    MobileNetworkRequest(MobileClient* server, PacketHeader* packet, u32 length);

    // Sender thread: the exchange succeeded (status 0, reply set).
    virtual void OnRecv() = 0;
    // Sender thread: the exchange failed; status() tells why.
    virtual void OnError() = 0;
    // Not called by the transport; implementations do nothing.
    virtual void OnNotify(int value) = 0;
    virtual ~MobileNetworkRequest();
    // Requests made and not yet destroyed (queued, in exchange or awaiting their callback); any
    // thread. Zero when the network is idle.
    static int LiveCount();

    MobileClient* server() const { return server_; }
    PacketHeader* packet() const { return packet_; }
    u32 length() const { return length_; }
    PacketHeader* reply() const { return reply_; }
    u32 sent() const { return sent_; }
    int status() const { return status_; }

    void set_status(int status) { status_ = status; }
    void set_sent(u32 sent) { sent_ = sent; }

    // Frees the current request packet and takes `packet` of `length` bytes in its place; the
    // next exchange sends it from its first byte.
    void ReplacePacket(PacketHeader* packet, u32 length);

    // Takes ownership of a received reply, freeing an earlier one.
    void set_reply(PacketHeader* reply);

private:
    MobileNetworkRequest(const MobileNetworkRequest&) = delete;
    MobileNetworkRequest& operator=(const MobileNetworkRequest&) = delete;

    MobileClient* server_;
    PacketHeader* packet_;
    u32 length_;
    PacketHeader* reply_;
    u32 sent_;
    int status_;
};
