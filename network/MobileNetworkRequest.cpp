#include "network/MobileNetworkRequest.h"

#include "foundation/Memory.h"

MobileNetworkRequest::MobileNetworkRequest(MobileClient* server, PacketHeader* packet, u32 length)
    : server_(server), packet_(packet), length_(length), reply_(nullptr), sent_(0),
      status_(MOBILE_STATUS_OK)
{
}

MobileNetworkRequest::~MobileNetworkRequest()
{
    FreeMemory(packet_);
    FreeMemory(reply_);
}

void MobileNetworkRequest::ReplacePacket(PacketHeader* packet, u32 length)
{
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
