#pragma once

#include "foundation/GeneralPool.h"
#include "network/Connection.h"

// A connection that sends and receives at once on the caller's thread; blocks stay the caller's.
class CConnectionBlockMode : public CConnection
{
public:
    DECLARE_POOLED_NEW_DELETE(CConnectionBlockMode)

    using CConnection::CConnection;

    int SendPacket(PacketHeader* packet) override;
    int SendPacket(PacketHeader* packet, u32 length) override;
    int SendData(const void* data, u32 length) override;
    int RecvData() override;
    int Reconnect() override;
    int RawSend(const void* data, u32 length) override;
    void FreePacketMemory(const void* block) override;
};
