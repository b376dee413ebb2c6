/*
 * Forwards the blocking connection's operations to CNetworkCommonDirector on the caller's thread,
 * so the send queue inherited from CConnection is not used here.
 */
#include "network/ConnectionBlockMode.h"

#include "network/NetworkCommonDirector.h"

int CConnectionBlockMode::SendPacket(PacketHeader* packet)
{
    return CNetworkCommonDirector::BlockSendPacket(this, packet);
}

int CConnectionBlockMode::SendPacket(PacketHeader* packet, u32 length)
{
    return CNetworkCommonDirector::BlockSend(this, packet, length);
}

int CConnectionBlockMode::SendData(const void* data, u32 length)
{
    return CNetworkCommonDirector::BlockSend(this, data, length);
}

int CConnectionBlockMode::RecvData()
{
    return CNetworkCommonDirector::BlockRecv(this);
}

int CConnectionBlockMode::Reconnect()
{
    // Reconnecting starts from a newly created blocking socket, passed along with this connection,
    // which keeps its id and peer address.
    return CNetworkCommonDirector::RawReconnect(CNetworkCommonDirector::CreateBlockSocket(), this);
}

int CConnectionBlockMode::RawSend(const void*, u32)
{
    return 0;
}

void CConnectionBlockMode::FreePacketMemory(const void*) {}
