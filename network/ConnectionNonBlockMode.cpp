/*
 * Sends are only queued here: both SendPacket overloads end in SendData, which wraps the block in
 * a request, while RawSend does the actual write on the connection's socket. Receiving and
 * reconnecting go through the common director.
 */
#include "network/ConnectionNonBlockMode.h"

#include "foundation/Memory.h"
#include "network/NetworkCommonDirector.h"
#include "network/NetworkSender.h"
#include "network/SendRequest.h"

int CConnectionNonBlockMode::SendPacket(PacketHeader* packet)
{
    return SendData(packet, packet_header_parser()->GetPacketSize(packet));
}

int CConnectionNonBlockMode::SendPacket(PacketHeader* packet, u32 length)
{
    return SendData(packet, length);
}

int CConnectionNonBlockMode::SendData(const void* data, u32 length)
{
    // The result of 1 means queued, not written, so a later socket error cannot show up in it.
    PushSendRequest(new SendRequest(data, length));
    return 1;
}

int CConnectionNonBlockMode::RecvData()
{
    return CNetworkCommonDirector::NonBlockRecv(this);
}

int CConnectionNonBlockMode::Reconnect()
{
    return CNetworkCommonDirector::RawReconnect(CNetworkCommonDirector::CreateNonBlockSocket(), this);
}

int CConnectionNonBlockMode::RawSend(const void* data, u32 length)
{
    return CNetworkSender::RawSend(GetSocket(), data, length);
}

void CConnectionNonBlockMode::FreePacketMemory(const void* block)
{
    FreeMemory(block);
}
