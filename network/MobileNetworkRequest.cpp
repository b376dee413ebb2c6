/*
 * Manages the two blocks an exchange owns and keeps a process-wide count of live requests, raised
 * in the constructor and lowered in the destructor.
 */
#include "network/MobileNetworkRequest.h"

#include <atomic>

#include "foundation/Memory.h"

namespace
{
std::atomic<int> g_live{0};
}

MobileNetworkRequest::MobileNetworkRequest(MobileClient* server, PacketHeader* packet, u32 length)
    : server_(server), packet_(packet), length_(length), reply_(nullptr), sent_(0),
      status_(MOBILE_STATUS_OK)
{
    ++g_live;
}

int MobileNetworkRequest::LiveCount()
{
    return g_live.load();
}

MobileNetworkRequest::~MobileNetworkRequest()
{
    FreeMemory(packet_);
    FreeMemory(reply_);
    --g_live;
}

void MobileNetworkRequest::ReplacePacket(PacketHeader* packet, u32 length)
{
    // Passing the packet already held must not free it, because the same pointer is stored again
    // below.
    if (packet != packet_)
        FreeMemory(packet_);
    packet_ = packet;
    length_ = length;
    sent_ = 0;
}

void MobileNetworkRequest::set_reply(PacketHeader* reply)
{
    if (reply != reply_)
        FreeMemory(reply_);
    reply_ = reply;
}
