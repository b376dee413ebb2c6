#pragma once

#include "foundation/GeneralPool.h"
#include "network/Connection.h"

// A connection whose sends are queued for the sender thread; made for accepted clients.
class CConnectionNonBlockMode : public CConnection
{
public:
    DECLARE_POOLED_NEW_DELETE(CConnectionNonBlockMode)

    using CConnection::CConnection;

    int SendPacket(PacketHeader* packet) override;
    int SendPacket(PacketHeader* packet, u32 length) override;
    // Queues the block; the connection owns it from now on. Returns 1.
    int SendData(const void* data, u32 length) override;
    int RecvData() override;
    int Reconnect() override;
    int RawSend(const void* data, u32 length) override;
    void FreePacketMemory(const void* block) override;
};
