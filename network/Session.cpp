/*
 * Forwards the application's calls to the connection, guarding sends, blocking reads, disconnects
 * and address queries with the connection-lost flag. The session and its connection point at each
 * other from constructor to destructor, and the destructor's closing call releases the connection.
 */
#include "network/Session.h"

#include "foundation/Memory.h"
#include "network/Connection.h"
#include "network/NetworkCommonDirector.h"

CSession::CSession(CConnection* connection)
    : session_id_(connection->GetConnectionID()),
      connection_(connection),
      connection_lost_(false),
      accessor_count_(0)
{
    connection_->SetSession(this);
}

CSession::~CSession()
{
    CleanupPacketQueue();
    // The connection no longer reaches this session (a disconnect notification still to come
    // finds none), and may now be freed.
    connection_->SetSession(nullptr);
    // Must stay last: connection_ may not be touched once the connection can be freed.
    connection_->SetSessionDestroyed();
}

bool CSession::SendPacket(PacketHeader* packet)
{
    // The size comes from the packet's own header, so it must be set before sending.
    return SendData(packet, GetPacketHeaderParser()->GetPacketSize(packet));
}

bool CSession::SendData(const void* data, u32 length)
{
    if (IsConnectionAlive())
    {
        connection_->SendData(data, length);
        return true;
    }
    // Ownership passed in with the call, so the block is released here and the caller must not
    // free it even on false.
    connection_->FreePacketMemory(data);
    return false;
}

void CSession::Disconnect()
{
    if (IsConnectionAlive())
        CNetworkCommonDirector::Disconnect(connection_);
}

const char* CSession::GetIp() const
{
    return IsConnectionAlive() ? connection_->GetIp() : "0.0.0.0";
}

u16 CSession::GetPortNo() const
{
    return IsConnectionAlive() ? connection_->GetPortNo() : 0;
}

PacketHeader* CSession::BlockRecvData()
{
    return IsConnectionAlive() ? CNetworkCommonDirector::BlockRecvData(connection_) : nullptr;
}

void CSession::HeartBeatReceived(u32 tick)
{
    // No alive check: the connection object outlasts the loss of its link, until this session is
    // destroyed.
    connection_->HeartBeatReceived(tick);
}

void CSession::ChangeToNonBlockSession()
{
    connection_->ChangeToNonBlockConnection();
}

PacketHeaderParser* CSession::GetPacketHeaderParser() const
{
    return connection_->packet_header_parser();
}

void CSession::CleanupPacketQueue()
{
    PacketHeader* packet = nullptr;
    while (received_.TryPop(packet))
        FreeMemory(packet);
}
